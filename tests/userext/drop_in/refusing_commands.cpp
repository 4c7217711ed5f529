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

bool DoUserGetCommand(int, CPara&, CData&) {
    return false;
}

int UserSendCommandCount() {
    return 1;
}

std::string UserSendCommandName(int item) {
    return NameOf(item, {"Sorter"});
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

bool DoUserOutput(int, CPara&, std::span<const COutput>) {
    return false;
}

}  // namespace kep
