// Datum frames built from features: they follow the part wherever it lies, chain one on another,
// and change nothing when they cannot be built.
#include <gmock/gmock.h>

#include <cmath>

#include "devbase/util/constants.h"
#include "engine/core/records/result.h"
#include "engine/features/datums/frame_steps.h"
#include "engine/measure/distance_step.h"
#include "tests/kit/engine/feature_fixture.h"

namespace kep {
namespace {

using testing::DoubleNear;
using testing::ElementsAre;
using testing::Pointwise;

// Tolerance for positions and angles computed in full. Checks against angles written out to four
// decimals use 5e-5 instead.
constexpr double kExact = 1e-10;

/// Where a part lies on the machine: tilted about its own X axis, then turned about Z, then moved.
struct Placing {
    // The machine position of the part's own zero point. Both angles below are in radians.
    CDPoint origin;
    double turn = 0;
    double tilt = 0;

    // The order matters: the tilt acts on the part's Y and Z, the turn on the result, and the
    // origin is added last. With an origin of (2, 3, 0.5), a quarter turn and no tilt, (5, 0, 0)
    // lands on (2, 8, 0.5).
    CDPoint operator()(const CDPoint& onPart) const {
        const double y = onPart.y * std::cos(tilt) - onPart.z * std::sin(tilt);
        const double z = onPart.y * std::sin(tilt) + onPart.z * std::cos(tilt);
        const double x = onPart.x;
        return origin + CDPoint{x * std::cos(turn) - y * std::sin(turn),
                                x * std::sin(turn) + y * std::cos(turn), z};
    }
};

// Keeps a part whose features can be laid on the machine again and again. A test adds features in
// part coordinates, teaches steps on them, calls Place and reruns the steps in program order.
// Features added through AddPoint, AddPoints or AddCircle directly are not recorded here and stay
// put.
class Datums : public FeatureFixture {
protected:
    /// A point of the part, which `Place` puts on the machine again for the next part.
    std::string AddPartPoint(const CDPoint& onPart) {
        // The item gets the position under the current placing, while the part coordinates are
        // remembered for later calls of Place.
        const std::string name = AddPoint(m_placing(onPart));
        m_onPart.emplace_back(name, onPart);
        return name;
    }
    std::string AddHole(const CDPoint& onPart, double diameter) {
        const std::string name = AddCircle(m_placing(onPart), diameter);
        m_onPart.emplace_back(name, onPart);
        return name;
    }

    void Place(const Placing& placing) {
        // Stored before the items move, so that features added afterwards land on the same part.
        // Place moves the sources alone: frames and measurements keep their old results until they
        // are rerun.
        m_placing = placing;
        for (const auto& [name, onPart] : m_onPart)
            placing(onPart).SetPoint(ws.Item(name));
    }

    /// In the frame of the step.
    CDPoint InFrame(const CItem& step, const std::string& source) {
        // Reads the machine position at the time of the call and converts it in place, so the
        // sources must be placed and the step rerun beforehand.
        CDPoint point = PointOf(ws.Item(source));
        ws.engine.GetFrame(step.m_strName, point);
        return point;
    }

    /// Runs a measurement and returns what it lists.
    std::vector<CResult> Listed(CItem& step) {
        // Results of earlier runs would otherwise be listed too. The outcome of Rerun is left to
        // the caller, since a measurement out of tolerance still lists values worth checking.
        ws.engine.ClearResults();
        Rerun(step);
        std::vector<CResult> listed;
        for (int i = 0; i < ws.engine.GetResultTotal(); ++i)
            listed.push_back(*ws.engine.GetResult(i));
        return listed;
    }

