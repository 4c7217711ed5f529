/*
 * Checks three tools that look for a mark of known shape, a cross, a rectangle or a circle, within
 * a search rectangle. The tests run once per Target, which pairs a tool with a mark and two
 * offsets from its middle. The mark is taught, moved and sought again, and the result, the drawing
 * and the handles are then compared with its new place.
 */
#include <gmock/gmock.h>

#include <ostream>
#include <string>

#include "tests/kit/engine/image_tools.h"

namespace kep {
namespace {

constexpr PartPoint kMark{7.0_mm, 5.0_mm};
constexpr double kPixel = 0.01_mm;

/// A mark of the tool's default size, and a handle and a drawn point as seen from its middle.
struct Target {
    std::string name;
    ToolType type;
    Part mark;
    Point handle;
    Point drawn;
};

// PrintToStringParamName builds the test names from this text, so a name may hold only letters,
// digits and underscores and must be unique.
void PrintTo(const Target& target, std::ostream* out) {
    *out << target.name;
}

class TargetTool : public testing::TestWithParam<Target> {};

// Pixels measure 0.01 mm, so the marks are 100 by 120, 80 by 120 and 120 pixels across. The
// cross's offsets lie on the edges of its arms, the others 5 pixels to one side of the outline:
// the circle's drawn point has 39 * 39 + 52 * 52 = 65 * 65 against a radius of 60.
INSTANTIATE_TEST_SUITE_P(
    , TargetTool,
    testing::Values(
        Target{"Cross",
               ToolType::CrossTarget,
               Part{}.Plate(kMark, 1.0_mm, 0.1_mm).Plate(kMark, 0.1_mm, 1.2_mm),
               {50, 5},
               {-5, -40}},
        Target{
            "Rect", ToolType::RectTarget, Part{}.Plate(kMark, 0.8_mm, 1.2_mm), {45, 65}, {-35, 25}},
        Target{"Circle", ToolType::CircleTarget, Part{}.Disc(kMark, 1.2_mm), {0, 55}, {39, -52}}),
    testing::PrintToStringParamName());

TEST_P(TargetTool, ItsStepFindsADarkOrABrightMarkFarFromWhereItWasTaught) {
    for (const Part& mark : {GetParam().mark, GetParam().mark.Lit(220, 30)}) {
        Workstation ws{mark};
        const CItem& step = ws.TeachToolAt(GetParam().type, kMark);
        EXPECT_NEAR(step.m_dPoint[0], kMark.x, kPixel / 10);

        ws.Place(mark.Moved({1.5_mm, -0.9_mm}));
        ASSERT_TRUE(ws.Run());
        // The mark scores alike within a pole of its place, and the first such place is taken.
        EXPECT_NEAR(step.m_dPoint[0], kMark.x + 1.5_mm, 5.01 * kPixel);
        EXPECT_NEAR(step.m_dPoint[1], kMark.y - 0.9_mm, 5.01 * kPixel);
    }
}

TEST_P(TargetTool, IsHandledAndDrawnOnWhatItFoundAtScale2) {
    Workstation ws{GetParam().mark};
    ws.TeachToolAt(GetParam().type, kMark);
    CImageToolFeature& tool = *ws.engine.GetActiveTool();
    ws.Place(GetParam().mark.Moved({-1.0_mm, 0.5_mm}));
    ToolScreen screen{ws, 2.0};
    // Reads the tool's position when called, so the same offset follows the mark after a search.
    const auto onScreen = [&](Point offset) {
        return RoundToPixel(2 * ToEdge(tool.GetPos() + offset));
    };

    ASSERT_TRUE(ws.engine.ProcessTool());
    screen.Wipe();
    ws.engine.ShowTool();
    screen.Keep("target_" + GetParam().name);
    // The mark moved 100 pixels left and 50 up from (320, 240). The limit allows 5 pixels along
    // both axes, whose diagonal is 7.07.
    EXPECT_LT(Distance(ToEdge(tool.GetPos()), {220, 190}), 7.1);
    EXPECT_TRUE(screen.IsMarked(onScreen({}))) << "the found mark outlasts the first drawing";
    EXPECT_TRUE(screen.IsMarked(onScreen(GetParam().drawn), 2));
    EXPECT_TRUE(screen.IsMarked({2 * 20, 2 * 300})) << "the search rectangle";
    EXPECT_TRUE(ws.engine.IfToolSize(onScreen(GetParam().handle)));

    // The mark now lies outside the search rectangle.
    const Point found = tool.GetPos();
    tool.SetROI({330, 20, 620, 460});
    screen.Wipe();
    EXPECT_FALSE(ws.engine.ProcessTool());
    // A failed search leaves the last position in place, but no cross may be drawn there any more.
    EXPECT_EQ(tool.GetPos(), found);
    EXPECT_FALSE(screen.IsMarked(onScreen({})));
}

TEST_P(TargetTool, ResetTakesTheFoundMarkOffThePicture) {
    Workstation ws{GetParam().mark};
    ws.TeachToolAt(GetParam().type, kMark);
    CImageToolFeature& tool = *ws.engine.GetActiveTool();
    ws.Place(GetParam().mark.Moved({-1.0_mm, 0.5_mm}));
    ASSERT_TRUE(ws.engine.ProcessTool());
    const Point found = tool.GetPos();

    tool.Reset();
    ToolScreen screen{ws};
    ws.engine.ShowTool();
    EXPECT_EQ(tool.GetPos(), (Point{320, 240}));
    EXPECT_TRUE(screen.IsMarked(tool.GetPos() + GetParam().drawn, 1)) << "the mark sought";
    EXPECT_FALSE(screen.IsMarked(tool.GetPos())) << "a cross as if it had been found";
    // The place found is about 112 pixels from the middle, too far for the outline drawn there
    // after the reset to reach.
    EXPECT_FALSE(screen.IsMarked(found, 20)) << "anything where it was found";
}

}  // namespace
}  // namespace kep
