// The sanitizers run the program several times slower, so a deadline in real time grows with them.
#pragma once

namespace kep {

/// Under ThreadSanitizer some thread is nearly always busy, and then each 1 ms wait under a
/// VirtualClock lasts the clock's least patience of 20 ms: work that polls in virtual time runs up
/// to twenty times slower than the clock says.
#if defined(__SANITIZE_THREAD__)
inline constexpr int kSanitizerSlowdown = 20;
#elif defined(__SANITIZE_ADDRESS__)
inline constexpr int kSanitizerSlowdown = 3;
#else
inline constexpr int kSanitizerSlowdown = 1;
#endif

}  // namespace kep
