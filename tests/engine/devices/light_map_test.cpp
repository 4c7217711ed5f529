#include "engine/devices/light_map.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>

#include "engine/core/control.h"
#include "tests/kit/engine/workstation.h"
#include "tests/kit/platform/hand_bytes.h"

namespace kep {
namespace {

using ::testing::ElementsAre;

std::vector<std::uint8_t> Grab(Workstation& ws) {
    CSimCamera& camera = ws.Camera();
    camera.Snap();
    std::vector<std::uint8_t> grey;
    for (int y = 0; y < camera.GetImageHeight(); ++y)
        for (int x = 0; x < camera.GetImageWidth(); ++x)
            grey.push_back(camera.GetPixel(x, y));
    return grey;
}

std::pair<int, int> Extremes(std::span<const std::uint8_t> grey) {
    const auto [low, high] = std::ranges::minmax_element(grey);
    return {*low, *high};
}

TEST(LightMap, EvensOutAnUnevenlyLitPicture) {
    Workstation ws{Part{}.Lit(30, 200), {.optics = {.imageSize = {320, 240}, .lightFalloff = 0.3}}};
    const std::vector<std::uint8_t> reference = Grab(ws);
    const auto [darkest, brightest] = Extremes(reference);
    ASSERT_LE(darkest, 200 * 0.7 + 1);
    ASSERT_GE(brightest, 199);

    CLightMap& map = ws.engine.GetLightMap();
    ASSERT_TRUE(map.Create(320, 240));
    ASSERT_TRUE(map.Generate(320, 240, 8, reference));
    EXPECT_TRUE(map.IfChanged());

    // Another picture under the same light: a dark square in a corner and in the middle.
    ws.Place(Part{}
                 .Lit(30, 200)
                 .Window({-1.2_mm, 0.8_mm}, 0.4_mm, 0.4_mm)
                 .Inverted()
                 .Window({0, 0}, 0.4_mm, 0.4_mm)
                 .Inverted());
    std::vector<std::uint8_t> picture = Grab(ws);
    ASSERT_TRUE(map.Map(320, 240, 8, picture));
    const auto at = [&](int x, int y) { return picture[static_cast<std::size_t>(y) * 320 + x]; };
    // The ground is even to within a grey level or two, at the picture's mean brightness.
    std::vector<std::uint8_t> ground;
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{
             {1, 1}, {318, 1}, {1, 238}, {318, 238}, {160, 5}, {5, 120}, {100, 200}, {250, 60}})
        ground.push_back(at(x, y));
    const auto [low, high] = Extremes(ground);
    EXPECT_LE(high - low, 3) << low << " to " << high;
    EXPECT_GT(brightest - darkest, 50);
    // The corner square is as dark as the middle one.
    EXPECT_NEAR(at(160 - 120, 120 - 80), at(160, 120), 2);
}

TEST(LightMap, FollowsTheRulesOfItsGains) {
    CLightMap map;
    ASSERT_TRUE(map.Create(640, 480));
    std::vector<std::uint8_t> flat(640 * 480, 200);
    ASSERT_TRUE(map.Generate(640, 480, 8, flat));
    // The mean over all pixels counts 638 smoothed ones a row: 100 * 638 / 640 = 99.
    EXPECT_EQ(map.GetMap()[0], 100);
    EXPECT_EQ(map.GetMap()[1], 10000 / 99);
    EXPECT_EQ(map.GetMap()[639], 100);
    EXPECT_FALSE(map.Generate(640, 480, 16, flat));
    EXPECT_FALSE(map.Generate(64, 48, 8, flat));

    CLightMap small;
    ASSERT_TRUE(small.Create(2, 1));
    std::vector<std::uint8_t> grey{100, 100};
    std::vector<std::uint8_t> colour{10, 20, 30, 10, 20, 30};
    std::array<std::uint8_t, 2> gains{120, 150};
    // Through a file of the map's own form, so that the gains are those written.
    TempInstallation installation;
    const auto file = installation->SettingsFolder() / "maplight.pst";
    HandBytes bytes;
    bytes.U16(1).I32(2).I32(1).U8(gains[0]).U8(gains[1]);
    std::ofstream{file, std::ios::binary}.write(reinterpret_cast<const char*>(bytes.bytes.data()),
                                                static_cast<std::streamsize>(bytes.bytes.size()));
    ASSERT_TRUE(small.Open(file));
    ASSERT_TRUE(small.Map(2, 1, 8, grey));
    EXPECT_THAT(grey, ElementsAre(120, 150));
    ASSERT_TRUE(small.Map(2, 1, 24, colour));
    EXPECT_THAT(colour, ElementsAre(12, 24, 36, 15, 30, 45));
    EXPECT_FALSE(small.Map(3, 1, 8, grey));

    // Cut short, the file is refused and the map kept.
    bytes.bytes.pop_back();
    std::ofstream{file, std::ios::binary}.write(reinterpret_cast<const char*>(bytes.bytes.data()),
                                                static_cast<std::streamsize>(bytes.bytes.size()));
    EXPECT_FALSE(small.Open(file));
    EXPECT_EQ(small.GetMap()[1], 150);

    CLightMap never;
    ASSERT_TRUE(never.Save(file));
    EXPECT_EQ(std::filesystem::file_size(file), 2u + 4 + 4);
}

TEST(LightMap, KeepsTheRawGainAtTheEndsOfARowAndUnityUnderBlack) {
    // Colour, whose grey is (3 b0 + 6 b1 + b2) / 10: the ground (100, 200, 50) is 155, and the top
    // left pixel (0, 100, 255) is 85.
    constexpr int kSide = 10;
    std::vector<std::uint8_t> colour;
    for (int pixel = 0; pixel < kSide * kSide; ++pixel)
        colour.insert(colour.end(), {100, 200, 50});
    std::ranges::copy(std::array<std::uint8_t, 3>{0, 100, 255}, colour.begin());
    std::ranges::fill_n(colour.begin() + 3 * kSide * (kSide - 1), 3, 0);  // first of the last row
    CLightMap map;
    ASSERT_TRUE(map.Create(kSide, kSide));
    ASSERT_TRUE(map.Generate(kSide, kSide, 24, colour));
    EXPECT_EQ(map.GetMap()[0], 15500 / 85);
    EXPECT_EQ(map.GetMap()[kSide * (kSide - 1)], 100);
    EXPECT_EQ(map.GetMap()[kSide - 1], 100);
    // Making room again for the same size keeps the gains.
    ASSERT_TRUE(map.Create(kSide, kSide));
    EXPECT_EQ(map.GetMap()[0], 15500 / 85);
}

}  // namespace
}  // namespace kep
