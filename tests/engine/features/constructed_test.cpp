// Constructions against geometry worked by hand, in either order of picking.
#include <gmock/gmock.h>

#include <cmath>
#include <optional>
#include <tuple>

#include "devbase/util/constants.h"
#include "engine/features/constructed/construction_steps.h"
#include "tests/kit/engine/feature_fixture.h"

namespace kep {
namespace {

constexpr double kClose = 1e-9;

class Constructions : public FeatureFixture {
protected:
    Constructions() {
        level = AddLine({0, 1, 0}, {10, 1, 0});          // y = 1
        upright = AddLine({2, 0, 0}, {2.001, 10, 0});    // nearly x = 2
        diagonal = AddLine({0, 0, 0}, {4, 4, 0});        // y = x
        raised = AddLine({0, 2, 0}, {4, 6, 0});          // y = x + 2
        tilted = AddLine({0, 3, 0}, {10, 3 + 1e-6, 0});  // almost parallel to `level`
        point = AddPoint({2, 5, 0.5});
        other = AddPoint({6, -1, 1.5});
        left = AddCircle({0, 0, 0}, 10);
        right = AddCircle({8, 0, 0}, 10);
        CItem& slope = AddSource({KindBit::Plane}, {0, 0, 3});
        CDPlane{0.5, -0.25, 3}.SetPlane(slope);  // z = x / 2 - y / 4 + 3
        ramp = slope.m_strName;
        CItem& roof = AddSource({KindBit::Plane}, {0, 0, 1});
        CDPlane{0, 1, 1}.SetPlane(roof);  // z = y + 1
        flat = roof.m_strName;
        CItem& above = AddSource({KindBit::Plane}, {0, 0, 5});
        CDPlane{0.5, -0.25, 5}.SetPlane(above);  // parallel to the ramp
        lifted = above.m_strName;
    }

    testing::AssertionResult GivesLineThrough(const CItem& step, const CDPoint& p,
                                              const CDPoint& q) {
        const CDLine line = LineOf(step);
        if (step.Has(KindBit::Line) && line.IsValid() && line.Distance(p) < kClose &&
            line.Distance(q) < kClose)
            return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << line.a << " x + " << line.b << " y + " << line.c << " = 0 misses them";
    }

    /// Teaches the step from the picks, and from them reversed if `eitherOrder`, and runs it.
    void InEachOrder(StepKind kind, const Names& picks, bool eitherOrder, const auto& check) {
        for (const Names& order : {picks, Names{picks.rbegin(), picks.rend()}}) {
            if (order != picks && !eitherOrder)
                continue;
            SCOPED_TRACE(ItemNameOf(kind) + " of " + order[0] + ", " + order[1]);
            CItem* step = TryTeach(kind, order);
            ASSERT_NE(step, nullptr);
            check(*step);
            EXPECT_TRUE(Rerun(*step));
        }
    }

