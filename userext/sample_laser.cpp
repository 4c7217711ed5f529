// The outline of a laser function.
#include "platform/ui/desktop.h"
#include "userext/item_names.h"
#include "userext/user_functions.h"

namespace kep {

// Offers one laser item whose run only shows a message and returns true, leaving the result record
// untouched, so the engine then reads whatever values that record already held. No state is kept
// between calls.
int UserLaserCount() {
    return 1;
}

std::string UserLaserName(int item) {
    return NameOf(item, {"User Laser"});
}

void UserLaserName(int item, std::span<char> buffer) {
    WriteName(UserLaserName(item), buffer);
}

bool IfUserLaserSetup(int) {
    return false;
}

bool SetupUserLaser(int, CPara&) {
    return true;
}

bool DoUserLaser(int, CPara&, std::span<const UserPointList>, CData&) {
    ShowMessage("Handle your laser here");
    return true;
}

}  // namespace kep
