// What the runs of each program recorded, and a way to forget all of it.
#pragma once

#include <string>
#include <vector>

#include "app/ui/form/form_dialog.h"

namespace kep {

class CKEDoc;
class CTotalHistory;

class CHistoryDlg : public FormDialog {
public:
    explicit CHistoryDlg(CTotalHistory& history);

private:
    std::vector<std::string> FileNames() const;
    /// The number of runs, then the date and time and the counts of each.
    std::vector<std::string> Lines() const;
    void Clear();

    CTotalHistory& m_history;
    int m_fileIndex = 0;
    int m_line = -1;
};

/// After the supervisor's password.
void ShowRunHistory(CKEDoc& doc);

}  // namespace kep
