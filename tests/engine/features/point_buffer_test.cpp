/*
 * Checks how point buffers are filled, emptied, saved and renumbered by the steps that create, add
 * to and clear them. An add step appends its points when it is taught and again on each later
 * pass, so a buffer grows until its create step or a clear step runs. Steps name their buffer as a
 * source, while the entries are kept under a number that PointBufferStep reads from the create
 * step. The three fixture points have x values 1, 2 and 3, so a list of x values shows which
 * points went in and in what order.
 */
#include <gmock/gmock.h>

#include "engine/features/collecting/point_buffer_step.h"
#include "engine/steps/flow/while_step.h"
#include "tests/kit/engine/feature_fixture.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class PointBuffer : public FeatureFixture {
protected:
    CItem& CreateBuffer() {
        EXPECT_EQ(ws.engine.Edit(StepKind::CreatePointBuffer), TeachResult::Accepted);
        // The new step is the last item in the program, so it has to be fetched before anything
        // else is added.
        return *ws.engine.GetItem(ws.engine.GetTotal() - 1);
    }

    // The buffer must be the first source, ahead of the points. The list is taken by value, so the
    // insertion does not alter the caller's names.
    CItem& AddTo(const CItem& buffer, Names points) {
        points.insert(points.begin(), buffer.m_strName);
        return Teach(StepKind::AddPointBuffer, points);
    }

    std::vector<double> XsIn(const CItem& buffer) {
        std::vector<double> xs;
        for (const auto& entry : ws.engine.GetPointBufferEntries(PointBufferStep{buffer}.Buffer()))
            xs.push_back(entry.x);
        return xs;
    }

    const Names p = AddPoints({{1, 2, 0}, {2, 3, 0}, {3, 2, 0}});
};

TEST_F(PointBuffer, CollectsOnEveryPassUntilItIsCleared) {
    CItem& other = CreateBuffer();
    AddTo(other, {p[2]});
    CItem& buffer = CreateBuffer();
    // The points are picked in reverse to show that entries follow the picks, not the program.
    // Teaching adds 2 and 1, and the rerun after the move by 10 adds 12 and 11.
    CItem& add = AddTo(buffer, {p[1], p[0]});
    MoveSources({10, 0, 0});
    Rerun(add);
    EXPECT_THAT(XsIn(buffer), ElementsAre(2, 1, 12, 11));
    HandlerOf(buffer).GetSetup(buffer, 0);
    EXPECT_THAT(SetupLines(), ElementsAre(buffer.m_strName, "", "Point Count = 4"));
    HandlerOf(add).GetSetup(add, 0);
    EXPECT_THAT(SetupLines(),
                ElementsAre("Add Point Buffer", "", "Buffer: " + buffer.m_strName, "S2, S1"));

    // Teaching the clear step already empties the buffer, without a rerun.
    CItem& clear = Teach(StepKind::ClearPointBuffer, {buffer.m_strName});
    EXPECT_THAT(XsIn(buffer), IsEmpty());
    EXPECT_EQ(HandlerOf(clear).GetString(0, clear),
              "Clear Point Buffer (" + buffer.m_strName + ")");
    for (CItem* emptying : {&clear, &buffer}) {
        Rerun(add);
        Rerun(*emptying);
        EXPECT_THAT(XsIn(buffer), IsEmpty());
    }
    EXPECT_THAT(XsIn(other), ElementsAre(3));
}

TEST_F(PointBuffer, TwoRunsOfAProgramCollectTheSamePoints) {
    CItem& buffer = CreateBuffer();
    AddTo(buffer, {p[1], p[0]});
    CItem& other = CreateBuffer();
    AddTo(other, {p[2]});
    CBufferPoint stale;  // Left from before the run.
    stale.x = 7;
    ws.engine.AddPointBuffer(stale, PointBufferStep{buffer}.Buffer(), false);
    // The buffer now holds the taught points and the stale one. Each run must empty it at the
    // create step first, or more than two entries would remain.
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(ws.Run()) << run;
        EXPECT_THAT(XsIn(buffer), ElementsAre(2, 1)) << run;
        EXPECT_THAT(XsIn(other), ElementsAre(3)) << run;
    }
}

TEST_F(PointBuffer, AnAddStepInALoopCollectsOnEveryPass) {
    CItem& buffer = CreateBuffer();
    ws.engine.AddItem({.m_strName = "Do", .m_wKind = StepKind::Do});
    AddTo(buffer, {p[1], p[0]});
    // The create step stands before the loop and empties the buffer once, so three passes of two
    // points leave six entries.
    WhileStep{
        *ws.engine.GetItem(ws.engine.AddItem({.m_strName = "While", .m_wKind = StepKind::While}))}
        .SetCount(3);
    ASSERT_TRUE(ws.Run());
    EXPECT_THAT(XsIn(buffer), ElementsAre(2, 1, 2, 1, 2, 1));
}

