// What every computed step promises, whatever its kind. A new kind adds a row to `kKinds`.
#include <gmock/gmock.h>

#include "engine/features/fitted/line_step.h"
#include "tests/kit/engine/feature_fixture.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// The sources that the kinds are taught from.
enum class Given { Point, TwoPoints, Points, Corners, CrossingLines, PointAndLine, Tools };

// One row of the parameter table. Rows leave hasDialog out unless it is false; for such a kind the
// cancel test expects the teach to succeed, although its setup handler would refuse.
struct Kind {
    const char* name;
    StepKind kind;
    Given given;
    bool hasDialog = true;
};

// GoogleTest finds this by argument-dependent lookup, and PrintToStringParamName builds the test
// names from it. The name must therefore be unique in the table and hold only letters, digits and
// underscores.
void PrintTo(const Kind& kind, std::ostream* out) {
    *out << kind.name;
}

// A StepKind may appear in more than one row if its sources differ: StepKind::Frame is taught once
// from two points and once from three, under the names Frame and FrameOnPlane.
constexpr Kind kKinds[] = {
    {"Point", StepKind::Point, Given::Points},
    {"Line", StepKind::Line, Given::Points},
    {"Circle", StepKind::Circle, Given::Points},
    {"Arc", StepKind::Arc, Given::Points},
    {"Plane", StepKind::Plane, Given::Points, false},
    {"Line3D", StepKind::Line3D, Given::Points},
    {"Slot", StepKind::Slot, Given::Corners, false},
    {"Define", StepKind::DefineFeature, Given::Point},
    {"User", StepKind::UserFeature, Given::Tools, false},
    {"GageBall", StepKind::GageBall, Given::CrossingLines},
    {"GageDiameter", StepKind::GageDiameter, Given::CrossingLines},
    {"Intersect", StepKind::Intersect, Given::CrossingLines, false},
    {"Bisect", StepKind::Bisect, Given::TwoPoints, false},
    {"Mirror", StepKind::Mirror, Given::PointAndLine, false},
    {"Parallel", StepKind::Parallel, Given::PointAndLine, false},
    {"Perpendicular", StepKind::Perpendicular, Given::PointAndLine, false},
    {"Project", StepKind::Project, Given::PointAndLine, false},
    {"Offset", StepKind::Offset, Given::Point},
    {"Rotate", StepKind::Rotate, Given::TwoPoints},
    {"Frame", StepKind::Frame, Given::TwoPoints},
    {"FrameOnPlane", StepKind::Frame, Given::Points},
    {"PrimaryPlane", StepKind::PrimaryPlane, Given::Points},
    {"SecondaryLine", StepKind::SecondaryLine, Given::TwoPoints},
    {"Zero", StepKind::Zero, Given::Point},
    {"ZeroPlane", StepKind::ZeroPlane, Given::Points},
    {"Alignment", StepKind::Alignment, Given::TwoPoints, false},
};

class EveryKind : public FeatureFixture, public testing::WithParamInterface<Kind> {
protected:
    // Adds the sources to the program and returns their names in pick order; a braced list is
    // evaluated from left to right, so the items are also created in that order. The shapes are
    // chosen so that no fit degenerates: the three points are not in a row, the corners form a 2
    // by 1 rectangle, and the two lines both start at (3, 2, 0) and so cross there.
    Names AddSources() {
        switch (GetParam().given) {
        case Given::Point: return {AddPoint({3, 2, 1})};
        case Given::TwoPoints: return AddPoints({{3, 2, 1}, {5, 2.5, 1.1}});
        case Given::Points: return AddPoints({{3, 2, 1}, {5, 2.5, 1.1}, {4, 4, 1.3}});
        case Given::Corners: return AddPoints({{3, 2, 1}, {5, 2, 1}, {5, 3, 1}, {3, 3, 1}});
        case Given::CrossingLines:
            return {AddLine({3, 2, 0}, {5, 2.5, 0}), AddLine({3, 2, 0}, {4, 5, 0})};
        case Given::PointAndLine: return {AddPoint({3, 2, 1}), AddLine({4, 1, 0}, {5, 3.5, 0})};
        case Given::Tools:
            return {AddTool(ToolType::Edge, {{3, 2, 1}, {4, 2, 1}}),
                    AddTool(ToolType::Edge, {{5, 3, 1}})};
        }
        // Reached only by a value outside the enumeration, as each enumerator returns above.
        return {};
    }

