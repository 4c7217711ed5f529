#include "app/rundialogs/history_dialog.h"

#include <fmt/format.h>

#include "app/document/document.h"
#include "app/shell/system_settings.h"
#include "app/ui/language/phrase.h"
#include "engine/engine.h"
#include "engine/output/statistics/history.h"
#include "platform/ui/desktop.h"

namespace kep {

CHistoryDlg::CHistoryDlg(CTotalHistory& history) : FormDialog{"History"}, m_history{history} {
    SetLayout(Column{
        Choice(TextId::Program, m_fileIndex, [this] { return FileNames(); }).EnabledIf([this] {
            return !m_history.GetFiles().empty();
        }),
        List("Runs", m_line, [this] { return Lines(); }).Lines(15),
        Row{Button(Id::Clear, [this] { Clear(); }), Stretch()},
    });
}

std::vector<std::string> CHistoryDlg::FileNames() const {
    std::vector<std::string> names;
    for (const CFileHistory& file : m_history.GetFiles())
        names.push_back(file.file);
    return names;
}

std::vector<std::string> CHistoryDlg::Lines() const {
    const auto files = m_history.GetFiles();
    if (m_fileIndex < 0 || m_fileIndex >= std::ssize(files))
        return {};
    const CFileHistory& file = files[m_fileIndex];
    std::vector<std::string> lines{fmt::format("{}", file.runs.size()), ""};
    for (const CHistory& run : file.runs) {
        lines.push_back(fmt::format("{} {}", run.date, run.time));
        lines.push_back(fmt::format("{} : {}", run.results, run.fails));
        lines.emplace_back();
    }
    return lines;
}

void CHistoryDlg::Clear() {
    if (ShowMessage("Do you want to claer history?", Buttons::YesNo) != Answer::Yes)
        return;
    m_history.Clear();
    m_fileIndex = -1;
}

void ShowRunHistory(CKEDoc& doc) {
    if (!doc.Settings().Machine().KeepsRunHistory()) {
        ShowMessage(Tr(TextId::KeepsNoRunHistory));
        return;
    }
    if (!doc.Settings().CheckPassword(PasswordLevel::Supervisor))
        return;
    CHistoryDlg dialog{doc.Engine().GetHistory()};
    dialog.DoModal();
}

}  // namespace kep
