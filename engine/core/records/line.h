// A program line is a position in the list of steps, counted from 0.
#pragma once

namespace kep {

inline constexpr int kNoLine = -1;

}  // namespace kep
