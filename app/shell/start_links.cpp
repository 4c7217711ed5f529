#include "app/shell/start_links.h"

#include <QProcess>

#include "app/shell/system_settings.h"
#include "app/ui/language/phrase.h"
#include "app/ui/qt_text.h"
#include "engine/engine.h"
#include "engine/output/link_settings.h"
#include "platform/files/paths.h"
#include "platform/threads/clock.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

constexpr auto kSpreadsheetStartTime = 8s;

bool ConnectSheet(CEngine& engine) {
    if (!engine.DDEConnection(Conversation::Sheet))
        return false;
    engine.InitDDESetPos(SheetRestart::Never);
    return true;
}

bool LaunchSpreadsheet(CEngine& engine) {
    const SheetSettings& sheet = engine.GetSheetSettings();
    const bool lettered =
        engine.GetDDEConv(Conversation::Sheet).cellStyle == CellStyle::LetterNumber;
    const std::string& program = lettered ? sheet.secondPath : sheet.excelPath;
    return !program.empty() &&
           QProcess::startDetached(ToQt(RealPath(program, engine.GetPath()).string()), {});
}

void StartSheetLink(CEngine& engine) {
    if (ConnectSheet(engine)) {
        ShowMessage(Tr(TextId::ConnectToSpreadsheet));
        return;
    }
    if (LaunchSpreadsheet(engine))
        Sleep(kSpreadsheetStartTime);
    if (!ConnectSheet(engine))
        engine.GetDDEConv(Conversation::Sheet).connect = false;
}

}  // namespace

void StartLinks(CEngine& engine, const CSystemSettings& settings) {
    if (engine.GetDDEConv(Conversation::Sheet).connect)
        StartSheetLink(engine);
    if (settings.system.autoFormFit)
        engine.AutomationInit(0);
}

}  // namespace kep
