/*
 * Checks the correction of points through a grid of nodes, first on maps built in memory and then
 * on maps read from files. MapOf fills a grid from a formula, so that the corrected point can be
 * worked out by hand, while MapFile writes the stored form byte by byte, so that reading and
 * saving are checked against independent data. The last test takes the same bytes through the
 * engine, from listing the folder to saving a copy.
 */
#include "engine/devices/video_map.h"
#include "tests/kit/engine/workstation.h"
#include "tests/kit/platform/hand_bytes.h"

#include <gtest/gtest.h>

namespace kep {
namespace {

CVMap MapOf(int columns, int rows, auto shape) {
    // CreateMap must come first, as it makes the nodes that the loop then overwrites.
    CVMap map;
    map.CreateMap(columns, rows);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column)
            *map.GetNode(column, row) = shape(column, row);
    }
    return map;
}

// Map 1 is active and has two rows of two nodes, all with an error of (-2, 1).
std::string MapFile(std::uint16_t version, int active = 1) {
    HandBytes file;
    file.U16(version).I32(1).I32(3).I32(active).I32(640).I32(480);
    file.F64(0.04).F64(0.05).F64(0.001).F64(0.002);
    // Eleven maps, numbered 0 to 10. Version 1 has one value for each, version 2 adds an angle of
    // 0.01 times the map's number, so active map 1 has 0.01.
    for (int map = 0; map < 11; ++map) {
        file.F64(0.02);
        if (version >= 2)
            file.F64(0.01 * map);
    }
    const auto node = [&](double x, double y) {
        file.U16(1).F64(x).F64(y).F64(x + 2).F64(y - 1).F64(6);
    };
    // Map 0 has no rows. Classes and objects share one numbering: CVLine is 1, its first object 2
    // and CVNod 3, which the KnownClass tags below refer back to.
    file.U16(0).U16(2).NewClass("CVLine", 1).U16(2).NewClass("CVNod", 1);
    node(0, 0);
    file.KnownClass(3);
    node(100, 0);
    file.KnownClass(1).U16(2).KnownClass(3);
    node(0, 100);
    file.KnownClass(3);
    node(100, 100);
    // The nine maps after map 1 are empty, each a row count of zero in two bytes.
    file.Zeros(2 * 9);
    return {file.bytes.begin(), file.bytes.end()};
}

TEST(VideoMap, InterpolatesInTheCellAndTakesYAtTheCorrectedX) {
    const CVMap map = MapOf(2, 2, [](int column, int row) {
        const double x = 100.0 * column, y = 50.0 * row;
        return CVNod{x, y, x + 8 * column * row, y + 10 * column};
    });
    // The middle of the cell takes a quarter of the 8, so x becomes 52. The y error is then read
    // at 52, not 50: 10 * 0.52 = 5.2, where the uncorrected x would give 5.
    double x = 50, y = 25;
    ASSERT_TRUE(map.Map(x, y));
    EXPECT_DOUBLE_EQ(x, 52);
    EXPECT_DOUBLE_EQ(y, 30.2);
}

TEST(VideoMap, FindsTheRightCellOfAnUnevenGridAndExtrapolatesBeyondIt) {
    // Nodes at the squares, whose errors are their roots: in cell k the slope is 1 / (2k + 1).
    const CVMap map = MapOf(30, 20, [](int column, int row) {
        const double x = column * column, y = row * row;
        return CVNod{x, y, x + column, y + row};
    });
    const auto corrected = [](double at, int lastCell) {
        // Points outside the grid use the nearest end cell: -20 falls in cell 0 and becomes -40,
        // and 899.5 lies past the last node at 841 but still uses cell 28.
        const int cell = std::min(static_cast<int>(std::sqrt(std::max(at, 0.0))), lastCell);
        return at + cell + (at - cell * cell) / (2 * cell + 1);
    };
    for (double at = -20; at < 900; at += 0.5) {
        double x = at, y = at / 2;
        ASSERT_TRUE(map.Map(x, y));
        ASSERT_NEAR(x, corrected(at, 28), 1e-9) << at;
        ASSERT_NEAR(y, corrected(at / 2, 18), 1e-9) << at;
    }
}