    /// All that the step tells later ones about the part.
    static auto GeometryOf(const CItem& step) {
        // The tuple holds copies, so a result taken before a rerun keeps the old numbers even
        // though the step itself is changed in place.
        return std::tuple{step.m_dPoint, step.m_dValue, step.m_dA, step.m_dB, step.m_dC};
    }
};

// Each source fails in turn while the others stay valid, so a kind that looks only at its first
// source is caught in a later pass.
TEST_P(EveryKind, FailsWithEachOfItsSourcesAndRecoversWithThem) {
    const Names sources = AddSources();
    CItem& step = Teach(GetParam().kind, sources);
    ASSERT_TRUE(Rerun(step));

    for (const std::string& source : sources) {
        SCOPED_TRACE(source);
        const auto lastPart = GeometryOf(step);
        // The sources move before the failure so that the recovered step has a new result to
        // reach. Without the move, a step that merely became valid again with its old geometry
        // could not be told from one that was calculated anew.
        MoveSources({0.25, -0.125, 0.0625});
        ws.Item(source).SetValid(false);
        EXPECT_FALSE(Rerun(step));
        EXPECT_FALSE(step.Succeeded());
        // A step that has failed shows its name alone, with no figures from its last good
        // calculation.
        HandlerOf(step).GetSetup(step, 1);
        EXPECT_THAT(SetupLines(), ElementsAre(step.m_strName));

        // The source is still invalid here, so recalculating the program must not bring the step
        // back.
        ws.engine.Update(0);
        EXPECT_FALSE(step.IsValid()) << "editing the program made it valid";

        ws.Item(source).SetValid(true);
        EXPECT_TRUE(Rerun(step));
        EXPECT_TRUE(step.Succeeded());
        EXPECT_NE(GeometryOf(step), lastPart);
    }
    EXPECT_THAT(ws.desktop.TakeMessages(), IsEmpty());
}

// The step stays in the program after its first source is deleted, and the reference to it is used
// from then on, so the deletion must not move the other items in memory. Draw has no result to
// check; it only has to return.
TEST_P(EveryKind, FailsWhenASourceIsGone) {
    const Names sources = AddSources();
    CItem& step = Teach(GetParam().kind, sources);
    ASSERT_TRUE(ws.engine.DeleteItem(sources.front()));
    EXPECT_FALSE(Rerun(step));
    EXPECT_FALSE(HandlerOf(step).Calculation(step, false));
    HandlerOf(step).Draw(step);
}

TEST_P(EveryKind, IsCreatedFromItsOwnSourcesAsItIsTaught) {
    const Names sources = AddSources();
    // A copy, not a reference: the comparison comes after the names are cleared and another step
    // is created, and it needs the values as they were taught.
    CItem taught = Teach(GetParam().kind, sources);
    ws.engine.ClearNameArray();
    // The failure macro is an expression of type void, so the comma operator supplies the
    // handler's result. A dialog that opens is thus both reported and refused.
    ws.engine.onSetup = [](CItem&) { return ADD_FAILURE() << "a dialog opened", false; };

    ASSERT_TRUE(HandlerOf(taught).Create(BuiltOn(sources)));
    const CItem& created = ws.Item("Step");
    EXPECT_EQ(GeometryOf(created), GeometryOf(taught));
    // Kind, state and flags are compared as well as geometry, since later steps choose their
    // sources by more than position.
    EXPECT_EQ(created.m_dwKind, taught.m_dwKind);
    EXPECT_EQ(created.m_dwState, taught.m_dwState);
    EXPECT_EQ(created.m_dwFlag, taught.m_dwFlag);
}

