// How the operating system ranks a thread against the others.
#pragma once

namespace kep {

/// The values are nice levels.
enum class ThreadPriority { Lowest = 10, Low = 5, Normal = 0, High = -5, Highest = -10 };

/// For the calling thread. A user who may not raise priorities keeps the normal one.
void SetThreadPriority(ThreadPriority priority);

}  // namespace kep