    // Features added before the first Place lie shifted but neither turned nor tilted.
    Placing m_placing{.origin = {2, 3, 0.5}};

private:
    // Item names with their part coordinates. Each placing starts from these, not from the last
    // machine position, so rounding does not build up.
    std::vector<std::pair<std::string, CDPoint>> m_onPart;
};

// Collects one member of each result, in the order listed, so that a whole column can be compared
// at once.
template <class Field>
std::vector<Field> Each(const std::vector<CResult>& results, Field CResult::*field) {
    std::vector<Field> fields;
    for (const CResult& result : results)
        fields.push_back(result.*field);
    return fields;
}

TEST_F(Datums, TwoHolesGiveFrameCoordinatesAndADistanceThatFollowTheMovedAndTurnedPart) {
    const std::string left = AddHole({0, 0, 0}, 1);
    const std::string right = AddHole({5, 0, 0}, 1);
    const std::string probe = AddPartPoint({-2, -1, -0.25});
    const std::string corner = AddPartPoint({3, 4, 0.75});
    CItem& frame = Teach(StepKind::Frame, {left, right});
    // The set-up action has to be in place before Teach, which runs it. With the direction listed,
    // the distance gives two results instead of one.
    InSetup<DistanceStep>([](DistanceStep& distance) { distance.SetListsDirection(true); });
    CItem& distance = Teach(StepKind::MeasureDistance, {left, right});

    for (const Placing& placing : {Placing{.origin = {-4.5, 7.25, 0.5}, .turn = 2.5},
                                   Placing{.origin = {11, -6, 0.5}, .turn = -1.75}}) {
        // Place moves the holes, then the frame is rerun, and the distance comes last because its
        // direction is taken in that frame. That is why the direction stays 0 although the part is
        // turned by 2.5 radians.
        Place(placing);
        ASSERT_TRUE(Rerun(frame));
        EXPECT_TRUE(IsAt(InFrame(frame, probe), {-2, -1, -0.25}, kExact));
        EXPECT_TRUE(IsAt(InFrame(frame, corner), {3, 4, 0.75}, kExact));
        const auto listed = Listed(distance);
        EXPECT_THAT(Each(listed, &CResult::m_dActual), Pointwise(DoubleNear(kExact), {5.0, 0.0}));
        EXPECT_TRUE(distance.Succeeded());
    }

    // The right hole is bored too far out along the part.
    Place(m_placing);
    (PointOf(ws.Item(right)) +
     CDPoint{0.05 * std::cos(m_placing.turn), 0.05 * std::sin(m_placing.turn), 0})
        .SetPoint(ws.Item(right));
    // The hole moved along the line through both holes, so origin and axes stay as they were and
    // the length alone changes: 5.05 against the taught 5 is a deviation of 0.05, enough to fail
    // the step.
    ASSERT_TRUE(Rerun(frame));
    const auto listed = Listed(distance);
    EXPECT_THAT(Each(listed, &CResult::m_dActual), Pointwise(DoubleNear(kExact), {5.05, 0.0}));
    EXPECT_THAT(Each(listed, &CResult::m_dDeviation), Pointwise(DoubleNear(kExact), {0.05, 0.0}));
    EXPECT_FALSE(distance.Succeeded());
}

TEST_F(Datums, AnAlignmentTurnsWithItsTwoPointsAboutTheFrameBeforeIt) {
    // Alone on the machine, and on a datum of two holes that is itself turned.
    for (const bool onDatum : {false, true}) {
        SCOPED_TRACE(onDatum ? "on a datum" : "alone");
        // Placed before anything is added in this round, so that teaching starts from a part that
        // is already turned.
        Place({.origin = {2, 3, 0.5}, .turn = 0.3});
        // The holes lie along the part's Y, so the datum's X axis is a quarter turn away from the
        // part's. An alignment that worked in machine axes would not pass this round.
        CItem* datum =
            onDatum ? &Teach(StepKind::Frame, {AddHole({-3, -2, 0}, 1), AddHole({-3, 4, 0}, 1)})
                    : nullptr;
        CItem& alignment =
            Teach(StepKind::Alignment, {AddPartPoint({1, 1, 0}), AddPartPoint({4, 2, 0})});
        const std::string probe = AddPartPoint({-2, 3, 0.25});
        // The reference is what the frame gives at teaching, not a figure worked by hand: the test
        // asks that the coordinates stay the same, whatever they are.
        const CDPoint taught = InFrame(alignment, probe);

        for (const Placing& placing : {Placing{.origin = {-4.5, 7.25, 0.5}, .turn = 2.5},
                                       Placing{.origin = {11, -6, 0.5}, .turn = -1.75}}) {
            Place(placing);
            // The datum goes first, since the alignment builds on the frame before it and would
            // otherwise use the one of the previous placing.
            if (datum) {
                ASSERT_TRUE(Rerun(*datum));
            }
            ASSERT_TRUE(Rerun(alignment));
            EXPECT_TRUE(IsAt(InFrame(alignment, probe), taught, kExact));
        }
    }
}

TEST_F(Datums, PlaneLineZeroAndShiftChainOnATiltedPart) {
    Place({.origin = {3, -2, 1}, .turn = 0.4, .tilt = 0.3});
    const Names plane = {AddPartPoint({0, 0, 0}), AddPartPoint({4, 0, 0}), AddPartPoint({0, 3, 0}),
                         AddPartPoint({4, 3, 0}), AddPartPoint({2, 1.5, 0})};
    // The edge gives the direction of X. Its own position drops out of the expected figures,
    // because the zero step moves the origin afterwards.
    const Names edge = {AddPartPoint({0.5, -0.5, 0}), AddPartPoint({3.5, -0.5, 0})};
    const std::string zero = AddPartPoint({1, 0.5, 0.2});
    const std::string probe = AddPartPoint({3, 2.5, 0.7});
    const std::string under = AddPartPoint({-1, -2, -0.3});

    // Each of these steps builds on the frame the one before it has laid, so the order of teaching
    // is part of the test.
    Teach(StepKind::PrimaryPlane, plane);
    Teach(StepKind::SecondaryLine, edge);
    Teach(StepKind::Zero, {zero});
    InSetup<TranslateFrameStep>([](TranslateFrameStep& step) { step.SetShift({0.5, -0.25, 0.1}); });
    // The shift needs no picks, so it is entered through Edit and then found as the last step of
    // the program.
    ASSERT_EQ(ws.engine.Edit(StepKind::TranslateFrame), TeachResult::Accepted);
    CItem& shifted = ws.Item(ws.StepNames().back());
    ASSERT_EQ(shifted.m_wKind, StepKind::TranslateFrame);
    const Names steps = ws.StepNames();
    // All points were added before the first frame, so the last four names are the four frame
    // steps in the order they must run.
    const Names chain = {steps.end() - 4, steps.end()};

    // First the placing used for teaching, then a different one. The list holds a copy of
    // m_placing, so the assignment inside Place does not disturb the loop.
    for (const Placing& placing :
         {m_placing, Placing{.origin = {-6, 4, 2}, .turn = -2, .tilt = -0.2}}) {
        Place(placing);
        for (const std::string& step : chain)
            ASSERT_TRUE(Rerun(ws.Item(step))) << step;
        // The zero point and the shift are both taken off: (3, 2.5, 0.7) - (1, 0.5, 0.2) - (0.5,
        // -0.25, 0.1) = (1.5, 2.25, 0.4).
        EXPECT_TRUE(IsAt(InFrame(shifted, probe), {1.5, 2.25, 0.4}, kExact));
        EXPECT_TRUE(IsAt(InFrame(shifted, under), {-2.5, -2.25, -0.6}, kExact));
    }
}

TEST_F(Datums, AFrameThatCannotBeBuiltChangesNothing) {
    // The bad pairs differ in Z alone and so give no direction in the XY plane. The bad triples
    // advance by (1, 1, 1) each time, lie on one line and so give no plane.
    const struct {
        StepKind kind;
        std::vector<CDPoint> good, bad;
    } cases[] = {
        {StepKind::Frame, {{1, 2, 0}, {4, 6, 0}}, {{1, 2, 0}, {1, 2, 3}}},
        {StepKind::SecondaryLine, {{1, 2, 0}, {4, 6, 0}}, {{1, 2, 0}, {1, 2, 3}}},
        {StepKind::Alignment, {{1, 2, 0}, {4, 6, 0}}, {{1, 2, 0}, {1, 2, 3}}},
        {StepKind::Frame, {{1, 2, 0}, {4, 6, 0}, {0, 5, 1}}, {{1, 2, 0}, {2, 3, 1}, {3, 4, 2}}},
        {StepKind::PrimaryPlane,
         {{1, 2, 0}, {4, 6, 0}, {0, 5, 1}},
         {{1, 2, 0}, {2, 3, 1}, {3, 4, 2}}},
        {StepKind::ZeroPlane, {{1, 2, 0}, {4, 6, 0}, {0, 5, 1}}, {{1, 2, 0}, {2, 3, 1}, {3, 4, 2}}},
    };
    for (const auto& [kind, good, bad] : cases) {
        SCOPED_TRACE(ItemNameOf(kind));
        // The points are added before the program is noted down, so that a difference afterwards
        // can come from the refused step alone.
        const Names degenerate = AddPoints(bad);
        const Names steps = ws.StepNames();
        // Counted anew for each case, since the good frame of every case stays in the program.
        const int frames = ws.engine.GetFrameTotal();
        EXPECT_EQ(TryTeach(kind, degenerate), nullptr);
        EXPECT_EQ(ws.StepNames(), steps);
        EXPECT_EQ(ws.engine.GetFrameTotal(), frames);

        const Names sources = AddPoints(good);
        CItem& step = Teach(kind, sources);
        ASSERT_EQ(ws.engine.GetFrameTotal(), frames + 1);
        CFrame laid;
        // The frame in force at the end of the program, which is the one just taught.
        ws.engine.GetFrame(ws.engine.GetTotal(), laid);
        // Moves the sources of a working step onto the bad positions, so the same geometry is now
        // met in a run instead of at teaching.
        for (std::size_t i = 0; i < bad.size(); ++i)
            bad[i].SetPoint(ws.Item(sources[i]));
        EXPECT_FALSE(Rerun(step));
        EXPECT_FALSE(step.Succeeded());
        EXPECT_EQ(ws.engine.GetFrameTotal(), frames + 1);
        CFrame kept;
        ws.engine.GetFrame(ws.engine.GetTotal(), kept);
        // Compared without tolerance: the old frame must be left untouched, not computed again to
        // nearly the same values.
        EXPECT_TRUE(IsAt(kept.origin, laid.origin, 0));
        EXPECT_EQ(kept.rotation.m, laid.rotation.m);
    }
}

TEST_F(Datums, AFrameOnAFailedSourceIsLaidButNotValid) {
    const Names sources = AddPoints({{1, 2, 0}, {4, 6, 0}});
    CItem& step = Teach(StepKind::Frame, sources);
    // The source is marked as failed but still has a usable position. Unlike positions that give
    // no direction, this lets the frame follow its sources while the step itself fails.
    ws.Item(sources[0]).SetValid(false);
    CDPoint{2, 2, 0}.SetPoint(ws.Item(sources[0]));
    EXPECT_FALSE(Rerun(step));
    EXPECT_FALSE(step.Succeeded());
    // The first source's new machine position, which must become zero in the frame if the frame
    // was laid there.
    CDPoint origin{2, 2, 0};
    ws.engine.GetFrame(step.m_strName, origin);
    EXPECT_TRUE(IsAt(origin, {}, kExact)) << "the frame was not laid where its sources are now";
}

TEST_F(Datums, ALaterStepStaysWhereItWasOnTheMachineAsAFrameComesChangesNameAndGoes) {
    const Names datum = AddPoints({{1, 1, 0}, {2, 3, 0}});
    const Names inserted = AddPoints({{-2, 5, 0.5}, {-6, 2, 0.5}});
    Teach(StepKind::Frame, datum);
    const std::string later = AddTool(ToolType::Edge, {{4, -1, 0.25}, {5, -1, 0.25}});
    const CDPoint stage{4.5, -1.75, 0.25};
    // The tool stores its position in the coordinates of the frame in force at its line, so the
    // machine position is converted before it is written.
    CDPoint stored = stage;
    ws.engine.GetFrame(ws.engine.FindItem(later), stored);
    stored.SetScale(ws.Item(later));
    // Turns the stored position back into a machine position. The tool is looked up by name at
    // each call, because its line number changes as steps are inserted and deleted.
    const auto stagePosition = [&] {
        CDPoint position;
        position.GetScale(ws.Item(later));
        ws.engine.GetReverseFrame(ws.engine.FindItem(later), position);
        return position;
    };

    // Makes the new frame go in ahead of the tool. The tool's stored numbers must then be
    // converted to the new frame, or it would jump on the machine.
    ws.engine.SetEditLine(ws.engine.FindItem(later));
    BeginTeach(StepKind::Frame, inserted);
    ASSERT_TRUE(ws.engine.TeachDone());
    const CItem& frame = *ws.engine.GetItem(ws.engine.FindItem(later) - 1);
    ASSERT_EQ(frame.m_wKind, StepKind::Frame);
    // The machine's own frame counts as 0 and the datum as 1, so the inserted frame is 2.
    EXPECT_EQ(ws.engine.FindFrame(frame.m_strName), 2);
    EXPECT_TRUE(IsAt(stagePosition(), stage, kExact)) << "inserted";

    // DoRename works on the active line, so the frame has to be made active first.
    ws.engine.SetActiveLine(ws.engine.FindItem(frame.m_strName));
    ASSERT_TRUE(ws.engine.DoRename("Turned"));
    EXPECT_EQ(ws.engine.FindFrame("Turned"), 2);
    EXPECT_TRUE(IsAt(stagePosition(), stage, kExact)) << "renamed";

    ASSERT_TRUE(ws.engine.DeleteItem("Turned"));
    // The machine's frame and the datum remain, and the tool's position has to be expressed in the
    // datum again.
    EXPECT_EQ(ws.engine.GetFrameTotal(), 2);
    EXPECT_TRUE(IsAt(stagePosition(), stage, kExact)) << "deleted";
}

TEST_F(Datums, ALineThatLeansPastUprightTurnsThePartByTheSmallAngle) {
    // Taught at 89.5 degrees and run at 90.5 and at 90.
    const double taught = 89.5 * kPi / 180;
    const std::string line = AddLine({3, 2, 0}, {3 + std::cos(taught), 2 + std::sin(taught), 0});
    CItem& step = Teach(StepKind::Frame, {line});
    // Past 90 degrees the slope of the line changes sign, and an angle taken from it alone could
    // jump by half a turn. From 89.5 to 90.5 the part must turn by 1 degree, not by -179.
    for (const double degrees : {90.5, 90.0, 89.0, 91.0}) {
        const double now = degrees * kPi / 180;
        CDLine moved;
        ASSERT_TRUE(
            moved.Fit({3, 2, 0}, {3 + std::cos(now), 2 + std::sin(now), 0}, ProjectionPlane::XY));
        // Replaces the line in the item itself, as a new measurement of the same feature would.
        moved.SetLine(ws.Item(line));
        ASSERT_TRUE(Rerun(step));
        EXPECT_NEAR(ws.engine.GetPartAngle(), now - taught, 1e-9) << degrees;
    }
}

TEST_F(Datums, TwoPointsLayTheAxisTheSetUpNamesTheWayItChooses) {
    // The direction from the first hole to the second runs at 30 degrees.
    const double along = 30 * kPi / 180;
    const CDPoint from{1, 1, 0.5};
    const std::string first = AddPoint(from);
    const std::string second =
        AddPoint(from + CDPoint{2 * std::cos(along), 2 * std::sin(along), 0});
    // One unit 90 degrees clockwise from that direction.
    const std::string aside =
        AddPoint(from + CDPoint{std::cos(along - kPi / 2), std::sin(along - kPi / 2), 0.25});
    // Taught once. The cases below change the set-up of this same step and rerun it.
    CItem& step = Teach(StepKind::Frame, {first, second});
    EXPECT_EQ(FrameStep{step}.Source(), FrameSource::TwoPoints);

    const struct {
        FrameAxis axis;
        bool reversed;
        // Where the second point and the one aside must lie in the frame. The point aside shows
        // which way the other axis runs: with Y laid along the points, a quarter turn clockwise
        // from it is +X, hence (1, 0, 0.25).
        CDPoint second, aside;
    } cases[] = {
        {FrameAxis::X, false, {2, 0, 0}, {0, -1, 0.25}},
        {FrameAxis::X, true, {-2, 0, 0}, {0, 1, 0.25}},
        {FrameAxis::Y, false, {0, 2, 0}, {1, 0, 0.25}},
        {FrameAxis::Y, true, {0, -2, 0}, {-1, 0, 0.25}},
        {FrameAxis::Z, false, {2, 0, 0}, {0, -1, 0.25}},  // "L" is built as X
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.axis) << " " << c.reversed);
        // The settings are kept in the item, so both are written for each case and nothing carries
        // over from the last one. They reach the frame with the rerun.
        FrameStep{step}.SetAxis(c.axis);
        FrameStep{step}.SetReversed(c.reversed);
        ASSERT_TRUE(Rerun(step));
        EXPECT_TRUE(IsAt(InFrame(step, first), {0, 0, 0}, kExact));
        EXPECT_TRUE(IsAt(InFrame(step, second), c.second, kExact));
        EXPECT_TRUE(IsAt(InFrame(step, aside), c.aside, kExact));
    }
}

