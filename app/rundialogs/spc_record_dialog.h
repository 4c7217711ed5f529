// The statistics exchange file of the run in progress, line by line.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/ui/form/form_dialog.h"

namespace kep {

class CKEDoc;

class CSpcRecordDlg : public FormDialog {
public:
    /// A file that cannot be read shows an empty list.
    explicit CSpcRecordDlg(const std::filesystem::path& file);

private:
    std::vector<std::string> m_lines;
    int m_chosen = -1;
};

void ViewSpcRecord(CKEDoc& doc);

}  // namespace kep
