/*
 * Checks constructions on points, lines, circles, planes, spheres and lines in space against
 * results worked out by hand, mostly from 3-4-5 triangles. Through builds a line from two points,
 * and PassesThrough compares a line with two points that it must contain. Most operations change
 * the object they are called on and report success, so the tests also check what a refused call
 * leaves behind. Circle cases are often moved out to kFarAway, where rounding weighs more, and
 * some answers are compared after that shift is taken off again.
 */
#include "engine/geometry/line.h"
#include "engine/geometry/plane.h"
#include "engine/geometry/solids.h"
#include "tests/kit/engine/exact_shapes.h"

namespace kep {
namespace {

using enum ProjectionPlane;

CDLine Through(const CDPoint& p, const CDPoint& q, ProjectionPlane plane = XY) {
    CDLine line;
    EXPECT_TRUE(line.Fit(p, q, plane));
    return line;
}

// Two distinct points fix a line, so this comparison does not depend on the scale or the sign of
// the coefficients, which differ between lines that are otherwise the same. A failure prints the
// equation in the plane's own coordinates u and v.
testing::AssertionResult PassesThrough(const CDLine& line, const CDPoint& p, const CDPoint& q) {
    if (line.IsValid() && line.Distance(p) < 1e-11 && line.Distance(q) < 1e-11)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << line.a << " u + " << line.b << " v + " << line.c;
}

TEST(Point, GivesDirectionsOverAFullTurnAndTurnsCounterClockwise) {
    const CDPoint centre{3, 2, 0};
    for (int eighth = 0; eighth < 8; ++eighth) {
        CDPoint p{5, 2, 7};
        p.Rotate(centre, eighth * kQuarterPi);
        EXPECT_NEAR(centre.FullAngle(p), eighth * kQuarterPi, 1e-14);
        // Naming ZX still gives the level distance of 2, at each of the eight angles. Space brings
        // in the height difference of 7 as well.
        EXPECT_NEAR(centre.Distance(p, ZX), 2, 1e-14);
        EXPECT_NEAR(centre.Distance(p, Space), std::hypot(2, 7), 1e-14);
    }
    // Straight below the centre is 270 degrees, not -90: the angle runs from 0 up to a full turn.
    EXPECT_DOUBLE_EQ(centre.FullAngle({3, 1, 0}), 1.5 * kPi);
}

TEST(Point, AreasHoldTheirBorders) {
    const CDPoint centre{1, 1, 0};
    // 3-4-5 keeps the disc's border exact; the square's corner lies outside the disc.
    EXPECT_TRUE(centre.PtInArea({4, 5, 9}, 5, Vicinity::Disc));
    EXPECT_FALSE(centre.PtInArea({4, 5.001, 0}, 5, Vicinity::Disc));
    EXPECT_TRUE(centre.PtInArea({6, -4, 0}, 5, Vicinity::Square));
    EXPECT_FALSE(centre.PtInArea({6, -4, 0}, 5, Vicinity::Disc));
    EXPECT_FALSE(centre.PtInArea({6.001, 0, 0}, 5, Vicinity::Square));
    // This form takes two opposite corners, which need not be ordered: x goes from 3 down to 1
    // while y goes from -2 up to 1. The point sits on a corner and counts as inside, whatever its
    // height.
    EXPECT_TRUE(centre.PtInArea({3, -2, 5}, {1, 1, 0}));
    EXPECT_TRUE(CDPoint(3, 1, 0).PtInArea({3, -2, 0}, {1, 1, 0}));
    EXPECT_FALSE(CDPoint(3.001, 1, 0).PtInArea({3, -2, 0}, {1, 1, 0}));
    EXPECT_EQ(centre.Distance({1, 1, 5}, XY), 0);
    EXPECT_EQ(centre.Distance({1, 1, 5}, Space), 5);
}

// Assignment copies all four coordinates but not the dimension, so p stays at 2 while its values
// become 1, 2, 3, 4. Copy construction does take the dimension over.
TEST(Point, AssignmentKeepsTheDimensionOfItsTarget) {
    CDPoint p;
    p.SetDim(2);
    p = CDPoint{1, 2, 3, 4};
    EXPECT_EQ(p.GetDim(), 2);
    EXPECT_EQ(p, CDPoint(1, 2, 3, 4));
    EXPECT_EQ(CDPoint(p).GetDim(), 2);
}

TEST(Point, ProjectsAndMirrorsWithinThePlaneOfTheLine) {
    // In the YZ plane the line is z = y - 1. The point y = 4, z = 1 has its foot at (3, 2), and
    // going the same way again gives the image (2, 3). X is outside the plane and stays 9.
    const CDLine line = Through({0, 1, 0}, {0, 3, 2}, YZ);
    CDPoint foot{9, 4, 1};
    CDPoint image = foot;
    ASSERT_TRUE(foot.Project(line));
    ASSERT_TRUE(image.Mirror(line));
    EXPECT_TRUE(IsAt(foot, {9, 3, 2}));
    EXPECT_TRUE(IsAt(image, {9, 2, 3}));
    EXPECT_FALSE(image.Mirror(CDLine{}));
    EXPECT_TRUE(IsAt(image, {9, 2, 3}));
}

TEST(Lines, CrossUnlessParallelOrInDifferentPlanes) {
    const CDLine line = Through({10.1, 20.3, 0}, {10.4, 21, 0});
    CDPoint p{0, 0, 5};
    ASSERT_TRUE(p.Intersect(line, Through({9, 21, 0}, {12, 21, 0})));
    EXPECT_TRUE(IsAt(p, {10.4, 21, 5}));
    // Both lines rise 0.7 for 0.3, but the differences of these decimals are not exact. The
    // parallel check therefore needs a tolerance, or the lines would cross at some remote point.
    EXPECT_FALSE(p.Intersect(line, Through({3.3, 0.1, 0}, {3.6, 0.8, 0})));
    EXPECT_FALSE(p.Intersect(line, Through({0, 0, 0}, {0, 1, 0}, YZ)));
    EXPECT_TRUE(IsAt(p, {10.4, 21, 5}));
}

TEST(Lines, AreMovedTurnedAndSquared) {
    CDLine line{2, 0, -6};  // x = 3
    EXPECT_EQ(line.GetSlope(), kNoCoordinate);
    line.Move(0.5, LineSide::Positive);
    EXPECT_DOUBLE_EQ(line.GetX(8), 3.5);
    line.Rotate({3, 0, 0}, kQuarterPi);
    EXPECT_TRUE(PassesThrough(line, {3, 0, 0}, {0, 3, 0}));
    EXPECT_DOUBLE_EQ(line.GetAngleX(), kQuarterPi);
    line.Perpendicular({1, 5, 0});
    EXPECT_TRUE(PassesThrough(line, {1, 5, 0}, {2, 6, 0}));
    EXPECT_DOUBLE_EQ(line.GetAngleY(), 3 * kQuarterPi);
    line.Rotate({1, 5, 0}, -kQuarterPi);
    EXPECT_TRUE(PassesThrough(line, {-9, 5, 0}, {9, 5, 0}));
}

TEST(Lines, MirrorAboutCrossingAndParallelLines) {
    const CDLine mirror = Through({1, 0, 0}, {2, 1, 0});  // (x, y) becomes (y + 1, x - 1)
    // The first two lines cross the mirror y = x - 1. The third is parallel to it and the last is
    // so by all but 1e-9, where a method built on the crossing point would lose its accuracy.
    for (const CDPoint& other : {CDPoint{7, 5, 0}, {4, 9, 0}, {6, 7, 0}, {6, 7 + 1e-9, 0}}) {
        CDLine line = Through({4, 5, 0}, other);
        ASSERT_TRUE(line.Mirror(mirror));
        EXPECT_TRUE(PassesThrough(line, {6, 3, 0}, {other.y + 1, other.x - 1, 0}));
    }
    EXPECT_FALSE(CDLine(1, 1, 0, YZ).Mirror(mirror));
}

TEST(Lines, BisectAnglesAndGaps) {
    // The signs of the coefficients choose between the two bisectors. For x = 3 and y = 2 the
    // scaled equations add up to x + y = 5, through (3, 2) and (4, 1); with the second one negated
    // they give x - y = 1. Scaling comes first, as 5 y - 10 would otherwise weigh five times as
    // much. Parallel lines give the line midway, whichever way their normals point.
    const struct {
        CDLine first, second;
        CDPoint p, q;
    } cases[] = {
        {{1, 0, -3}, {0, 5, -10}, {3, 2, 0}, {4, 1, 0}},
        {{1, 0, -3}, {0, -5, 10}, {3, 2, 0}, {4, 3, 0}},
        {{1, 2, -3}, {-2, -4, 14}, {5, 0, 0}, {1, 2, 0}},
        {{0, 1, -1}, {0, 2, -6}, {0, 2, 0}, {7, 2, 0}},
        // A level fit and a slightly tilted one come with opposite normals.
        {Through({0, 1, 0}, {4, 1, 0}),
         Through({0, 3, 0}, {4, 3 + 2e-7, 0}),
         {0, 2, 0},
         {4, 2 + 1e-7, 0}},
    };
    // The cases are copied, not referenced, because Bisect overwrites the line.
    for (auto [line, other, p, q] : cases) {
        ASSERT_TRUE(line.Bisect(other));
        EXPECT_TRUE(PassesThrough(line, p, q));
    }
}

TEST(Lines, AreClippedToABox) {
    const struct {
        CDLine line;
        CDPoint first, second;
    } cases[] = {{{0, 1, -3}, {1, 3, 0}, {5, 3, 0}},
                 {{1, 0, -2}, {2, 2, 0}, {2, 4, 0}},
                 {{1, -1, 1}, {1, 2, 0}, {3, 4, 0}}};
    for (const auto& [line, first, second] : cases) {
        CDPoint low{1, 2, 0};
        CDPoint high{5, 4, 0};
        // The line x + y = 0 misses the box. The corners must survive this refusal, since the next
        // call clips against the same two points and replaces them with the ends.
        EXPECT_FALSE(CDLine(1, 1, 0).Box(low, high));
        ASSERT_TRUE(line.Box(low, high));
        EXPECT_TRUE(IsAt(low, first));
        EXPECT_TRUE(IsAt(high, second));
    }
}

TEST(Circles, AreCrossedByLinesInAFixedOrder) {
    const CDCircle circle{kFarAway, 5};
    const auto at = [](double x, double y) { return kFarAway + CDPoint{x, y, 0}; };
    // In each pair the first crossing has the smaller y, and on the level line the larger x. The
    // order must come from the geometry alone: the second pass uses the same line with other
    // coefficients and expects the same points.
    for (const auto& [first, second] : {std::pair{at(3, -4), at(-4, 3)},
                                        {at(-3, -4), at(4, 3)},
                                        {at(3, -4), at(3, 4)},
                                        {at(4, 3), at(-4, 3)}}) {
        CDLine line = Through(first, second);
        for (int pass = 0; pass < 2; ++pass) {
            CDPoint p;
            ASSERT_TRUE(p.Intersect(Crossing::First, line, circle));
            EXPECT_TRUE(IsAt(p, first, 1e-11));
            ASSERT_TRUE(p.Intersect(Crossing::Second, line, circle));
            EXPECT_TRUE(IsAt(p, second, 1e-11));
            line.Rotate(first, 0);  // The same line, with coefficients of up to 1e30.
        }
    }
    EXPECT_FALSE(CDPoint{}.Intersect(Crossing::First, Through(at(6, 0), at(6, 1)), circle));
}

TEST(Circles, CrossInPointsThatLieOnBoth) {
    const CDPoint along{0.6, 0.8, 0};
    const CDCircle first{kFarAway, 3};
    for (const auto& [radius, distance] : {std::pair{5.0, 3.0}, {4.0, 5.0}, {1.0, 2.5}}) {
        const CDCircle second{kFarAway + along * distance, radius};
        for (const Crossing which : {Crossing::First, Crossing::Second}) {
            CDPoint p;
            ASSERT_TRUE(p.Intersect(which, first, second));
            EXPECT_NEAR(first.DistanceOffCircle(p.x, p.y), 0, 1e-12);
            EXPECT_NEAR(second.DistanceOffCircle(p.x, p.y), 0, 1e-12);
            // The first crossing lies to the left when looking from the first centre to the
            // second, which is where the cross product is positive.
            EXPECT_EQ(Cross(along, p - kFarAway).z > 0, which == Crossing::First);
        }
    }
    CDPoint p;
    ASSERT_TRUE(p.Intersect(Crossing::First, first, {kFarAway + CDPoint{5, 0, 0}, 2}));
    EXPECT_TRUE(IsAt(p, kFarAway + CDPoint{3, 0, 0}));
    // These are the same circle, one wholly inside the other (1 + 1 < 3) and one too far off (9 >
    // 3 + 1).
    for (const CDCircle& missed : {first, {kFarAway + along, 1}, {kFarAway + along * 9, 1}})
        EXPECT_FALSE(p.Intersect(Crossing::First, first, missed));
}

TEST(Circles, AreTouchedFromAPointOrALineAtAnotherHeight) {
    // Seen from above, the point is 5 from the centre and the radius is 3, so the tangent is 4
    // long. The contact point lies 3 * 3/5 = 1.8 back towards the point and 3 * 4/5 = 2.4 to the
    // side. Its height is the circle's, not the point's. A line is reduced to the foot of the
    // centre on it, here (10, 10), and gives the same answers.
    const CDCircle circle{15, 10, 1, 3};
    for (const auto& [contact, expected] : {std::pair{Contact::Centre, CDPoint{15, 10, 1}},
                                            {Contact::Nearest, {12, 10, 1}},
                                            {Contact::Farthest, {18, 10, 1}},
                                            {Contact::TangentLeft, {13.2, 12.4, 1}},
                                            {Contact::TangentRight, {13.2, 7.6, 1}}}) {
        CDPoint p;
        ASSERT_TRUE(p.Connect(contact, {10, 10, 4}, circle));
        EXPECT_TRUE(IsAt(p, expected));

        CDPoint fromLine;
        CDPoint foot;
        ASSERT_TRUE(fromLine.Connect(contact, CDLine{1, 0, -10}, circle, foot));
        EXPECT_TRUE(IsAt(fromLine, expected));
        EXPECT_TRUE(IsAt(foot, {10, 10, 1}));
    }
    EXPECT_FALSE(CDPoint{}.Connect(Contact::TangentLeft, {14, 10, 9}, circle));
    EXPECT_FALSE(CDPoint{}.Connect(Contact::Nearest, circle.centre, circle));
    EXPECT_FALSE(CDPoint{}.Connect(Contact::OuterTangentLeft, {0, 0, 0}, circle));
}

TEST(Circles, InAnUprightPlaneHaveTheirNearestPointInThatPlane) {
    CDCircle arc{2, 0, 0, 5};
    arc.plane = YZ;
    CDPoint p;
    ASSERT_TRUE(p.Connect(Contact::Nearest, {7, 6, 8}, arc));
    EXPECT_TRUE(IsAt(p, {2, 3, 4}));
}

TEST(Circles, AreJoinedAlongTheirCentresAndByCommonTangents) {
    // With centres 25 apart, crossed tangents have the cosine (r1 + r2) / 25 and outer ones (r1 -
    // r2) / 25. Radii 5 and 10 give 0.6, so contact is at 5 * (0.6, -0.8) = (3, -4). For outer
    // tangents left and right depend on the radii: left is above while the first circle is no
    // larger, and below once it is.
    const struct {
        Contact contact;
        double r1, r2;
        CDPoint onFirst, onSecond;  // Relative to the first centre; the second is 25 along X.
    } cases[] = {
        {Contact::Nearest, 5, 10, {5, 0, 0}, {15, 0, 0}},
        {Contact::Farthest, 5, 10, {-5, 0, 0}, {35, 0, 0}},
        {Contact::NearestToFarthest, 5, 10, {5, 0, 0}, {35, 0, 0}},
        {Contact::FarthestToNearest, 5, 10, {-5, 0, 0}, {15, 0, 0}},
        {Contact::TangentLeft, 5, 10, {3, -4, 0}, {19, 8, 0}},
        {Contact::TangentRight, 5, 10, {3, 4, 0}, {19, -8, 0}},
        {Contact::OuterTangentLeft, 5, 5, {0, 5, 0}, {25, 5, 0}},
        {Contact::OuterTangentRight, 5, 5, {0, -5, 0}, {25, -5, 0}},
        {Contact::OuterTangentLeft, 5, 20, {-3, 4, 0}, {13, 16, 0}},
        {Contact::OuterTangentLeft, 20, 5, {12, -16, 0}, {28, -4, 0}},
        {Contact::OuterTangentRight, 20, 5, {12, 16, 0}, {28, 4, 0}},
    };
    for (const auto& [contact, r1, r2, onFirst, onSecond] : cases) {
        CDPoint p;
        CDPoint q;
        ASSERT_TRUE(p.Connect(contact, {kFarAway, r1}, {kFarAway + CDPoint{25, 0, 0}, r2}, q));
        EXPECT_TRUE(IsAt(p - kFarAway, onFirst));
        EXPECT_TRUE(IsAt(q - kFarAway, onSecond));
    }
    CDPoint q;
    // The circles overlap (3 < 2 + 2), so no tangent can pass between them; in the next call one
    // lies inside the other and there is no outer tangent either.
    EXPECT_FALSE(CDPoint{}.Connect(Contact::TangentLeft, {0, 0, 0, 2}, {3, 0, 0, 2}, q));
    EXPECT_FALSE(CDPoint{}.Connect(Contact::OuterTangentLeft, {0, 0, 0, 5}, {1, 0, 0, 2}, q));
}

TEST(Planes, MeetPointsLinesAndEachOther) {
    const CDPlane plane{2, -2, 4};  // The normal (2, -2, -1) has length 3.
    CDPoint p{1 + 2, 1 - 2, 4 - 1, 9};
    EXPECT_DOUBLE_EQ(plane.SignedDistance(p), 3);
    p.Project(plane);
    EXPECT_TRUE(IsAt(p, {1, 1, 4}));
    EXPECT_EQ(p.w, 9);

    p = {0, 0, 10};
    // The line lives in XY, so the height is taken from the point itself: y = 2 and z = 10 in z =
    // 2 x - 2 y + 4 give x = 5. Along x = y the plane stays at z = 4 and never reaches 10.
    ASSERT_TRUE(p.Intersect(CDLine{0, 1, -2}, plane));
    EXPECT_TRUE(IsAt(p, {5, 2, 10}));
    EXPECT_FALSE(p.Intersect(CDLine{1, -1, 0}, plane));

    const CDPlane other{-0.5, 0.25, 70};
    CD3Line common;
    ASSERT_TRUE(plane.Intersect(other, common));
    EXPECT_NEAR(common.direction.Length(), 1, 1e-15);
    for (const CDPoint& on : {common.point, common.point + common.direction * 10}) {
        EXPECT_NEAR(plane.Distance(on), 0, 1e-12);
        EXPECT_NEAR(other.Distance(on), 0, 1e-12);
    }
    EXPECT_FALSE(plane.Intersect({2, -2, 5}, common));
}

TEST(Planes, MakeAnglesInSpaceAndWithTheirTraces) {
    const CDPlane level{0, 0, 3};
    const CDPlane ramp{0, 1, 0};
    EXPECT_NEAR(level.Angle(ramp, Space), kQuarterPi, 1e-15);
    EXPECT_NEAR(level.Angle(ramp, XY), 0, 1e-15);
    EXPECT_NEAR(level.Angle(ramp, YZ), kQuarterPi, 1e-15);
    EXPECT_NEAR(ramp.Angle(level, YZ), -kQuarterPi, 1e-15);
    EXPECT_EQ(ramp.Angle1(level, YZ), 0);
    EXPECT_EQ(ramp.Angle(level, ZX), 0);
    EXPECT_NEAR(CDPlane(1, 0, 2).Angle(level, ZX), -kQuarterPi, 1e-15);
    // The cosine of 1e-9 rounds to exactly 1, so an angle taken from the cosine alone would come
    // out as 0.
    EXPECT_NEAR(level.Angle({1e-9, 0, 0}, Space), 1e-9, 1e-20);
}

TEST(Lines3D, PierceAPlaneOrMissItWhenParallel) {
    const CD3Line upright{{0, 0, 1}, {1, 2, 0}};
    CDPoint crossing{7, 7, 7, 7};
    ASSERT_TRUE(upright.Intersect(CDPlane{0, 0, 5}, crossing));
    EXPECT_EQ(crossing, CDPoint(1, 2, 5, 7));
    ASSERT_TRUE(CD3Line({2, 0, 1}, {0, 0, 0}).Intersect(CDPlane{-1, 0, 6}, crossing));
    EXPECT_TRUE(IsAt(crossing, {4, 0, 2}, 1e-14)) << "x = 2 t, z = t meets z = 6 - x";

    const CD3Line level{{1, 0, 1}, {0, 0, 0}};
    EXPECT_FALSE(level.Intersect(CDPlane{1, 0, 3}, crossing)) << "runs along z = x + 3";
    EXPECT_TRUE(IsAt(crossing, {4, 0, 2}));

    EXPECT_EQ(CD3Line({1, 0, 0}, {}).Angle(CD3Line{{-1, 0, 0}, {5, 5, 5}}), 0);
    EXPECT_DOUBLE_EQ(CD3Line({1, 0, 0}, {}).Angle(CD3Line{{0, 2, 0}, {}}), kHalfPi);
    // The sign follows the plane's normal (a, b, -1). A line going straight up runs against it and
    // gives -90 degrees; the last case runs partly with it and gives +45.
    EXPECT_DOUBLE_EQ(upright.Angle(CDPlane{0, 0, 5}), -kHalfPi) << "asin(-dz / |d|)";
    EXPECT_NEAR(level.Angle(CDPlane{1, 0, 3}), 0, 1e-15);
    EXPECT_NEAR(CD3Line({1, 0, 0}, {}).Angle(CDPlane{1, 0, 0}), kQuarterPi, 1e-15);
}

TEST(Lines3D, MeasureDistancesAndAnglesAndPierceSpheres) {
    const CD3Line upright{{0, 0, -2}, {1, 2, 0}};
    EXPECT_DOUBLE_EQ(upright.Distance({4, 6, 9}), 5);
    EXPECT_DOUBLE_EQ(upright.DistanceS({{0, 0, 1}, {4, 6, 9}}), 5);
    // The lines are skew. Their common perpendicular runs along Y, so of the offset (3, 4) just
    // the 4 remains.
    EXPECT_DOUBLE_EQ(upright.DistanceS({{1, 0, 1}, {4, 6, 9}}), 4);
    EXPECT_DOUBLE_EQ(upright.Angle(CD3Line{{1, 0, 1}, {}}), kQuarterPi);
    EXPECT_EQ(upright.GetAngleZ(), 0);
    EXPECT_DOUBLE_EQ(upright.GetAngleX(), kHalfPi);

    // The axis passes 3 from the centre of a sphere of radius 5, so it pierces 4 above and 4 below
    // z = 10. The line points down, hence 14 comes before 6. The direction has length 2, which
    // must not scale the result. Radius 3 touches once and radius 2 misses.
    const auto pierced = upright.Intersect(CDSphere{4, 2, 10, 5});
    ASSERT_EQ(pierced.size(), 2U);
    EXPECT_TRUE(IsAt(pierced[0], {1, 2, 14}));
    EXPECT_TRUE(IsAt(pierced[1], {1, 2, 6}));
    EXPECT_EQ(upright.Intersect(CDSphere{4, 2, 10, 3}).size(), 1U);
    EXPECT_TRUE(upright.Intersect(CDSphere{4, 2, 10, 2}).empty());
}

}  // namespace
}  // namespace kep