TEST(VideoMap, LeavesThePointAloneWithoutAProperCell) {
    const auto regular = [](int column, int row) { return CVNod{9.0 * column, 9.0 * row, 1, 1}; };
    CVMap ragged = MapOf(3, 2, regular);
    // The second row loses its node at x = 18, which the point at x = 12 needs, as its cell runs
    // from 9 to 18.
    ragged.GetLine(1)->pop_back();
    CVMap poisoned = MapOf(2, 2, regular);
    poisoned.GetNode(1, 1)->targetY = std::nan("");
    // All nodes share x = 5, so the cells have no width to divide by.
    const CVMap collapsed = MapOf(3, 3, [](int, int row) { return CVNod{5, 9.0 * row, 1, 1}; });

    for (const CVMap& map :
         {MapOf(1, 4, regular), MapOf(4, 1, regular), ragged, poisoned, collapsed}) {
        double x = 12, y = 3;
        EXPECT_FALSE(map.Map(x, y));
        EXPECT_EQ(std::pair(x, y), std::pair(12.0, 3.0));
    }
    // A map without nodes counts as success, unlike the unusable grids above.
    double x = 12, y = 3;
    EXPECT_TRUE(CVMap{}.Map(x, y));
}

TEST(VideoMap, FollowsTheZoomIndexOnlyWhenEachLensHasAMap) {
    CVMap map;
    map.SetActive(5);
    EXPECT_EQ(map.GetActive(), 0);
    map.SetMapType(1);
    map.SetActive(5);
    map.CreateMap(4, 2);
    // Index 11 is one past the last map, and the nodes read next are still those created under 5.
    // The negative index below leads to a map without rows instead.
    map.SetActive(11);
    EXPECT_EQ(map.GetNode(3, 1)->gridX, 7500);
    EXPECT_EQ(map.GetNode(3, 1)->targetY, 4000);
    map.SetActive(-3);
    EXPECT_EQ(map.GetRowCount(), 0);
}

TEST(VideoMap, AFileSavesBackByteForByte) {
    const TempFolder folder;
    CVMap map;
    ASSERT_TRUE(map.Open(folder.Write("a.vmp", MapFile(2))));
    EXPECT_TRUE(map.IfEnabled());
    EXPECT_EQ(map.GetAngle(), 0.01);
    ASSERT_TRUE(map.Save(folder / "b.vmp"));
    EXPECT_EQ(folder.Read("b.vmp"), MapFile(2));

    // A version 1 file carries no angles, so the value set here must outlast the opening.
    map.SetAngle(0.5);
    ASSERT_TRUE(map.Open(folder.Write("old.vmp", MapFile(1))));
    EXPECT_EQ(map.GetAngle(), 0.5);
}

TEST(VideoMap, ADamagedFileChangesNothing) {
    const TempFolder folder;
    CVMap map;
    map.CreateMap(5, 4);
    const std::string whole = MapFile(2);
    // Cuts the file at each length short of the whole, so a read that stored values before
    // reaching the end would show in the checks below.
    for (std::size_t size = 0; size < whole.size(); ++size)
        ASSERT_FALSE(map.Open(folder.Write("a.vmp", whole.substr(0, size)))) << size;
    EXPECT_FALSE(map.Open(folder.Write("a.vmp", MapFile(2, 11))));
    EXPECT_FALSE(map.IfEnabled());
    EXPECT_EQ(map.GetColumnCount(), 5);
    EXPECT_EQ(map.GetSpaceX(), 0.1);
}

TEST(VideoMap, TheEngineListsOpensAndSavesTheMapsOfItsSettingsFolder) {
    Workstation ws;
    ws.installation.Write("Settings/wide.VMP", MapFile(2));
    ws.installation.Write("Settings/broken.vmp", "");
    ASSERT_EQ(ws.engine.FindAllVideoMapFiles(), 2);
    // Index 0 is the empty file and 2 is one past the end, which leaves 1 for the usable map.
    for (const int unusable : {-1, 0, 2})
        EXPECT_FALSE(ws.engine.OpenVideoMapping(unusable));
    EXPECT_FALSE(ws.engine.OpenVideoMapping());
    ASSERT_TRUE(ws.engine.OpenVideoMapping(1));

    double x = 30, y = 40;
    ASSERT_TRUE(ws.engine.DoVideoMap(x, y));
    EXPECT_EQ(std::pair(x, y), std::pair(32.0, 39.0));

    ws.desktop.WillChoose(ws.installation / "copy.vmp");
    ASSERT_TRUE(ws.engine.SaveVideoMapping());
    EXPECT_EQ(ws.installation.Read("copy.vmp"), MapFile(2));
}

}  // namespace
}  // namespace kep
