#include "engine/measure/width_step.h"
#include "sim/literals.h"
#include "tests/kit/engine/exact_shapes.h"
#include "tests/kit/engine/image_tools.h"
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

    // Points farther than any start value of a search for the least.
    for (const auto& [name, y] : {std::pair{"A", 20000.0}, {"B", 20001.0}, {"C", 20002.5}})
        Move(name, {2, y, 0});
    CItem& far = *Teach(kKind, {"Lower", "A", "B", "C"},
                        [](CItem& item) { WidthStep{item}.SetFromLine(WidthFromLine::Least); });
    EXPECT_THAT(Actuals(Run(far)), Near({20000}));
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

/// Limits in pixels, about a third above the worst of the taught and two measured widths each
/// camera gave. The least and greatest widths are extremes of noisy edge points, and lie further
/// out.
struct WidthLimits {
    LensAndSensor camera;
    double average, extremes;
};
constexpr WidthLimits kWidthLimits[] = {
    {kRealCameras[0], 0.03, 0.1}, {kRealCameras[1], 0.08, 0.35}, {kRealCameras[2], 0.25, 0.9}};

TEST(LinewidthOnThePart, TwoEdgeToolsMeasureThePlateAcrossAsItLiesNow) {
    const auto plate = [](double height) {
        return Part{}.Plate({12.0_mm, 5.0_mm}, 20.0_mm, height);
    };
    for (const auto& [camera, average, extremes] : kWidthLimits) {
        SCOPED_TRACE(camera.blur);
        Workstation ws{plate(10.0_mm)};
        UseCamera(ws, camera);
        ws.StandAt(1.0_mm, 1.0_mm);
        const auto across = [&](double y, double scan) {
            return ws.TeachToolAt(ToolType::Edge, {12.0_mm, y}, scan).m_strName;
        };
        const std::vector edges{across(0.0_mm, 90_deg), across(10.0_mm, -90_deg)};
        CItem& width = ws.TeachShownStep(StepKind::MeasureLinewidth, edges, 0.01_mm);
        const double px = ws.PixelSize();
        EXPECT_NEAR(width.m_arrResult[0].m_dNominal, 10.0_mm, average * px);

        // Turned about its middle, the plate is as wide across; a wider one fails.
        for (const double height : {10.0_mm, 10.05_mm}) {
            ws.Place(plate(height).Turned(1.0_deg, {12.0_mm, 5.0_mm}));
            ASSERT_TRUE(ws.Run());
            const WidthStep step{width};
            EXPECT_NEAR(width.m_arrResult[0].m_dActual, height, average * px);
            EXPECT_LE(step.LeastWidth(), step.Width());
            EXPECT_GE(step.GreatestWidth(), step.Width());
            EXPECT_NEAR(step.LeastWidth(), height, extremes * px);
            EXPECT_NEAR(step.GreatestWidth(), height, extremes * px);
            EXPECT_EQ(width.Succeeded(), height == 10.0_mm);
        }
    }
}

}  // namespace
}  // namespace kep