TEST_F(Datums, TwoPointsTurnedTenDegreesFurtherTurnTheToolsByThatAngle) {
    const CDPoint from{1, 2, 0};
    const std::string first = AddPoint(from);
    const std::string second = AddPoint(from + CDPoint{3, 1, 0});
    CItem& step = Teach(StepKind::Frame, {first, second});
    // The direction of (3, 1), about 0.3217 radians. The run lays the second point at the same
    // distance, ten degrees further round.
    const double taught = std::atan2(1.0, 3.0);
    const double now = taught + 10 * kPi / 180;
    const double length = std::hypot(3.0, 1.0);
    (from + CDPoint{length * std::cos(now), length * std::sin(now), 0}).SetPoint(ws.Item(second));
    ASSERT_TRUE(Rerun(step));
    // 10 degrees are 0.1745 radians, the difference between the run and the teaching, not the
    // angle of the points on the machine.
    EXPECT_NEAR(ws.engine.GetPartAngle(), 0.1745, 5e-5);
    EXPECT_EQ(ws.engine.FindFrame(step.m_strName), 1) << "the frame is replaced, not added";
    // The machine's own frame and this one.
    EXPECT_EQ(ws.engine.GetFrameTotal(), 2);
    EXPECT_TRUE(IsAt(InFrame(step, second), {length, 0, 0}, kExact));
}

