/*
 * Separates the bright voids inside a dark ball from the ball itself, in two passes over the same
 * box about its centre. The first derives a grey threshold from a histogram of the box, unless one
 * is given; the second uses a threshold to collect void pixels row by row.
 */
#include "engine/toolkinds/ball/ball_voids.h"

#include <algorithm>
#include <array>

namespace kep {
namespace {

constexpr double kWidthPerHeight = 1.2;
/// The darkest level starts here, so that a bright picture still has a middle level.
constexpr int kDarkestStart = 100;
constexpr int kAboveDarkLevel = 10;

/// Columns and rows of the box, the last of each excluded.
struct Box {
    // A radius of 10 about (50, 50) gives columns 38 to 61 and rows 40 to 59.
    Box(Point center, double radius)
        : left{center.x - TruncateToPixel(kWidthPerHeight * radius)},
          right{center.x + TruncateToPixel(kWidthPerHeight * radius)},
          top{center.y - TruncateToPixel(radius)},
          bottom{center.y + TruncateToPixel(radius)} {}

    int left;
    int right;
    int top;
    int bottom;
};

}  // namespace

int FindVoidThreshold(const FrameView& frame, Point center, double radius,
                      std::optional<int> given) {
    if (given)
        return *given;
    const Box box{center, radius};
    std::array<int, 256> counts{};
    int darkest = kDarkestStart;
    int brightest = 0;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            const int grey = frame.At(x, y);
            ++counts[grey];
            darkest = std::min(darkest, grey);
            brightest = std::max(brightest, grey);
        }
    }
    // Only levels under the middle compete, so a large bright ground cannot win. With greys from
    // 30 to 200 the middle is 115, and a peak at 40 gives a threshold of 50. Of equally common
    // levels the darkest wins.
    const int middle = (darkest + brightest) / 2;
    int dark = 0;
    for (int level = 0; level < middle; ++level) {
        if (counts[level] > counts[dark])
            dark = level;
    }
    return dark + kAboveDarkLevel;
}

std::vector<EdgeStruct> FindVoidPixels(const FrameView& frame, Point center, double radius,
                                       int threshold) {
    const Box box{center, radius};
    std::vector<EdgeStruct> voids;
    std::vector<EdgeStruct> run;
    for (int y = box.top; y < box.bottom; ++y) {
        bool inBall = false;
        run.clear();
        // With a threshold of 50, the row 200 40 90 95 40 200 skips the first 200, enters the ball
        // at 40, holds 90 and 95, and keeps both when the next 40 closes the run. A run still open
        // at the box's edge is dropped.
        for (int x = box.left; x < box.right; ++x) {
            const bool isBright = frame.At(x, y) >= threshold;
            if (!inBall) {
                inBall = !isBright;
            } else if (isBright) {
                run.push_back(ToEdge({x, y}));
            } else if (!run.empty()) {
                voids.insert(voids.end(), run.begin(), run.end());
                break;
            }
        }
    }
    return voids;
}

}  // namespace kep