TEST_P(EveryKind, LeavesNothingBehindWhenItsDialogIsCancelled) {
    // The first source is a tool hit, taught for this step alone.
    Names sources = AddSources();
    const std::string hit = AddTool(ToolType::Edge, {PointOf(ws.Item(sources[0]))}, true);
    // The hit takes over the kind and the line of the source it replaces, so that a step kind
    // which wants a line, for example, can still accept it as the first pick.
    CItem& hitItem = ws.Item(hit);
    hitItem.Set(ws.Item(sources[0]).m_dwKind);
    LineOf(ws.Item(sources[0])).SetLine(hitItem);
    sources[0] = hit;
    // The number is read now because the item may not outlive the cancelled teach; after that only
    // the number is used to ask for the tool.
    const std::uint32_t tool = hitItem.m_dwTool;
    const Names before = ws.StepNames();

    ws.engine.onSetup = [](CItem&) { return false; };
    // A kind without a dialog never asks the handler, so the refusal cannot reach it and the step
    // is accepted.
    if (!GetParam().hasDialog) {
        EXPECT_TRUE(TryTeach(GetParam().kind, sources));
        return;
    }
    // Besides the step itself, the picks, the tool made for the hit and any frame the step had
    // begun must be gone, which leaves a single frame.
    EXPECT_FALSE(TryTeach(GetParam().kind, sources));
    EXPECT_EQ(ws.StepNames(), before);
    EXPECT_EQ(ws.engine.GetTeachTotal(), 0);
    EXPECT_EQ(ws.engine.GetTool(tool), nullptr);
    EXPECT_EQ(ws.engine.GetFrameTotal(), 1);
    EXPECT_THAT(ws.desktop.TakeMessages(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Features, EveryKind, testing::ValuesIn(kKinds),
                         testing::PrintToStringParamName());

using Outline = FeatureFixture;

TEST_F(Outline, AFailedFitSaysWhyAndLeavesNothingBehind) {
    // Two equal points are enough in number for a line but give it no direction. For a plane,
    // which needs three, they are already too few, hence the different message.
    const std::vector<CDPoint> oneSpot{{3, 2, 1}, {3, 2, 1}};
    // All three lie on y = x - 1, so the count is sufficient for a circle or a plane but the fit
    // has no solution.
    const std::vector<CDPoint> inARow{{3, 2, 1}, {4, 3, 1}, {6, 5, 1}};
    const struct {
        StepKind kind;
        std::vector<CDPoint> edge;
        Names messages;
    } cases[] = {
        {StepKind::Circle, oneSpot, {"Fail to fit the circle!"}},
        {StepKind::Circle, inARow, {"Fail to fit the circle!"}},
        {StepKind::Arc, inARow, {"Fail to fit the circle!"}},
        {StepKind::Line, {{3, 2, 1}}, {"No enough points to fit a line"}},
        {StepKind::Line, oneSpot, {"Fail to fit the line!"}},
        {StepKind::Line3D, {{3, 2, 1}}, {"No enough points to fit a line"}},
        {StepKind::Line3D, oneSpot, {"Fail to fit the line!"}},
        {StepKind::Plane, oneSpot, {"No enough points to fit a plane"}},
        {StepKind::Plane, inARow, {"Fail to fit the plane!"}},
        {StepKind::Slot, inARow, {}},
    };
    // Every case goes through both routes, teaching and Create, with a tool of its own each time,
    // because a failed attempt has to remove the tool it was given. Messages are taken after each
    // attempt, so the second comparison sees those of Create alone. The slot fails without any
    // message.
    for (const auto& [kind, edge, messages] : cases) {
        SCOPED_TRACE(ItemNameOf(kind));
        EXPECT_FALSE(TryTeach(kind, {AddTool(ToolType::Edge, edge, true)}));
        EXPECT_EQ(ws.desktop.TakeMessages(), messages);
        EXPECT_FALSE(
            ws.engine.GetFeature(kind)->Create(BuiltOn({AddTool(ToolType::Edge, edge, true)})));
        EXPECT_EQ(ws.desktop.TakeMessages(), messages);
        EXPECT_EQ(ws.engine.GetTotal() + ws.engine.GetTeachTotal() + ws.engine.GetToolTotal(), 0);
    }
}

TEST_F(Outline, ASettingThatCannotBeCalculatedGivesTheStepUp) {
    InSetup<LineStep>([](LineStep& line) { line.SetCircleContact(Contact::TangentLeft); });
    // The point is 0.5 from the circle's centre and so inside it, where no tangent can pass. The
    // two items that remain are the point and the circle.
    EXPECT_FALSE(TryTeach(StepKind::Line, {AddPoint({3.5, 2, 0}), AddCircle({3, 2, 0}, 2)}));
    EXPECT_EQ(ws.engine.GetTotal(), 2);
}

TEST_F(Outline, AFitThatFailsInARunIsNotValid) {
    const Names points = AddPoints({{3, 2, 1}, {4, 4, 1}, {5, 2, 1}});
    CItem& circle = Teach(StepKind::Circle, points);
    // This puts the middle point on y = 2 with the other two. All sources are still valid, so it
    // is the fit itself that fails, and unlike a failed source it gives a message.
    CDPoint{4, 2, 1}.SetPoint(ws.Item(points[1]));
    EXPECT_FALSE(Rerun(circle));
    EXPECT_FALSE(circle.Succeeded());
    EXPECT_THAT(ws.desktop.TakeMessages(), ElementsAre("Fail to fit the circle!"));
}

TEST_F(Outline, AFailureTravelsDownAWholeRunAndIsGoneInTheNext) {
    const Names points = AddPoints({{3, 2, 1}, {4, 3, 1}, {5, 2, 1}});
    ASSERT_EQ(ws.engine.Edit(StepKind::CreatePointBuffer), TeachResult::Accepted);
    // Edit returns only a result code, so the name is read at once, while the new buffer is still
    // the last step.
    const std::string buffer = ws.StepNames().back();
    Teach(StepKind::AddPointBuffer, {buffer, points[0], points[1], points[2]});
    const CItem& circle = Teach(StepKind::Circle, {buffer});
    const CItem& centre = Teach(StepKind::Point, {circle.m_strName});

    MoveSources({0.5, -4, 0});
    // The failure has to pass through the add step, the buffer and the circle before it reaches
    // the centre point.
    ws.Item(points[1]).SetValid(false);
    ASSERT_TRUE(ws.Run());
    EXPECT_FALSE(centre.IsValid());

    ws.Item(points[1]).SetValid(true);
    ASSERT_TRUE(ws.Run());
    EXPECT_TRUE(centre.IsValid());
    // The points lie on a circle of radius 1 about (4, 2, 1), which the move by (0.5, -4, 0)
    // carries to (4.5, -2, 1).
    EXPECT_TRUE(IsAt(PointOf(centre), {4.5, -2, 1}));
    EXPECT_THAT(ws.desktop.TakeMessages(), IsEmpty());
}

TEST_F(Outline, ThePicksDecideWhatMayFollow) {
    // The order of creation matters, as the plane titles below contain the generated names: the
    // points are S1 to S4, the lines S5 and S6, the edge S7, the ring S8, the buffer S9, the plane
    // S10 and the laser line S11.
    const Names p = AddPoints({{3, 2, 0}, {4, 2, 0}, {4, 3, 0}, {3, 3, 0}});
    const std::string line = AddLine({0, 0, 0}, {1, 1, 0});
    const std::string line2 = AddLine({0, 0, 0}, {1, 2, 0});
    const std::string edge = AddTool(ToolType::Edge, {{1, 1, 0}, {2, 1, 0}, {3, 1, 0}});
    const std::string ring = AddTool(ToolType::Circle, {});
    const std::string buffer = AddBuffer({});
    const std::string plane = AddSource({KindBit::Plane}, {}).m_strName;
    const std::string laser = AddSource({KindBit::LaserLine}, {}).m_strName;

    // kMore means that the picks do not suffice yet, kFinish that no further pick is taken, and
    // kMoreOrFinish that both adding and finishing are open.
    enum Next { kMore, kMoreOrFinish, kFinish };
    const struct {
        StepKind kind;
        Names picks;
        Next next;
        bool takesPoint;
        std::string title;
    } cases[] = {
        {StepKind::Point, {}, kMoreOrFinish, true, "Point (>= 0 : 0) : "},
        {StepKind::Line, {edge}, kMore, true, "Line (>= 2 : 1) : "},
        {StepKind::Line3D, {p[0], p[1]}, kMoreOrFinish, true, "3D Line (>= 2 : 2) : "},
        {StepKind::Circle, {ring}, kMoreOrFinish, true, "Circle (>= 3 : 1) : "},
        {StepKind::Circle, {ring, p[0]}, kMore, true, "Circle (>= 3 : 2) : "},
        {StepKind::Arc, {p[0], p[1], p[2]}, kMoreOrFinish, true, "Arc (>= 3 : 3) : "},
        {StepKind::Plane, {p[0], p[1]}, kMore, true, "Plane (>= 3 : 2) : S1, S2"},
        {StepKind::Plane, {buffer}, kMoreOrFinish, true, "Plane (>= 3 : 1) : S9"},
        {StepKind::Plane, {plane}, kMoreOrFinish, false, "Plane (>= 3 : 1) : S10"},
        {StepKind::Plane, {laser}, kMore, false, "Plane (>= 3 : 1) : S11"},
        {StepKind::Slot, {line}, kMore, false, "Slot (= 4 : 1) : "},
        {StepKind::Slot, p, kFinish, true, "Slot (= 4 : 4) : "},
        {StepKind::GageBall, {line, line2}, kFinish, false, "GageBall (=2 : 2) : "},
        {StepKind::DefineFeature, {p[0]}, kFinish, true, "User Feature (>= 0 : 1) : "},
        {StepKind::UserFeature, {}, kMore, false, "User Feature (> 0 : 0) : "},
        {StepKind::AddPointBuffer, {}, kMore, false, "Add Point Buffer (> 2 : 0) : "},
        {StepKind::AddPointBuffer, {buffer}, kMore, true, "Add Point Buffer (> 2 : 1) : "},
        {StepKind::ClearPointBuffer, {buffer}, kFinish, false, "Clear Point Buffer (= 1 : 1) : "},
    };
    // Each teach begins without the previous one being finished, so BeginTeach must drop the
    // earlier picks or the counts in the titles would add up. A ring alone can finish a circle
    // although the title counts 1 of 3, but with a point beside it the minimum applies again.
    for (const auto& [kind, picks, next, takesPoint, title] : cases) {
        SCOPED_TRACE(title);
        BeginTeach(kind, picks);
        EXPECT_EQ(ws.engine.GetFeatureString(FeatureString::Title), title);
        EXPECT_EQ(ws.engine.CanAddTeachItem(), next != kFinish);
        EXPECT_EQ(ws.engine.CanFinishTeach(), next != kMore);
        EXPECT_EQ(ws.engine.IsInTeachMask(KindBit::Point), takesPoint);
    }

    // With this switch on, the edge counts by its three points instead of as one pick, so the
    // title goes from 1 to 3 and a line can be finished from it. A circle from the same edge still
    // cannot.
    ws.engine.SetTeachType(true);
    BeginTeach(StepKind::Line, {edge});
    EXPECT_EQ(ws.engine.GetFeatureString(FeatureString::Title), "Line (>= 2 : 3) : ");
    EXPECT_TRUE(ws.engine.CanFinishTeach());
    BeginTeach(StepKind::Circle, {edge});
    EXPECT_FALSE(ws.engine.CanFinishTeach());
}

}  // namespace
}  // namespace kep
