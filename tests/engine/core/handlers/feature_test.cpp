/*
 * Exercises the shared step handler and the helpers around it: validity checks, runs, list and
 * prompt texts, point gathering, joining two sources, laser filtering and set-up layout. A test
 * first puts named steps, tools or buffered points into the workspace, then builds an item that
 * refers to them by name and hands it to the handler. The result is read from the return value,
 * from the item's own flags or from the lines that the set-up calls leave behind. Control settings
 * live in the workspace and carry over from one call to the next, so the order of statements
 * inside a test matters.
 */
#include "engine/core/handlers/feature.h"

#include "engine/core/handlers/laser_points.h"
#include "engine/core/handlers/setup_list.h"
#include "engine/core/records/buffer_entries.h"
#include "engine/devices/laser_line.h"
#include "engine/geometry/frame.h"
#include "engine/geometry/item_geometry.h"
#include "engine/tools/finders/tool_array.h"
#include "tests/kit/engine/exact_shapes.h"
#include "tests/kit/engine/handler_fixture.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Checks its sources, which marks the step valid, and then fails.
class FailingFeature : public CFeature {
public:
    using CFeature::CFeature;

    // CheckValid comes first so that the item is already marked valid when Fail is reached. Run
    // therefore has to take the mark away again, which an override that only failed would not
    // prove.
    bool Calculation(CItem& item, bool showMessages) override {
        return CheckValid(item) && Fail(EngineText::OutOfTolerance, showMessages);
    }
};

class Feature : public HandlerFixture {
protected:
    // The step and its tool are tied together only by the tool number: it is drawn once, kept in
    // m_dwTool and used as the key under which the tool is stored. With an empty edge list the
    // step still has a tool, but only its own position to offer.
    CItem& AddTool(const std::string& name, const CDPoint& at, std::vector<EdgeStruct> edges) {
        CItem& item = AddStep(name, {KindBit::Point, KindBit::ImageTool}, at);
        item.m_dwTool = ws.engine.GetToolNumber();
        CTool tool;
        tool.m_dwNumber = item.m_dwTool;
        tool.m_pEdge = std::move(edges);
        ws.engine.GetProgramTools().SetAt(tool.m_dwNumber, tool);
        return item;
    }

    void AddCircle(const std::string& name, const CDPoint& centre, double radius) {
        CDCircle{centre, radius}.SetCircle(AddStep(name, {KindBit::Point, KindBit::Circle}));
    }

    // The source pair and the contact are stored as plain integers in the item's states, so they
    // have to be cast here. The order of the names is the order of picking.
    static CItem Joining(std::vector<std::string> sources, SourcePair pair, Contact contact) {
        CItem item = BuiltOn(std::move(sources));
        item.SetState(kSourcePairState, static_cast<int>(pair));
        item.SetState(kContactState, static_cast<int>(contact));
        return item;
    }

    CFeature handler{ws.engine, StepKind::Circle};
};

// CheckValid both returns its verdict and writes it into the item, so the first and last checks
// look at both. A source fails the item in two ways: "Gone" names no step at all, while "B" exists
// but is itself invalid.
TEST_F(Feature, IsValidOnlyWhenAllItsSourcesAre) {
    AddStep("A", {KindBit::Point});
    AddStep("B", {KindBit::Point}).SetValid(false);
    CItem item = BuiltOn({"A"});
    EXPECT_TRUE(handler.CheckValid(item) && item.IsValid());
    item.m_arrName = {"A", "Gone"};
    EXPECT_FALSE(handler.CheckValid(item));
    item.m_arrName = {"A", "B"};
    EXPECT_FALSE(handler.CheckValid(item) || item.IsValid());
}