TEST_F(Datums, OneCircleIsAnOriginWithTheAxesOfTheFrameInForce) {
    const double turn = 30 * kPi / 180;
    // A turned datum is in force, so axes taken from the machine instead would give the probe
    // other coordinates.
    AddDatum({5, 5, 0}, {5 + std::cos(turn), 5 + std::sin(turn), 0});
    const CDPoint centre{2, 3, 0.5};
    const std::string hole = AddCircle(centre, 1.2);
    const std::string probe = AddPoint(centre + CDPoint{std::cos(turn) - 2 * std::sin(turn),
                                                        std::sin(turn) + 2 * std::cos(turn), 0.25});
    // The probe is (1, 2) turned by 30 degrees and added to the centre, so it reads (1, 2, 0.25)
    // along the datum's axes. Along the machine's it would be about (-0.13, 2.23, 0.25).
    CItem& step = Teach(StepKind::Frame, {hole});
    EXPECT_EQ(FrameStep{step}.Source(), FrameSource::OnePoint);
    EXPECT_TRUE(IsAt(InFrame(step, hole), {0, 0, 0}, kExact));
    EXPECT_TRUE(IsAt(InFrame(step, probe), {1, 2, 0.25}, kExact));
    // The step's own point is the origin in machine coordinates, not in those of the datum.
    EXPECT_TRUE(IsAt(PointOf(step), centre, kExact));
}

