/*
 * Tests how the engine turns drawing figures into program steps, and whether a program made that
 * way finds the same features on a simulated part. Small builders pack a shape into a CDraw0. A
 * fixture passes it to GenerateItemFromDraw, or a whole drawing to GenerateItemsFromDraw, with the
 * offline and tool simulation switches on, and turns them off again before a run. Where a step was
 * taught by hand first, the tests check that new steps follow it and leave it unchanged. Steps are
 * read by index from the program's length before generation, so a figure that makes more or fewer
 * steps shifts the lines being checked.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

#include "devbase/entity.h"
#include "engine/core/modes.h"
#include "engine/core/records/point_objects.h"
#include "engine/output/draw.h"
#include "engine/tools/finders/tool.h"
#include "sim/literals.h"
#include "tests/kit/engine/workstation.h"

namespace kep {
namespace {

using testing::ElementsAre;

// Well away from the stage's origin, so that a position taken as zero shows.
constexpr PartPoint kHole{23.0_mm, -14.0_mm};
// Figures carry a radius, while steps and the part's holes use the diameter, so the tests halve
// this when they draw the hole.
constexpr double kHoleDiameter = 2.0_mm;
// The upper edge of the fixture's plate: its centre is at y -20 and its height is 18, so the edge
// lies at -20 + 9 = -11.
constexpr double kEdgeY = -11.0_mm;
// Serves both as the measuring tolerance and as the unit in which the size limits of figures are
// worked out.
constexpr double kPixel = 0.01_mm;

// Values left out of the list are zero, so a builder gives just the leading slots that its shape
// uses.
CDraw0 Figure(EntityType type, EntityValues values) {
    CDraw0 figure;
    figure.m_wType = type;
    figure.m_fValue = values;
    return figure;
}

// The centre goes into slots 0 and 1 and the radius into slot 3; slot 2 stays zero.
CDraw0 Circle(PartPoint centre, double radius) {
    return Figure(EntityType::Circle, {static_cast<float>(centre.x), static_cast<float>(centre.y),
                                       0, static_cast<float>(radius)});
}

// Unlike a circle, a line leaves slots 0 to 2 at zero: it starts in slots 3 and 4 and ends in
// slots 6 and 7.
CDraw0 Line(PartPoint from, PartPoint to) {
    return Figure(EntityType::Line,
                  {0, 0, 0, static_cast<float>(from.x), static_cast<float>(from.y), 0,
                   static_cast<float>(to.x), static_cast<float>(to.y), 0});
}

// A point uses the same first two slots as a circle's centre, which lets Mark build on it for
// figures of another type.
CDraw0 Spot(PartPoint at) {
    return Figure(EntityType::Point, {static_cast<float>(at.x), static_cast<float>(at.y)});
}

// Holds a plate with one small hole and a straight upper edge, so that points, circles and lines
// can be drawn where the part has something to find.
class Generating : public testing::Test {
protected:
    // The stage stands away from the hole and the edge, so a step that took over the stage's
    // position instead of the drawing's would be noticed.
    Generating() { ws.StandAt(5.0_mm, 5.0_mm); }

    /// As the callers do: the steps are made where the drawing says, with the stage standing still.
    bool Generate(const CDraw0& figure, int mode, std::uint16_t kinds = 0xFFFF) {
        // Both switches are set before the call and cleared after it, whatever the answer, because
        // a test may go on to run the program on the part. The answer is kept in a variable so
        // that a refusal does not skip the clearing. In these tests mode 0 makes the feature's
        // steps alone, and mode 1 adds a measurement.
        ws.engine.EnableOffline(true);
        ws.engine.EnableToolSimulation(true);
        const bool made = ws.engine.GenerateItemFromDraw(figure, mode, kinds);
        ws.engine.EnableOffline(false);
        ws.engine.EnableToolSimulation(false);
        return made;
    }

    // The plate spans x from 13 to 33 mm and y from -29 to -11 mm, so the hole at (23, -14) with
    // radius 1 lies wholly inside it, 2 mm below the edge.
    Workstation ws{Part{}.Plate({23.0_mm, -20.0_mm}, 20.0_mm, 18.0_mm).Hole(kHole, kHoleDiameter)};
};

// Follows a circle and a line from the drawing through to a run, with a taught step in front to
// shift their indices away from zero.
TEST_F(Generating, StepsFromADrawingMeasureItsNominalsAfterOlderSteps) {
    ws.TeachCircleAt(kHole);
    // The count before generation is also the index of the first step that generation adds.
    const int older = ws.engine.GetTotal();

    ASSERT_TRUE(Generate(Circle(kHole, kHoleDiameter / 2), 1));
    ASSERT_TRUE(Generate(Line({20.0_mm, kEdgeY}, {26.0_mm, kEdgeY}), 1));
    // The tool step and its measurement; two edge tools and their line, and the line's
    // measurement where the engine has that kind.
    ASSERT_GE(ws.engine.GetTotal(), older + 2 + 3);

    // From here the circle's tool step is at older, its measurement at older + 1, the two edge
    // tools at older + 2 and older + 3, and their line at older + 4.
    const CItem& tool = *ws.engine.GetItem(older);
    // Before the run the step holds the nominal diameter. It is compared after a cast to float
    // because the figure stored its radius in single precision.
    EXPECT_DOUBLE_EQ(tool.m_dValue[0], static_cast<float>(kHoleDiameter));
    EXPECT_EQ(ws.engine.GetItem(older + 1)->m_wKind, StepKind::MeasureCircle);
    const CItem& line = *ws.engine.GetItem(older + 4);
    EXPECT_EQ(line.m_wKind, StepKind::Line);

    // The run starts with the stage at the origin, 23 mm away in x from the hole, so finding it
    // depends on the positions kept in the steps.
    ws.StandAt(0.0, 0.0);
    ASSERT_TRUE(ws.Run()) << testing::PrintToString(ws.desktop.TakeMessages());
    // The same reference now shows the measured value in place of the nominal one. The diameter is
    // allowed twice the error of a position.
    EXPECT_NEAR(tool.m_dValue[0], kHoleDiameter, 2 * kPixel);
    EXPECT_NEAR(tool.m_dPoint[0], kHole.x, kPixel);
    EXPECT_NEAR(tool.m_dPoint[1], kHole.y, kPixel);
    EXPECT_NEAR(line.m_dPoint[1], kEdgeY, kPixel);
}

TEST_F(Generating, PlacesTheToolsOfALineAtItsQuarters) {
    // Quarter points of a line from x 20 to x 30 are 22.5 and 27.5, which gives the 5 mm between
    // the two tools; tools at its ends would be 10 mm apart.
    ASSERT_TRUE(Generate(Line({20.0_mm, kEdgeY}, {30.0_mm, kEdgeY}), 0));
    ASSERT_EQ(ws.engine.GetTotal(), 3);
    // Stage positions count from the program's first step.
    EXPECT_NEAR(ws.engine.GetItem(1)->m_dScale[0] - ws.engine.GetItem(0)->m_dScale[0], 5.0_mm,
                1e-6);
    EXPECT_NEAR(ws.engine.GetItem(1)->m_dScale[1] - ws.engine.GetItem(0)->m_dScale[1], 0.0, 1e-6);
}

// The tools cross the line, turned a quarter back from the way from its end to its start, with
// an edge point for each ten pixels of its length, at most forty.
TEST_F(Generating, TurnsAndSizesALinesToolsByItsLength) {
    const PartPoint from{20.0_mm, kEdgeY};
    // Directions count in eighths of a turn. A line to the right points left from its end to its
    // start, which is 4, and a quarter back from that is 2. Lengths of 105 and 255 pixels give 10
    // and 25 points; 500 and 800 pixels would give 50 and 80 and are held at 40. The widths fit
    // half the points, but at least 10: 25 gives 12, and 10 gives 10.
    const struct {
        PartPoint to;
        double direction;
        int points, width;
    } cases[] = {
        {{from.x + 1.05_mm, from.y}, 2, 10, 10},
        {{from.x - 2.55_mm, from.y}, 6, 25, 12},
        {{from.x, from.y + 5.0_mm}, 4, 40, 20},
        {{from.x, from.y - 8.0_mm}, 0, 40, 20},
    };
    for (const auto& c : cases) {
        // Steps from earlier cases stay in the program, so the indices are taken afresh for this
        // case.
        const int first = ws.engine.GetTotal();
        ASSERT_TRUE(Generate(Line(from, c.to), 0));
        ASSERT_EQ(ws.engine.GetTotal(), first + 3);
        // Both edge tools must come out alike; the third step, at first + 2, is the line built
        // from them and is not looked at here.
        for (const int line : {first, first + 1}) {
            const CTool& tool = *ws.engine.GetTool(ws.engine.GetItem(line)->m_dwTool);
            EXPECT_EQ(tool.m_wType, ToolType::Edge);
            EXPECT_NEAR(tool.m_dDirection, c.direction, 1e-6) << c.points;
            EXPECT_EQ(tool.m_wSizeX, c.width) << c.points;
            EXPECT_EQ(tool.m_wSizeY, c.points) << c.points;
        }
    }
}

// The arc tool keeps nine degrees inside each end, and its step stands over the arc's middle.
TEST_F(Generating, SetsAnArcsToolInsideItsEndsAndStandsOverItsMiddle) {
    const double r = 1.0_mm;
    const double degree = std::numbers::pi / 180;
    // Angles are drawn in degrees, while the tool counts in units of 45 degrees, so nine degrees
    // are 0.2. The second arc crosses zero: its end is taken as 370 degrees, which keeps it above
    // the start, and its middle is 360, written as 0. Its 20 degrees leave a tool of just 2.
    const struct {
        double from, to, start, end, middle;
    } cases[] = {
        {0, 90, 0.2, 1.8, 45},
        {350, 10, 350.0 / 45 + 0.2, 370.0 / 45 - 0.2, 0},
    };
    for (const auto& c : cases) {
        const int first = ws.engine.GetTotal();
        // A point at the arc's centre is made first. Stage positions are relative to the program's
        // first step, so the arc's place can be checked only as a distance from another step.
        ASSERT_TRUE(Generate(Spot(kHole), 0));
        ASSERT_TRUE(Generate(
            Figure(EntityType::Arc, {static_cast<float>(kHole.x), static_cast<float>(kHole.y), 0,
                                     static_cast<float>(r), static_cast<float>(c.from * degree),
                                     static_cast<float>(c.to * degree)}),
            0));
        ASSERT_EQ(ws.engine.GetTotal(), first + 2);
        const CItem& centre = *ws.engine.GetItem(first);
        const CItem& step = *ws.engine.GetItem(first + 1);
        const CTool& tool = *ws.engine.GetTool(step.m_dwTool);
        EXPECT_EQ(tool.m_wType, ToolType::Arc);
        EXPECT_NEAR(tool.m_dStartAngle, c.start, 1e-6) << c.from;
        EXPECT_NEAR(tool.m_dEndAngle, c.end, 1e-6) << c.from;
        // The figure gives a radius, but the step's value is a diameter, 2 mm here.
        EXPECT_NEAR(step.m_dValue[0], 2 * r, 1e-6);
        // For the first arc the middle is at 45 degrees, so both distances are about 0.707 mm.
        EXPECT_NEAR(step.m_dScale[0] - centre.m_dScale[0], r * std::cos(c.middle * degree), 1e-6)
            << c.from;
        EXPECT_NEAR(step.m_dScale[1] - centre.m_dScale[1], r * std::sin(c.middle * degree), 1e-6)
            << c.from;
    }
}

TEST_F(Generating, RefusesFiguresTooSmallToFindAndPassesOverOthers) {
    // Two outcomes are told apart although neither adds a step: false refuses a figure that is too
    // small, and true passes over one that the filter or its type leaves out. The line is 9.9
    // pixels long and the circle has a radius of 9. A point under kFilterPoints alone is passed
    // over, as it also needs kFilterVertices.
    const struct {
        CDraw0 figure;
        std::uint16_t kinds;
        bool answer;
    } cases[] = {
        {Line({20.0_mm, kEdgeY}, {20.0_mm + 9.9 * kPixel, kEdgeY}), 0xFFFF, false},
        {Circle(kHole, 9 * kPixel), 0xFFFF, false},
        {Spot(kHole), kFilterPoints, true},
        {Circle(kHole, 1.0_mm), kFilterLines, true},
        {Figure(EntityType::Plane, {}), 0xFFFF, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Generate(c.figure, 1, c.kinds), c.answer);
        // Nothing was taught in this test, so a single step left behind by one case would also
        // fail the later ones.
        EXPECT_EQ(ws.engine.GetTotal(), 0);
    }
}

TEST_F(Generating, MeasuresAPointWhenBothPointBitsAdmitIt) {
    ASSERT_TRUE(Generate(Spot(kHole), 1, kFilterPoints | kFilterVertices));
    ASSERT_EQ(ws.engine.GetTotal(), 2);
    EXPECT_NEAR(ws.engine.GetItem(0)->m_dPoint[0], kHole.x, 1e-6);
    EXPECT_EQ(ws.engine.GetItem(1)->m_wKind, StepKind::MeasurePoint);
}

TEST_F(Generating, BuildsALargeCircleFromFourEdgeTools) {
    const PartPoint centre{23.0_mm, -20.0_mm};
    // Replaces the fixture's part, which has no 10 mm hole for the later run to find.
    ws.Place(Part{}.Plate({23.0_mm, -20.0_mm}, 30.0_mm, 30.0_mm).Hole(centre, 10.0_mm));
    ASSERT_TRUE(Generate(Circle(centre, 5.0_mm), 0));
    // Four edge tools and the circle built from them. Mode 0 adds no measurement, and a small
    // circle would have needed just one tool step.
    ASSERT_EQ(ws.engine.GetTotal(), 5);
    EXPECT_EQ(ws.engine.GetItem(4)->m_wKind, StepKind::Circle);
    // Left, below, right and above the centre; stage positions count from the first.
    const auto offset = [this](int line, int axis) {
        return ws.engine.GetItem(line)->m_dScale.at(axis) - ws.engine.GetItem(0)->m_dScale.at(axis);
    };
    // The first tool is at (18, -20), the left of the circle. The one below, at (23, -25), is thus
    // 5 right and 5 down from it, the right one, at (28, -20), is 10 right, and the upper one, at
    // (23, -15), is 5 up.
    EXPECT_NEAR(offset(1, 0), 5.0_mm, 1e-6);
    EXPECT_NEAR(offset(1, 1), -5.0_mm, 1e-6);
    EXPECT_NEAR(offset(2, 0), 10.0_mm, 1e-6);
    EXPECT_NEAR(offset(3, 1), 5.0_mm, 1e-6);

    ASSERT_TRUE(ws.Run());
    EXPECT_NEAR(ws.engine.GetItem(4)->m_dValue[0], 10.0_mm, 2 * kPixel);
}

TEST_F(Generating, LeavesTheLastStepAloneWhenItsToolStepIsNotMade) {
    ws.TeachCircleAt(kHole);
    // A copy and not a reference, since it has to keep the old values for comparison after
    // generation.
    const CItem before = *ws.engine.GetItem(0);
    // While items are picked, a Tool step becomes a pick and adds nothing to the program.
    ws.engine.SetMode(WorkMode::Pick);
    // Runs through the different kinds of figure because they fill in their steps in different
    // ways. If no step was added, writing to the last step would change the taught one.
    const struct {
        const char* what;
        CDraw0 figure;
    } cases[] = {
        {"point", Spot(kHole)},
        {"line", Line({20.0_mm, kEdgeY}, {30.0_mm, kEdgeY})},
        {"circle", Circle(kHole, kHoleDiameter / 2)},
        {"large circle", Circle(kHole, 5.0_mm)},
        {"arc", Figure(EntityType::Arc, {static_cast<float>(kHole.x), static_cast<float>(kHole.y),
                                         0, static_cast<float>(kHoleDiameter / 2), 0, 1.5f})},
    };
    for (const auto& c : cases) {
        // The answer is true even though no step is made, so a caller cannot tell from it that the
        // program grew.
        EXPECT_TRUE(Generate(c.figure, 1)) << c.what;
        ASSERT_EQ(ws.engine.GetTotal(), 1) << c.what;
        const CItem& last = *ws.engine.GetItem(0);
        EXPECT_EQ(last.m_strName, before.m_strName) << c.what;
        EXPECT_EQ(last.m_dValue, before.m_dValue) << c.what;
        EXPECT_EQ(last.m_dScale, before.m_dScale) << c.what;
        EXPECT_EQ(last.m_dwTool, before.m_dwTool) << c.what;
    }
}

// Loop marks are built on a point, with the type replaced. Slot 9 holds the number that pairs a
// start with an end, and slot 10 how often to repeat.
CDraw0 Mark(EntityType type, int number, int repeats = 0) {
    CDraw0 mark = Spot(kHole);
    mark.m_wType = type;
    mark.m_fValue[9] = static_cast<float>(number);
    mark.m_fValue[10] = static_cast<float>(repeats);
    return mark;
}

TEST_F(Generating, BuildsTheDatumOnTheFirstStepsItMakesAfterOlderOnes) {
    ws.TeachCircleAt(kHole);
    const int older = ws.engine.GetTotal();
    const CDraw0 drawing[] = {Spot({20.0_mm, kEdgeY}), Spot({26.0_mm, kEdgeY}),
                              Circle(kHole, kHoleDiameter / 2)};
    // The switches are set by hand because the fixture's helper takes one figure, and this test
    // needs the call for a whole drawing.
    ws.engine.EnableOffline(true);
    ws.engine.EnableToolSimulation(true);
    ASSERT_TRUE(ws.engine.GenerateItemsFromDraw(drawing, 1, 1, 0xFFFF));
    ws.engine.EnableOffline(false);
    ws.engine.EnableToolSimulation(false);

    // The order is point, zero, point, frame, circle, measurement. The two points of the datum get
    // no measurement of their own, even in mode 1.
    ASSERT_EQ(ws.engine.GetTotal(), older + 4 + 2);
    EXPECT_EQ(ws.engine.GetItem(older + 1)->m_wKind, StepKind::Zero);
    const CItem& frame = *ws.engine.GetItem(older + 3);
    EXPECT_EQ(frame.m_wKind, StepKind::Frame);
    EXPECT_THAT(frame.m_arrName, ElementsAre(ws.engine.GetItem(older)->m_strName,
                                             ws.engine.GetItem(older + 2)->m_strName));
    EXPECT_EQ(ws.engine.GetItem(older + 5)->m_wKind, StepKind::MeasureCircle);
}

TEST_F(Generating, RepeatsTheStepsBetweenMatchingLoopMarks) {
    ws.TeachCircleAt(kHole);
    const int older = ws.engine.GetTotal();
    // The start and the first end share number 3 and enclose two points. The end numbered 7 has no
    // start and must add no step.
    const CDraw0 drawing[] = {Mark(EntityType::LoopStart, 3), Spot(kHole), Spot(kHole),
                              Mark(EntityType::LoopEnd, 3, 4), Mark(EntityType::LoopEnd, 7, 2)};
    ASSERT_TRUE(ws.engine.GenerateItemsFromDraw(drawing, 0, 0, 0xFFFF));

    // Do, two tool steps and While make four; the unmatched end would have been a fifth.
    ASSERT_EQ(ws.engine.GetTotal(), older + 4);
    EXPECT_EQ(ws.engine.GetItem(older)->m_wKind, StepKind::Do);
    EXPECT_EQ(ws.engine.GetItem(older + 1)->m_wKind, StepKind::Tool);
    const CItem& loop = *ws.engine.GetItem(older + 3);
    EXPECT_EQ(loop.m_wKind, StepKind::While);
    // The repeats from slot 10 of the matching end, and not the 2 of the unmatched one.
    EXPECT_EQ(loop.m_wLight[0], 4);
}

TEST_F(Generating, NamesTheMoveToStepItMakesAndLeavesTheOlderStepAlone) {
    ws.TeachCircleAt(kHole);
    const CItem before = *ws.engine.GetItem(0);
    CDraw0 figure = Spot({20.0_mm, kEdgeY});
    figure.m_strName = "U7";
    figure.m_strText = "0603";
    const CDraw0 drawing[] = {figure};
    ws.engine.EnableOffline(true);
    // Mode 10 makes a move step for the figure where the other modes used here make a tool step.
    ASSERT_TRUE(ws.engine.GenerateItemsFromDraw(drawing, 0, 10, 0xFFFF));

    ASSERT_EQ(ws.engine.GetTotal(), 2);
    // The taught step is at the end of the program before generation, so a name or text written
    // one line too early would show up here.
    EXPECT_EQ(ws.engine.GetItem(0)->m_strName, before.m_strName);
    EXPECT_EQ(ws.engine.GetItem(0)->m_strText, before.m_strText);
    EXPECT_EQ(ws.engine.GetItem(1)->m_wKind, StepKind::MoveTo);
    EXPECT_EQ(ws.engine.GetItem(1)->m_strName, "U7");
}

// A row of equal holes, taken as one pattern: the first is measured, the others repeat it.
constexpr double kPatternPitch = 4.0_mm;
// With a pitch of 4 mm the centres run from x 15 to x 31, well within a plate that spans x from 8
// to 38.
constexpr int kPatternHoles = 5;

// Counts from zero and serves both the part and the drawing, so the nominal positions match the
// real holes.
PartPoint PatternHole(int n) {
    return {15.0_mm + n * kPatternPitch, -20.0_mm};
}

Part PatternPart() {
    Part part = Part{}.Plate({23.0_mm, -20.0_mm}, 30.0_mm, 12.0_mm);
    for (int n = 0; n < kPatternHoles; ++n)
        part = part.Hole(PatternHole(n), kHoleDiameter);
    return part;
}

// Prepares a part with a row of holes and a drawing of the same row. Tests may replace the
// drawing's first figure before calling Generate, to see what the rest of the pattern makes of it.
class GeneratingPatterns : public testing::Test {
protected:
    GeneratingPatterns() {
        ws.StandAt(5.0_mm, 5.0_mm);
        ws.Control().circleOnly = true;
        for (int n = 0; n < kPatternHoles; ++n)
            drawing.push_back(Circle(PatternHole(n), kHoleDiameter / 2));
    }

    // Does for a whole drawing what the other fixture's helper does for one figure, and clears the
    // switches after a refusal too. Alignment 1 puts a zero and a frame among the first holes;
    // mode 0 makes a step for each hole, and mode 2 gathers the copies into a group.
    bool Generate(int alignment, int mode) {
        ws.engine.EnableOffline(true);
        ws.engine.EnableToolSimulation(true);
        const bool made = ws.engine.GenerateItemsFromDraw(drawing, alignment, mode, 0xFFFF);
        ws.engine.EnableOffline(false);
        ws.engine.EnableToolSimulation(false);
        return made;
    }

    /// An older step, so that the drawing's steps do not start at line 0.
    void TeachOlderStep() {
        // Taught at the pattern's first hole, so distances in the resulting frame are plain
        // multiples of the pitch.
        ws.TeachCircleAt(PatternHole(0));
        older = ws.engine.GetTotal();
        olderName = ws.engine.GetItem(0)->m_strName;
    }

    Workstation ws{PatternPart()};
    std::vector<CDraw0> drawing;
    // Index of the first step the drawing makes. It stays 0 in a test that teaches no older step.
    int older = 0;
    std::string olderName;
};

TEST_F(GeneratingPatterns, CopiesTheFirstHoleToTheOthersAndRunsOnThePart) {
    TeachOlderStep();
    const std::uint32_t olderTool = ws.engine.GetItem(0)->m_dwTool;
    ASSERT_TRUE(Generate(0, 0));

    ASSERT_EQ(ws.engine.GetTotal(), older + kPatternHoles);
    EXPECT_EQ(ws.engine.GetItem(0)->m_strName, olderName);
    const CItem& first = *ws.engine.GetItem(older);
    const std::string prefix = ws.engine.GetFeatureName(first.m_wNameIndex);
    for (int n = 0; n < kPatternHoles; ++n) {
        const CItem& step = *ws.engine.GetItem(older + n);
        EXPECT_EQ(step.m_wKind, StepKind::Tool);
        // Copies have tools of their own, numbered on from the first hole's: if that is 2, the row
        // uses 2 to 6. Sharing one tool would tie the holes together.
        EXPECT_EQ(step.m_dwTool, first.m_dwTool + static_cast<std::uint32_t>(n));
        EXPECT_NE(step.m_dwTool, olderTool);
        // The name has to follow the copy's own tool number, or the copies would all carry the
        // first hole's name.
        EXPECT_EQ(step.m_strName, prefix + std::to_string(step.m_dwTool));
        ASSERT_NE(ws.engine.GetTool(step.m_dwTool), nullptr);
    }

    // Running shows that the copied tools look at their own holes, which the step kinds and names
    // above cannot tell.
    ws.StandAt(0.0, 0.0);
    ASSERT_TRUE(ws.Run()) << testing::PrintToString(ws.desktop.TakeMessages());
    for (int n = 0; n < kPatternHoles; ++n) {
        const CItem& step = *ws.engine.GetItem(older + n);
        EXPECT_NEAR(step.m_dPoint[0], PatternHole(n).x, kPixel) << n;
        EXPECT_NEAR(step.m_dPoint[1], PatternHole(n).y, kPixel) << n;
        EXPECT_NEAR(step.m_dValue[0], kHoleDiameter, 2 * kPixel) << n;
    }
}

TEST_F(GeneratingPatterns, GathersTheOtherHolesIntoAPositionGroup) {
    TeachOlderStep();
    ASSERT_TRUE(Generate(0, 2));

    ASSERT_EQ(ws.engine.GetTotal(), older + 2);
    EXPECT_EQ(ws.engine.GetItem(0)->m_strName, olderName);
    EXPECT_EQ(ws.engine.GetItem(older)->m_wKind, StepKind::Tool);
    const CItem& group = *ws.engine.GetItem(older + 1);
    ASSERT_EQ(group.m_wKind, StepKind::Group);
    // The first hole keeps its own tool step, so the group has four positions, while its limit is
    // the full five.
    EXPECT_EQ(ws.engine.GetPosObjGroupSize(group.m_wGroup), kPatternHoles - 1);
    EXPECT_EQ(ws.engine.GetPosObjGroupLimit(group.m_wGroup), kPatternHoles);
    const std::span<CPosObj> positions = ws.engine.GetPosObjGroup(group.m_wGroup);
    // The older circle at the first hole is the origin of the frame in force.
    const auto z0 = static_cast<float>(ws.engine.GetCurrentFlyPos(2));
    // Starts at 1 because hole 0 is not in the group; hole n is at index n - 1. In the frame the
    // positions lie at x 4, 8, 12 and 16.
    for (int n = 1; n < kPatternHoles; ++n) {
        const CPosObj& position = positions[n - 1];
        EXPECT_FLOAT_EQ(position.x, static_cast<float>(PatternHole(n).x));
        EXPECT_FLOAT_EQ(position.y, static_cast<float>(PatternHole(n).y));
        EXPECT_FLOAT_EQ(position.z, z0);
        EXPECT_NEAR(position.m_fFrameX, PatternHole(n).x - PatternHole(0).x, kPixel) << n;
        EXPECT_NEAR(position.m_fFrameY, 0.0, kPixel) << n;
        // The size kept with a position is the radius, unlike a step's value, which is the
        // diameter.
        EXPECT_FLOAT_EQ(position.m_fSizeX, static_cast<float>(kHoleDiameter / 2));
    }
}

TEST_F(GeneratingPatterns, BuildsTheDatumOnTheFirstHolesItMakes) {
    TeachOlderStep();
    ASSERT_TRUE(Generate(1, 0));

    // Five holes plus a zero after the first and a frame after the second.
    ASSERT_EQ(ws.engine.GetTotal(), older + 5 + 2);
    EXPECT_EQ(ws.engine.GetItem(0)->m_strName, olderName);
    const StepKind kinds[] = {StepKind::Tool, StepKind::Zero, StepKind::Tool, StepKind::Frame,
                              StepKind::Tool, StepKind::Tool, StepKind::Tool};
    for (int n = 0; n < 7; ++n)
        EXPECT_EQ(ws.engine.GetItem(older + n)->m_wKind, kinds[n]) << n;
    const CItem& frame = *ws.engine.GetItem(older + 3);
    EXPECT_THAT(frame.m_arrName, ElementsAre(ws.engine.GetItem(older)->m_strName,
                                             ws.engine.GetItem(older + 2)->m_strName));
    // The copies repeat the third hole.
    EXPECT_EQ(ws.engine.GetItem(older + 5)->m_dwTool, ws.engine.GetItem(older + 4)->m_dwTool + 1);
    // The last copy is at hole 4, x 31. Nothing has been run, so this is its nominal position.
    EXPECT_NEAR(ws.engine.GetItem(older + 6)->m_dPoint[0], PatternHole(4).x, 1e-5);
}

TEST_F(GeneratingPatterns, StopsWithoutTouchingOlderStepsWhenTheFirstHoleMakesNoStep) {
    TeachOlderStep();
    const CItem before = *ws.engine.GetItem(0);
    // Compared after each attempt, so that a tool made for the failed first hole and left behind
    // would show.
    const int tools = ws.engine.GetToolTotal();
    const CDraw0 firsts[] = {
        Circle(PatternHole(0), 5.0_mm),        // does not fit the view
        Circle(PatternHole(0), 9 * kPixel),    // too small to find
        Line(PatternHole(0), PatternHole(1)),  // makes no step at all
        Spot(PatternHole(0)),
    };
    for (const CDraw0& first : firsts) {
        // Just the first figure is replaced. The other four holes could be made, but without a
        // first step there is nothing to copy, so the whole drawing is refused.
        drawing.front() = first;
        EXPECT_FALSE(Generate(0, 0));
        EXPECT_EQ(ws.engine.GetTotal(), older);
        EXPECT_EQ(ws.engine.GetItem(0)->m_strName, before.m_strName);
        EXPECT_EQ(ws.engine.GetToolTotal(), tools);
    }
}

TEST_F(GeneratingPatterns, GivesAnEllipseItsLargerDiameterFirst) {
    // Half a pixel over 100, so cutting to whole pixels gives 100 without depending on rounding.
    const float large = static_cast<float>(1.005_mm);
    const float small = static_cast<float>(0.8_mm);
    // The ring is sized by the first radius: 100 pixels, then 0.8 mm in single precision, a hair
    // under 80 pixels and so 79.
    const struct {
        // Swapping the radii moves the ring, which reaches 20 pixels either side of the first one:
        // 80 to 120 around 100, and 59 to 99 around 79. The step's two diameters must stay larger
        // first in both cases.
        float r1, r2;
        int inner, outer;
    } cases[] = {{large, small, 80, 120}, {small, large, 59, 99}};
    for (const auto& [r1, r2, inner, outer] : cases) {
        Workstation station{PatternPart()};
        station.Control().circleOnly = true;
        const CDraw0 ellipse[] = {
            Figure(EntityType::Ellipse, {static_cast<float>(PatternHole(0).x),
                                         static_cast<float>(PatternHole(0).y), 0, r1, r2})};
        station.engine.EnableOffline(true);
        station.engine.EnableToolSimulation(true);
        ASSERT_TRUE(station.engine.GenerateItemsFromDraw(ellipse, 0, 0, 0xFFFF));
        ASSERT_EQ(station.engine.GetTotal(), 1);
        const CItem& step = *station.engine.GetItem(0);
        EXPECT_FLOAT_EQ(step.m_dValue[0], 2 * large);
        EXPECT_FLOAT_EQ(step.m_dValue[1], 2 * small);
        const CTool& tool = *station.engine.GetTool(step.m_dwTool);
        EXPECT_EQ(tool.m_wType, ToolType::Ellipse);
        EXPECT_EQ(tool.m_wSizeX, inner) << r1;
        EXPECT_EQ(tool.m_wSizeY, outer) << r1;
    }
}

// A first hole of radius 1.005 mm is 100 pixels: the ring reaches 25 pixels either side of it for
// figures, 20 for a converter's records.
TEST_F(GeneratingPatterns, SizesTheRingByWhereTheDrawingCameFrom) {
    drawing.front() = Circle(PatternHole(0), 1.005_mm);
    ASSERT_TRUE(Generate(0, 0));
    const CTool& fromFigures = *ws.engine.GetTool(ws.engine.GetItem(0)->m_dwTool);
    // 100 - 25 and 100 + 25 pixels; the inner radius is in the X size and the outer one in the Y
    // size.
    EXPECT_EQ(fromFigures.m_wSizeX, 75);
    EXPECT_EQ(fromFigures.m_wSizeY, 125);

    Workstation other{PatternPart()};
    other.Control().circleOnly = true;
    // The records get the same types and values as the figures, so the element type passed to the
    // call is the one thing that can change the ring.
    std::vector<CEntity> entities(drawing.size());
    for (std::size_t n = 0; n < drawing.size(); ++n) {
        entities[n].m_wType = drawing[n].m_wType;
        entities[n].m_fValue = drawing[n].m_fValue;
    }
    other.engine.EnableOffline(true);
    other.engine.EnableToolSimulation(true);
    ASSERT_TRUE(other.engine.GenerateItemsFromDraw(entities, 0, 0, 0xFFFF));
    // The first hole is now 0.005 mm larger in radius than the rest, and the row must still give a
    // step for each hole.
    ASSERT_EQ(other.engine.GetTotal(), kPatternHoles);
    const CTool& fromRecords = *other.engine.GetTool(other.engine.GetItem(0)->m_dwTool);
    EXPECT_EQ(fromRecords.m_wSizeX, 80);
    EXPECT_EQ(fromRecords.m_wSizeY, 120);
}

}  // namespace
}  // namespace kep
