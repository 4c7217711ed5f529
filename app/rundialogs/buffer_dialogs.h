// Browsers of what a program has collected in its result and point buffers: the steps that
// create buffers, the entries of the chosen one, and the values of the chosen entry.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/dialogs/step_dialog.h"

namespace kep {

class CBufferDlg : public CStepDialog {
protected:
    enum class Contents { Results, Points };

    explicit CBufferDlg(Contents contents);

    void OnInit() override;
    /// The number of the chosen step's buffer; none while no step creates one.
    std::optional<int> ChosenBuffer() const;

    Contents m_contents;
    int m_bufferIndex = 0;
    int m_entryIndex = 0;
    std::vector<std::string> m_steps;
    std::vector<int> m_bufferNumbers;
    std::vector<std::string> m_entries;
    std::string m_total;
    std::array<std::string, 3> m_values;

private:
    void FillEntries();
    void ShowEntry();
};

/// The buffers of Create Result Buffer steps.
class CMeasureBufferDlg : public CBufferDlg {
public:
    CMeasureBufferDlg();
};

/// The buffers of Create Point Buffer steps, which can be saved as text.
class CBufferedPointsDlg : public CBufferDlg {
public:
    CBufferedPointsDlg();

    void OnSave();
};

}  // namespace kep
