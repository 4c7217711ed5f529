// Positions, sizes and rectangles in whole pixels. y grows downwards.
#pragma once

#include <algorithm>

namespace kep {

// Serves as a position and as an offset, so the operators work on each axis separately.
struct Point {
    int x = 0;
    int y = 0;

    friend constexpr bool operator==(Point, Point) = default;
    friend constexpr Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Point operator-(Point a) { return {-a.x, -a.y}; }
};

struct Size {
    int width = 0;
    int height = 0;

    // Negative sides count as empty too.
    constexpr bool IsEmpty() const { return width <= 0 || height <= 0; }

    friend constexpr bool operator==(Size, Size) = default;
};

/// The left and top edges belong to the rectangle; the right and bottom edges do not.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    // The far edges lie one past the last pixel: corner 2 with width 3 gives 2 to 5, covering
    // pixels 2, 3 and 4.
    static constexpr Rect At(Point corner, Size size) {
        return {corner.x, corner.y, corner.x + size.width, corner.y + size.height};
    }
    static constexpr Rect Of(Size size) { return At({}, size); }
    // The width is twice `halfWidth`, so it is even: center 10 with half width 3 gives 7 to 13,
    // which is pixels 7 to 12.
    static constexpr Rect Around(Point center, int halfWidth, int halfHeight) {
        return {center.x - halfWidth, center.y - halfHeight, center.x + halfWidth,
                center.y + halfHeight};
    }

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr Size GetSize() const { return {Width(), Height()}; }
    constexpr Point TopLeft() const { return {left, top}; }
    constexpr Point BottomRight() const { return {right, bottom}; }
    // Division rounds towards zero: edges 0 and 5 give 2, while -5 and 0 give -2.
    constexpr Point Center() const { return {(left + right) / 2, (top + bottom) / 2}; }
    constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
    // With the far edges left out, rectangles that share an edge share no pixel, and an empty one
    // contains no point.
    constexpr bool Contains(Point p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }

    [[nodiscard]] constexpr Rect Moved(Point by) const {
        return {left + by.x, top + by.y, right + by.x, bottom + by.y};
    }
    // Negative amounts shrink it; shrinking by more than half a side crosses the edges, which
    // counts as empty.
    [[nodiscard]] constexpr Rect Inflated(int dx, int dy) const {
        return {left - dx, top - dy, right + dx, bottom + dy};
    }
    // Puts crossed edges in order: left 9 and right 4 become 4 and 9, after which column 4 is
    // inside and 9 is not.
    [[nodiscard]] constexpr Rect Normalized() const {
        return {std::min(left, right), std::min(top, bottom), std::max(left, right),
                std::max(top, bottom)};
    }
    /// The part that both cover; all zeros when there is none.
    [[nodiscard]] constexpr Rect Intersected(const Rect& other) const {
        // Without an overlap the edges cross or meet: 0 to 4 against 6 to 9 gives left 6 and right
        // 4.
        const Rect common{std::max(left, other.left), std::max(top, other.top),
                          std::min(right, other.right), std::min(bottom, other.bottom)};
        return common.IsEmpty() ? Rect{} : common;
    }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace kep
