// A wait that does not sleep, for a loop that must catch a moment as it passes, such as a stage
// reaching the place of the next sample. Part of clock.cpp.
#pragma once

#include <functional>

#include "platform/threads/clock.h"

namespace kep {

/// True as soon as `condition` holds; false after `timeout` or a stop request. The condition is
/// tested over and over without sleeping; between tests the engine lock goes to any thread that
/// already waits for it. Under a VirtualClock, where time moves only by waiting, each pass waits
/// instead: the clock's least step, or as long as `surelyNotBefore` says the condition cannot come
/// true.
bool SpinUntil(const std::function<bool()>& condition, Milliseconds timeout,
               const std::function<Milliseconds()>& surelyNotBefore = {});

}  // namespace kep