// Run returns true although the calculation failed, because its result says whether the run may
// continue, not whether the step succeeded. The item names no sources, so CheckValid has nothing
// to object to and the one message comes from Fail.
TEST_F(Feature, AFailedCalculationLeavesNoValidDataButLetsTheRunGoOn) {
    CItem item;
    RUN_STRUCT run;
    EXPECT_TRUE(FailingFeature(ws.engine, StepKind::Circle).Run(item, run));
    EXPECT_FALSE(item.IsValid() || item.Succeeded());
    EXPECT_THAT(ws.desktop.TakeMessages(), ElementsAre("Out of Tolerance"));
}

// The parts stand in a fixed order: detail, reference, unnamed sources, named sources. Sources
// whose names begin with a dot are only counted, and the count goes ahead of the names wherever
// they were picked: A, .1, B, .2 becomes "[2], A, B". Empty parts leave no stray comma behind.
TEST_F(Feature, IsListedWithItsDetailReferenceAndSources) {
    const struct {
        const char *detail, *reference;
        std::vector<std::string> sources;
        const char* line;
    } cases[] = {{"", "", {}, "Circle ()"},
                 {"", "R", {}, "Circle (R)"},
                 {"max", "", {".1"}, "Circle (max, [1])"},
                 {"max", "R", {"A", ".1", "B", ".2"}, "Circle (max, R, [2], A, B)"}};
    for (const auto& [detail, reference, sources, line] : cases) {
        CItem item = BuiltOn(sources);
        item.m_strRefName = reference;
        EXPECT_EQ(handler.GetString(CFeature::kWithoutName, "Circle", detail, item), line);
    }

    CItem item = BuiltOn({"A"});
    EXPECT_EQ(handler.GetString(CFeature::kWithName, item), "Step : Circle (A)");
    // Without line detail the text shrinks to one part. The detail "max" stands in for the step
    // until m_wNameIndex is set; from then on the step's own name is shown.
    ws.Control().lineDetail = false;
    EXPECT_EQ(handler.GetString(CFeature::kWithName, "Circle", "max", item), "max");
    item.m_wNameIndex = NameSlot::Circle;
    EXPECT_EQ(handler.GetString(CFeature::kWithName, "Circle", "max", item), "Step");
}

// Two picks are made, but the tool brings three edge points and the line counts as one, so Picks
// gives 2 and Points gives 3 + 1 = 4. The caller passes the title with its bracket still open, and
// the handler adds the count and closes it. The teach string also ends with the last pick, which
// the title leaves out.
TEST_F(Feature, PromptsWithTheNumberOfPicksOrOfTheirPoints) {
    AddTool(".1", {}, {{1, 1}, {2, 2}, {3, 3}});
    AddStep("L", {KindBit::Line});
    ws.engine.AddNameString(".1", true);
    ws.engine.AddNameString("L", true);
    EXPECT_EQ(handler.GetTeachString("Circle (>= 3", TeachCount::Picks), "Circle (>= 3 : 2) : L");
    EXPECT_EQ(handler.GetTeachTitle("Circle (>= 3", TeachCount::Points), "Circle (>= 3 : 4) : ");
}

