/*
 * Lets the operator choose a printer before the engine prints the lines; a cancelled choice ends
 * silently, while a failed print shows a message.
 */
#include "app/document/printed_lines.h"

#include "app/ui/language/phrase.h"
#include "engine/engine.h"
#include "platform/drawing/printer.h"
#include "platform/ui/desktop.h"

namespace kep {

bool PrintOrComplain(CEngine& engine, std::span<const std::string> lines) {
    if (!ChoosePrinter())
        return false;
    if (engine.PrintList(lines))
        return true;
    ShowMessage(Tr(TextId::PrinterIsNotReady));
    return false;
}

}  // namespace kep
