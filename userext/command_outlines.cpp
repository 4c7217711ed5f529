// What every build of the commands and of the output shares: names written into a caller's buffer,
// no particular kinds or number of inputs, and nothing to set up.
#include "userext/item_names.h"
#include "userext/user_functions.h"

namespace kep {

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

void UserOutputName(int item, std::span<char> buffer) {
    WriteName(UserOutputName(item), buffer);
}

bool IfUserOutputSetup(int) {
    return false;
}

bool SetupUserOutput(int, CPara&) {
    return true;
}

}  // namespace kep
