#include "app/rundialogs/spc_record_dialog.h"

#include "app/document/document.h"
#include "app/ui/language/phrase.h"
#include "engine/engine.h"
#include "platform/files/files.h"

namespace kep {

CSpcRecordDlg::CSpcRecordDlg(const std::filesystem::path& file)
    : FormDialog{Id::Record}, m_lines{ReadLines(file).value_or(std::vector<std::string>{})} {
    SetLayout(List(Id::Record, m_chosen, m_lines).Lines(15).Unlabelled());
}

void ViewSpcRecord(CKEDoc& doc) {
    CSpcRecordDlg dialog{doc.Engine().GetResultFolder() / "qctemp.spc"};
    dialog.DoModal();
}

}  // namespace kep
