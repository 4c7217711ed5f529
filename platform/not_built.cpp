/*
 * Turns a call to an unfinished operation into one log line and a failure result.
 */
#include "platform/not_built.h"

#include <fmt/format.h>

#include "platform/log.h"

namespace kep {

bool NotBuilt(std::string_view what) {
    Log(fmt::format("not built yet: {}", what));
    return false;
}

}  // namespace kep
