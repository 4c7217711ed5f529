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

void UserGetCommandName(int item, std::span<char> buffer) {
    WriteName(UserGetCommandName(item), buffer);
}

int UserGetCommandKindIn(int, std::vector<std::uint16_t>&) {
    return 0;
}

int UserGetCommandLimitIn(int) {
    return kAnyInputCount;
}

bool IfUserGetCommandSetup(int) {
    return false;
}

bool SetupUserGetCommand(int, CPara&) {
    return true;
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

void UserSendCommandName(int item, std::span<char> buffer) {
    WriteName(UserSendCommandName(item), buffer);
}

int UserSendCommandKindIn(int, std::vector<std::uint16_t>&) {
    return 0;
}

int UserSendCommandLimitIn(int) {
    return kAnyInputCount;
}

bool IfUserSendCommandSetup(int) {
    return false;
}

bool SetupUserSendCommand(int, CPara&) {
    return true;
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

void UserOutputName(int item, std::span<char> buffer) {
    WriteName(UserOutputName(item), buffer);
}

bool IfUserOutputSetup(int) {
    return false;
}

bool SetupUserOutput(int, CPara&) {
    return true;
}

bool DoUserOutput(int, CPara&, std::span<const COutput>) {
    return true;
}

}  // namespace kep