TEST_F(Datums, APointAndALineOrThreePointsOrAPlaneLayTheirFrames) {
    // A line rising 3 in 4 and a point off it, picked in either order.
    const std::string line = AddLine({0, 0, 0}, {4, 3, 0});
    const std::string corner = AddPoint({1, 5, 0.2});
    // The line's direction is (0.8, 0.6), so this point lies 2 along it from the corner, and the
    // next one 1 to its left.
    const std::string onLine = AddPoint(CDPoint{1, 5, 0.2} + CDPoint{1.6, 1.2, 0});
    const std::string off = AddPoint(CDPoint{1, 5, 0.2} + CDPoint{-0.6, 0.8, 0});
    for (const Names& picks : {Names{line, corner}, Names{corner, line}}) {
        CItem& step = Teach(StepKind::Frame, picks);
        EXPECT_EQ(FrameStep{step}.Source(), FrameSource::PointLine);
        EXPECT_TRUE(IsAt(InFrame(step, corner), {0, 0, 0}, kExact));
        EXPECT_TRUE(IsAt(InFrame(step, onLine), {2, 0, 0}, kExact));
        EXPECT_TRUE(IsAt(InFrame(step, off), {0, 1, 0}, kExact));
        // A frame that has just been taught has no turn against its own teaching, although its X
        // axis follows the sloping line.
        EXPECT_NEAR(ws.engine.GetPartAngle(), 0, kExact);
    }

    // After a line and a point a third point may be picked: the three points give a plane.
    const Names plane = AddPoints({{0, 0, 1}, {1, 0, 1.1}, {0, 1, 1.2}});
    CItem& onThree = Teach(StepKind::Frame, {line, corner, plane[0]});
    EXPECT_EQ(FrameStep{onThree}.Source(), FrameSource::Points);

    // The plane z = 1 + 0.1 x + 0.2 y: origin above X = Y = 0, X towards above (1, 0), Z upward.
    CItem& onPlane = Teach(StepKind::Frame, plane);
    EXPECT_EQ(FrameStep{onPlane}.Source(), FrameSource::Points);
    // The square root of 0.1 * 0.1 + 0.2 * 0.2 + 1 brings the normal to length 1, so the probe
    // lies exactly 0.5 above the plane.
    const CDPoint normal = CDPoint{-0.1, -0.2, 1} * (1 / std::sqrt(1.05));
    const std::string above = AddPoint(CDPoint{0, 0, 1} + normal * 0.5);
    EXPECT_TRUE(IsAt(InFrame(onPlane, plane[0]), {0, 0, 0}, kExact));
    // The second point is 1 away in X and 0.1 higher. Measured in the plane that is the root of
    // 1.01, about 1.005, all of it along the frame's X.
    EXPECT_TRUE(IsAt(InFrame(onPlane, plane[1]), {std::sqrt(1.01), 0, 0}, kExact));
    EXPECT_TRUE(IsAt(InFrame(onPlane, above), {0, 0, 0.5}, kExact));
}

