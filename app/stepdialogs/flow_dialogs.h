// The dialogs of the If, Elseif and While steps: the test of a condition, and how a loop repeats.
#pragma once

#include <string>
#include <vector>

#include "app/ui/form/form_dialog.h"
#include "engine/steps/flow/condition_step.h"
#include "engine/steps/flow/while_step.h"

namespace kep {

/// Picks the comparison of a condition and the value it compares with. With an offset it is the
/// dialog of a conditional While step, which also moves its lines on each pass.
class CConditionDlg : public FormDialog {
public:
    CConditionDlg(OperandCategory category, const bool withOffset, const bool withZ);

    /// The place of the test among those that the category offers; -1 for none.
    int m_comparison = -1;
    std::string m_value = "0";
    std::string m_operand;
    double m_offsetX = 0, m_offsetY = 0, m_offsetZ = 0;
    /// Of the offsets: display units per inch.
    double m_lengthFactor = 1;

    /// The comparisons of a category, in the order in which they are stored.
    static std::vector<std::string> Comparisons(OperandCategory category);

private:
    bool ShowsValue() const;

    OperandCategory m_category;
};

/// A loop counted with an offset per pass, over the positions of a file, or over a pattern.
class CLoopDlg : public FormDialog {
public:
    CLoopDlg(double lengthFactor, const bool withZ);

    int m_type = 0;  ///< LoopType
    int m_count = 1;
    /// Per pass, or the pitches of a pattern, in inches.
    double m_offsetX = 0, m_offsetY = 0, m_offsetZ = 0;
    std::string m_file;
    bool m_mirrorX = false, m_mirrorY = false;
    int m_pattern = 0;  ///< LoopPattern
    double m_size = 0;  ///< of a wafer, in inches
    int m_columns = 0, m_rows = 0;
    bool m_changeAtRun = false;
    int m_reference = 0;

private:
    void Browse();
};

}  // namespace kep
