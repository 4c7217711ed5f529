#include "support/drawing/package_drawing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/drawing/surface.h"
#include "support/picture/lead_image.h"

namespace kep {
namespace {

constexpr Color kGround{255, 255, 255};
constexpr Rect kBox{20, 15, 220, 175};

Picture Drawn(PackageKind kind, int option, const Rect& box = kBox) {
    Surface surface({240, 190}, kGround);
    Canvas canvas(surface);
    DrawPackage(canvas, static_cast<int>(kind), option, box);
    if (const char* folder = std::getenv("KEP_TEST_PICTURES")) {
        const std::string name = "package_" + std::to_string(static_cast<int>(kind)) + "_" +
                                 std::to_string(option) + "_" + std::to_string(box.Width()) +
                                 ".png";
        CLeadImage{surface.ToPicture()}.Save(std::filesystem::path{folder} / name);
    }
    return surface.ToPicture();
}

/// How many separate stretches of drawn pixels (or of light ones) a line from `from` in steps of
/// `step` crosses.
int Stretches(const Picture& picture, Point from, Point step, int length, bool light = false) {
    int count = 0;
    bool inside = false;
    for (int i = 0; i < length; ++i) {
        const Point at{from.x + step.x * i, from.y + step.y * i};
        const Color colour = picture.ColorAt(at.x, at.y);
        const bool drawn = light ? colour.green > 128 : colour != kGround;
        count += drawn && !inside;
        inside = drawn;
    }
    return count;
}

bool DrawnOutside(const Picture& picture, const Rect& box) {
    for (int y = 0; y < 190; ++y)
        for (int x = 0; x < 240; ++x)
            if (!box.Contains({x, y}) && picture.ColorAt(x, y) != kGround)
                return true;
    return false;
}

TEST(DrawPackage, DrawsEachKindInsideItsBoxOnly) {
    for (const PackageKind kind :
         {PackageKind::Body, PackageKind::DualInLine, PackageKind::QuadFlat, PackageKind::BallGrid,
          PackageKind::Chip, PackageKind::RoundCan}) {
        const Picture picture = Drawn(kind, 0);
        EXPECT_NE(picture.ColorAt(120, 95), kGround) << static_cast<int>(kind);
        EXPECT_FALSE(DrawnOutside(picture, kBox)) << static_cast<int>(kind);
    }
}

TEST(DrawPackage, DrawsAsManyLeadsOnASideAsItsOptionSays) {
    // Just inside the box's left edge, the line meets only the leads of the left side.
    const Picture dual = Drawn(PackageKind::DualInLine, 7);
    const int left = 120 - 48 - 160 / 8 + 4;  // the body is 3/5 of the box's shorter side wide
    EXPECT_EQ(Stretches(dual, {left, kBox.top}, {0, 1}, kBox.Height()), 7);
    const Picture quad = Drawn(PackageKind::QuadFlat, 5);
    EXPECT_EQ(Stretches(quad, {60, kBox.top + 4}, {1, 0}, 120), 5) << "along the top";
    const Picture grid = Drawn(PackageKind::BallGrid, 6);
    // Along the first row of balls, inside the body: the body is 160 pixels square at (40, 15).
    EXPECT_EQ(Stretches(grid, {41, 15 + 160 / 6 / 2}, {1, 0}, 158, true), 6);
    EXPECT_EQ(Drawn(PackageKind::DualInLine, 100).ColorAt(120, 95),
              Drawn(PackageKind::DualInLine, 32).ColorAt(120, 95))
        << "a number too large is bounded";
}

TEST(DrawPackage, DrawsNothingInABoxTooSmall) {
    EXPECT_FALSE(DrawnOutside(Drawn(PackageKind::QuadFlat, 4, {50, 50, 55, 120}), {}));
}

}  // namespace
}  // namespace kep
