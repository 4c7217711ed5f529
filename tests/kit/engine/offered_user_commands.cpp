// The counts are defined here again, and the program's own definitions take the place of the
// library's for every caller. Without a living OfferedUserCommands they ask the library.
#include "tests/kit/engine/offered_user_commands.h"

#include <dlfcn.h>

#include <optional>

#include "userext/user_functions.h"

namespace kep {
namespace {

std::optional<OfferedUserCommands::Counts> offered;

/// The library's own count, found behind the program's definition.
int LibraryCount(const char* symbol) {
    using Count = int (*)();
    const auto count = reinterpret_cast<Count>(dlsym(RTLD_NEXT, symbol));
    return count ? count() : 0;
}

}  // namespace

OfferedUserCommands::OfferedUserCommands(Counts counts) {
    offered = counts;
}

OfferedUserCommands::~OfferedUserCommands() {
    offered.reset();
}

int UserGetCommandCount() {
    return offered ? offered->getCommands : LibraryCount("_ZN3kep19UserGetCommandCountEv");
}

int UserSendCommandCount() {
    return offered ? offered->sendCommands : LibraryCount("_ZN3kep20UserSendCommandCountEv");
}

int UserOutputCount() {
    return offered ? offered->outputs : LibraryCount("_ZN3kep15UserOutputCountEv");
}

}  // namespace kep
