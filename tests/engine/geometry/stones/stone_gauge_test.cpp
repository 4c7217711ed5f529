/*
 * Measures stones whose outlines are computed from known sizes, so lengths, radii, bows and angles
 * can be checked without an image. An outline is a ring of corners about kCentre; DrawnStone cuts
 * it with rays and hands the points to StoneGauge through the StoneCamera interface. Later tests
 * send the same outlines through MeasureStone, which also grades them and files results in a
 * Workstation, or give sizes straight to GradeRound. Stones are held in inches and radians, while
 * grading compares them as shown in the chosen unit.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <numbers>

#include "engine/core/control.h"
#include "engine/core/records/result.h"
#include "engine/devices/card_ports.h"
#include "engine/devices/digital_io.h"
#include "engine/engine.h"
#include "engine/geometry/circle.h"
#include "engine/geometry/stones/stone_gauge.h"
#include "engine/geometry/stones/stone_grading.h"
#include "engine/tools/finders/tool_types.h"
#include "tests/kit/engine/workstation.h"

namespace kep {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kPixel = 0.0004;  // inches
/// Where the outlines stand, away from the origin so that nothing cancels there.
const CDPoint kCentre{0.31, -0.17, 0};

/// A closed outline as corners, counter-clockwise; curves as many short sides.
using Outline = std::vector<CDPoint>;

// Corners are given relative to kCentre, in order round the outline; the last joins the first
// without being repeated.
Outline Polygon(std::initializer_list<std::pair<double, double>> corners) {
    Outline outline;
    for (const auto& [x, y] : corners)
        outline.push_back(kCentre + CDPoint{x, y, 0});
    return outline;
}

// With 2000 sides the outline strays from the curve by about r * (pi / 2000)^2 / 2, some 6e-8 for
// a radius of 0.05 and far under a pixel of 0.0004.
Outline Ellipse(double length, double width) {
    Outline outline;
    for (int k = 0; k < 2000; ++k) {
        const double t = 2 * kPi * k / 2000;
        outline.push_back(kCentre + CDPoint{length / 2 * std::cos(t), width / 2 * std::sin(t), 0});
    }
    return outline;
}

/// The smallest convex outline around the points, counter-clockwise.
Outline Hull(std::vector<CDPoint> points) {
    // Ordering by x and then y puts the leftmost point first, where both chains of the hull meet.
    // The list must hold at least one point, as each pass ends with a pop_back.
    std::ranges::sort(points, [](const CDPoint& a, const CDPoint& b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    // Positive for a left turn: from (0, 0) over (1, 0) to (1, 1) gives 1 * 1 - 0 * 1 = 1. Points
    // in a straight line give 0 and count as no turn, so the middle one drops out of the hull.
    const auto turnsLeft = [](const CDPoint& o, const CDPoint& a, const CDPoint& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x) > 0;
    };
    Outline hull;
    // The first pass builds the lower chain from left to right, the second the upper one back over
    // the reversed points.
    for (int pass = 0; pass < 2; ++pass) {
        // Keeps the second pass from popping corners of the finished lower chain.
        const std::size_t start = hull.size();
        for (const CDPoint& p : points) {
            while (hull.size() >= start + 2 && !turnsLeft(hull[hull.size() - 2], hull.back(), p))
                hull.pop_back();
            hull.push_back(p);
        }
        // The last point of one pass is the first of the other, so it goes here to avoid a double
        // corner.
        hull.pop_back();
        std::ranges::reverse(points);
    }
    return hull;
}

/// Points of a circle about a place relative to the centre.
std::vector<CDPoint> CirclePoints(double x, double y, double radius) {
    std::vector<CDPoint> points;
    for (int k = 0; k < 2000; ++k) {
        const double t = 2 * kPi * k / 2000;
        points.push_back(kCentre + CDPoint{x + radius * std::cos(t), y + radius * std::sin(t), 0});
    }
    return points;
}

/// The outline turned about the centre.
Outline Turned(Outline outline, double angle) {
    for (CDPoint& p : outline) {
        // Turning about kCentre keeps each point's distance from it. A positive angle turns
        // counter-clockwise: 90 degrees takes (1, 0) to (0, 1).
        const CDPoint d = p - kCentre;
        p = kCentre + CDPoint{d.x * std::cos(angle) - d.y * std::sin(angle),
                              d.x * std::sin(angle) + d.y * std::cos(angle), 0};
    }
    return outline;
}

/// Where a ray from the centre leaves the outline.
CDPoint Cross(const Outline& outline, double angle) {
    const double dx = std::cos(angle), dy = std::sin(angle);
    // Stands for no crossing. The outline must hold the centre, for then a ray in any direction
    // meets a side and replaces it.
    double nearest = 1e9;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const CDPoint a = outline[i] - kCentre;
        const CDPoint b = outline[(i + 1) % outline.size()] - kCentre;
        const CDPoint e = b - a;
        // Solves a + s * e = t * (dx, dy). The determinant is zero where a side runs parallel to
        // the ray or has no length; such a side is passed over and its neighbours give the
        // crossing.
        const double det = e.x * dy - e.y * dx;
        if (std::abs(det) < 1e-15)
            continue;
        // Take the side from (1, -1) to (1, 1) and a ray at angle 0: e is (0, 2), det is -2, t is
        // -2 / -2 = 1 and s is -1 / -2 = 0.5, halfway up the side.
        const double t = (e.x * a.y - e.y * a.x) / det;  // along the ray
        const double s = (dx * a.y - dy * a.x) / det;    // along the side
        // t > 0 drops the crossing behind the centre. Both ends of a side count, so a ray through
        // a corner may be found twice, which the minimum absorbs. Swapping a and b gives the same
        // point, so the outline may run either way round.
        if (t > 0 && s >= 0 && s <= 1)
            nearest = std::min(nearest, t);
    }
    return kCentre + CDPoint{dx * nearest, dy * nearest, 0};
}

// The drawn shapes: each measured on its own below and graded by its length further on.

/// Round ends of radius 0.04 and 0.01, 0.06 apart, joined by their tangents; the tool's centre in
/// the middle of the length.
Outline PearOutline() {
    // The ends reach 0.015 + 0.04 and -0.045 - 0.01, that is 0.055 each way, so the pear is 0.11
    // long and 0.08 wide.
    std::vector<CDPoint> ends = CirclePoints(0.015, 0, 0.04);
    const std::vector<CDPoint> narrow = CirclePoints(-0.045, 0, 0.01);
    ends.insert(ends.end(), narrow.begin(), narrow.end());
    return Turned(Hull(ends), 0.3);
}

constexpr double kHeartA = 0.02, kLobe = 0.03, kHeartTip = 0.075, kTipRound = 0.004,
                 kHeartAbove = 0.004;

/// Lobes of radius 0.03 about (+-0.02, 0), a tip rounded to 0.004 at 0.075 below their centres;
/// the tool's centre 0.004 above them.
std::vector<Outline> HeartOutlines() {
    // One lobe with the tip makes a convex half. The halves stay apart because a hull over both
    // would bridge the cleft. Each holds the centre, as DrawnStone needs: it is 0.0204 from the
    // lobe's middle, within the radius of 0.03.
    const auto half = [&](double side) {
        std::vector<CDPoint> points = CirclePoints(side * kHeartA, -kHeartAbove, kLobe);
        // This circle is centred at -0.004 - 0.075 + 0.004 = -0.075 and reaches down to -0.079,
        // which is 0.075 below the lobes' centres.
        const std::vector<CDPoint> tip =
            CirclePoints(0, -kHeartAbove - kHeartTip + kTipRound, kTipRound);
        points.insert(points.end(), tip.begin(), tip.end());
        return Hull(points);
    };
    return {half(-1), half(1)};
}

constexpr double kCushionA = 0.05, kCushionB = 0.035, kLongBow = 0.003, kShortBow = 0.002;

/// Sharp corners at (+-0.05, +-0.035); the long sides bow out by 0.003, the short ones by 0.002,
/// each as an arc of a circle. Turned so that no side's middle lies on the first ray.
Outline CushionOutline() {
    const auto arc = [](double half, double bow, double across, bool along) {
        // The circle through both ends of the side and its bulge.
        const double radius = (half * half + bow * bow) / (2 * bow);
        // For a long side the radius is (0.05^2 + 0.003^2) / 0.006, about 0.418, and the arc spans
        // about 0.12 rad to each side of its middle.
        const double reach = std::asin(half / radius);
        Outline side;
        // Stops one step short of the end, because the next side begins with that corner.
        for (int k = 0; k < 500; ++k) {
            const double t = -reach + 2 * reach * k / 500;
            // At t = 0 this is across + bow, the top of the bulge. At either end radius * cos(t)
            // equals radius - bow, which brings it back to across.
            const double out = across + bow - radius + radius * std::cos(t);
            const double run = radius * std::sin(t);
            // A long side runs towards -x and a short one towards +y, so the right side followed
            // by the top goes counter-clockwise.
            side.push_back(along ? CDPoint{-run, out, 0} : CDPoint{out, run, 0});
        }
        return side;
    };
    const Outline sides[] = {arc(kCushionB, kShortBow, kCushionA, false),
                             arc(kCushionA, kLongBow, kCushionB, true)};
    Outline outline;
    // The mirror image through the centre gives the left and bottom sides and carries on in the
    // same sense.
    for (const double sign : {1.0, -1.0}) {
        for (const Outline& side : sides) {
            for (const CDPoint& p : side)
                outline.push_back(kCentre + CDPoint{sign * p.x, sign * p.y, 0});
        }
    }
    return Turned(outline, 20 * kPi / 180);
}

/// 0.1 by 0.06 with its corners cut 0.002 along each side, well within ten pixels of the corner.
Outline EmeraldOutline() {
    // The cut is 5 pixels of 0.0004 along each side. Being equal on both, it lies at 45 degrees.
    constexpr double kCut = 0.002;
    return Polygon({{-0.05 + kCut, -0.03},
                    {0.05 - kCut, -0.03},
                    {0.05, -0.03 + kCut},
                    {0.05, 0.03 - kCut},
                    {0.05 - kCut, 0.03},
                    {-0.05 + kCut, 0.03},
                    {-0.05, 0.03 - kCut},
                    {-0.05, -0.03 + kCut}});
}

constexpr double kTrillionSide = 0.1;
const double kTrillionHeight = kTrillionSide * std::sqrt(3.0) / 2;

/// An equilateral triangle about the centre.
Outline TrillionOutline() {
    // The centre of the triangle is a third of its height above the base: with a height of 0.0866
    // the base lies at -0.0289 and the top corner at 0.0577.
    const double side = kTrillionSide, height = kTrillionHeight;
    return Polygon({{-side / 2, -height / 3}, {side / 2, -height / 3}, {0, 2 * height / 3}});
}

constexpr double kMarquiseRadius = 0.075, kMarquiseHalf = 0.06;
// sqrt(0.075^2 - 0.06^2) is 0.045, the distance of each arc's centre from the long axis. The width
// is then 2 * (0.075 - 0.045) = 0.06.
const double kMarquiseOffset =
    std::sqrt(kMarquiseRadius * kMarquiseRadius - kMarquiseHalf * kMarquiseHalf);
const double kMarquiseWidth = 2 * (kMarquiseRadius - kMarquiseOffset);

/// Two arcs of a circle of radius 0.075 meeting in points 0.12 apart.
Outline MarquiseOutline() {
    const double r = kMarquiseRadius, offset = kMarquiseOffset;
    const double reach = std::asin(kMarquiseHalf / r);
    Outline lens;
    for (int k = 0; k <= 500; ++k) {
        const double t = -reach + 2 * reach * k / 500;
        lens.push_back(kCentre + CDPoint{r * std::sin(t), r * std::cos(t) - offset, 0});
    }
    // Both arcs include their ends, so each tip is stored twice. The side between the two copies
    // has no length, and Cross skips it.
    for (int k = 0; k <= 500; ++k) {
        const double t = -reach + 2 * reach * k / 500;
        lens.push_back(kCentre + CDPoint{-r * std::sin(t), -r * std::cos(t) + offset, 0});
    }
    return lens;
}

/// The circle tool as its fits see a stone that lies on its centre: the rays at even angles,
/// the inner and outer circles about the centre.
class DrawnStone : public StoneCamera {
public:
    explicit DrawnStone(Outline outline, int rays = 360)
        : DrawnStone{std::vector<Outline>{std::move(outline)}, rays} {}
    /// The union of convex outlines that all hold the centre.
    DrawnStone(std::vector<Outline> outlines, int rays) {
        for (int k = 0; k < rays; ++k) {
            // The small offset turns the rays off the exact multiples, so the first does not run
            // along the x axis through a tip or corner placed there.
            const double angle = 2 * kPi * k / rays + 0.001;
            // A ray leaves each convex outline once, and the union ends at the farthest of these
            // crossings. That is how the points follow the heart into its cleft.
            CDPoint farthest = kCentre;
            for (const Outline& outline : outlines) {
                const CDPoint p = Cross(outline, angle);
                if (p.Distance(kCentre, ProjectionPlane::XY) >
                    farthest.Distance(kCentre, ProjectionPlane::XY))
                    farthest = p;
            }
            m_points.push_back(farthest);
        }
    }

    // Each fit sees the same points and only the circle differs: twice the least or the greatest
    // distance from kCentre, or the least-squares circle with its own centre. That last fit can
    // fail, and then there is no run to return.
    std::optional<OutlineRun> Run(CircleFit fit) override {
        ++runs;
        OutlineRun run{0, kCentre, m_points};
        double least = 1e9, most = 0;
        for (const CDPoint& p : m_points) {
            least = std::min(least, p.Distance(kCentre, ProjectionPlane::XY));
            most = std::max(most, p.Distance(kCentre, ProjectionPlane::XY));
        }
        CDCircle circle;
        switch (fit) {
        case CircleFit::Inner: run.diameter = 2 * least; break;
        case CircleFit::Outer: run.diameter = 2 * most; break;
        default:
            if (!circle.Fit(m_points))
                return std::nullopt;
            run.diameter = 2 * circle.radius;
            run.centre = circle.centre;
        }
        return run;
    }
    double PixelSizeX() const override { return kPixel; }

    // Counts the calls of Run, failed ones included, to show whether a measurement reached the
    // camera at all.
    int runs = 0;

private:
    std::vector<CDPoint> m_points;
};

// Sets the length tolerances only; those for angles keep the defaults of CStone.
CStone Nominal(StoneShape shape, double a, double b) {
    CStone stone;
    stone.m_shape = static_cast<std::uint16_t>(shape);
    stone.m_values[0] = a;
    stone.m_values[1] = b;
    stone.m_plus = stone.m_minus = 0.001;
    return stone;
}

// Nominals of 0 do here, since the values must come from the outline. A failed measurement is
// reported, but the calling test goes on.
StoneValues Measure(StoneCamera& camera, StoneShape shape) {
    StoneGauge gauge{camera};
    StoneValues values{};
    EXPECT_TRUE(gauge.Measure(Nominal(shape, 0, 0), values));
    return values;
}

// One pixel of the drawn outline is the tolerance: the rays fall on the outline at other places
// than its corners and its tips.
TEST(StoneGauge, MeasuresLengthAndWidthOfTheShapesAsDrawn) {
    struct Case {
        const char* what;
        StoneShape shape;
        Outline outline;
        double length, width;
    };
    // The turned square has its corners 0.05 from the centre, so a side is sqrt(2 * 0.05^2) =
    // sqrt(0.005), about 0.0707.
    const Case cases[] = {
        {"round", StoneShape::Round, Ellipse(0.1, 0.1), 0.1, 0.1},
        {"oval", StoneShape::Oval, Ellipse(0.12, 0.08), 0.12, 0.08},
        {"square", StoneShape::Square,
         Polygon({{-0.05, -0.03}, {0.05, -0.03}, {0.05, 0.03}, {-0.05, 0.03}}), 0.1, 0.06},
        {"turned square", StoneShape::Square,
         Polygon({{0, -0.05}, {0.05, 0}, {0, 0.05}, {-0.05, 0}}), std::sqrt(0.005),
         std::sqrt(0.005)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawnStone stone{c.outline};
        const StoneValues values = Measure(stone, c.shape);
        EXPECT_NEAR(values[0], c.length, kPixel);
        EXPECT_NEAR(values[1], c.width, kPixel);
    }
}

TEST(StoneGauge, APearGivesItsLengthWidthAndTheRadiusOfItsNarrowEnd) {
    DrawnStone stone{PearOutline(), 720};
    const StoneValues values = Measure(stone, StoneShape::Pear);
    EXPECT_NEAR(values[0], 0.11, kPixel);
    EXPECT_NEAR(values[1], 0.08, kPixel);
    EXPECT_NEAR(values[2], 0.01, kPixel);
}

TEST(StoneGauge, AHeartGivesItsWidthHeightCleftTipAndLobeAngle) {
    constexpr double kA = kHeartA, kTip = kHeartTip, kRound = kTipRound, kAbove = kHeartAbove;
    DrawnStone stone{HeartOutlines(), 720};
    const StoneValues values = Measure(stone, StoneShape::Heart);
    // The lobes' circles cross on the axis, sqrt(0.03^2 - 0.02^2) or about 0.0224 above their
    // centres; that crossing is the cleft.
    const double cleft = std::sqrt(kLobe * kLobe - kA * kA);
    EXPECT_NEAR(values[0], 2 * (kA + kLobe), kPixel) << "across the axis";
    EXPECT_NEAR(values[1], kLobe + kTip, kPixel) << "from the tops of the lobes to the tip";
    EXPECT_NEAR(values[2], 0, kPixel) << "the inner circle's centre lies on the axis";
    EXPECT_NEAR(values[3], cleft + kTip, kPixel) << "from the cleft to the tip";
    EXPECT_NEAR(values[4], kRound, kPixel) << "the tip's radius";
    // Seen from the centre, the lobes' farthest points lie beyond their centres.
    EXPECT_NEAR(values[5], kPi - 2 * std::atan(kAbove / kA), 0.01);
}

TEST(StoneGauge, ACushionGivesItsLengthWidthAndTheBowOfTwoNeighbouringSides) {
    constexpr double kA = kCushionA, kB = kCushionB;
    DrawnStone stone{CushionOutline(), 720};
    const StoneValues values = Measure(stone, StoneShape::Cushion);
    // The bows widen the outline beyond its corners, to 2 * (0.05 + 0.002) = 0.104 by 2 * (0.035 +
    // 0.003) = 0.076.
    EXPECT_NEAR(values[0], 2 * (kA + kShortBow), kPixel);
    EXPECT_NEAR(values[1], 2 * (kB + kLongBow), kPixel);
    EXPECT_NEAR(values[2], kLongBow, kPixel / 4) << "from the first corner to the second";
    EXPECT_NEAR(values[3], kShortBow, kPixel / 4) << "from the second corner to the third";
}

TEST(StoneGauge, FindsTheCutCornersAndTheParallelismOfAnEmeraldCut) {
    DrawnStone stone{EmeraldOutline(), 720};
    const StoneValues values = Measure(stone, StoneShape::EmeraldCut);
    EXPECT_NEAR(values[0], 0.1, kPixel);
    EXPECT_NEAR(values[1], 0.06, kPixel);
    EXPECT_NEAR(values[2], 0.0, kPixel) << "the long sides are parallel";
    // The value is in radians and is converted before the comparison. The 3 degrees allow for the
    // handful of rays that fall on so short a cut.
    EXPECT_NEAR(values[3] * 180 / kPi, 45.0, 3.0);
}

TEST(StoneGauge, MeasuresTheHeightsOfATrillionFromEachCorner) {
    DrawnStone stone{TrillionOutline(), 720};
    const StoneValues values = Measure(stone, StoneShape::Trillion);
    // The first three slots hold the heights, 0.1 * sqrt(3) / 2 or about 0.0866, and the next
    // three the bows of the sides.
    for (int corner = 0; corner < 3; ++corner) {
        EXPECT_NEAR(values[corner], kTrillionHeight, 2 * kPixel) << corner;
        EXPECT_NEAR(values[3 + corner], 0.0, kPixel) << "straight sides do not bow";
    }
}

TEST(StoneGauge, TheEndsOfAMarquiseAreSharperThanThoseOfAnOval) {
    StoneValues oval{}, marquise{};
    // Both outlines are 0.12 by 0.06 and are measured as a marquise, so a difference in slots 2
    // and 3, the radii of the two ends, comes from the ends alone.
    CStone record = Nominal(StoneShape::Marquise, 0, 0);
    DrawnStone rounded{Ellipse(0.12, 0.06)};
    ASSERT_TRUE(StoneGauge{rounded}.Measure(record, oval));
    DrawnStone pointed{MarquiseOutline()};
    ASSERT_TRUE(StoneGauge{pointed}.Measure(record, marquise));
    EXPECT_NEAR(marquise[0], 0.12, kPixel);
    EXPECT_NEAR(marquise[1], kMarquiseWidth, kPixel);
    // An ellipse's ends curve with radius b^2/a; the points round a tip span a wider arc.
    EXPECT_NEAR(oval[2], 0.03 * 0.03 / 0.06, 0.004);
    EXPECT_LT(marquise[2], oval[2] / 2);
    EXPECT_LT(marquise[3], oval[3] / 2);
}

TEST(StoneGauge, AnArcNeedsThreePointsAndTakesThemAfterTheTipWhenOnlyThree) {
    DrawnStone stone{Ellipse(0.1, 0.1), 36};
    StoneGauge gauge{stone};
    StoneValues values{};
    // Measure runs the outline first; the arcs asked for below are fitted to points of that
    // outline, picked by index.
    ASSERT_TRUE(gauge.Measure(Nominal(StoneShape::Round, 0, 0), values));
    EXPECT_FALSE(gauge.FitEndArcRadius(0, 2));
    const auto arc = gauge.FitEndArcRadius(35, 3);
    ASSERT_TRUE(arc);
    EXPECT_NEAR(*arc, 0.05, 1e-4) << "points 35, 0 and 1 lie on the circle";
}

TEST(StoneGauge, TrimmingDropsTheFarthestPointsAndKeepsTheOrder) {
    std::vector<CDPoint> points;
    for (int i = 0; i < 10; ++i)
        points.emplace_back(i * 0.01, i == 3 ? 0.005 : i == 7 ? -0.004 : 0, 0);
    std::vector<CDPoint> untouched = points;
    // A share of 0 drops nothing. 20 percent of ten points drops two, those at x = 0.03 and 0.07,
    // which lie 0.005 and 0.004 off the line.
    ASSERT_TRUE(StoneGauge::TrimLineOutliers(untouched, 0));
    EXPECT_EQ(untouched.size(), 10U);
    ASSERT_TRUE(StoneGauge::TrimLineOutliers(points, 20));
    ASSERT_EQ(points.size(), 8U);
    // Picking points by their distance must not leave them sorted by it: what remains still has to
    // ascend in x.
    for (std::size_t i = 1; i < points.size(); ++i)
        EXPECT_LT(points[i - 1].x, points[i].x);
    for (const CDPoint& p : points)
        EXPECT_NE(p.x, 0.03) << "the outliers go";
}

TEST(StoneGauge, AShapeBeyondTheTableMeasuresNothing) {
    DrawnStone stone{Ellipse(0.1, 0.1)};
    StoneValues values{};
    // The shapes are numbered 0 to 8, so 9 is the first outside, and it has to be refused before
    // the camera runs.
    EXPECT_FALSE(StoneGauge{stone}.Measure(Nominal(StoneShape{9}, 0, 0), values));
    EXPECT_EQ(stone.runs, 0);
}

TEST(StoneGauge, ARectangularOutlineNeedsSeventyTwoPoints) {
    const Outline square = Polygon({{-0.05, -0.03}, {0.05, -0.03}, {0.05, 0.03}, {-0.05, 0.03}});
    StoneValues values{};
    // One point below the limit, on an outline that measures well with 360 rays.
    DrawnStone few{square, 71};
    EXPECT_FALSE(StoneGauge{few}.Measure(Nominal(StoneShape::Square, 0, 0), values));
}

// Sizes in inches, shown in millimetres at two decimals.
// A shaped stone passes while every checked dimension lies within its tolerance; the length
// alone is checked here, so the nominal length decides, on either side of its band.
TEST(StoneGrade, AShapedStonePassesOnlyWhileItsCheckedLengthIsWithinItsBand) {
    struct Case {
        const char* what;
        StoneShape shape;
        std::vector<Outline> outline;
        double length;
    };
    const Case cases[] = {
        {"pear", StoneShape::Pear, {PearOutline()}, 0.11},
        {"marquise", StoneShape::Marquise, {MarquiseOutline()}, 2 * kMarquiseHalf},
        {"square",
         StoneShape::Square,
         {Polygon({{-0.05, -0.03}, {0.05, -0.03}, {0.05, 0.03}, {-0.05, 0.03}})},
         0.1},
        {"heart", StoneShape::Heart, HeartOutlines(), 2 * (kHeartA + kLobe)},
        {"oval", StoneShape::Oval, {Ellipse(0.12, 0.08)}, 0.12},
        {"emerald cut", StoneShape::EmeraldCut, {EmeraldOutline()}, 0.1},
        {"cushion", StoneShape::Cushion, {CushionOutline()}, 2 * (kCushionA + kShortBow)},
        {"trillion", StoneShape::Trillion, {TrillionOutline()}, kTrillionHeight},
    };
    constexpr double kTolerance = 0.0015;  // a few pixels: the drawn outlines measure within two
    struct Band {
        const char* what;
        double offset;
        bool checked;
        StoneGrade grade;
    };
    // The offset moves the nominal, not the stone: a nominal 0.00375 longer makes the stone too
    // short by that much. This is 0.00225 past the band, well over the two pixels, 0.0008, that
    // the measured length may be out.
    const Band bands[] = {
        {"on its nominal", 0, true, StoneGrade::Within},
        {"too short", 2.5 * kTolerance, true, StoneGrade::Fail},
        {"too long", -2.5 * kTolerance, true, StoneGrade::Fail},
        {"too short but not checked", 2.5 * kTolerance, false, StoneGrade::Within},
    };
    Workstation ws;
    ws.Control().resultDigits = 3;
    ws.Control().unitFactor = 25.4;
    for (const Case& c : cases) {
        for (const Band& band : bands) {
            SCOPED_TRACE(std::string{c.what} + " " + band.what);
            CStone record;
            record.m_shape = static_cast<std::uint16_t>(c.shape);
            // Each slot gets the length as its nominal, so a width or an angle can be far off its
            // own. With the other checks at 0 that must not fail the stone.
            record.m_values.fill(c.length + band.offset);
            record.m_plus = record.m_minus = kTolerance;
            record.m_check.fill(0);
            record.m_check[0] = band.checked ? 1 : 0;
            DrawnStone stone{c.outline, 720};
            StoneValues values{};
            // Results add up from one grading to the next, so without this index 0 would still be
            // the first band's length.
            ws.engine.ClearResults();
            const StoneVerdict verdict = MeasureStone(ws.engine, stone, record, {}, "S1", values);
            ASSERT_TRUE(verdict.measured);
            EXPECT_NEAR(values[0], c.length, 2 * kPixel);
            EXPECT_EQ(verdict.grade, band.grade);
            EXPECT_EQ(verdict.pass, band.grade == StoneGrade::Within);
            ASSERT_GE(ws.engine.GetResultTotal(), 1);
            // A result is judged whether or not its dimension is checked: in the last band the
            // length fails on its own while the stone passes.
            EXPECT_EQ(ws.engine.GetResult(0)->Passed(), band.offset == 0) << "the length's own";
        }
    }

    // A marquise's second tip is checked as its first, and the record keeps that.
    CStone marquise;
    marquise.m_shape = static_cast<std::uint16_t>(StoneShape::Marquise);
    // The two flags start out different, so the second can only become 1 through MeasureStone,
    // which changes the record it is given.
    marquise.m_check[2] = 1;
    marquise.m_check[3] = 0;
    DrawnStone lens{MarquiseOutline()};
    StoneValues values{};
    (void)MeasureStone(ws.engine, lens, marquise, {}, "M1", values);
    EXPECT_EQ(marquise.m_check[3], 1);
}

TEST(RoundGrade, FallsToTheNeighbouringSizesWhenTheStoneMissesItsOwnAndFailsWithoutOne) {
    // Inches in a millimetre: the cases are written in millimetres and the records hold inches.
    constexpr double kMm = 1 / 25.4;
    const auto sized = [](double b) {
        CStone stone = Nominal(StoneShape::Round, 0, b * kMm);
        stone.m_plus = stone.m_minus = 0.02 * kMm;
        return stone;
    };
    // At two decimals the bands are 0.98 to 1.02, 1.03 to 1.07, 1.08 to 1.12 and 1.13 to 1.17, so
    // no shown size falls between them.
    const CStone s1 = sized(1.00), s2 = sized(1.05), s3 = sized(1.10), s4 = sized(1.15);
    struct Case {
        double inner, outer, size;  // mm
        // The stone's own size, the one below, the one above and the one after that; null where
        // there is no such size.
        StoneChoice choice;
        StoneGrade grade;
        bool pass;
    };
    // Sizes are compared after rounding: 1.0251 is shown as 1.03 and fits 1.05 - 0.02, whereas
    // 1.0249 is shown as 1.02 and falls to the size below. Inner and outer may differ by plus and
    // minus together, 0.04, so 1.03 with 1.07 passes and 1.02 with 1.07 does not.
    const Case cases[] = {
        {1.04, 1.08, 1.05, {&s2, &s1, &s3, &s4}, StoneGrade::Within, true},
        {1.03, 1.07, 1.05, {&s2, &s1, &s3, &s4}, StoneGrade::Within, true},  // out by the sum
        {1.02, 1.07, 1.05, {&s2, &s1, &s3, &s4}, StoneGrade::Fail, false},   // out of round
        {1.01, 1.01, 1.01, {&s2, &s1, &s3, &s4}, StoneGrade::Previous, true},
        {1.01, 1.01, 1.01, {&s2, nullptr, &s3, &s4}, StoneGrade::Fail, false},
        {1.10, 1.10, 1.10, {&s2, &s1, &s3, &s4}, StoneGrade::Next, true},
        {1.16, 1.16, 1.16, {&s2, &s1, &s3, &s4}, StoneGrade::NextButOne, true},
        {1.16, 1.16, 1.16, {&s2, &s1, &s3, nullptr}, StoneGrade::Fail, false},
        {1.074, 1.074, 1.074, {&s2, &s1, &s3, &s4}, StoneGrade::Within, true},  // shown as 1.07
        // Each band takes both of its edges, at the shown decimals.
        {1.03, 1.03, 1.03, {&s2, &s1, &s3, &s4}, StoneGrade::Within, true},
        {1.07, 1.07, 1.07, {&s2, &s1, &s3, &s4}, StoneGrade::Within, true},
        {1.0251, 1.0251, 1.0251, {&s2, &s1, &s3, &s4}, StoneGrade::Within, true},
        {1.0249, 1.0249, 1.0249, {&s2, &s1, &s3, &s4}, StoneGrade::Previous, true},
        {1.02, 1.02, 1.02, {&s2, &s1, &s3, &s4}, StoneGrade::Previous, true},
        {0.98, 0.98, 0.98, {&s2, &s1, &s3, &s4}, StoneGrade::Previous, true},
        {0.97, 0.97, 0.97, {&s2, &s1, &s3, &s4}, StoneGrade::Fail, false},
        {1.0751, 1.0751, 1.0751, {&s2, &s1, &s3, &s4}, StoneGrade::Next, true},
        {1.08, 1.08, 1.08, {&s2, &s1, &s3, &s4}, StoneGrade::Next, true},
        {1.12, 1.12, 1.12, {&s2, &s1, &s3, &s4}, StoneGrade::Next, true},
        {1.13, 1.13, 1.13, {&s2, &s1, &s3, &s4}, StoneGrade::NextButOne, true},
        {1.17, 1.17, 1.17, {&s2, &s1, &s3, &s4}, StoneGrade::NextButOne, true},
        {1.18, 1.18, 1.18, {&s2, &s1, &s3, &s4}, StoneGrade::Fail, false},
        // Round enough as shown: 1.04 and 1.07 apart by less than the sum.
        {1.0351, 1.0749, 1.05, {&s2, &s1, &s3, &s4}, StoneGrade::Within, true},
        // Out by more than the sum once shown: 1.02 and 1.07.
        {1.0249, 1.0651, 1.05, {&s2, &s1, &s3, &s4}, StoneGrade::Fail, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const RoundVerdict verdict =
            GradeRound({c.inner * kMm, c.outer * kMm, c.size * kMm}, c.choice, 25.4, 2);
        EXPECT_EQ(verdict.grade, c.grade);
        EXPECT_EQ(verdict.pass, c.pass);
    }
}

// Bands with gaps between them, in inches at four decimals and in mils at one: a size in a gap
// fits no band.
TEST(RoundGrade, TakesTheEdgesOfEachBandInTheShownUnit) {
    const auto sized = [](double b) {
        CStone stone = Nominal(StoneShape::Round, 0, b);
        stone.m_plus = stone.m_minus = 0.0004;
        return stone;
    };
    // Each band is 0.0008 wide and the nominals are 0.0010 apart, so between the edges 0.0404 and
    // 0.0406 lies one shown size, 0.0405, that belongs to neither.
    const CStone s1 = sized(0.0390), s2 = sized(0.0400), s3 = sized(0.0410), s4 = sized(0.0420);
    const StoneChoice choice{&s2, &s1, &s3, &s4};
    struct Case {
        double size;  // inches
        StoneGrade grade;
    };
    const Case cases[] = {
        {0.0396, StoneGrade::Within},     {0.0404, StoneGrade::Within},
        {0.0395, StoneGrade::Fail},       {0.0394, StoneGrade::Previous},
        {0.0386, StoneGrade::Previous},   {0.0385, StoneGrade::Fail},
        {0.0405, StoneGrade::Fail},       {0.0406, StoneGrade::Next},
        {0.0414, StoneGrade::Next},       {0.0415, StoneGrade::Fail},
        {0.0416, StoneGrade::NextButOne}, {0.0424, StoneGrade::NextButOne},
        {0.0425, StoneGrade::Fail},
    };
    struct Unit {
        double factor;
        int digits;
    };
    // In mils at one decimal 0.0404 is shown as 40.4. The step is the same 0.0001 inch, so both
    // units must give the same grades.
    for (const Unit unit : {Unit{1, 4}, Unit{1000, 1}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.size << " at " << unit.factor);
            const RoundVerdict verdict =
                GradeRound({c.size, c.size, c.size}, choice, unit.factor, unit.digits);
            EXPECT_EQ(verdict.grade, c.grade);
            EXPECT_EQ(verdict.pass, c.grade != StoneGrade::Fail);
        }
    }
}

/// A parallel I/O card with port A for inputs and port B for outputs, the bytes kept for the test.
struct KeptPorts : CardPorts {
    // Shared between copies, so the copy handed to the card writes into the map that the test
    // reads.
    std::shared_ptr<std::map<int, std::uint8_t>> bytes =
        std::make_shared<std::map<int, std::uint8_t>>();
    // An address that was never written reads as 0, because operator[] creates it with that value.
    std::optional<std::uint8_t> Read(int address) override { return (*bytes)[address]; }
    bool Write(int address, std::uint8_t byte) override {
        (*bytes)[address] = byte;
        return true;
    }
};

// Each dimension a shape files is judged against its own nominal, with the length tolerances or,
// for an angle, the angle ones, in the shown unit: a value shown on either edge of its band
// passes, one digit beyond it fails, and only a checked dimension fails the stone. The grade
// lights its one output.
TEST(StoneGrade, EachDimensionPassesOnBothEdgesOfItsBandAndFailsOneDigitBeyond) {
    struct Case {
        const char* what;
        StoneShape shape;
        std::vector<Outline> outline;
        std::vector<int> slots;
    };
    // The slots index the values, flags and results of a shape. The marquise's fourth is left out:
    // its flag is overwritten with the third's, so it cannot be checked on its own.
    const Case cases[] = {
        {"pear", StoneShape::Pear, {PearOutline()}, {0, 1, 2}},
        {"marquise", StoneShape::Marquise, {MarquiseOutline()}, {0, 1, 2}},
        {"square",
         StoneShape::Square,
         {Polygon({{-0.05, -0.03}, {0.05, -0.03}, {0.05, 0.03}, {-0.05, 0.03}})},
         {0, 1}},
        {"heart", StoneShape::Heart, HeartOutlines(), {0, 1, 2, 3, 4, 5}},
        {"oval", StoneShape::Oval, {Ellipse(0.12, 0.08)}, {0, 1}},
        {"emerald cut", StoneShape::EmeraldCut, {EmeraldOutline()}, {0, 1, 2, 3}},
        {"cushion", StoneShape::Cushion, {CushionOutline()}, {0, 1, 2, 3}},
        {"trillion", StoneShape::Trillion, {TrillionOutline()}, {0, 1, 2, 3, 4, 5}},
    };
    // Shown units in one stored unit: millimetres in an inch and degrees in a radian. This kMm is
    // the inverse of the one in the round-stone test.
    constexpr double kMm = 25.4, kDegree = 180 / kPi;
    constexpr double kLengthTolerance = 0.010, kAngleTolerance = 0.5;  // mm, degrees
    constexpr double kDigit = 0.001;
    struct Edge {
        const char* what;
        double beyond;  ///< shown units past the edge, 0 or one digit
        bool upper;     ///< the value stands on the plus side of its nominal
    };
    // Each pair differs by one shown digit, the smallest step that can turn a pass into a failure.
    const Edge edges[] = {
        {"on the upper edge", 0, true},
        {"a digit above", kDigit, true},
        {"on the lower edge", 0, false},
        {"a digit below", kDigit, false},
    };
    Workstation ws;
    ws.Control().SetUnit(LengthUnit::Millimetre);
    ws.Control().resultDigits = ws.Control().displayDigits = 3;
    ws.Control().angleUnit = AngleUnit::Degrees;
    CDigitalIO& io = ws.engine.GetDigitalIO();
    KeptPorts ports;
    const auto bytes = ports.bytes;
    // The card owns a copy of the ports, and `bytes` still points to the map that this copy writes
    // to.
    io.SetPorts(std::make_unique<KeptPorts>(ports));
    io.SetIODir(0, CPort::kInput);
    io.SetIODir(1, CPort::kOutput);
    io.Enable(1);
    io.Generate();
    const int gradeOutputs = CDigitalIO::kDefaultAddress + 1;  // port B, outputs 0 to 7
    for (const Case& c : cases) {
        DrawnStone stone{c.outline, 720};
        // A first measurement gives the values that the nominals are then built around. The
        // outline is fixed, so MeasureStone finds the same values again.
        CStone probe;
        probe.m_shape = static_cast<std::uint16_t>(c.shape);
        StoneValues measured{};
        ASSERT_TRUE(StoneGauge{stone}.Measure(probe, measured)) << c.what;
        for (const int slot : c.slots) {
            const bool angle = IsStoneAngle(c.shape, StoneValue{slot});
            const double factor = angle ? kDegree : kMm;
            const double tolerance = angle ? kAngleTolerance : kLengthTolerance;
            // The nominals of the other dimensions are far off, and they are not checked.
            CStone record;
            record.m_shape = probe.m_shape;
            record.m_values.fill(1.0);
            record.m_check.fill(0);
            record.m_check[static_cast<std::size_t>(slot)] = 1;
            record.m_plus = record.m_minus = kLengthTolerance / kMm;
            record.m_plusAngle = record.m_minusAngle = kAngleTolerance / kDegree;
            // Rounded to the shown digit, so the nominal lies a whole number of digits away from
            // the value that is compared.
            const double shown =
                std::round(measured[static_cast<std::size_t>(slot)] * factor / kDigit) * kDigit;
            for (const Edge& edge : edges) {
                SCOPED_TRACE(testing::Message() << c.what << " slot " << slot << " " << edge.what);
                // A length shown as 2.794 with a tolerance of 0.010 gets the nominal 2.784 for its
                // upper edge. One digit beyond takes 2.783, which puts the length 0.011 over, and
                // it fails.
                const double nominal =
                    edge.upper ? shown - tolerance - edge.beyond : shown + tolerance + edge.beyond;
                // The record holds inches or radians, so the nominal goes back through the factor.
                record.m_values[static_cast<std::size_t>(slot)] = nominal / factor;
                const bool inside = edge.beyond == 0;
                ws.engine.ClearResults();
                StoneValues values{};
                const StoneVerdict verdict =
                    MeasureStone(ws.engine, stone, record, {}, "S1", values);
                ASSERT_TRUE(verdict.measured);
                // Results are filed in slot order into the list just emptied, so slot and index
                // agree.
                const CResult* result = ws.engine.GetResult(slot);
                ASSERT_TRUE(result);
                EXPECT_EQ(result->Passed(), inside);
                EXPECT_DOUBLE_EQ(result->m_dNominal, nominal / factor);
                EXPECT_EQ(verdict.pass, inside);
                const StoneGrade grade = inside ? StoneGrade::Within : StoneGrade::Fail;
                EXPECT_EQ(verdict.grade, grade);
                // The low five outputs stand for the grades, one bit each. Comparing all five
                // shows that the grade's own output is lit and that the one from the edge before
                // has gone out.
                EXPECT_EQ((*bytes)[gradeOutputs] & 0x1F, 1 << static_cast<int>(grade));
            }
        }
    }
}

TEST(StoneResults, NameTheSlotsOfEachShapeWithTheirNominalsAndTolerances) {
    CStone heart = Nominal(StoneShape::Heart, 0.1, 0.2);
    heart.m_values[5] = 1.2;
    heart.m_plusAngle = 0.05;
    const auto results = StoneResults(heart, "Heart3", 4);
    // A heart fills all six places. A shape with fewer dimensions leaves the rest null, as the
    // square does with its third.
    ASSERT_EQ(results.size(), 6U);
    EXPECT_EQ(results[0]->m_strTitle, "A");
    EXPECT_EQ(results[0]->m_strName, "Heart3");
    EXPECT_EQ(results[1]->m_dNominal, 0.2);
    EXPECT_EQ(results[5]->m_wUnit, ResultUnit::Angle);
    // The sixth value of a heart is an angle, so it takes m_plusAngle and not the 0.001 set for
    // lengths.
    EXPECT_EQ(results[5]->m_dPlus, 0.05);
    EXPECT_EQ(results[5]->m_dNominal, 1.2);
    const auto square = StoneResults(Nominal(StoneShape::Square, 0, 0), "Square1", 4);
    EXPECT_TRUE(square[1] && !square[2]);
    const auto round = StoneResults(Nominal(StoneShape::Round, 0, 0.04), "Round1", 4);
    EXPECT_EQ(round[0]->m_strTitle, "Min");
    // A round stone has its nominal in the second value, and it goes with the second result.
    EXPECT_EQ(round[1]->m_dNominal, 0.04);
    EXPECT_FALSE(round[2]) << "the least-squares size grades but is not filed";
}

}  // namespace
}  // namespace kep