// Each kind of source contributes differently. A tool with edges gives those edges at the step's
// own height 7, a tool without edges gives the step's position, and a buffer step gives the
// entries filed under the number in m_wLight[0]. The missing step and the line add nothing and do
// not stop the gathering.
TEST_F(Feature, GathersThePointsOfItsSourcesInOrder) {
    AddTool("Edges", {0, 0, 7}, {{5, 1}, {1, 2}});
    AddTool("Cross", {5, 3, 8}, {});
    AddStep("Line", {KindBit::Line}, {9, 9, 9});
    AddStep("Buffer", {KindBit::PointBuffer}).m_wLight[0] = 1;
    ws.engine.AddPointBuffer({.x = 2, .y = 4, .z = 6}, 1, false);
    CItem item = BuiltOn({"Edges", "Gone", "Line", "Cross", "Buffer"});
    // This height belongs to the gathering item, not to a source. It shows up only in the ZX
    // projection, where both edge points get -1 as their first coordinate instead of the 7 they
    // have in space; the tool without edges and the buffer entry keep 8 and 6.
    item.m_dPoint[2] = -1;

    const CDPoint a{5, 1, 7}, b{1, 2, 7}, c{5, 3, 8}, d{2, 4, 6};
    EXPECT_THAT(handler.GatherPoints(item), ElementsAre(a, b, c, d));
    // Points a and c share x = 5 and stay in the order in which they were gathered.
    EXPECT_THAT(handler.GatherPoints(item, PointOrder::AscendingX), ElementsAre(b, d, a, c));
    EXPECT_THAT(
        handler.GatherPoints(item, ProjectionPlane::ZX),
        ElementsAre(EdgeStruct{-1, 5}, EdgeStruct{-1, 1}, EdgeStruct{8, 5}, EdgeStruct{6, 2}));
    // Here the item is itself the step and has no sources, so it is asked for its own points.
    // "Cross" then gives none, although as a source it gave its position.
    EXPECT_THAT(handler.GatherPoints(ws.Item("Edges")), ElementsAre(a, b));
    EXPECT_THAT(handler.GatherPoints(ws.Item("Buffer")), ElementsAre(d));
    EXPECT_THAT(handler.GatherPoints(ws.Item("Cross")), IsEmpty());
}

// The x of each reading is its index, so the string of digits tells which readings were kept. This
// works only while there are at most ten of them. Index 2 stands out at 1.9 and index 5 reads
// zero.
TEST(LaserPoints, LeaveOutZeroReadingsAndTheFarthestShare) {
    CLaserLine line{LaserData::Points};
    for (const double z : {1.0, 1.0, 1.9, 1.0, 1.0, 0.0, 1.0, 1.0, 1.0, 1.0})
        line.Add({double(line.GetSize()), 0, z, 0});
    const auto taken = [&](LaserFilter filter) {
        std::string positions;
        for (const CDPoint& p : LaserLinePoints(line, filter))
            positions += std::to_string(int(p.x));
        return positions;
    };
    EXPECT_EQ(taken({}), "0123456789");
    EXPECT_EQ(taken({.dropZeroReadings = true}), "012346789");
    // A quarter of ten readings is 2.5, and three are left out: 2, 5 and 9. The zero at index 5
    // goes as an outlier here, since dropZeroReadings is off.
    EXPECT_EQ(taken({.outlierFraction = 0.25, .findOutliers = true}), "0134678");
    // A share above one asks for more readings than there are, and simply leaves none.
    EXPECT_EQ(taken({.outlierFraction = 7, .findOutliers = true}), "");
}

TEST_F(Feature, JoinsTwoSourcesWhicheverIsPickedFirst) {
    using enum SourcePair;
    AddStep("P", {KindBit::Point}, {10, 10, 0});
    AddCircle("C", {15, 10, 0}, 3);
    AddCircle("D", {25, 10, 0}, 1);
    // The coefficients stand for 0x + 1y - 2 = 0, the level line y = 2.
    CDLine{0, 1, -2}.SetLine(AddStep("L", {KindBit::Line}));
    // The ends come out in an order set by the pair, not by the picks: the point goes before the
    // circle, and the line's end is last. The contact picks the side of the circle: seen from x =
    // 10, the centre 15 with radius 3 gives 12 when nearest and 18 when farthest. For line and
    // circle the ends are 10 - 3 = 7 and the foot at y = 2. TwoPoints treats a circle as its
    // centre.
    const struct {
        CItem item;
        CDPoint first, second;
    } cases[] = {
        {Joining({"C", "P"}, TwoPoints, Contact::Nearest), {15, 10, 0}, {10, 10, 0}},
        {Joining({"C", "P"}, PointCircle, Contact::Nearest), {10, 10, 0}, {12, 10, 0}},
        {Joining({"P", "C"}, PointCircle, Contact::Farthest), {10, 10, 0}, {18, 10, 0}},
        {Joining({"C", "D"}, TwoCircles, Contact::Nearest), {18, 10, 0}, {24, 10, 0}},
        {Joining({"P", "L"}, LinePoint, Contact::Centre), {10, 10, 0}, {10, 2, 0}},
        {Joining({"L", "C"}, LineCircle, Contact::Nearest), {15, 7, 0}, {15, 2, 0}},
    };
    for (const auto& [item, first, second] : cases) {
        CDPoint p, q;
        ASSERT_TRUE(handler.GetTwoPoints(item, p, q));
        EXPECT_TRUE(IsAt(p, first));
        EXPECT_TRUE(IsAt(q, second));
        // A distance between two sources is measured between the same two ends.
        CDPoint distanceFrom, distanceTo;
        ASSERT_TRUE(handler.GetTwoDistPoints(item, distanceFrom, distanceTo));
        EXPECT_EQ(distanceFrom, p);
        EXPECT_EQ(distanceTo, q);
    }
}

