// Gauges, typed-in features and those of the user extension library.
#include <gmock/gmock.h>

#include <cmath>

#include "engine/features/defined/define_step.h"
#include "engine/features/defined/gage_step.h"
#include "engine/features/fitted/point_step.h"
#include "tests/kit/engine/feature_fixture.h"

namespace kep {
namespace {

using testing::ElementsAre;

// Absolute tolerance for results whose expected value is worked out in closed form; it leaves room
// for rounding and nothing more.
constexpr double kExact = 1e-11;

// Lines from LineAt run through one shared apex, so two of them form a corner whose tip is known
// and the expected gauge position can be given as an offset from it.
class GageFeature : public FeatureFixture {
protected:
    static constexpr CDPoint kApex{-3, 2, 0};

    // The second point lies one unit from the apex, so the angle alone sets the direction; it
    // counts counterclockwise from +X. Returns the new line's name, ready for use as a pick.
    std::string LineAt(double degrees) {
        const double angle = degrees * kRadiansPerDegree;
        return AddLine(kApex, kApex + CDPoint{std::cos(angle), std::sin(angle), 0});
    }
};

TEST_F(GageFeature, SitsInTheChosenSector) {
    // A groove of 60 degrees that opens towards +Y and -Y, and so of 120 towards +X and -X.
    const Names groove{LineAt(60), LineAt(120)};
    // A ball of radius 1 rests at 1 / sin(half angle) from the apex: 1 / sin 30 = 2 towards Y and
    // 1 / sin 60 = 2 / root3 towards X. A gauge diameter sits where the groove is 2 wide, at 1 /
    // tan(half angle): root3 towards Y and 1 / root3 towards X.
    const double root3 = std::sqrt(3.0);
    using enum GageDirection;
    const struct {
        StepKind kind;
        GageDirection direction;
        CDPoint offset;
    } cases[] = {
        {StepKind::GageBall, PlusY, {0, 2, 0}},
        {StepKind::GageBall, MinusY, {0, -2, 0}},
        {StepKind::GageBall, PlusX, {2 / root3, 0, 0}},
        {StepKind::GageDiameter, PlusY, {0, root3, 0}},
        {StepKind::GageDiameter, MinusX, {-1 / root3, 0, 0}},
    };
    for (const auto& each : cases) {
        InSetup<GageStep>([&](GageStep& gage) {
            gage.SetDiameter(2);
            gage.SetDirection(each.direction);
        });
        // The sector follows from the direction alone, so swapping the two lines must not move the
        // gauge.
        for (const Names& picks : {groove, Names{groove[1], groove[0]}})
            EXPECT_TRUE(IsAt(PointOf(Teach(each.kind, picks)), kApex + each.offset, kExact));
    }
}

TEST_F(GageFeature, OfTwoEquallyFarCandidatesTakesTheEarlierOne) {
    // Through the apex, y = 2 and x = -3: the sum of their normals (1, 1) makes the first
    // bisector the one at 135 degrees, so the ball's candidates lie at (-1, 1), (1, -1), then
    // (1, 1), (-1, -1) from the apex; each direction below finds two of them equally far.
    std::string lines[] = {LineAt(0), LineAt(90)};
    // Written as A, B, C of Ax + By + C = 0, these replace the stored coefficients so that the
    // signs of both normals are fixed; the order of the candidates depends on them.
    CDLine{0, 1, -2}.SetLine(ws.Item(lines[0]));
    CDLine{1, 0, 3}.SetLine(ws.Item(lines[1]));
    using enum GageDirection;
    // For PlusX the candidates (1, -1) and (1, 1) reach equally far, and (1, -1) comes earlier in
    // the list. For MinusX it is (-1, 1) before (-1, -1).
    const struct {
        GageDirection direction;
        CDPoint offset;
    } cases[] = {
        {PlusX, {1, -1, 0}}, {PlusY, {-1, 1, 0}}, {MinusX, {-1, 1, 0}}, {MinusY, {1, -1, 0}}};
    for (const auto& each : cases) {
        InSetup<GageStep>([&](GageStep& gage) {
            gage.SetDiameter(2);
            gage.SetDirection(each.direction);
        });
        // The sum of the normals is the same in either order, and with it the winner of the tie.
        for (const Names& picks : {Names{lines[0], lines[1]}, Names{lines[1], lines[0]}})
            EXPECT_TRUE(
                IsAt(PointOf(Teach(StepKind::GageBall, picks)), kApex + each.offset, kExact))
                << static_cast<int>(each.direction);
    }
}

TEST_F(GageFeature, RefusesLinesWithinThreeDegreesWhicheverWayTheyPoint) {
    // Against this line at 10 degrees, 12.9 leaves an angle of 2.9 and is refused, while 13.0
    // leaves exactly the limit and is accepted.
    const std::string reference = LineAt(10);
    for (const double sign : {1.0, -1.0}) {
        for (const double degrees : {12.9, 13.0}) {
            CItem& line = ws.Item(LineAt(degrees));
            // Negating all three coefficients keeps the line but reverses its normal, so the
            // normals are then about 177 degrees apart although the lines still differ by 3.
            CDLine{sign * line.m_dA, sign * line.m_dB, sign * line.m_dC}.SetLine(line);
            EXPECT_EQ(TryTeach(StepKind::GageBall, {reference, line.m_strName}) != nullptr,
                      degrees == 13.0);
        }
        // One message for each sign: the 12.9 degree line reports the refusal and the 13.0 degree
        // line adds nothing.
        EXPECT_THAT(ws.desktop.TakeMessages(), ElementsAre("Two line angle is less than 3 degree"));
    }
}

TEST_F(GageFeature, OffersTheLastDiameterOfItsOwnKind) {
    const Names corner{LineAt(0), LineAt(90)};
    InSetup<GageStep>([](GageStep& gage) { gage.SetDiameter(0.25); });
    Teach(StepKind::GageBall, corner);
    // With the callback gone, the diameters read below are the ones the steps start with.
    ws.engine.onSetup = nullptr;
    // The 0.25 belongs to the ball taught before; a gauge of the other kind has no earlier
    // diameter and starts at 0.
    EXPECT_EQ(GageStep{Teach(StepKind::GageDiameter, corner)}.Diameter(), 0);

    const CItem& second = Teach(StepKind::GageBall, corner);
    ws.Control().SetUnit(LengthUnit::Millimetre);
    // The ball took over 0.25 without being told. The text converts it to the current unit, 0.25 *
    // 25.4 = 6.35.
    EXPECT_EQ(HandlerOf(second).GetString(0, second), "Point3 : GageBall (6.3500, S1, S2)");
    // The drawing keeps the radius, 0.25 / 2, in the internal unit whatever unit the text uses.
    EXPECT_EQ(second.m_Draw.m_fValue[3], 0.125F);
}

using DefineFeature = FeatureFixture;

TEST_F(DefineFeature, IsTypedInItsFrameAndFollowsItsSource) {
    const std::string quarterTurn = AddDatum({10, 20, 1}, {10, 21, 1});
    const std::string origin = AddPoint({100, 200, 0});
    // The frame places the typed point and the source then shifts it. The quarter turn sends X to
    // +Y and Y to -X, so (1, 2, 3) becomes (10 - 2, 20 + 1, 1 + 3) = (8, 21, 4), and the source at
    // (100, 200, 0) makes it (108, 221, 4).
    const struct {
        DefineType type;
        std::string frame;
        std::string name;
        KindMask roles;
        CDPoint position;
    } cases[] = {
        {DefineType::Point, "MCS", "Point1", {KindBit::Point}, {101, 202, 3}},
        {DefineType::Arc, "", "Arc1", {KindBit::Point, KindBit::Circle}, {101, 202, 3}},
        {DefineType::Circle,
         quarterTurn,
         "Circle1",
         {KindBit::Point, KindBit::Circle},
         {108, 221, 4}},
        {DefineType::Line, quarterTurn, "Line1", {KindBit::Line}, {108, 223, 4}},
    };
    for (const auto& each : cases) {
        // Both points are typed for every type, but just the line uses the second: its ends are
        // (108, 221, 4) and (108, 225, 4), and its position is their middle, y = 223.
        InSetup<DefineStep>([&](DefineStep& step) {
            step.SetType(each.type);
            step.SetFrameName(each.frame);
            step.SetFirst({1, 2, 3});
            step.SetSecond({5, 2, 3});
        });
        const CItem& step = Teach(StepKind::DefineFeature, {origin});
        EXPECT_EQ(step.m_strName, each.name);
        EXPECT_EQ(step.m_dwKind, each.roles);
        EXPECT_TRUE(IsAt(PointOf(step), each.position, kExact));
    }

    const CItem& line = ws.Item("Line1");
    EXPECT_NEAR(LineOf(line).Distance({108, 0, 0}), 0, 1e-9);
    EXPECT_THAT(std::span{line.m_Draw.m_fValue}.subspan(3, 6),
                ElementsAre(108, 221, 4, 108, 225, 4));
    EXPECT_EQ(HandlerOf(line).GetString(0, line), "Line1 : User Feature (Line, S1, S2)");
}

TEST_F(DefineFeature, IsRecalculatedByALaterSetup) {
    ASSERT_EQ(ws.engine.Edit(StepKind::DefineFeature), TeachResult::Accepted);
    CItem& step = ws.Item("Point1");
    InSetup<DefineStep>([&](DefineStep& point) {
        // Checked within the callback because the flag matters while the setup is in progress.
        EXPECT_TRUE(HandlerOf(step).IfRunFlag());
        point.SetFirst({4, 5, 6});
    });
    ASSERT_TRUE(HandlerOf(step).Setup(step));
    EXPECT_TRUE(IsAt(PointOf(step), {4, 5, 6}));
}

TEST_F(DefineFeature, TwoEqualPointsMakeNoLine) {
    // Neither point is typed, so both are equal and give the line no direction.
    InSetup<DefineStep>([](DefineStep& step) { step.SetType(DefineType::Line); });
    EXPECT_EQ(ws.engine.Edit(StepKind::DefineFeature), TeachResult::Refused);
    EXPECT_THAT(ws.desktop.TakeMessages(), ElementsAre("Fail to fit the line!"));
}

// The first step of a program anchors the base frame at the stage.
TEST_F(DefineFeature, TypedCoordinatesHoldInAProgramsFirstStep) {
    // The same callback serves both kinds: an offset written through PointStep is expected back as
    // the typed position of the DefineFeature step, so the two must keep these coordinates in the
    // same place.
    InSetup<PointStep>([](PointStep& point) { point.SetOffset({4, 5, 6}); });
    for (const StepKind kind : {StepKind::DefineFeature, StepKind::Point}) {
        CItem& step = Teach(kind, {});
        ASSERT_TRUE(Rerun(step));
        EXPECT_TRUE(IsAt(PointOf(step), {4, 5, 6}));
        // Emptying the program makes the next kind its first step as well.
        ws.engine.DeleteItem(0);
    }
}

using UserFeature = FeatureFixture;

TEST_F(UserFeature, HandsTheLibraryTheEdgePointsOfItsTools) {
    const std::string crosshair = AddTool(ToolType::Crosshair, {});
    // This tool has no edge points and contributes its position instead. The average then runs
    // over three points, (1 + 1 + 7) / 3 = 3 in X; averaging tool by tool would give 4.
    ws.Item(crosshair).m_dPoint = {7, 1, 4, 0};
    CItem& step =
        Teach(StepKind::UserFeature, {AddTool(ToolType::Edge, {{1, 2, 1}, {1, 6, 1}}), crosshair});
    EXPECT_TRUE(IsAt(PointOf(step), {3, 3, 2}));
    EXPECT_EQ(HandlerOf(step).GetString(0, step), "Point1 : User Feature (Average Point, S2, S1)");
    EXPECT_EQ(step.m_Draw.m_wType, EntityType::Point);

    // Among other sources a tool is only a point, which the sample feature does not take.
    step.m_arrName.push_back(AddPoint({1, 1, 1}));
    EXPECT_FALSE(Rerun(step));
}

TEST_F(UserFeature, KeepsItsNumberWhileToolHitsAreTaught) {
    // The library has no feature 1, which therefore takes no picks and may be finished at once.
    BeginTeach(StepKind::UserFeature, {}, 1);
    // The 0 passed here must not replace feature number 1. If it did, the title would start with
    // "> 0", as it does for feature 0.
    ws.engine.GetTeachFeature()->Teach(StepKind::Tool, 0);
    EXPECT_EQ(ws.engine.GetFeatureString(FeatureString::Title), "User Feature (= 0 : 0) : ");
    EXPECT_FALSE(ws.engine.CanAddTeachItem());
    EXPECT_TRUE(ws.engine.CanFinishTeach());
}

TEST_F(UserFeature, OfAnyNumberOfInputsNeedsOneToFinish) {
    // The sample's feature 0 takes as many tools as the operator picks, but at least one.
    BeginTeach(StepKind::UserFeature, {}, 0);
    EXPECT_EQ(ws.engine.GetFeatureString(FeatureString::Title), "User Feature (> 0 : 0) : ");
    EXPECT_TRUE(ws.engine.CanAddTeachItem());
    EXPECT_FALSE(ws.engine.CanFinishTeach());
    // Each further pick leaves the step both finishable and open for more.
    for (const double y : {2.0, 4.0}) {
        EXPECT_TRUE(ws.engine.AddActiveToTeach(AddTool(ToolType::Edge, {{1, y, 0}})));
        EXPECT_TRUE(ws.engine.CanAddTeachItem());
        EXPECT_TRUE(ws.engine.CanFinishTeach());
    }
    ASSERT_TRUE(ws.engine.TeachDone());
    EXPECT_TRUE(IsAt(PointOf(*ws.engine.GetItem(ws.engine.GetTotal() - 1)), {1, 3, 0}));
}

}  // namespace
}  // namespace kep
