// Where an extension would open and close its own equipment.
#include "userext/user_functions.h"

namespace kep {

bool StartUserFunctions() {
    return true;
}

bool TerminateUserFunctions() {
    return true;
}

}  // namespace kep