// One source is too few for GetTwoPoints, but GetTwoDistPoints may use the reference as the other
// end. From (10, 10) to a centre 5 away with radius 3, the tangent point lies 9 / 5 = 1.8 back
// from the centre and 3 * 4 / 5 = 2.4 to the side, which gives (13.2, 12.4); left is taken looking
// from the reference to the circle.
TEST_F(Feature, MeasuresOneSourceFromItsReferenceButNeverAfterAFailedConnection) {
    AddStep("Origin", {KindBit::Point}, {10, 10, 0});
    AddStep("Inside", {KindBit::Point}, {14, 10, 0});
    AddCircle("C", {15, 10, 0}, 3);
    CItem item = Joining({"C"}, SourcePair::PointCircle, Contact::TangentLeft);
    item.m_strRefName = "Origin";
    CDPoint p, q;
    EXPECT_FALSE(handler.GetTwoPoints(item, p, q));
    ASSERT_TRUE(handler.GetTwoDistPoints(item, p, q));
    EXPECT_TRUE(IsAt(p, {10, 10, 0}));
    EXPECT_TRUE(IsAt(q, {13.2, 12.4, 0}));

    // With two names given, a failed join must not fall back on the reference, or a distance to
    // the wrong place would be reported. "Inside" is 1 from the centre of a circle of radius 3, so
    // no tangent exists; "Gone" cannot be found.
    for (const char* second : {"Inside", "Gone"}) {
        item.m_arrName = {"C", second};
        EXPECT_FALSE(handler.GetTwoDistPoints(item, p, q)) << second;
    }
}

// With the probe rack on, the two ends are A and B, 3 - 1 = 2 apart, and the trailing move is not
// counted as a further source either. With it off, a move is a point like others and the second
// end is "Move" at x = 2.
TEST_F(Feature, PassesOverStageMovesBetweenProbeTouches) {
    AddStep("A", {KindBit::Point}, {1, 0, 0});
    AddStep("Move", {KindBit::Point, KindBit::MoveTo}, {2, 0, 0});
    AddStep("B", {KindBit::Point}, {3, 0, 0});
    const CItem item = Joining({"A", "Move", "B", "Move"}, SourcePair::TwoPoints, Contact::Centre);
    for (const bool probe : {false, true}) {
        ws.Control().probeRack = probe;
        CDPoint p, q;
        ASSERT_TRUE(handler.GetTwoPoints(item, p, q));
        EXPECT_EQ(q.x - p.x, probe ? 2 : 1);
    }
}

