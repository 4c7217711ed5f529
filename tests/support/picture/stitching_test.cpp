/*
 * Checks that overlapping fields of view are placed and joined correctly. Each test cuts fields
 * out of one random scene at known corners, so the right placement and the right joined picture
 * are both known beforehand. Placement is reported relative to the first field, and the joined
 * picture must equal the scene wherever a field covers it.
 */
#include "support/picture/stitching.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>
#include <random>

namespace kep {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// A scene of random grey speckle, as a part's surface looks under the camera.
Picture Scene(Size size) {
    // The fixed seed gives the same speckle on every run, and the C++ standard fixes this
    // generator's output, unlike that of its distributions. Random speckle also makes it very
    // unlikely that a wrong overlap matches.
    std::mt19937 random{7};
    Picture scene{size, 24};
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x)
            scene.SetColor(x, y, Color::Grey(static_cast<std::uint8_t>(random() % 256)));
    }
    return scene;
}

/// The field of view whose top left corner lies at `corner` of the scene.
Picture Field(const Picture& scene, Point corner, Size size) {
    // The whole field must lie inside the scene; nothing here limits the coordinates.
    Picture field{size, 24};
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x)
            field.SetColor(x, y, scene.ColorAt(corner.x + x, corner.y + y));
    }
    return field;
}

/// Of the pixels that some field covers, those that differ from the scene.
int WrongPixels(const Picture& joined, const Picture& scene, std::initializer_list<Point> corners,
                Size field) {
    // Pixels where fields overlap are counted once per field, so only a result of 0 is exact.
    // Scene and joined picture must share the same top left corner.
    int wrong = 0;
    for (const Point corner : corners) {
        for (int y = corner.y; y < corner.y + field.height; ++y) {
            for (int x = corner.x; x < corner.x + field.width; ++x)
                wrong += joined.ColorAt(x, y) != scene.ColorAt(x, y);
        }
    }
    return wrong;
}

TEST(Stitching, TwoOverlappingFieldsJoinWithoutASeam) {
    const struct {
        Size field;
        Point second;
    } cases[] = {
        {{100, 80}, {60, 7}},  // 40 % overlap, a little lower
        {{64, 48}, {40, 0}},   // 37 % overlap, level
        {{80, 64}, {3, 50}},   // one above the other
    };
    for (const auto& [size, second] : cases) {
        SCOPED_TRACE(testing::Message() << second.x << " " << second.y);
        // Just large enough for both fields, so the joined picture must have this size: 160 x 87
        // in the first case. Its two uncovered corners are not compared.
        const Picture scene = Scene({second.x + size.width, second.y + size.height});
        const std::vector<Picture> fields{Field(scene, {0, 0}, size), Field(scene, second, size)};

        const std::vector<Point> corners = PlaceFields(fields);
        ASSERT_EQ(corners.size(), 2U);
        std::printf("second field placed at %d %d, taken at %d %d\n", corners[1].x, corners[1].y,
                    second.x, second.y);
        // One pixel of error is tolerated here, but hardly in the comparison below, where
        // neighbouring speckle differs.
        EXPECT_LE(std::abs(corners[1].x - second.x), 1);
        EXPECT_LE(std::abs(corners[1].y - second.y), 1);

        const std::optional<Picture> joined = StitchFields(fields);
        ASSERT_TRUE(joined);
        ASSERT_EQ(joined->GetSize(), scene.GetSize());
        EXPECT_EQ(WrongPixels(*joined, scene, {{0, 0}, second}, size), 0) << "across the seam too";
    }
}

TEST(Stitching, AFieldToTheLeftAndAboveGrowsThePictureThatWay) {
    constexpr Size kField{64, 64};
    const Picture scene = Scene({100, 90});
    const std::vector<Picture> fields{Field(scene, {36, 26}, kField), Field(scene, {0, 0}, kField)};
    // The first field stays at the origin, so the second gets negative corners. The joined picture
    // spans -36 to 64 and -26 to 64, which is 100 x 90.
    EXPECT_THAT(PlaceFields(fields), ElementsAre(Point{0, 0}, Point{-36, -26}));
    const std::optional<Picture> joined = StitchFields(fields);
    ASSERT_TRUE(joined);
    ASSERT_EQ(joined->GetSize(), scene.GetSize());
    EXPECT_EQ(WrongPixels(*joined, scene, {{36, 26}, {0, 0}}, kField), 0);
}

TEST(Stitching, RefusesFieldsOfDifferentSizesAndNone) {
    const Picture scene = Scene({50, 50});
    // Both fields lie within the scene and overlap; only their widths differ.
    const std::vector<Picture> mixed{Field(scene, {0, 0}, {40, 40}),
                                     Field(scene, {5, 5}, {30, 40})};
    EXPECT_THAT(PlaceFields(mixed), IsEmpty());
    EXPECT_FALSE(StitchFields(mixed));
    EXPECT_FALSE(StitchFields({}));
    const std::vector<Picture> one{scene};
    ASSERT_TRUE(StitchFields(one));
    EXPECT_EQ(*StitchFields(one), scene);
}

}  // namespace
}  // namespace kep
