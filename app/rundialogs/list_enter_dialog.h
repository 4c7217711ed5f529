// Before a run over a matrix of parts: the operator loads the slides, says who tests what, and
// gives each part position its serial number.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/ui/form/form_dialog.h"

namespace kep {

class CListEnterDlg : public FormDialog {
public:
    static constexpr int kOptions = 4;

    explicit CListEnterDlg(std::string title);

    /// The serial number of each part position, in the order of the matrix.
    std::vector<std::string> m_entries;
    /// What is written into the selected line when another is chosen or on OK.
    std::string m_current;
    int m_index = 0;
    std::string m_partNumber;
    /// At most one of them is ticked.
    std::array<bool, kOptions> m_options{true, false, false, false};
    std::string m_option4Text;
    /// 0 for the first test, 1 for the second.
    int m_test = 0;
    std::string m_technician;
    bool m_printSummary = false;
    int m_printSlide = 0;
    std::string m_extraText = "X";

private:
    void OnInit() override;
    bool OnApply() override;
    bool ValidIndex() const;
    void TakeLine();
    void TickOnly(std::size_t option);
};

}  // namespace kep