TEST_F(Feature, DescribesACircleInTheActiveFrameAndUnit) {
    ws.Control().SetUnit(LengthUnit::Millimetre);
    AddCircle("C1", {1.5, 2.25, 0}, 0.25);
    CFrame frame;
    frame.name = "F";
    frame.Create(CDPoint{1, 2, 0});
    ws.engine.RegisterFeature(std::make_unique<CFeature>(ws.engine, StepKind::Zero));
    ws.engine.AddFrame({});
    AddStep("F", {KindBit::Frame}).m_wKind = StepKind::Zero;
    ws.engine.AddFrame(frame);

    // The stored centre (1.5, 2.25) less the frame's origin (1, 2) leaves 0.5 and 0.25 inch, which
    // times 25.4 is 12.7 and 6.35. The diameter is converted but not shifted. The first number in
    // the heading is the count of the item's sources, none here.
    ASSERT_TRUE(handler.GetModify(ws.Item("C1"), 0, 2));
    EXPECT_THAT(SetupLines(), ElementsAre("C1 (0 : 3)", "C1", "Circle", "", "X      =    12.7000",
                                          "Y      =     6.3500", "Z      =     0.0000",
                                          "D      =    12.7000", "R      =     6.3500"));
    ws.Item("C1").SetValid(false);
    handler.GetSetup(ws.Item("C1"), 0);
    EXPECT_THAT(SetupLines(), ElementsAre("C1"));
}

TEST_F(Feature, LaysOutItsSetupTextsColumnByColumn) {
    ws.Control().displayDigits = 4;
    ws.Control().axes = 3;
    CItem& point = AddStep("P", {KindBit::Point}, {12.345, 6.25, 0});
    SetupList{ws.engine}.GetPointSetup("Point", point);
    EXPECT_THAT(SetupLines(), ElementsAre("P", "Point", "", "X      =    12.3450",
                                          "Y      =     6.2500", "Z      =     0.0000"));
    // With names only, a point leaves out its title; a circle keeps it.
    ws.Control().programSetting = 1;
    SetupList{ws.engine}.GetPointSetup("Point", point);
    EXPECT_THAT(SetupLines(), ElementsAre("P", "", "X      =    12.3450", "Y      =     6.2500",
                                          "Z      =     0.0000"));
    AddCircle("C", {0, 0, 0}, 6.25);
    SetupList{ws.engine}.GetCircleSetup("Circle", ws.Item("C"));
    EXPECT_THAT(SetupLines(), testing::Contains("Circle"));
    EXPECT_THAT(SetupLines(),
                testing::IsSupersetOf({"D      =    12.5000", "R      =     6.2500"}));
    // Goes back to the full layout, since the polar checks below expect the title again.
    ws.Control().programSetting = 0;

    ws.Control().coordinate = CoordinateMode::Polar;
    // The angle goes through cosine and sine and back, and the tiny error this leaves must not
    // cost a second: 12.75 degrees has to read 45' 0" and not 44' 59". The sign stands directly
    // before the degrees, inside the padded column.
    for (const auto& [degrees, line] :
         {std::pair{12.75, "a      =   12°45' 0\""}, {-30.5, "a      =  -30°30' 0\""}}) {
        const double angle = degrees * kRadiansPerDegree;
        (CDPoint{2 * std::cos(angle), 2 * std::sin(angle), 0}).SetPoint(point);
        SetupList{ws.engine}.GetPointSetup("Point", point);
        EXPECT_THAT(SetupLines(), ElementsAre("P", "Point", "", "r      =     2.0000", line,
                                              "Z      =     0.0000"));
    }

    // A line's lines can follow what the list already holds.
    CItem& line = AddStep("L", {KindBit::Line}, {0, 0, 0});
    CDLine thirty;  // rising at 30 degrees, which the set-up gives as an X angle of -30
    ASSERT_TRUE(
        thirty.Fit({0, 0, 0}, {std::cos(kPi / 6), std::sin(kPi / 6), 0}, ProjectionPlane::XY));
    thirty.SetLine(line);
    line.m_dValue[3] = 0.0012;
    // The -1 makes the call append: the six lines of the last point set-up, still polar, stay in
    // place and four more follow. The Y angle is the X angle's opposite added to 90, so -30 goes
    // with 120. Straightness is read from m_dValue[3].
    SetupList{ws.engine}.GetLineSetup("Line", line, -1);
    EXPECT_THAT(SetupLines(), ElementsAre("P", "Point", "", "r      =     2.0000",
                                          "a      =  -30°30' 0\"", "Z      =     0.0000",
                                          "X Angle       = -30.0000", "Y Angle       = 120.0000",
                                          "Z Angle       = 0.0000", "Straightness  = 0.0012"));

    // Not calculated: its name alone, under the line that says what it is built from.
    CItem uncalculated = BuiltOn({"P", "L"});
    uncalculated.m_strName = "U";
    uncalculated.SetValid(false);
    ASSERT_TRUE(handler.GetModify(uncalculated, 0, 2));
    EXPECT_THAT(SetupLines(), ElementsAre("U (2 : 3)", "U"));

    // Nine digits leave the degrees no columns of their own: they take what they need.
    ws.Control().displayDigits = 9;
    const double angle = 12.75 * kRadiansPerDegree;
    (CDPoint{2 * std::cos(angle), 2 * std::sin(angle), 0}).SetPoint(point);
    SetupList{ws.engine}.GetPointSetup("Point", point);
    EXPECT_THAT(SetupLines(), ElementsAre("P", "Point", "", "r      = 2.000000000",
                                          "a      = 12°45' 0\"", "Z      = 0.000000000"));
}

