/*
 * Checks the choices offered while picking, without ever completing a step. A helper returns the
 * engine to idle and makes the picks; the tests then ask the engine whether teaching may finish,
 * whether another item may be added, what the title says and which kinds the mask admits. One test
 * goes through a table of kinds and picks, the other looks closely at what may follow the first
 * pick of a distance.
 */
#include "tests/kit/engine/measure_fixture.h"

#include <optional>

namespace kep {
namespace {

/// What each measurement lets the operator pick next, and when it lets teaching finish.
class MeasurePicks : public MeasureFixture {
protected:
    // Many items are given by their kind bits alone, with no geometry, because nothing is measured
    // here. Positions or edge points are given where an item needs them to exist or where their
    // number affects the answer.
    MeasurePicks() {
        // P0 to P4 lie on one straight line, for example P2 at (2, 1, 0). That would be a poor
        // choice for measuring, but these tests only count the points.
        for (int i = 0; i < 5; ++i)
            GivenPoint("P" + std::to_string(i), {static_cast<double>(i), i * 0.5, 0});
        GivenEdge("E1", {0, 0, 0}, {4, 0, 0});
        GivenEdge("E2", {0, 2, 0}, {4, 2, 0});
        // Four edge points let Comb serve as an interval by itself, whereas E1 is left with three
        // and needs more picks.
        WithEdgePoints(GivenEdge("Comb", {0, 3, 0}, {4, 3, 0}),
                       {{0, 3, 0}, {1, 3, 0}, {3, 3, 0}, {4, 3, 0}});
        Given("Line", {KindBit::Line});
        Given("Line2", {KindBit::Line});
        GivenPlane("Floor", 0, 0, 0);
        GivenBuffer("Scan", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
        Given("Ring1", {KindBit::Point, KindBit::Circle, KindBit::CircleTool});
        Given("Ring2", {KindBit::Point, KindBit::Circle, KindBit::CircleTool});
        Given("Sum", {KindBit::Math});
        Given("Blob", {KindBit::Area});
        Given("Keyway", {KindBit::Point, KindBit::Slot});
        Given("Oval", {KindBit::Point, KindBit::Ellipse});
        Given("Stripe", {KindBit::Point, KindBit::Linewidth});
        GivenAxis("Rod", KindBit::Line3D, {}, {1, 0, 0});
    }

    // Goes to idle before picking, so that each case starts from the same mode whatever the
    // previous one picked.
    void Picked(StepKind kind, const Names& picks) {
        ws.engine.SetMode(WorkMode::Idle);
        Pick(kind, picks);
    }
    // Asks only whether the mask admits a kind. It does not tell whether another pick may be
    // added, which is a separate question to the engine.
    bool Allows(KindBit bit) const { return ws.engine.IsInTeachMask(bit); }
};

// The rows for one kind follow the picks as they grow, to catch the point where the answers
// change. An angle on two points cannot finish, and on three it can finish or go on, while two
// lines complete it and close it.
TEST_F(MeasurePicks, EachMeasurementFinishesAndTakesMoreAsItsPicksAllow) {
    using enum StepKind;
    const Names points{"P0", "P1", "P2", "P3", "P4"};
    // Gives the first n of the five points. Here n must not go above 5, or the range would run
    // past the end of the list.
    const auto first = [&](std::size_t n) { return Names(points.begin(), points.begin() + n); };
    const struct {
        StepKind kind;
        Names picks;
        bool canFinish, canAdd;
        // Left out where only the two answers matter; such rows skip the title check instead of
        // expecting an empty title.
        std::optional<std::string> title;
    } cases[] = {
        {MeasureDistance, {}, false, true, "Measure Distance (= 2 : 0) : "},
        {MeasureDistance, {"P0"}, false, true, "Measure Distance (= 2 : 1) : "},
        {MeasureDistance, first(2), true, false},
        {MeasureAngle, {}, false, true, "Measure Angle (>= 2 : 0) : "},
        {MeasureAngle, {"Floor"}, true, true, "Measure Angle (= 1, 2 : 1) : "},
        {MeasureAngle, {"Line"}, false, true, "Measure Angle (>= 2 : 1) : "},
        {MeasureAngle, {"Line", "Line2"}, true, false},
        {MeasureAngle, {"Oval"}, true, true, "Measure Angle (= 1 : 1) : "},
        {MeasureAngle, {"Oval", "P0"}, false, true},
        {MeasureAngle, {"Oval", "P0", "P1"}, true, true},
        {MeasureAngle, first(2), false, true, "Measure Angle (>= 3 : 2) : "},
        {MeasureAngle, first(3), true, true},
        {MeasureAngle, first(5), true, true},
        {MeasureAngle, {"Rod"}, false, true, "Measure Angle (= 2 : 1) : "},
        {MeasureAngle, {"Rod", "Floor"}, true, false},
        {MeasureArea, {}, false, true, "Measure Area (= 1 : 0) : "},
        {MeasureArea, {"Blob"}, true, false, "Measure Area (= 1 : 1) : "},
        {MeasureArea, {"P0"}, false, true, "Measure Area (>= 3 : 1) : "},
        {MeasureArea, first(2), false, true},
        {MeasureArea, first(3), true, true},
        {MeasureSlot, {}, false, true, "Measure Slot (= 4 : 0) : "},
        {MeasureSlot, {"Keyway"}, true, true},
        {MeasureSlot, {"P0"}, false, true},
        {MeasureSlot, first(3), false, true},
        {MeasureSlot, first(4), true, false},
        {MeasureSize, {}, false, true, "Measure Size (= 1 : 0) : "},
        {MeasureSize, {"Sum"}, true, false},
        {MeasureHeight, {"Floor"}, false, true},
        {MeasureHeight, {"Scan"}, true, true},
        {MeasureHeight, {"P0"}, true, true},
        {MeasureHeight, {"P0", "P1"}, true, false},
        {MeasureThickness, {"Ring1"}, false, true},
        {MeasureThickness, {"Ring1", "Ring2"}, true, false},
        {MeasureLinewidth, {"Stripe"}, true, false},
        {MeasureLinewidth, {"E1", "E2"}, true, false},
        {MeasureLinewidth, {"E1", "P0"}, false, true},
        {MeasureLinewidth, {"E1", "P0", "P1"}, false, true},
        {MeasureLinewidth, {"E1", "P0", "P1", "P2"}, true, false},
        {MeasureInterval, {"P0"}, false, true},
        {MeasureInterval, first(3), false, true},
        {MeasureInterval, first(4), true, true},
        {MeasureInterval, {"E1"}, false, true},  // three edge points
        {MeasureInterval, {"Comb"}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ItemNameOf(c.kind) + " " + testing::PrintToString(c.picks));
        Picked(c.kind, c.picks);
        EXPECT_EQ(ws.engine.CanFinishTeach(), c.canFinish);
        EXPECT_EQ(ws.engine.CanAddTeachItem(), c.canAdd);
        if (c.title) {
            EXPECT_EQ(ws.engine.GetFeatureString(FeatureString::Title), *c.title);
        }
    }
    // Leaves no teaching open when the test ends.
    ws.engine.SetMode(WorkMode::Idle);
}

// Both sides are tested: the kinds that must be admitted after the first pick and a choice of
// those that must not. A line may be followed by another line, while after a plane or an axis a
// line is refused and 3D circles and spheres are admitted.
TEST_F(MeasurePicks, ADistanceNarrowsWhatMayFollowItsFirstPick) {
    using enum KindBit;
    Picked(StepKind::MeasureDistance, {"Line"});
    for (const KindBit bit : {Point, Probe, Line, Circle, PointBuffer})
        EXPECT_TRUE(Allows(bit)) << static_cast<int>(bit);
    for (const KindBit bit : {Plane, Line3D, Sphere, Cylinder})
        EXPECT_FALSE(Allows(bit)) << static_cast<int>(bit);

    for (const std::string first : {"Floor", "Rod"}) {
        Picked(StepKind::MeasureDistance, {first});
        for (const KindBit bit : {Point, Probe, Circle, Circle3D, Sphere, PointBuffer})
            EXPECT_TRUE(Allows(bit)) << first << static_cast<int>(bit);
        for (const KindBit bit : {Line, Plane, Line3D})
            EXPECT_FALSE(Allows(bit)) << first << static_cast<int>(bit);
    }

    // From a datum of its own, one feature is a distance.
    GivenFrame("Datum", {1, 1, 0}, {2, 1, 0});
    // One point can finish here only because the datum was added just before. In the table of the
    // other test, which has no datum, P0 alone still waits for a second pick.
    Picked(StepKind::MeasureDistance, {"P0"});
    EXPECT_TRUE(ws.engine.CanFinishTeach());
    EXPECT_EQ(ws.engine.GetFeatureString(FeatureString::Title), "Measure Distance (>= 1 : 1) : ");
    ws.engine.SetMode(WorkMode::Idle);
}

}  // namespace
}  // namespace kep