    std::string level, upright, diagonal, raised, tilted, point, other, left, right, ramp, flat,
        lifted;
};

TEST_F(Constructions, GivePointsWorkedByHand) {
    const struct {
        StepKind kind;
        Names picks;
        CDPoint at;
        bool eitherOrder = true;
    } cases[] = {
        {StepKind::Intersect, {level, upright}, {2.0001, 1, 0}},
        {StepKind::Intersect, {level, tilted}, {-2e7, 1, 0}},
        {StepKind::Intersect, {left, right}, {4, 3, 0}, false},
        {StepKind::Bisect, {point, other}, {4, 2, 1}},
        {StepKind::Mirror, {point, diagonal}, {5, 2, 0.5}, false},
        {StepKind::Project, {point, level}, {2, 1, 0.5}},
        {StepKind::Project, {point, diagonal}, {3.5, 3.5, 0.5}},
        // The point lies 12 / 7 of the normal (1/2, -1/4, -1) under z = x / 2 - y / 4 + 3.
        {StepKind::Project, {point, ramp}, {8.0 / 7, 38.0 / 7, 31.0 / 14}},
    };
    for (const auto& [kind, picks, at, eitherOrder] : cases) {
        InEachOrder(kind, picks, eitherOrder, [&](const CItem& step) {
            EXPECT_TRUE(step.Has(KindBit::Point));
            EXPECT_TRUE(IsAt(PointOf(step), at, kClose * std::max(1.0, at.Length())));
        });
    }
}

TEST_F(Constructions, GiveLinesWorkedByHand) {
    const struct {
        StepKind kind;
        Names picks;
        CDPoint p, q;
        bool eitherOrder = true;
    } cases[] = {
        {StepKind::Bisect, {diagonal, raised}, {0, 1, 0}, {5, 6, 0}},
        // A level fit and a slightly tilted one have opposite normals.
        {StepKind::Bisect, {level, tilted}, {0, 2, 0}, {10, 2 + 5e-7, 0}},
        {StepKind::Mirror, {raised, diagonal}, {0, -2, 0}, {4, 2, 0}, false},
        {StepKind::Mirror, {level, diagonal}, {1, 0, 0}, {1, 7, 0}, false},
        {StepKind::Parallel, {diagonal, point}, {2, 5, 0}, {-1, 2, 0}},
        {StepKind::Parallel, {upright, point}, {2, 5, 0}, {2.001, 15, 0}},
        {StepKind::Perpendicular, {level, point}, {2, 5, 0}, {2, -7, 0}},
        {StepKind::Perpendicular, {diagonal, point}, {2, 5, 0}, {5, 2, 0}},
    };
    for (const auto& [kind, picks, p, q, eitherOrder] : cases) {
        InEachOrder(kind, picks, eitherOrder,
                    [&](const CItem& step) { EXPECT_TRUE(GivesLineThrough(step, p, q)); });
    }
}

TEST_F(Constructions, TwoPlanesMeetInALineInSpace) {
    for (const Names& order : {Names{ramp, flat}, Names{flat, ramp}}) {
        CItem& step = Teach(StepKind::Intersect, order);
        ASSERT_TRUE(step.Has(KindBit::Line3D));
        const CD3Line common = AxisOf(step);
        for (const double t : {0.0, 5.0, -3.0}) {
            const CDPoint on = common.point + common.direction * t;
            EXPECT_NEAR(on.z, on.x / 2 - on.y / 4 + 3, kClose);
            EXPECT_NEAR(on.z, on.y + 1, kClose);
        }
    }
}

TEST_F(Constructions, WhatCannotBeConstructedFailsInEitherOrder) {
    // A line that has lost its direction in a run, and parallel shapes that never meet.
    const struct {
        StepKind kind;
        Names picks;
    } cases[] = {
        {StepKind::Project, {point, level}},       {StepKind::Project, {level, point}},
        {StepKind::Perpendicular, {point, level}}, {StepKind::Parallel, {level, point}},
        {StepKind::Mirror, {point, level}},        {StepKind::Intersect, {level, diagonal}},
    };
    for (const auto& [kind, picks] : cases) {
        SCOPED_TRACE(ItemNameOf(kind) + " of " + picks[0] + ", " + picks[1]);
        CItem& step = Teach(kind, picks);
        const CDLine kept = LineOf(ws.Item(level));
        CDLine{}.SetLine(ws.Item(level));
        EXPECT_FALSE(Rerun(step));
        EXPECT_FALSE(step.Succeeded());
        kept.SetLine(ws.Item(level));
        EXPECT_TRUE(Rerun(step));
    }
    EXPECT_EQ(TryTeach(StepKind::Intersect, {diagonal, raised}), nullptr);
    EXPECT_EQ(TryTeach(StepKind::Intersect, {ramp, lifted}), nullptr);
}

TEST_F(Constructions, IntersectionsChooseTheirCrossingAndLieAtTheMeanHeight) {
    // Sources at heights 1 and 3 give a crossing at height 2.
    const std::string low = AddLine({0, -1, 1}, {10, -1, 1});   // y = -1
    const std::string high = AddLine({3, -5, 3}, {3, 5, 3});    // x = 3
    const std::string ring = AddCircle({0, 0, 3}, 10);          // radius 5
    const std::string across = AddLine({-7, 0, 1}, {7, 0, 1});  // y = 0, along X
    const std::string down = AddLine({0, -7, 1}, {0.0, 7, 1});  // x = 0
    const std::string farRing = AddCircle({8, 0, 1}, 10);
    const struct {
        Names picks;
        CDPoint first, second;
        bool twoSolutions;
    } cases[] = {
        {{low, high}, {3, -1, 2}, {3, -1, 2}, false},
        {{high, low}, {3, -1, 2}, {3, -1, 2}, false},
        // The crossing with the smaller Y first; on a line along X the one with the larger X.
        {{down, ring}, {0, -5, 2}, {0, 5, 2}, true},
        {{ring, down}, {0, -5, 2}, {0, 5, 2}, true},
        {{across, ring}, {5, 0, 2}, {-5, 0, 2}, true},
        // Left of the way from the first centre to the second, then right.
        {{ring, farRing}, {4, 3, 2}, {4, -3, 2}, true},
        {{farRing, ring}, {4, -3, 2}, {4, 3, 2}, true},
    };
    for (const auto& [picks, first, second, twoSolutions] : cases) {
        SCOPED_TRACE(picks[0] + " with " + picks[1]);
        CItem& step = Teach(StepKind::Intersect, picks);
        EXPECT_TRUE(IsAt(PointOf(step), first, kClose));
        EXPECT_EQ(HandlerOf(step).CanSetup(step), twoSolutions);
        if (!twoSolutions)
            continue;
        IntersectStep{step}.SetSolution(Crossing::Second);
        ASSERT_TRUE(Rerun(step));
        EXPECT_TRUE(IsAt(PointOf(step), second, kClose));
    }
    EXPECT_THAT(ws.desktop.TakeMessages(), testing::IsEmpty());
}

TEST_F(Constructions, ACrossingKeepsItsSideWhenTheLineTiltsByAHair) {
    // Taught on a level line, the crossing is the one with the larger X. The next part's line
    // rises by a thousandth: the lower crossing is now the other one, but the step stays put.
    const std::string ring = AddCircle({0, 0, 0}, 10);
    const std::string across = AddLine({-7, 0, 0}, {7, 0, 0});
    CItem& step = Teach(StepKind::Intersect, {across, ring});
    EXPECT_TRUE(IsAt(PointOf(step), {5, 0, 0}, kClose));
    CDLine rising;
    ASSERT_TRUE(rising.Fit({-7, -0.001, 0}, {7, 0.001, 0}, ProjectionPlane::XY));
    rising.SetLine(ws.Item(across));
    ASSERT_TRUE(Rerun(step));
    EXPECT_TRUE(IsAt(PointOf(step), {5, 5 * 0.001 / 7, 0}, 1e-6));
    IntersectStep{step}.SetSolution(Crossing::Second);
    ASSERT_TRUE(Rerun(step));
    EXPECT_TRUE(IsAt(PointOf(step), {-5, -5 * 0.001 / 7, 0}, 1e-6));
}

TEST_F(Constructions, TakeTheirPicksInTurn) {
    const struct {
        StepKind kind;
        Names picks;
        bool canAdd, canFinish;
        const char* title;
    } cases[] = {
        {StepKind::Offset, {}, true, false, "Offset (=1 : 0) : "},
        {StepKind::Offset, {point}, false, true, "Offset (=1 : 1) : "},
        {StepKind::Bisect, {point}, true, false, "Bisect (=2 : 1) : "},
        {StepKind::Intersect, {level}, true, false, "Intersect (=2 : 1) : "},
        {StepKind::Intersect, {level, left}, false, true, "Intersect (=2 : 2) : "},
    };
    for (const auto& [kind, picks, canAdd, canFinish, title] : cases) {
        SCOPED_TRACE(ItemNameOf(kind) + " of " + testing::PrintToString(picks));
        BeginTeach(kind, picks);
        EXPECT_EQ(ws.engine.CanAddTeachItem(), canAdd);
        EXPECT_EQ(ws.engine.CanFinishTeach(), canFinish);
        EXPECT_EQ(ws.engine.GetFeatureString(FeatureString::Title), title);
        ws.engine.TeachCancel();
    }
    // After the first pick, only what goes with it.
    for (const auto& [kind, first, refused] : {std::tuple{StepKind::Bisect, level, point},
                                               {StepKind::Intersect, ramp, level},
                                               {StepKind::Intersect, level, ramp}}) {
        SCOPED_TRACE(ItemNameOf(kind) + " of " + first + " and " + refused);
        BeginTeach(kind, {first});
        EXPECT_FALSE(ws.engine.AddActiveToTeach(refused));
        ws.engine.TeachCancel();
    }
}

TEST_F(Constructions, ACancelledSetupAddsNoStep) {
    ws.engine.onSetup = [](CItem&) { return false; };
    const int steps = ws.engine.GetTotal();
    for (const auto& [kind, picks] : {std::pair{StepKind::Intersect, Names{level, left}},
                                      {StepKind::Offset, Names{point}},
                                      {StepKind::Rotate, Names{point, other}}}) {
        SCOPED_TRACE(ItemNameOf(kind));
        EXPECT_EQ(TryTeach(kind, picks), nullptr);
    }
    EXPECT_EQ(ws.engine.GetTotal(), steps);
    EXPECT_THAT(ws.desktop.TakeMessages(), testing::IsEmpty());
}

TEST_F(Constructions, IntersectRefusesAPairItCannotCrossAndSaysSo) {
    // The picks allow a line in space with a plane, in either order, but nothing crosses them.
    const std::string common = Teach(StepKind::Intersect, {ramp, flat}).m_strName;
    for (const Names& picks : {Names{common, lifted}, Names{lifted, common}}) {
        SCOPED_TRACE(picks[0] + " with " + picks[1]);
        EXPECT_EQ(TryTeach(StepKind::Intersect, picks), nullptr);
        EXPECT_THAT(ws.desktop.TakeMessages(),
                    testing::ElementsAre(testing::HasSubstr("Do not support the case!")));
    }
    // A text program's step of such a pair is refused alike, and the program stays as it was.
    const int before = ws.engine.GetTotal();
    CItem given = BuiltOn({common, lifted});
    given.m_wKind = StepKind::Intersect;
    EXPECT_FALSE(ws.engine.GetFeature(StepKind::Intersect)->Create(std::move(given)));
    EXPECT_EQ(ws.engine.GetTotal(), before);
    EXPECT_THAT(ws.desktop.TakeMessages(),
                testing::ElementsAre(testing::HasSubstr("Do not support the case!")));
    const std::string circle = AddCircle({0, 0, 0}, 4);
    // Parallel lines and a line that misses the circle are dropped without a word.
    const std::string away = AddLine({0, 9, 0}, {10, 9, 0});
    const int steps = ws.engine.GetTotal();
    EXPECT_EQ(TryTeach(StepKind::Intersect, {diagonal, raised}), nullptr);
    EXPECT_EQ(TryTeach(StepKind::Intersect, {away, circle}), nullptr);
    EXPECT_EQ(ws.engine.GetTotal(), steps);
    EXPECT_THAT(ws.desktop.TakeMessages(), testing::IsEmpty());
}

TEST_F(Constructions, OffsetAndRotateApplyWhatIsTyped) {
    InSetup<OffsetStep>([](OffsetStep& step) { step.SetOffset({0.5, -1, 0.25}); });
    EXPECT_TRUE(IsAt(PointOf(Teach(StepKind::Offset, {point})), {2.5, 4, 0.75}, kClose));
    // Along the axes of a datum whose X points along the machine's Y.
    const std::string datum = AddDatum({-3, 4, 1}, {-3, 9, 1});
    InSetup<OffsetStep>([&](OffsetStep& step) {
        step.SetFrameName(datum);
        step.SetOffset({1, 0.5, -2});
    });
    EXPECT_TRUE(IsAt(PointOf(Teach(StepKind::Offset, {point})), {1.5, 6, -1.5}, kClose));

    InSetup<RotateStep>([](RotateStep& step) { step.SetAngle(kPi / 2); });
    EXPECT_TRUE(IsAt(PointOf(Teach(StepKind::Rotate, {point, other})), {0, -5, 0.5}, kClose));
    // A line is turned, and then laid through the centre.
    EXPECT_TRUE(
        GivesLineThrough(Teach(StepKind::Rotate, {diagonal, other}), {6, -1, 0}, {5, 0, 0}));
}

}  // namespace
}  // namespace kep