TEST_F(Datums, ALineAloneTurnsThePartAndAPointOnAPlaneTakesThePlanesAxes) {
    // A line rising 3 in 4 leaves the coordinates to the machine.
    const std::string line = AddLine({1, 1, 0}, {5, 4, 0});
    const std::string probe = AddPoint({1, 5, 0.2});
    CItem& alongLine = Teach(StepKind::Frame, {line});
    EXPECT_EQ(FrameStep{alongLine}.Source(), FrameSource::OneLine);
    // The taught angle is atan(3 / 4). The frame keeps it for comparison with later runs and moves
    // no coordinates, so the probe reads as on the machine.
    EXPECT_NEAR(FrameStep{alongLine}.TaughtAngle(), 0.6435, 5e-5);
    EXPECT_TRUE(IsAt(InFrame(alongLine, probe), {1, 5, 0.2}, kExact));
    EXPECT_TRUE(IsAt(PointOf(alongLine), {0, 0, 0}, kExact));
    // A line number of -1 puts no number in front of the text.
    EXPECT_EQ(HandlerOf(alongLine).GetString(-1, alongLine),
              alongLine.m_strName + " : Frame (X, " + line + ")");
    // The next part lies 4 in 3: 0.2838 radians further turned.
    CDLine turned;
    ASSERT_TRUE(turned.Fit({1, 1, 0}, {4, 5, 0}, ProjectionPlane::XY));
    turned.SetLine(ws.Item(line));
    ASSERT_TRUE(Rerun(alongLine));
    // atan(4 / 3) - atan(3 / 4) = 0.9273 - 0.6435 = 0.2838.
    EXPECT_NEAR(ws.engine.GetPartAngle(), 0.2838, 5e-5);

    // The plane z = 1 + 0.1 x + 0.2 y under a point off it, picked in either order.
    CItem& plane = AddSource({KindBit::Plane}, {0, 0, 1});
    CDPlane{0.1, 0.2, 1}.SetPlane(plane);
    // At X = 2 and Y = 3 the plane is 1.8 high, so the point hangs 2.2 above it. The origin must
    // be the point itself, not its foot on the plane.
    const CDPoint corner{2, 3, 4};
    const std::string point = AddPoint(corner);
    // One unit along the plane's rise in X, where Z gains 0.1 for each 1. The next point lies 0.5
    // along the normal.
    const std::string alongX = AddPoint(corner + CDPoint{1, 0, 0.1} * (1 / std::sqrt(1.01)));
    const std::string above = AddPoint(corner + CDPoint{-0.1, -0.2, 1} * (0.5 / std::sqrt(1.05)));
    for (const Names& picks : {Names{plane.m_strName, point}, Names{point, plane.m_strName}}) {
        CItem& onPlane = Teach(StepKind::Frame, picks);
        EXPECT_EQ(FrameStep{onPlane}.Source(), FrameSource::PointPlane);
        EXPECT_TRUE(IsAt(InFrame(onPlane, point), {0, 0, 0}, kExact));
        EXPECT_TRUE(IsAt(InFrame(onPlane, alongX), {1, 0, 0}, kExact));
        EXPECT_TRUE(IsAt(InFrame(onPlane, above), {0, 0, 0.5}, kExact));
        EXPECT_TRUE(IsAt(PointOf(onPlane), corner, kExact));
        // The text names the picks in the order they were made, though both orders lay the same
        // frame.
        EXPECT_EQ(HandlerOf(onPlane).GetString(-1, onPlane),
                  onPlane.m_strName + " : Frame (" + picks[0] + ", " + picks[1] + ")");
    }
}