TEST_F(PointBuffer, AProgramJustOpenedHoldsItsBuffersAsTheyWereSaved) {
    // The name is kept instead of a reference, because FileNew discards the item and FileOpen
    // makes another.
    const std::string buffer = CreateBuffer().m_strName;
    AddTo(ws.Item(buffer), {p[0]});
    AddTo(ws.Item(buffer), {p[0], p[1]});
    const auto file = ws.installation / "Program" / "buffers.prg";
    ASSERT_TRUE(ws.engine.FileSave(file));
    ws.engine.FileNew();
    ASSERT_TRUE(ws.engine.FileOpen(file));
    EXPECT_THAT(XsIn(ws.Item(buffer)), ElementsAre(1, 1, 2));

    // Deleting the second add step takes back the first entry of each of its points.
    ASSERT_TRUE(ws.engine.DeleteItem(ws.StepNames().back()));
    EXPECT_THAT(XsIn(ws.Item(buffer)), ElementsAre(1));
    ASSERT_TRUE(ws.Run());
    EXPECT_THAT(XsIn(ws.Item(buffer)), ElementsAre(1));
}

TEST_F(PointBuffer, ANewOneCanBeFittedAtOnce) {
    CItem& buffer = CreateBuffer();
    AddTo(buffer, p);
    EXPECT_TRUE(buffer.IsValid());
    EXPECT_NE(TryTeach(StepKind::Line, {buffer.m_strName}), nullptr);
}

TEST_F(PointBuffer, ThatLacksAFailedPointFailsTheFitUntilItIsEmptied) {
    CItem& buffer = CreateBuffer();
    // Taught before the add step because teaching it empties the buffer, and the line needs points
    // to be taught from.
    CItem& clear = Teach(StepKind::ClearPointBuffer, {buffer.m_strName});
    CItem& add = AddTo(buffer, p);
    CItem& line = Teach(StepKind::Line, {buffer.m_strName});

    for (CItem* emptying : {&buffer, &clear}) {
        Rerun(*emptying);
        ws.Item(p[1]).SetValid(false);
        Rerun(add);
        EXPECT_THAT(XsIn(buffer), ElementsAre(1, 3));
        ws.Item(p[1]).SetValid(true);
        // The buffer now holds 1, 3, 1, 2, 3. Every point is present, yet the fit must still fail,
        // since the earlier pass lacked one and only emptying the buffer ends that.
        Rerun(add);
        EXPECT_FALSE(Rerun(line));

        Rerun(*emptying);
        Rerun(add);
        EXPECT_TRUE(Rerun(line));
    }
}

TEST_F(PointBuffer, DeletingStepsLeavesTheOthersTheirPoints) {
    const std::string first = CreateBuffer().m_strName;
    CItem& second = CreateBuffer();
    const std::string add = AddTo(second, {p[0], p[1]}).m_strName;
    CItem& addAgain = AddTo(second, {p[2], p[0]});

    // The second buffer moves from number 1 to 0 and must keep its entries. Removing the first add
    // step then turns 1, 2, 3, 1 into 3, 1.
    ASSERT_TRUE(ws.engine.DeleteItem(first));
    ASSERT_TRUE(ws.engine.DeleteItem(add));
    EXPECT_EQ(PointBufferStep{second}.Buffer(), 0);
    EXPECT_THAT(XsIn(second), ElementsAre(3, 1));

    // A deleted point is skipped and does not count as failed: the rerun adds only 1, and the
    // buffer stays valid.
    ASSERT_TRUE(ws.engine.DeleteItem(p[2]));
    Rerun(addAgain);
    EXPECT_THAT(XsIn(second), ElementsAre(3, 1, 1));
    EXPECT_TRUE(second.IsValid());
}

TEST_F(PointBuffer, ANewOneDoesNotShareWithThoseOfAProgramJustOpened) {
    CreateBuffer();
    ws.engine.ClearPointBufferAll();
    // Number 0 still belongs to the create step in the program, although the engine's buffers have
    // been cleared, so the next number must be 1.
    EXPECT_EQ(PointBufferStep{CreateBuffer()}.Buffer(), 1);
}

TEST_F(PointBuffer, IncompleteStepsAreHarmless) {
    CItem& buffer = CreateBuffer();
    AddTo(buffer, {p[0]});
    EXPECT_FALSE(
        ws.engine.GetFeature(StepKind::AddPointBuffer)->Create(BuiltOn({buffer.m_strName})));

    // The clear step is accepted without a pick. It then has no buffer to empty and names none in
    // its text.
    ASSERT_EQ(ws.engine.Edit(StepKind::ClearPointBuffer), TeachResult::Accepted);
    CItem& clear = *ws.engine.GetItem(ws.engine.GetTotal() - 1);
    Rerun(clear);
    EXPECT_THAT(XsIn(buffer), ElementsAre(1));
    EXPECT_EQ(HandlerOf(clear).GetString(0, clear), "Clear Point Buffer");

    CItem namesake;
    namesake.m_strName = buffer.m_strName;
    // An item whose name is already in the program is refused.
    EXPECT_FALSE(HandlerOf(buffer).Create(namesake));
    EXPECT_EQ(ws.engine.GetPointBufferSize(-1), 1);
}

}  // namespace
}  // namespace kep
