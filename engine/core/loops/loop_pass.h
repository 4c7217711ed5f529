// What a loop tells the run about its passes.
#pragma once

#include <array>

namespace kep {

/// What the repeated steps add to their stage positions: x, y and z.
using LoopOffset = std::array<double, 3>;

/// The next pass of a loop: it starts after `line`, the line of the Do step.
struct LoopPass {
    int line = -1;
    LoopOffset offset{};
};

/// Counted from 1. A loop that never reports its last pass has a count of -1.
struct LoopNumber {
    int count = 1;
    int current = 1;
};

}  // namespace kep
