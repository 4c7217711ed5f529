// The body of an operation that kep does not have yet. Such bodies live in a folder's pending.cpp.
#pragma once

#include <string_view>

namespace kep {

/// Logs `what` and returns false: work that is not done never reports success.
bool NotBuilt(std::string_view what);

}  // namespace kep
