// The edge points that the program's image tools hold: shown a step at a time, and printed, saved
// as text or sent to the spreadsheet, for the chosen step or for all of them.
#pragma once

#include <string>
#include <vector>

#include "app/ui/dialogs/step_dialog.h"

namespace kep {

class CTool;

class CEdgePointsDlg : public CStepDialog {
public:
    CEdgePointsDlg();

    void OnPrint();
    void OnSave();
    void OnSend();

    /// Replaces the file chosen; left clear, the points are added to what it holds.
    bool m_overwrite = false;
    bool m_outputAll = false;

private:
    void OnInit() override;
    void ShowPoints();
    /// The list indexes that a command works on.
    std::vector<int> Range() const;
    /// The first step of the listed name; null when it has no tool any more.
    const CTool* ToolOf(int index) const;
    std::vector<std::string> PointLines(const CTool& tool) const;

    std::vector<std::string> m_features;
    int m_feature = 0;
    std::vector<std::string> m_points;
    int m_point = -1;
    std::string m_count;
};

}  // namespace kep
