// The statistics exchange file line by line: the record still open, or else the records that the
// statistics program has not yet taken.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/ui/form/form_dialog.h"

namespace kep {

class CKEDoc;

class CSpcRecordDlg : public FormDialog {
public:
    /// A file that cannot be read shows an empty list, under a line that says so. The file is
    /// named as `shownAs` where it is known by another name than the one it has for the moment.
    explicit CSpcRecordDlg(const std::filesystem::path& file,
                           const std::filesystem::path& shownAs = {});

private:
    std::vector<std::string> m_lines;
    std::string m_shown;  ///< The file whose lines the list holds, or why it holds none.
    int m_chosen = -1;
};

void ViewSpcRecord(CKEDoc& doc);

}  // namespace kep
