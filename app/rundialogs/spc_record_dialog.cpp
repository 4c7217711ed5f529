/*
 * Shows the lines of a statistics exchange file, read once when the dialog is built, so what is
 * written later appears only on reopening.
 */
#include "app/rundialogs/spc_record_dialog.h"

#include "app/document/document.h"
#include "app/ui/language/phrase.h"
#include "engine/engine.h"
#include "platform/files/files.h"

namespace kep {

CSpcRecordDlg::CSpcRecordDlg(const std::filesystem::path& file,
                             const std::filesystem::path& shownAs)
    : FormDialog{Id::Record} {
    if (auto lines = ReadLines(file)) {
        m_lines = std::move(*lines);
        m_shown = (shownAs.empty() ? file : shownAs).string();
    } else {
        m_shown = Tr(TextId::NoSpcRecord);
    }
    SetLayout(Column{
        Label([this] { return m_shown; }).Named("File"),
        List(Id::Record, m_chosen, m_lines).Lines(15).Unlabelled(),
    });
}

void ViewSpcRecord(CKEDoc& doc) {
    const std::filesystem::path folder = doc.Engine().GetResultFolder();
    // The open record goes by a name of its own only until it is complete.
    const std::filesystem::path open = folder / "qctemp.spc";
    const std::filesystem::path complete = folder / "qccalc.spc";
    // While the open record exists its lines are listed under the name of the complete file;
    // otherwise both paths are the same.
    CSpcRecordDlg dialog{FileExists(open) ? open : complete, complete};
    dialog.DoModal();
}

}  // namespace kep
