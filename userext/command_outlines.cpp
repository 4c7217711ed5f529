// What every build of the commands and of the output shares: names written into a caller's buffer,
// no particular kinds or number of inputs, and nothing to set up.
#include "userext/item_names.h"
#include "userext/user_functions.h"

namespace kep {

// The Get and Send command families answer alike: a name written into the caller's buffer, any
// number of inputs of no particular kind, and nothing to set up.
#define KEP_PLAIN_COMMAND_FAMILY(Family)                                \
    void User##Family##CommandName(int item, std::span<char> buffer) {  \
        WriteName(User##Family##CommandName(item), buffer);             \
    }                                                                   \
    int User##Family##CommandKindIn(int, std::vector<std::uint16_t>&) { \
        return 0;                                                       \
    }                                                                   \
    int User##Family##CommandLimitIn(int) {                             \
        return kAnyInputCount;                                          \
    }                                                                   \
    bool IfUser##Family##CommandSetup(int) {                            \
        return false;                                                   \
    }                                                                   \
    bool SetupUser##Family##Command(int, CPara&) {                      \
        return true;                                                    \
    }

KEP_PLAIN_COMMAND_FAMILY(Get)
KEP_PLAIN_COMMAND_FAMILY(Send)

#undef KEP_PLAIN_COMMAND_FAMILY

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
