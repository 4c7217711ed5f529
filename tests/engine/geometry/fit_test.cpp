/*
 * Checks the fits of lines, planes, circles, spheres, cylinders and cones, together with their
 * form errors and the dropping of outliers. Ring, Sections and OnOneLine produce points whose
 * exact shape is known, mostly around kFarAway, so that a method losing digits far from the origin
 * shows up. Each fit must find the shape again within a narrow tolerance or refuse. Several tests
 * also hold that a refused fit leaves the earlier values of the shape in place, which callers may
 * then go on using.
 */
#include "engine/geometry/line.h"
#include "engine/geometry/plane.h"
#include "engine/geometry/solids.h"
#include "tests/kit/engine/exact_shapes.h"

#include <limits>

namespace kep {
namespace {

using enum ProjectionPlane;

// The last three axes are level. A plane square to one of them stands upright and cannot be
// written as z = a x + b y + c, so a fit relying on that form would break down there.
const CDPoint kAxes[] = {
    {0, 0, 1}, Normalized({0.2, -0.3, 1}), Normalized({1, 1, 0}), {1, 0, 0}, {0, 1, 0}};

/// Collinear, but not exactly so once the coordinates have been rounded.
std::vector<CDPoint> OnOneLine() {
    std::vector<CDPoint> points;
    for (const double t : {0.0, 0.1, 0.7, 1.3, 2.9})
        points.push_back(kFarAway + CDPoint{0.3, 0.7, 0.1} * t);
    return points;
}

/// Three points at each height along the axis, each section begun at another angle.
std::vector<CDPoint> Sections(const CDPoint& axis, std::initializer_list<double> heights,
                              double radiusAtBase, double taper) {
    // A taper of 0 gives a cylinder. A base radius of 0 puts the apex of a cone at kFarAway, and
    // the heights then count from the apex.
    std::vector<CDPoint> points;
    for (const double height : heights)
        for (const CDPoint& p :
             Ring(kFarAway + axis * height, axis, radiusAtBase + taper * height, 3, 2 * height))
            points.push_back(p);
    return points;
}

// The points stand in pairs square to the line, so only an orthogonal fit finds it again.
TEST(LineFit, MinimisesPerpendicularDistancesInEveryPlaneAndDirection) {
    for (const ProjectionPlane plane : {XY, YZ, ZX})
        for (int degrees = 0; degrees < 180; degrees += 15) {
            SCOPED_TRACE(degrees);
            const double cos = std::cos(degrees * kRadiansPerDegree);
            const double sin = std::sin(degrees * kRadiansPerDegree);
            const auto at = [&](double along, double across) {
                // All three coordinates start as the distance along the line, and SetIn then
                // replaces the two that belong to the plane. The third keeps varying from point to
                // point, so a fit that let it in would be found out.
                CDPoint offset{along, along, along};
                offset.SetIn(plane, {along * cos - across * sin, along * sin + across * cos});
                return kFarAway + offset;
            };
            const std::vector points{at(-1, 0.2), at(-1, -0.2), at(2, 0.1), at(2, -0.1)};

            CDLine line;
            ASSERT_TRUE(line.Fit(points, plane));
            EXPECT_NEAR(line.Distance(at(-3, 0)), 0, 1e-11);
            EXPECT_NEAR(line.Distance(at(3, 0)), 0, 1e-11);
            EXPECT_NEAR(std::hypot(line.a, line.b), 1, 1e-15);
            ASSERT_TRUE(line.Straightness(points, plane));
            // Straightness is the largest distance to one side, 0.2, and not the full width of
            // 0.4.
            EXPECT_NEAR(line.straightness, 0.2, 1e-11);
        }
}

TEST(LineFit, RefusesPointsThatGiveNoDirection) {
    CDLine line;
    EXPECT_FALSE(line.Fit(std::vector{kFarAway}, ZX));
    // The plane is taken over even though the fit is refused for want of a second point.
    EXPECT_EQ(line.plane, ZX);
    // Points spread evenly round a circle scatter equally in each direction, so no direction
    // stands out.
    EXPECT_FALSE(line.Fit(Ring({3, 4, 0}, {0, 0, 1}, 1, 8), XY));
    EXPECT_FALSE(line.Fit({0, 0, 0}, {1, std::numeric_limits<double>::quiet_NaN(), 0}, XY));
    EXPECT_FALSE(line.IsValid());
}

TEST(LineFit, DropsAtMostTwoOutliers) {
    const std::vector<CDPoint> measured{{0, 1, 0},   {1, 1, 0}, {2, 1.5, 0}, {3, 1, 0},
                                        {4, 0.7, 0}, {5, 1, 0}, {6, 1, 0}};
    // The outliers are 1.5 at x = 2 and 0.7 at x = 4. Dropping one leaves the line tilted by the
    // other; from two on it is exactly y = 1. Asking for 5 must give that line too.
    for (const int count : {1, 2, 5}) {
        auto points = measured;
        CDLine line;
        ASSERT_TRUE(line.Fit(points, XY));
        ASSERT_TRUE(line.Outlier(points, count));
        // A dropped point is overwritten by the last one kept, so Outlier reorders the caller's
        // points. That is why each pass works on a copy.
        EXPECT_EQ(points[2], measured.back());
        EXPECT_EQ(line.Distance({9, 1, 0}) < 1e-12, count > 1);
        // Three points are too few to drop one from.
        EXPECT_FALSE(line.Outlier(std::span{points}.first(3), count));
    }
}

TEST(Line3DFit, RunsThroughTheCentroidFromTheFirstPointToTheLast) {
    for (const CDPoint& axis : kAxes)
        for (const double sense : {1, -1}) {
            // The sections lie evenly about height 0, so the centroid is kFarAway. With the sense
            // -1 the heights run from 2 down to -2, and the direction has to turn round with the
            // order of the points.
            const auto points = Sections(axis, {-2 * sense, 0, 2 * sense}, 0.25, 0);
            CD3Line line;
            ASSERT_TRUE(line.FitLine3(points));
            EXPECT_TRUE(IsAt(line.direction, axis * sense));
            EXPECT_TRUE(IsAt(line.point, kFarAway));
            line.Straightness(points);
            EXPECT_NEAR(line.straightness, 0.25, 1e-11);
        }
    EXPECT_FALSE(CD3Line{}.FitLine3(std::vector(3, kFarAway * 0.1)));
    EXPECT_FALSE(CD3Line{}.FitLine3({}));
}

TEST(PlaneFit, IsOrthogonalWhereFitLSIsVertical) {
    const CDPoint normal = Normalized({-1, 0, 1});
    auto points = Ring(kFarAway + normal * 0.5, normal, 2, 4);
    for (const CDPoint& p : Ring(kFarAway - normal * 0.5, normal, 2, 4))
        points.push_back(p);

    CDPlane plane;
    ASSERT_TRUE(plane.Fit(points));
    EXPECT_TRUE(IsAt(plane.normal, normal));
    EXPECT_NEAR(plane.a, 1, 1e-12);
    EXPECT_NEAR(plane.Distance(kFarAway), 0, 1e-11);
    // The rings lie 0.5 on either side of the plane, and flatness is that distance to one side,
    // not the thickness of 1.
    plane.Flatness(points);
    EXPECT_NEAR(plane.flatness, 0.5, 1e-11);

    // The variance is 2 along the slope and 1/4 across it, so z on x gives (2 - 1/4) / (2 + 1/4).
    ASSERT_TRUE(plane.FitLS(points));
    EXPECT_NEAR(plane.a, 7.0 / 9, 1e-12);
    EXPECT_NEAR(plane.b, 0, 1e-12);
    EXPECT_NEAR(plane.Distance(kFarAway), 0, 1e-11);
}

TEST(PlaneFit, RefusesLinesAndVerticalPlanes) {
    // The first set leaves the plane free to turn about a line; the second lies in an upright
    // plane, which has no a, b and c. Either way the old coefficients must stay, as the check on c
    // shows.
    for (const auto& points : {OnOneLine(), Ring(kFarAway, {1, 2, 0}, 2, 6)}) {
        CDPlane plane{1, 2, 3};
        EXPECT_FALSE(plane.Fit(points));
        EXPECT_FALSE(plane.FitLS(points));
        EXPECT_EQ(plane.c, 3);
    }
}

TEST(PlaneFit, DropsOutliersOnBothSidesAndReportsCoplanarity) {
    std::vector<CDPoint> points{{0.2, 0, 5.3}, {0, 0.2, 4.9}};
    for (const CDPoint& p : Ring({0, 0, 5}, {0, 0, 1}, 3, 12))
        points.push_back(p);

    CDPlane plane{0, 0, 5};
    // The points reach 0.3 above the plane and 0.1 below it. Total adds the two, while the
    // single-sided modes count below as positive and above as negative.
    for (const auto& [mode, expected] : {std::pair{Coplanarity::Total, 0.4},
                                         {Coplanarity::DeepestBelow, 0.1},
                                         {Coplanarity::HighestAbove, -0.3}}) {
        plane.CoPlane(points, mode);
        EXPECT_NEAR(plane.flatness, expected, 1e-12);
    }
    ASSERT_TRUE(plane.Fit(points));
    // Dropping 12 of the 14 points would leave two, too few for a plane.
    EXPECT_FALSE(plane.Outlier(points, 12));
    ASSERT_TRUE(plane.Outlier(points, 2));
    EXPECT_TRUE(IsAt({plane.a, plane.b, plane.c}, {0, 0, 5}));
}

TEST(CircleFit, RecoversAShortArcFarFromTheOrigin) {
    CDCircle circle{0, 0, 7, 0};
    auto points = Ring(kFarAway, {0, 0, 1}, 0.5, 20, 1, 30 * kRadiansPerDegree);
    ASSERT_TRUE(circle.Fit(points));
    EXPECT_TRUE(IsAt(circle.centre, {kFarAway.x, kFarAway.y, 7}, 1e-10));
    EXPECT_NEAR(circle.radius, 0.5, 1e-10);

    points.push_back(kFarAway + CDPoint{0.53, 0, 0});
    points.push_back(kFarAway + CDPoint{0, -0.49, 0});
    // The form error is taken against the circle already fitted, without a new fit: 0.03 outside
    // plus 0.01 inside makes 0.04.
    ASSERT_TRUE(circle.Circularity(points));
    EXPECT_NEAR(circle.circularity, 0.04, 1e-10);
}

TEST(CircleFit, AddsTheDeviationsOfPointsAllOnOneSide) {
    CDCircle circle{1, 1, 5, 2};
    EXPECT_FALSE(circle.Fit(std::vector<CDPoint>{{3, 1, 0}, {1, 3, 0}}));
    EXPECT_FALSE(circle.Fit(std::vector<CDPoint>{{0, 0, 0}, {1, 1, 0}, {3, 3, 0}}));
    // The points lie 0.1, 0.3 and 0.2 outside the circle. The result adds the sizes of the largest
    // and the smallest deviation, 0.3 + 0.1 = 0.4, where their difference would be 0.2.
    ASSERT_TRUE(circle.Circularity(std::vector<CDPoint>{{3.1, 1, 9}, {1, -1.3, 9}, {-1.2, 1, 9}}));
    EXPECT_NEAR(circle.circularity, 0.4, 1e-15);
    EXPECT_NEAR(circle.DistanceOffCircle(1, 0.5), -1.5, 1e-15);
    EXPECT_TRUE(IsAt(circle.centre, {1, 1, 5}));
    EXPECT_EQ(circle.radius, 2);
}

// SignedDistance counts below the plane as positive, but Distance turns the sign so that the
// origin's side is positive. For z = 2 x - 2 y - 6 the origin is above, so -2 becomes 2 and the
// point at z = -9 changes from 1 to -1.
TEST(PlaneFit, KeepsTheOriginsSideNonNegative) {
    // z = 2 x - 2 y - 6 has the normal (2, -2, -1) of length 3.
    const CDPlane plane{2, -2, -6};
    EXPECT_DOUBLE_EQ(plane.Distance({0, 0, 0}), 2);
    EXPECT_DOUBLE_EQ(plane.SignedDistance({0, 0, 0}), -2) << "the origin is above";
    EXPECT_DOUBLE_EQ(plane.SignedDistance({0, 0, -9}), 1) << "below is positive";
    EXPECT_DOUBLE_EQ(plane.Distance({0, 0, -9}), -1);
    EXPECT_DOUBLE_EQ(CDPlane(2, -2, 6).Distance({0, 0, 0}), 2);

    CDPlane level{0, 0, 0};
    level.CoPlane(std::vector<CDPoint>{{0, 0, 1}, {1, 0, 3}, {0, 1, 2}}, Coplanarity::DeepestBelow);
    // No point is below the plane, so the depth is 0 and not negative. The plane itself counts as
    // an end, which makes Total 3 and not 3 - 1 = 2.
    EXPECT_EQ(level.flatness, 0);
    level.CoPlane(std::vector<CDPoint>{{0, 0, 1}, {1, 0, 3}, {0, 1, 2}}, Coplanarity::HighestAbove);
    EXPECT_EQ(level.flatness, -3);
    level.CoPlane(std::vector<CDPoint>{{0, 0, 1}, {1, 0, 3}, {0, 1, 2}}, Coplanarity::Total);
    EXPECT_EQ(level.flatness, 3);
}

TEST(RoundFits, RefuseDegeneratePointsEvenWhenRoundingHidesIt) {
    EXPECT_FALSE(CDCircle{}.Fit(OnOneLine()));
    EXPECT_FALSE(CDCircle{}.Fit(std::vector<CDPoint>{{0, 0, 0}, {1e-9, 0, 0}, {0, 1e-9, 0}}))
        << "too close together";
    EXPECT_FALSE(CD3DCircle{}.FitCircle3(OnOneLine()));
    // The points of one circle lie on endless many spheres, so nine of them are no better than
    // three.
    EXPECT_FALSE(CDSphere{}.FitSphere(Ring(kFarAway, kAxes[1], 2, 9)));
    // A cylinder takes at least six points; this is one short.
    EXPECT_FALSE(CDCylinder{}.FitCylinder(Ring(kFarAway, kAxes[1], 2, 5)));
    EXPECT_FALSE(CDCylinder{}.FitCylinder(Ring(kFarAway, kAxes[1], 2, 6))) << "one section twice";
    EXPECT_FALSE(CDCone{}.FitCone(Sections(kAxes[1], {0, 1, 2}, 2, 0))) << "a cylinder has no apex";
}

TEST(Circle3DFit, RecoversCirclesOfAnyTilt) {
    for (const CDPoint& axis : kAxes) {
        CD3DCircle circle;
        CDPoint rimX;
        CDPoint rimY;
        ASSERT_TRUE(circle.FitCircle3(Ring(kFarAway, axis, 5, 7, 1, kPi), rimX, rimY));
        EXPECT_TRUE(IsAt(circle.centre, kFarAway, 1e-11));
        EXPECT_NEAR(circle.radius, 5, 1e-11);
        EXPECT_NEAR(circle.circularity, 0, 1e-11);
        // The two rim points lie a quarter turn apart at radius 5, so their cross product is 5 * 5
        // = 25 long and runs along the axis. Its sense is left open, hence the absolute value.
        EXPECT_NEAR(std::abs(Dot(Cross(rimX - kFarAway, rimY - kFarAway), axis)), 25, 1e-10);
    }
}

TEST(RoundFits, AreExactOnTheFewestPointsTheyTake) {
    CD3DCircle circle;
    CDPoint rimX;
    CDPoint rimY;
    ASSERT_TRUE(
        circle.FitCircle3(std::vector<CDPoint>{{6, 1, 2}, {1, 6, 2}, {-4, 1, 2}}, rimX, rimY));
    EXPECT_TRUE(IsAt(circle.centre, {1, 1, 2}, 1e-13));
    EXPECT_NEAR(circle.radius, 5, 1e-13);
    EXPECT_NEAR((rimX - circle.centre).Length(), 5, 1e-13);
    EXPECT_NEAR((rimY - circle.centre).Length(), 5, 1e-13);
    EXPECT_NEAR(Dot(rimX - circle.centre, rimY - circle.centre), 0, 1e-12);

    CDSphere sphere;
    ASSERT_TRUE(
        sphere.FitSphere(std::vector<CDPoint>{{3, 2, 3}, {1, 4, 3}, {1, 2, 5}, {-1, 2, 3}}));
    EXPECT_TRUE(IsAt(sphere.centre, {1, 2, 3}, 1e-13));
    EXPECT_NEAR(sphere.radius, 2, 1e-13);
    // The next two calls are refused, four points in the plane z = 3 and then just three points,
    // and neither may disturb the sphere found before.
    const CDSphere before = sphere;
    EXPECT_FALSE(
        sphere.FitSphere(std::vector<CDPoint>{{3, 2, 3}, {1, 4, 3}, {1, 0, 3}, {-1, 2, 3}}));
    EXPECT_FALSE(sphere.FitSphere(std::vector<CDPoint>{{3, 2, 3}, {1, 4, 3}, {1, 2, 5}}));
    EXPECT_EQ(sphere.centre, before.centre);
    EXPECT_EQ(sphere.radius, before.radius);

    // Two sections of three points: the centre at their mean height, on the axis.
    CDCylinder cylinder;
    ASSERT_TRUE(cylinder.FitCylinder(
        std::vector<CDPoint>{{3, 1, 0}, {1, 3, 0}, {-1, 1, 0}, {1, 3, 4}, {-1, 1, 4}, {1, -1, 4}}));
    EXPECT_TRUE(IsAt(cylinder.centre, {1, 1, 2}, 1e-13));
    EXPECT_NEAR(cylinder.radius, 2, 1e-13);
    // This accepts an axis pointing up or down and does not require a unit length.
    EXPECT_NEAR(std::abs(cylinder.direction.z), cylinder.direction.Length(), 1e-13);

    CD3Line line{{1, 2, 3}, {4, 5, 6}};
    EXPECT_FALSE(line.FitLine3(std::vector<CDPoint>{{9, 9, 9}}));
    EXPECT_EQ(line.direction, CDPoint(1, 2, 3));
    EXPECT_EQ(line.point, CDPoint(4, 5, 6));
}

TEST(SphereFit, RecoversASphereFromItsCap) {
    // The ring is 0.4 up the axis with a radius of 0.3, which is 0.5 from the centre. It covers
    // half a turn; the added pole at 0.5 keeps the points from lying in one plane.
    auto points = Ring(kFarAway + kAxes[1] * 0.4, kAxes[1], 0.3, 5, 0, kPi);
    points.push_back(kFarAway + kAxes[1] * 0.5);
    CDSphere sphere;
    ASSERT_TRUE(sphere.FitSphere(points));
    EXPECT_TRUE(IsAt(sphere.centre, kFarAway, 1e-10));
    EXPECT_NEAR(sphere.radius, 0.5, 1e-10);
}

TEST(CylinderFit, RecoversAnyAxisFromTheFirstFiveSections) {
    for (const CDPoint& axis : kAxes) {
        auto points = Sections(axis, {-2, -1, 0, 1, 2}, 0.75, 0);
        // Five sections of three make 15 points. The three added at the origin are far off the
        // cylinder and would ruin the fit if points beyond the first 15 were used.
        points.insert(points.end(), 3, CDPoint{});
        CDCylinder cylinder;
        ASSERT_TRUE(cylinder.FitCylinder(points));
        EXPECT_TRUE(IsAt(cylinder.direction, axis, 1e-11));
        EXPECT_TRUE(IsAt(cylinder.centre, kFarAway, 1e-11));
        EXPECT_NEAR(cylinder.radius, 0.75, 1e-11);
    }
}

TEST(ConeFit, RecoversApexAndAngleOnEitherSideOfNinetyDegrees) {
    for (const CDPoint& axis : kAxes)
        for (const double degrees : {10, 60, 90, 120, 170}) {
            SCOPED_TRACE(degrees);
            const double angle = degrees * kRadiansPerDegree;
            CDCone cone;
            // The radius grows by tan(angle / 2) per unit of height, since the angle is the full
            // opening: 90 degrees gives a radius equal to the height. The sections run from height
            // 3 down to 0.5, and the direction is expected to point the same way, towards the
            // apex.
            ASSERT_TRUE(cone.FitCone(Sections(axis, {3, 2, 0.5}, 0, std::tan(angle / 2))));
            EXPECT_NEAR(cone.angle, angle, 1e-10);
            EXPECT_TRUE(IsAt(cone.Point(), kFarAway, 1e-10));
            EXPECT_TRUE(IsAt(cone.direction, axis * -1, 1e-10));
        }
}

}  // namespace
}  // namespace kep
