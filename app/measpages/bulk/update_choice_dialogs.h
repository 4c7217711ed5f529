// Before a bulk edit page copies its settings to every selected step, the operator ticks which
// groups of settings go: one dialog a page, kept with the page so that the ticks stay between runs.
#pragma once

#include <array>
#include <initializer_list>
#include <vector>

#include "app/ui/form/form_dialog.h"

namespace kep {

enum class UpdateGroup {
    Position,
    Size,
    Angle,
    Arc,
    Outlier,
    Type,
    Fit,
    Interval,
    Polarity,
    Edge,
    Scan,
    Filter,
    Color,
    Threshold,
    Option,
    Tolerance,
    Measure,
    Frame,
    Nominal,
    Plus,
    Minus,
    Output,
    BasicX,
    BasicY,
    Diameter,
    Zone,
};

inline constexpr int kUpdateGroupCount = static_cast<int>(UpdateGroup::Zone) + 1;

class CUpdateChoiceDlg : public FormDialog {
public:
    bool IsChosen(UpdateGroup group) const { return m_chosen[static_cast<int>(group)]; }
    void Choose(UpdateGroup group, bool on) { m_chosen[static_cast<int>(group)] = on; }
    const std::vector<UpdateGroup>& Groups() const { return m_groups; }

protected:
    /// The boxes in the order of the layout.
    CUpdateChoiceDlg(Phrase title, std::initializer_list<UpdateGroup> groups);

private:
    void SelectAll();

    std::vector<UpdateGroup> m_groups;
    std::array<bool, kUpdateGroupCount> m_chosen{};
};

class CUpdateEdgeToolDlg : public CUpdateChoiceDlg {
public:
    CUpdateEdgeToolDlg();
};

class CUpdateCircleToolDlg : public CUpdateChoiceDlg {
public:
    CUpdateCircleToolDlg();
};

class CUpdateArcToolDlg : public CUpdateChoiceDlg {
public:
    CUpdateArcToolDlg();
};

class CUpdateLineWidthToolDlg : public CUpdateChoiceDlg {
public:
    CUpdateLineWidthToolDlg();
};

class CUpdateAreaToolDlg : public CUpdateChoiceDlg {
public:
    CUpdateAreaToolDlg();
};

class CUpdateDistanceDlg : public CUpdateChoiceDlg {
public:
    CUpdateDistanceDlg();
};

class CUpdatePMDlg : public CUpdateChoiceDlg {
public:
    CUpdatePMDlg();
};

class CUpdatePositionDlg : public CUpdateChoiceDlg {
public:
    CUpdatePositionDlg();
};

}  // namespace kep
