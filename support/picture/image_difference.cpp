/*
 * Subtracts a shifted reference picture from a frame, in place. Each covered pixel of both
 * pictures first passes through Counted, which applies the threshold and display mode, and the
 * frame then takes the absolute difference per channel.
 */
#include "support/picture/image_difference.h"

#include <algorithm>
#include <cstdlib>

namespace kep {
namespace {

constexpr int kFull = 255;
/// A grey reference pixel above the threshold, so that it stands apart from a full frame pixel.
constexpr int kGreyReferenceFull = 128;

// With a threshold of 100, a green value of 99 turns black and 100 is kept or made full.
Color Counted(Color c, const DifferenceRule& rule, Color full) {
    if (rule.display == DifferenceDisplay::Original)
        return c;
    if (c.green < rule.threshold)
        return kBlack;
    return rule.display == DifferenceDisplay::Colored ? full : c;
}

std::uint8_t Difference(std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>(std::abs(int{a} - int{b}));
}

}  // namespace

bool SubtractReference(Picture& frame, const Picture& reference, const DifferenceRule& rule) {
    if (frame.Bits() != reference.Bits())
        return false;
    const bool grey = frame.Bits() == 8;
    const Color frameFull = grey ? Color::Grey(kFull) : Color{kFull, kFull, kFull};
    // In colour, pixels full in both pictures come out magenta, white less green; in grey they
    // give 255 - 128 = 127.
    const Color referenceFull = grey ? Color::Grey(kGreyReferenceFull) : Color{0, kFull, 0};
    const int width = std::min(frame.Width(), reference.Width());
    const int height = std::min(frame.Height(), reference.Height());
    const PictureView source = reference.View();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // With a shift of 5, frame column 5 reads reference column 0, and columns 0 to 4 stay
            // unchanged.
            const int rx = x - rule.shift.x;
            const int ry = y - rule.shift.y;
            if (!source.Contains(rx, ry))
                continue;
            const Color a = Counted(frame.ColorAt(x, y), rule, frameFull);
            const Color b = Counted(source.ColorAt(rx, ry), rule, referenceFull);
            frame.SetColor(x, y,
                           {Difference(a.red, b.red), Difference(a.green, b.green),
                            Difference(a.blue, b.blue)});
        }
    }
    return true;
}

}  // namespace kep
