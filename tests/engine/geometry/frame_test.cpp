/*
 * Checks the frames that points, lines and planes give by asking where a known point lands in
 * them. The tests build a CFrame with one of the Create overloads, send points through In and
 * compare the result with coordinates worked out by hand. A Create that refuses its input returns
 * false and leaves the earlier frame standing. Further down, frames are carried through other
 * frames and back, then loaded from and saved to an archive.
 */
#include "engine/geometry/frame.h"

#include "engine/geometry/line.h"
#include "engine/geometry/plane.h"
#include "platform/archive/archive_file.h"
#include "tests/kit/engine/exact_shapes.h"
#include "tests/kit/platform/hand_bytes.h"

#include <ranges>

namespace kep {
namespace {

using enum FrameAxis;

// Takes the point by value because Transform works in place: the caller's point stays in the outer
// coordinates and can be used again.
CDPoint In(const CFrame& frame, CDPoint point) {
    frame.Transform(point);
    return point;
}

TEST(Frame, PutsADatumDirectionOnTheChosenAxis) {
    // The step from `at` to `towards` is (-3, 4, 0), 5 long, so `towards` must read 5 along the
    // chosen axis, or -5 when reversed.
    const CDPoint at{10, 20, 3};
    const CDPoint towards{7, 24, 3};
    const struct {
        FrameAxis axis;
        bool reverse;
        CDPoint expected;
    } cases[] = {
        {X, false, {5, 0, 0}}, {X, true, {-5, 0, 0}}, {Y, false, {0, 5, 0}}, {Y, true, {0, -5, 0}}};
    for (const auto& [axis, reverse, expected] : cases) {
        CFrame frame;
        frame.Create(at, towards, axis, reverse);
        EXPECT_TRUE(IsAt(In(frame, towards), expected));

        // A steep line points up, whichever way its normal does.
        for (const CDLine& line : {CDLine{4, 3, 1}, {-4, -3, 9}}) {
            // Only the line's direction counts, as neither line passes through `at`: 4 * 10 + 3 *
            // 20 + 1 is 101, not 0. Upwards it runs along (-3, 4), the same way as the two points.
            ASSERT_TRUE(frame.Create(at, line, axis, reverse));
            EXPECT_TRUE(IsAt(In(frame, towards), expected));
        }
    }
}

TEST(Frame, TurnsAShallowLineTowardsPlusXAndASteepOneTowardsPlusY) {
    const CDPoint at{1, 1, 2};
    // y = 0.5 x + 3 runs (2, 1) to +X; 3 x - y = 0 runs (1, 3) to +Y; either way its normal faces.
    const struct {
        CDLine line;
        CDPoint along;
    } cases[] = {{{0.5, -1, 3}, {2, 1, 0}},
                 {{-0.5, 1, -3}, {2, 1, 0}},
                 {{3, -1, 0}, {1, 3, 0}},
                 {{-3, 1, 0}, {1, 3, 0}},
                 {{1, 0, -4}, {0, 1, 0}}};
    for (const auto& [line, along] : cases) {
        CFrame frame;
        ASSERT_TRUE(frame.Create(at, line, X, false));
        EXPECT_TRUE(IsAt(frame.origin, at));
        EXPECT_TRUE(IsAt(In(frame, at + along), {along.Length(), 0, 0}, 1e-14));
    }
}

TEST(Frame, FromOneOrTwoPointsOrALevelPlaneStaysSquare) {
    CFrame frame;
    frame.Create(CDPoint{3, 4, 5}, CDPoint{9, 4, 5}, X, false);
    EXPECT_EQ(frame.rotation, CMatrix{});
    frame.Create(CDPoint{3, 4, 5}, CDPoint{3, 5, 5}, Y, false);
    EXPECT_EQ(frame.rotation, CMatrix{});
    frame.Create(CDPoint{3, 4, 5}, CDPoint{3, 4, 5}, X, false);
    EXPECT_EQ(frame.rotation, CMatrix{}) << "a point towards itself turns nothing";
    // Of two points the first is the origin and the second gives the direction.
    ASSERT_TRUE(frame.Create(std::vector<CDPoint>{{1, 2, 3}, {4, 2, 3}}, X, false));
    EXPECT_EQ(frame.origin, CDPoint(1, 2, 3));
    EXPECT_EQ(frame.rotation, CMatrix{});

    // An origin unlike those asked for next, so a refused Create that still moved the frame would
    // show.
    frame.Create(CDPoint{-1, -1, -1});
    const CFrame before = frame;
    EXPECT_FALSE(frame.Create(std::vector<CDPoint>{{1, 2, 3}}, X, false));
    EXPECT_FALSE(frame.Create({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, Z)) << "only X or Y can be datum";
    EXPECT_EQ(frame.origin, before.origin);

    ASSERT_TRUE(frame.Create(CDPlane{0, 0, 5}));
    EXPECT_EQ(frame.origin, CDPoint(0, 0, 5));
    EXPECT_EQ(frame.rotation, CMatrix{});
    // A point given with a plane is the origin even when it lies off it: z is 9 here, while the
    // plane is at 5.
    ASSERT_TRUE(frame.Create({7, 8, 9}, CDPlane{0, 0, 5}));
    EXPECT_EQ(frame.origin, CDPoint(7, 8, 9));
    EXPECT_EQ(frame.rotation, CMatrix{});
}

TEST(Frame, AtAPointOnATiltedPlaneRunsXUpItsSlopeAndZAlongItsNormal) {
    // z = 0.5 x + 0.25 y + 100: X along (2, 0, 1), Z along (-0.5, -0.25, 1), Y along their cross.
    const CDPoint at{7, 8, 9};
    CFrame frame;
    // Above this point the plane is at 0.5 * 7 + 0.25 * 8 + 100 = 105.5, so only its tilt can
    // matter. The offsets below are the axes before scaling to length 1, which is why each lands
    // at its own length.
    ASSERT_TRUE(frame.Create(at, CDPlane{0.5, 0.25, 100}));
    EXPECT_EQ(frame.origin, at);
    EXPECT_TRUE(IsAt(In(frame, at + CDPoint{2, 0, 1}), {std::sqrt(5.0), 0, 0}, 1e-14));
    EXPECT_TRUE(IsAt(In(frame, at + CDPoint{-0.25, 2.5, 0.5}), {0, std::sqrt(6.5625), 0}, 1e-14));
    EXPECT_TRUE(IsAt(In(frame, at + CDPoint{-0.5, -0.25, 1}), {0, 0, std::sqrt(1.3125)}, 1e-14));
}

TEST(Frame, CarriesAnotherFrameWithoutTouchingItsNameLineTypeOrAngles) {
    CFrame parent;
    // X runs along the outer +Y, so an outer (x, y, z) becomes (y - 2, 1 - x, z - 3), and the
    // child's (1, 7, 3) lands on (5, 0, 0).
    parent.Create(CDPoint{1, 2, 3}, CDPoint{1, 5, 3}, X, false);
    parent.Translate(0, 0, 0, 4);
    CFrame child;
    child.name = "DATUM";
    child.line = 12;
    child.type = FrameType::Aligned;
    child.angles = {0.1, 0.2, 0.3};
    child.Create(CDPoint{1, 7, 3, 6});
    EXPECT_EQ(child.origin.w, 0) << "a point places x, y and z only";
    child.origin.w = 6;
    parent.Transform(child);
    EXPECT_TRUE(IsAt(child.origin, {5, 0, 0}));
    EXPECT_EQ(child.origin.w, 2) << "shifted by the parent's, never turned";
    // The child began unturned at (1, 7, 3), so the outer (1, 9, 3) was 2 along its Y. The parent
    // takes that point to (7, 0, 0), where the carried child must still read (0, 2, 0).
    EXPECT_TRUE(IsAt(In(child, In(parent, {1, 9, 3})), {0, 2, 0}))
        << "as the child put it at first";
    EXPECT_EQ(child.name, "DATUM");
    EXPECT_EQ(child.line, 12);
    EXPECT_EQ(child.type, FrameType::Aligned);
    EXPECT_EQ(child.angles, (std::array{0.1, 0.2, 0.3}));
}

TEST(Frame, StandsWhereTwoLinesCrossAndNowhereElse) {
    CFrame frame;
    // The lines cross at (1, 2). The first sets the direction, (4, -3) / 5 towards +X, so (5, -1)
    // lies 5 along it.
    ASSERT_TRUE(frame.Create(CDLine{3, 4, -11}, CDLine{1, 0, -1}, X, false));
    EXPECT_TRUE(IsAt(In(frame, {5, -1, 0}), {5, 0, 0}));

    // Apart from its constant the second line is a tenth of the first, so the two are parallel.
    // The refusals after it take a default line, three points in a row and a lone point.
    EXPECT_FALSE(frame.Create(CDLine{3, 4, -11}, CDLine{0.3, 0.4, 7}, X, false));
    EXPECT_FALSE(frame.Create(kFarAway, CDLine{}, X, false));
    EXPECT_FALSE(frame.Create(kFarAway, kFarAway + CDPoint{1, 1, 1}, kFarAway + CDPoint{3, 3, 3}));
    EXPECT_FALSE(frame.Create(std::vector{kFarAway}, X, false));
    // The frame from the crossing lines must have outlived all four refusals.
    EXPECT_TRUE(IsAt(In(frame, {5, -1, 0}), {5, 0, 0}));
}

TEST(Frame, ThroughThreePointsKeepsZUp) {
    const CDPoint along{0.6, 0, 0.8};
    // The third point goes to either side of the first direction. With -2 the cross product of the
    // two steps points down, so Z has to be turned over.
    for (const double side : {2, -2}) {
        const CDPoint third = kFarAway + CDPoint{0, side, 0};
        CFrame frame;
        ASSERT_TRUE(frame.Create(kFarAway, kFarAway + along * 5, third));
        EXPECT_TRUE(IsAt(In(frame, third + along), {1, side, 0}));
        // With Y along the first direction, X is Y x Z = (0, -1, 0), hence -side for the third
        // point.
        ASSERT_TRUE(frame.Create(kFarAway, kFarAway + along * 5, third, Y));
        EXPECT_TRUE(IsAt(In(frame, third + along), {-side, 1, 0}));
        EXPECT_TRUE(IsAt(In(frame, kFarAway + CDPoint{-0.8, 0, 0.6}), {0, 0, 1}));
    }
}

TEST(Frame, OnAFittedPlaneMeasuresHeightAboveIt) {
    const CDPoint normal = Normalized({0.2, -0.3, 1});
    CFrame frame;
    ASSERT_TRUE(frame.Create(Ring(kFarAway, normal, 4, 5), X, false));
    EXPECT_NEAR(In(frame, kFarAway + normal * 2).z, 2, 1e-11);
    // The frame stands at x = 0, and its X axis climbs the slope without any y part, as for a
    // plane given by its slopes.
    EXPECT_EQ(frame.origin.x, 0);
    EXPECT_EQ(frame.rotation.m[0][1], 0);
}

// Rotate leaves the rotation alone until CalMatrix builds it. The outcome equals a quarter turn
// about Y, taking (1, 2, 3) to (3, 2, -1), and then one about X, taking that to (3, 1, 2).
TEST(Frame, TurnsEulerAnglesIntoARotationOnlyWhenAsked) {
    CFrame frame;
    frame.Rotate(0, kHalfPi);
    frame.Rotate(1, kHalfPi);
    EXPECT_EQ(frame.rotation, CMatrix{});
    frame.CalMatrix();
    EXPECT_TRUE(IsAt(In(frame, {1, 2, 3}), {3, 1, 2}));
}

TEST(Frame, ChainCarriesPointsAndFramesInAndOutUnchanged) {
    std::array<CFrame, 3> chain;
    chain[0].Create(CDPoint{12, -7, 3}, CDPoint{15, -3, 3}, X, false);
    ASSERT_TRUE(chain[1].Create({-2, 5, 1}, CDPlane{0.3, -0.2, 9}));
    ASSERT_TRUE(chain[2].Create({4, 4, -6}, {5, 1, -5}, {7, 8, -4}, Y));
    // The only link with a rotary offset, so w goes from 2 to 1.5 over the whole chain and comes
    // back exactly.
    chain[1].Translate(0, 0, 0, 0.5);
    CFrame taught;
    ASSERT_TRUE(taught.Create({9, 8, 7}, {9, 9, 8}, {3, 8, 6}));
    const CDPoint measured{21, 13, -4, 2};

    CDPoint p = measured;
    CFrame frame = taught;
    for (const CFrame& link : chain) {
        link.Transform(p.x, p.y, p.z, p.w);
        link.Transform(frame);
    }
    // Links that did nothing would pass the checks that follow, so the point must first be seen to
    // move by more than 1.
    EXPECT_FALSE(IsAt(p, measured, 1));
    EXPECT_EQ(p.w, 1.5);
    EXPECT_TRUE(IsAt(In(frame, p), In(taught, measured))) << "both moved alike";

    // The links are undone last to first, as each inverse undoes only the link applied just before
    // it.
    for (const CFrame& link : std::views::reverse(chain)) {
        link.InverseTransform(p.x, p.y, p.z, p.w);
        link.InverseTransform(frame);
    }
    EXPECT_TRUE(IsAt(p, measured, 1e-13));
    EXPECT_EQ(p.w, measured.w);
    EXPECT_TRUE(IsAt(frame.origin, taught.origin, 1e-13));
    EXPECT_TRUE(IsAt(In(frame, measured), In(taught, measured), 1e-13));
}

TEST(Frame, LoadsAllThreeLayoutsAndSavesTheNewest) {
    // Appends what the layouts share after their differing heads: a word, x, y and z, then three
    // angles and nine rotation values, row by row. The later two layouts also carry w after z.
    const auto ending = [](HandBytes head, bool withRotaryAxis) {
        head.U16(3).F64(1).F64(2).F64(3);
        if (withRotaryAxis)
            head.F64(4);
        for (const double value : {0.1, 0.2, 0.3, 0., 1., 0., -1., 0., 0., 0., 0., 1.})
            head.F64(value);
        return head.bytes;
    };
    // A first word other than 999 is the line number itself. 999 announces a layout number: 1 has
    // the line in 16 bits, read unsigned as 40000 shows, and 2 has it in 32 bits, with room for
    // 70000.
    const struct {
        Bytes bytes;
        int line;
        double w;
    } cases[] = {{ending(HandBytes{}.Str("F1").U16(998), false), 998, 0},
                 {ending(HandBytes{}.Str("F1").U16(999).U16(1).U16(40000), true), 40000, 4},
                 {ending(HandBytes{}.Str("F1").U16(999).U16(2).U32(70000), true), 70000, 4}};

    CFrame frame;
    for (const auto& [bytes, line, w] : cases) {
        frame = {};
        ASSERT_EQ(LoadArchive(bytes, [&](Archive& ar) { ar(frame); }), LoadResult::Loaded);
        EXPECT_EQ(frame.line, line);
        EXPECT_EQ(frame.origin, CDPoint(1, 2, 3, w));
        // The stored first row is (0, 1, 0), so a step of 1 along the outer Y reads as 1 along X.
        EXPECT_EQ(In(frame, {1, 3, 3}), CDPoint(1, 0, 0));
    }
    Archive saved = Archive::ForStoring();
    // The frame still holds the last case, which is in the newest layout, so saving must give
    // those bytes back. The newest case has to stay last for this.
    saved(frame);
    EXPECT_EQ(saved.Stored(), cases[2].bytes);
}

}  // namespace
}  // namespace kep
