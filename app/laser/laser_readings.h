// What both halves of the laser view read from a line of readings.
#pragma once

#include "engine/devices/laser_line.h"

namespace kep {

/// Fewer lines make no height image.
constexpr int kFewestImageLines = 5;

/// The first and last places with a reading; the line's size and -1 where none has one.
inline int FirstReading(const CLaserLine& line) {
    int i = 0;
    while (i < line.GetSize() && !line.HasReading(i))
        ++i;
    return i;
}

inline int LastReading(const CLaserLine& line) {
    int i = line.GetSize() - 1;
    while (i >= 0 && !line.HasReading(i))
        --i;
    return i;
}

}  // namespace kep
