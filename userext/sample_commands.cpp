// Outlines of the commands and of an output. With counts of 0 the engine does not offer them, and a
// message stands where an extension would talk to its own equipment.
#include "platform/ui/desktop.h"
#include "userext/item_names.h"
#include "userext/user_functions.h"

namespace kep {

int UserGetCommandCount() {
    return 0;
}

std::string UserGetCommandName(int item) {
    return NameOf(item, {"User Get Command1", "User Get Command2"});
}

bool DoUserGetCommand(int, CPara&, CData&) {
    ShowMessage("Get your command here");
    return true;
}

int UserSendCommandCount() {
    return 0;
}

std::string UserSendCommandName(int item) {
    return NameOf(item, {"User Send Command"});
}

bool DoUserSendCommand(int, CPara&, CData&) {
    ShowMessage("Send your command here");
    return true;
}

int UserOutputCount() {
    return 0;
}

std::string UserOutputName(int item) {
    return NameOf(item, {"Output"});
}

bool DoUserOutput(int, CPara&, std::span<const COutput>) {
    return true;
}

}  // namespace kep