TEST_F(Datums, AZeroOnTwoAxesKeepsTheHeightOfTheFrameInForce) {
    const double turn = 30 * kPi / 180;
    const CDPoint datum{5, 5, 1};
    AddDatum(datum, datum + CDPoint{std::cos(turn), std::sin(turn), 0});
    // At (2, 1, 0.75) in the frame in force; the probe one further along each of its axes.
    const auto onDatum = [&](const CDPoint& at) {
        return datum + CDPoint{at.x * std::cos(turn) - at.y * std::sin(turn),
                               at.x * std::sin(turn) + at.y * std::cos(turn), at.z};
    };
    const std::string hole = AddCircle(onDatum({2, 1, 0.75}), 1);
    const std::string probe = AddPoint(onDatum({3, 2, 1.75}));
    CItem& zero = Teach(StepKind::Zero, {hole});
    // With all three axes taken over the probe reads its distance from the hole: (3, 2, 1.75) -
    // (2, 1, 0.75).
    EXPECT_TRUE(IsAt(InFrame(zero, probe), {1, 1, 1}, kExact));

    // Without Z the height still counts from the datum, so the probe reads 1.75 instead of 1,
    // while X and Y stay at 1.
    FrameStep{zero}.Select(FrameAxis::Z, false);
    ASSERT_TRUE(Rerun(zero));
    EXPECT_TRUE(IsAt(InFrame(zero, probe), {1, 1, 1.75}, kExact));
    EXPECT_NEAR(ws.engine.GetPartAngle(), 0, kExact);

    // The suffix joins the axes taken over, and a machine of two axes never shows Z.
    const CFeature& handler = HandlerOf(zero);
    const std::string head = zero.m_strName + " : Zero (";
    ws.Control().axes = 3;
    EXPECT_EQ(handler.GetString(-1, zero), head + "XY, " + hole + ")");
    // No rerun is needed for the text, which follows the selected axes and not the frame last
    // laid.
    FrameStep{zero}.Select(FrameAxis::Z, true);
    EXPECT_EQ(handler.GetString(-1, zero), head + "XYZ, " + hole + ")");
    // Z is still selected here, but a machine of two axes leaves it out of the text.
    ws.Control().axes = 2;
    EXPECT_EQ(handler.GetString(-1, zero), head + "XY, " + hole + ")");
}

TEST_F(Datums, ARotatedFrameRecordsItsAngleWithinAHalfTurnAndListsWhatWasEntered) {
    AddDatum({1, 2, 0}, {2, 2, 0});
    // One unit from the datum's origin in the direction of 200 degrees, so it must lie at 1 on the
    // turned X axis.
    const std::string probe =
        AddPoint({1 + std::cos(200 * kPi / 180), 2 + std::sin(200 * kPi / 180), 0.5});
    InSetup<RotateFrameStep>([](RotateFrameStep& step) { step.SetAngle(200 * kPi / 180); });
    ASSERT_EQ(ws.engine.Edit(StepKind::RotateFrame), TeachResult::Accepted);
    CItem& turned = ws.Item(ws.StepNames().back());
    ASSERT_EQ(turned.m_wKind, StepKind::RotateFrame);
    // 200 degrees are recorded as 200 - 360 = -160, which is -2.7925 radians. The text below still
    // shows the 200 that was entered.
    EXPECT_NEAR(FrameStep{turned}.TaughtAngle(), -2.7925, 5e-5);
    EXPECT_TRUE(IsAt(InFrame(turned, probe), {1, 0, 0.5}, kExact));
    EXPECT_TRUE(IsAt(PointOf(turned), {1, 2, 0}, kExact));
    ASSERT_TRUE(Rerun(turned));
    // The turn was entered by hand and does not count as a turn of the part.
    EXPECT_NEAR(ws.engine.GetPartAngle(), 0, kExact);

    const CFeature& handler = HandlerOf(turned);
    const std::string name = turned.m_strName;
    // The number in front is filled to at least two digits and cut to its last three, so 5 gives
    // 05 and 1234 gives 234. A negative one gives nothing.
    for (const auto& [line, prefix] :
         {std::pair{12, "12"}, {5, "05"}, {123, "123"}, {1234, "234"}, {-1, ""}})
        EXPECT_EQ(handler.GetString(line, turned), prefix + name + " = RotateFrame (200.0000)");
    // Without line detail the number goes as well as the text, and the bare name is left.
    ws.Control().lineDetail = false;
    EXPECT_EQ(handler.GetString(12, turned), name);
}