// A point a hair's breadth left of the origin and below it stands at zero at the decimals shown,
// not at -0.
TEST_F(Feature, AFigureThatRoundsToZeroHasNoSign) {
    ws.Control().displayDigits = 4;
    ws.Control().axes = 3;
    // At four decimals anything under 0.00005 rounds to zero, so both small figures are about to
    // print as a negative zero.
    CItem& point = AddStep("P", {KindBit::Point}, {-0.00002, 6.25, -0.00004});
    SetupList{ws.engine}.GetPointSetup("Point", point);
    EXPECT_THAT(SetupLines(), ElementsAre("P", "Point", "", "X      =     0.0000",
                                          "Y      =     6.2500", "Z      =     0.0000"));
}

// The degrees are zero, so the minus sign cannot come from them and has to be written separately.
// Seconds are cut off, not rounded: 22.6 is shown as 22. With two axes there is no Z line.
TEST_F(Feature, WritesAnglesWithTheirSignAndPlanesAsEquations) {
    ws.Control().axes = 2;
    ws.Control().coordinate = CoordinateMode::Polar;
    ws.Control().angleUnit = AngleUnit::DegreesMinutesSeconds;
    CItem& item = AddStep("L", {KindBit::Line}, {2, -0.02, 0});
    CDLine{0.01, -1, 0}.SetLine(item);  // atan(0.01) is 34' 22.6"
    item.m_dValue[3] = 0.0012;
    SetupList{ws.engine}.GetPointLineSetup("Line", item);
    EXPECT_THAT(SetupLines(), ElementsAre("L", "Line", "", "r      =     2.0001",
                                          "a      =   -0°34' 22\"", "X Angle       = -0°34' 22\"",
                                          "Y Angle       = 90°34' 22\"", "Straightness  = 0.0012"));

    // A plane is written as Z = aX + bY + c. The first term written carries no plus sign, and a
    // term that is zero is left out whole, as is the coefficient 0.00005.
    for (const auto& [plane, line] :
         {std::pair{CDPlane{0.5, 0.25, 3}, "Z = 0.5000X +0.2500Y +3.0000"},
          {{0, -0.25, -3}, "Z = -0.2500Y -3.0000"},
          {{0.00005, 0, 3}, "Z = 3.0000"}}) {
        plane.SetPlane(item);
        SetupList{ws.engine}.GetPlaneSetup("Plane", item);
        EXPECT_EQ(SetupLines().back(), line);
    }
}

}  // namespace
}  // namespace kep
