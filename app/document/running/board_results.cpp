// In the board operation mode each run measures one board, and leaves a file that lists its steps
// with 1 for each that failed. Then the next board's steps are made.
#include <string>
#include <string_view>

#include "app/document/document.h"
#include "app/ui/language/phrase.h"
#include "engine/core/program/step.h"
#include "engine/core/records/item.h"
#include "engine/engine.h"
#include "platform/files/files.h"
#include "platform/text/text.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

/// B17.TXT gives B17R.TXT. A name without a proper extension gets the R at its end, so that the
/// board file is never written over.
std::string BoardResultName(std::string_view boardFile) {
    std::string name{boardFile.substr(boardFile.find_last_of("\\/") + 1)};
    const std::size_t dot = name.find('.');
    name.insert(dot == std::string::npos || dot == 0 ? name.size() : dot, "R");
    return name;
}

/// The list goes first; then each step with 0 when its last calculation passed, 1 when it failed.
std::string BoardResults(CEngine& engine, const std::string& boardList) {
    std::string text = boardList + "\n";
    for (const int line : LinesFrom(engine, 0)) {
        const CItem& item = *engine.GetItem(line);
        text += Printf("%s, %d\n", item.m_strName.c_str(), item.Succeeded() ? 0 : 1);
    }
    return text;
}

}  // namespace

void RunFrameFacet::WriteBoardResults() {
    CEngine& engine = Engine();
    const auto file = engine.GetResultFolder() / BoardResultName(m_boardFile);
    if (!SaveText(file, BoardResults(engine, m_boardList))) {
        ShowMessage(Tr(TextId::InvalidFileName));
        return;
    }
    const std::size_t comma = m_boardList.rfind(',');
    m_boardList = comma == std::string::npos ? std::string{} : m_boardList.substr(comma + 1);
    App().SendCommand(CommandId::ImportCad);
}

}  // namespace kep
