/*
 * Alters a copy of the live picture for display. CompareWithReference works row by row upwards
 * from the bottom and mixes in a reference picture; Magnifier then paints its inset on top,
 * reading from a separate source frame.
 */
#include "devbase/vision/live_effects.h"

#include <algorithm>
#include <cstdlib>

namespace kep {
namespace {

constexpr Size kMagnifiedArea{32, 28};
constexpr int kMagnification = 9;
// 32 by 28 pixels enlarged nine times make an inset of 288 by 252.
constexpr Size kInsetSize{kMagnifiedArea.width * kMagnification,
                          kMagnifiedArea.height* kMagnification};
constexpr Point kMagnifiedCenter{kMagnifiedArea.width / 2, kMagnifiedArea.height / 2};

using Row = std::span<std::uint8_t>;
using ReferenceRow = std::span<const std::uint8_t>;

/// Red stays live while blue and green show the reference, so that what matches looks grey.
void Overlay(Row live, ReferenceRow reference) {
    // Each step sets the blue of one pixel and the green of the next, both from the blue bytes of
    // the reference. So the first pixel keeps its live green and the last its live blue, and
    // stopping one pixel early keeps the reads inside the row.
    for (std::size_t blue = 0; blue + 3 < live.size(); blue += 3) {
        live[blue] = reference[blue];
        live[blue + 4] = reference[blue + 3];
    }
}

/// How far apart the two are, a channel at a time, as the still picture's difference is.
void Subtract(Row live, ReferenceRow reference) {
    std::ranges::transform(live, reference, live.begin(), [](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>(std::abs(int{a} - int{b}));
    });
}

}  // namespace

void CompareWithReference(Picture& live, const Picture& reference, CameraActivity view) {
    const int length = 3 * std::min(live.Width(), reference.Width());
    // Counting from the bottom lines up pictures of different heights: with 10 live rows and 8
    // reference rows, the first step pairs row 9 with row 7.
    for (int up = 1; up <= std::min(live.Height(), reference.Height()); ++up) {
        const Row row = live.Row(live.Height() - up).first(length);
        const ReferenceRow referenceRow = reference.Row(reference.Height() - up).first(length);
        // Overlaying leaves the topmost live row as it is.
        if (view == CameraActivity::ViewOverlaid && up < live.Height())
            Overlay(row, referenceRow);
        else if (view == CameraActivity::ViewDifference)
            Subtract(row, referenceRow);
        else if (view == CameraActivity::ViewReference)
            std::ranges::copy(referenceRow, row.begin());
    }
}

// The centre must lie far enough inside for the whole enlarged area to fit. In a frame 640 wide, x
// may run from 17 to 623, so Draw reads columns 1 to 638 at the outermost.
bool Magnifier::IsShown(Size frameSize) const {
    return corner >= TopLeft && corner <= BottomRight && !hidden && center.x > kMagnifiedCenter.x &&
           center.x < frameSize.width - kMagnifiedCenter.x && center.y > kMagnifiedCenter.y &&
           center.y < frameSize.height - kMagnifiedCenter.y;
}

void Magnifier::Draw(const Picture& frame, Picture& shown) const {
    if (!IsShown(frame.GetSize()))
        return;
    const Point inset{
        corner == TopRight || corner == BottomRight ? shown.Width() - kInsetSize.width : 0,
        corner >= BottomLeft ? shown.Height() - kInsetSize.height : 0};
    const PictureView source = frame.View();
    for (int y = 0; y < kInsetSize.height; ++y) {
        for (int x = 0; x < kInsetSize.width; ++x) {
            // Whole-number division repeats each source pixel nine times. Inset columns 144 to 152
            // all give 16 - 16 = 0, so the red cross is one source pixel wide, nine on show.
            const Point offset = Point{x / kMagnification, y / kMagnification} - kMagnifiedCenter;
            const bool onCross = offset.x == 0 || offset.y == 0;
            shown.SetColor(
                inset.x + x, inset.y + y,
                onCross ? kRed : source.ColorAt(center.x + offset.x, center.y + offset.y));
        }
    }
}

}  // namespace kep
