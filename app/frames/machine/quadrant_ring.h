// The ring of a four-segment light as the light panel and the quadrant light window draw it. The
// screen shows eight sections, counted clockwise from the top; four of them are used at a time,
// as the light is mounted, and each drives one of the controller's four segments.
#pragma once

#include <array>
#include <optional>

#include "platform/drawing/color.h"
#include "platform/drawing/rect.h"

namespace kep {

class Canvas;

namespace quadrants {

inline constexpr int kSections = 8;
inline constexpr int kRingRadius = 35;
inline constexpr int kHubRadius = 10;
inline constexpr int kMostLevel = 100;

using Levels = std::array<int, kSections>;

/// The ring is cut along the axes when `shape` is odd, and the diagonal sections 1, 3, 5 and 7
/// are used; when it is even it is cut along the diagonals and sections 0, 2, 4 and 6 are used.
bool IsDiagonal(int shape);
bool UsesSection(int shape, int section);

/// The controller segment of each section: the mounting turns the quadrants by `shape` sections.
std::array<int, kSections> SegmentMap(int shape);

/// The used section under `at`; none in the hub, beyond the ring or on a dividing line.
std::optional<int> SectionAt(Point centre, Point at, int shape);
bool InHub(Point centre, Point at);

/// The red of a level from 0 to 100.
Color LevelColor(int level);

/// The ring around `centre`: one colour for the whole ring when `common` (section 0's level),
/// else each used section in its own.
void PaintRing(Canvas& canvas, Point centre, int shape, bool common, const Levels& levels);

}  // namespace quadrants
}  // namespace kep
