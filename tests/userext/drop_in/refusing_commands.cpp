// Commands and an output whose equipment is not there: every run reports failure.
#include "userext/item_names.h"
#include "userext/user_functions.h"

namespace kep {

int UserGetCommandCount() {
    return 1;
}

std::string UserGetCommandName(int item) {
    return NameOf(item, {"Gauge"});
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
    return false;
}

int UserSendCommandCount() {
    return 1;
}

std::string UserSendCommandName(int item) {
    return NameOf(item, {"Sorter"});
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
    return false;
}

int UserOutputCount() {
    return 1;
}

std::string UserOutputName(int item) {
    return NameOf(item, {"Database"});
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
    return false;
}

}  // namespace kep
