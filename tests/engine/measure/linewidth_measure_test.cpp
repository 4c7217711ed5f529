#include "engine/measure/width_step.h"
#include "tests/kit/engine/exact_shapes.h"
#include "tests/kit/engine/measure_fixture.h"

#include <cmath>

namespace kep {
namespace {

constexpr StepKind kKind = StepKind::MeasureLinewidth;

class LinewidthMeasure : public MeasureFixture {
protected:
    LinewidthMeasure() {
        GivenEdge("Lower", {0, 0, 0}, {4, 0, 0});
        GivenPoint("A", {0, 2, 0});
        GivenPoint("B", {4, 2, 0});
        GivenPoint("C", {0, 5, 0});
        GivenPoint("D", {4, 5, 0});
    }
};

TEST_F(LinewidthMeasure, TwoEdgesAreMeasuredAgainstEachOther) {
    WithEdgePoints(GivenEdge("Upper", {0, 2, 0}, {4, 2, 0}),
                   {{0, 1.9, 0}, {2, 2.2, 0}, {4, 1.9, 0}});
    for (const Names& picks : {Names{"Lower", "Upper"}, {"Upper", "Lower"}}) {
        const CItem& step = *Teach(kKind, picks);
        EXPECT_THAT(Actuals(step.m_arrResult), Near({2, 1.9, 2.2}));
        EXPECT_TRUE(IsAt(PointOf(step), kAt + CDPoint{2, 1, 0}, 1e-9));
    }
}

TEST_F(LinewidthMeasure, ALinesOwnPointsDoNotCountTowardsTheWidth) {
    using enum WidthFromLine;
    for (const auto& [which, width] : {std::pair{Mean, 3.0}, {Greatest, 5.0}, {Least, 2.0}}) {
        CItem& step = *Teach(kKind, {"Lower", "A", "B", "C"},
                             [which = which](CItem& item) { WidthStep{item}.SetFromLine(which); });
        EXPECT_THAT(Actuals(Run(step)), Near({width}));
    }
}

TEST_F(LinewidthMeasure, TwoPairsOfPointsMakeTwoEdges) {
    const CItem& step = *Create(kKind, {"A", "B", "C", "D"});
    EXPECT_THAT(Actuals(step.m_arrResult), Near({3}));

    // Each point against the line through the other pair: 3 and 3.5 from y = 2, and from the line
    // through C and D (rising 1 in 8) 3 / r and 3.5 / r, r = sqrt(65) / 8.
    Move("D", {4, 5.5, 0});
    const double r = std::sqrt(65.0) / 8;
    CItem& taught = *Teach(kKind, {"A", "B", "C", "D"});
    EXPECT_THAT(Actuals(Run(taught)), Near({(6.5 + 6.5 / r) / 4}));
    EXPECT_THAT(Actuals(taught.m_arrResult), Near({(6.5 + 6.5 / r) / 4, 3 / r, 3.5}));
}

TEST_F(LinewidthMeasure, FollowsALinewidthTool) {
    Given("Stripe", {KindBit::Point, KindBit::Linewidth}).m_dValue = {0.5, 0.4, 0.7};
    UseCmmForm();
    CItem& step = *Teach(kKind, {"Stripe"}, ShowAllResults);
    ws.Item("Stripe").m_dValue = {0.5, 0.3, 0.7};
    EXPECT_THAT(Actuals(Run(step)), Near({0.5, 0.3, 0.7}));
    EXPECT_FALSE(step.Succeeded());

    WidthStep{step}.SetReportsLeast(true);
    EXPECT_THAT(Actuals(Run(step)), Near({0.3, 0.3, 0.7}));
}

}  // namespace
}  // namespace kep
