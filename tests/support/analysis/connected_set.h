// The plain labelling that the counts are held to: a set of 8-connected pixels gathered one
// neighbour at a time.
#pragma once

#include <vector>

#include "platform/drawing/rect.h"

namespace kep {

/// The pixels reached from `start`, which is already taken, through neighbours across a side or a
/// corner that `take(point)` takes: it answers whether the point belongs and is not yet taken, and
/// takes it.
template <class Take>
std::vector<Point> ConnectedSet(Point start, Take&& take) {
    std::vector<Point> pixels, todo{start};
    while (!todo.empty()) {
        const Point p = todo.back();
        todo.pop_back();
        pixels.push_back(p);
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const Point q{p.x + dx, p.y + dy};
                if (take(q))
                    todo.push_back(q);
            }
        }
    }
    return pixels;
}

}  // namespace kep