TEST_F(Datums, AShiftedFrameListsItsShiftInTheUnitShownToTheDigitsShown) {
    const std::string datum = AddDatum({1, 2, 0}, {2, 2, 0});
    // Entered in inches. The step keeps these values, and the unit shown changes the text alone.
    InSetup<TranslateFrameStep>([](TranslateFrameStep& step) { step.SetShift({1, 2, 0.5}); });
    ASSERT_EQ(ws.engine.Edit(StepKind::TranslateFrame), TeachResult::Accepted);
    CItem& shifted = ws.Item(ws.StepNames().back());
    const CFeature& handler = HandlerOf(shifted);
    const std::string head = "03" + shifted.m_strName + " : Translate Frame(" + datum;
    ws.Control().displayDigits = 3;
    ws.Control().axes = 3;
    ws.Control().SetUnit(LengthUnit::Inch);
    EXPECT_EQ(handler.GetString(3, shifted), head + ", 1.000, 2.000, 0.500)");
    ws.Control().SetUnit(LengthUnit::Millimetre);
    // The same shift times 25.4: 1 gives 25.400 and 0.5 gives 12.700.
    EXPECT_EQ(handler.GetString(3, shifted), head + ", 25.400, 50.800, 12.700)");
    ws.Control().axes = 2;
    ws.Control().displayDigits = 1;
    // Two axes drop the third figure, and one digit shortens the others.
    EXPECT_EQ(handler.GetString(3, shifted), head + ", 25.4, 50.8)");
}

TEST_F(Datums, ASecondaryLineTurnsThePartAnAlignmentLeavesItAndAPrimaryPlaneSetsItLevel) {
    const Names plane = AddPoints({{0, 0, 0}, {4, 0, 0}, {0, 3, 0}});
    const CDPoint from{1, 1, 0};
    const Names edge = AddPoints({from, from + CDPoint{3, 1, 0}});
    const Names pair = AddPoints({{-1, 4, 0}, {2, 6, 0}});
    CItem& primary = Teach(StepKind::PrimaryPlane, plane);
    CItem& secondary = Teach(StepKind::SecondaryLine, edge);
    CItem& alignment = Teach(StepKind::Alignment, pair);
    EXPECT_EQ(FrameStep{secondary}.Source(), FrameSource::TwoPoints);

    // The edge's second point lies 5 degrees further turned.
    const double now = std::atan2(1.0, 3.0) + 5 * kPi / 180;
    const double length = std::hypot(3.0, 1.0);
    (from + CDPoint{length * std::cos(now), length * std::sin(now), 0}).SetPoint(ws.Item(edge[1]));
    // The secondary line has to run before the alignment, which then leaves the angle of 5 degrees
    // in place, since its own points have not moved.
    ASSERT_TRUE(Rerun(secondary));
    EXPECT_NEAR(ws.engine.GetPartAngle(), 0.0873, 5e-5);
    ASSERT_TRUE(Rerun(alignment));
    EXPECT_NEAR(ws.engine.GetPartAngle(), 5 * kPi / 180, kExact);
    // Rerunning the plane sets the angle back to 0, so a new part starts without the turn of the
    // last one.
    ASSERT_TRUE(Rerun(primary));
    EXPECT_NEAR(ws.engine.GetPartAngle(), 0, kExact);

    ws.Control().lineDetail = false;
    // The line number passed is 4, yet with line detail off none of the three texts shows it.
    for (const CItem* step : {&primary, &secondary, &alignment})
        EXPECT_EQ(HandlerOf(*step).GetString(4, *step), step->m_strName);
}

TEST_F(Datums, AFrameOnPicksItCannotUseSaysSoAndMakesNothing) {
    // Adds a plane of the given height with a fixed slope, so the two made from it are parallel.
    const auto plane = [&](double height) {
        CItem& item = AddSource({KindBit::Plane}, {0, 0, height});
        CDPlane{0.1, 0.2, height}.SetPlane(item);
        return item.m_strName;
    };
    const std::string lower = plane(1);
    const std::string upper = plane(2);
    const std::string line = AddLine({0, 0, 0}, {4, 3, 0});
    const std::string buffer = AddBuffer({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    const struct {
        Names picks;
        std::string message;
    } cases[] = {
        {{lower, upper}, "Do not support the case!"},
        {{line, lower}, "Do not support the case!"},
        {{lower, line}, "Do not support the case!"},
        {{buffer}, "Do not support the case"},
    };
    const Names steps = ws.StepNames();
    const int frames = ws.engine.GetFrameTotal();
    for (const auto& [picks, message] : cases) {
        SCOPED_TRACE(picks[0]);
        // Creates the step directly from the finished picks, without picking them in turn, so the
        // refusal and its message come from the step's own check.
        EXPECT_FALSE(ws.engine.GetFeature(StepKind::Frame)->Create(BuiltOn(picks)));
        // The messages are taken out in each round, so every case must bring exactly one of its
        // own, matched to the last character.
        EXPECT_THAT(ws.desktop.TakeMessages(), ElementsAre(message));
        EXPECT_EQ(ws.StepNames(), steps);
        EXPECT_EQ(ws.engine.GetFrameTotal(), frames);
    }
}

}  // namespace
}  // namespace kep
