/*
 * Checks how lines, round shapes and drawing points are packed into the fields of a CItem and read
 * back.
 */
#include "engine/geometry/item_geometry.h"

#include "engine/core/records/item.h"
#include "engine/geometry/solids.h"

#include <gtest/gtest.h>

namespace kep {
namespace {

using Quad = std::array<double, 4>;

// The plane takes the low bits of the word, 2 for ZX, and the 0x5000 already there must survive.
TEST(ItemGeometry, ALineSharesItsPlaneWordWithARingLight) {
    CItem item;
    item.m_wLight[3] = 0x5000;
    CDLine(1, 2, 3, ProjectionPlane::ZX).SetLine(item);
    EXPECT_EQ(item.m_wLight[3], 0x5002);
    EXPECT_EQ(LineOf(item).plane, ProjectionPlane::ZX);
}

// The radius 0.25 is stored doubled as 0.5 and halved again on reading. The 9 stays because only
// x, y and z of the point are written.
TEST(ItemGeometry, RoundShapesAreStoredByDiameterAndKeepTheRotaryAxis) {
    CItem item;
    item.m_dPoint[3] = 9;
    CDCylinder cylinder;
    cylinder.direction = {0, 0.6, 0.8};
    cylinder.point = {4, 5, 6};
    cylinder.centre = {1, 2, 3};
    cylinder.radius = 0.25;
    cylinder.SetCylinder(item);

    EXPECT_EQ(item.m_dValue, (Quad{0.5, 1, 2, 3}));
    EXPECT_EQ(item.m_dPoint, (Quad{1, 2, 3, 9}));
    EXPECT_EQ(item.m_dScale, (Quad{4, 5, 6, 0}));
    EXPECT_EQ(AxisOf(item).direction, cylinder.direction);
    EXPECT_EQ(CircleOf(item).radius, 0.25);
}

TEST(ItemGeometry, DrawingPointsCountFromOne) {
    CItem item;
    // Point 4 fills values 9 to 11, as 3 * (4 - 1) is 9, while point 7 lands in the first three.
    CDPoint(1, 2, 3).SetDraw(4, item);
    CDPoint(4, 5, 6).SetDraw(7, item);
    EXPECT_EQ(item.m_Draw.m_fValue, (EntityValues{4, 5, 6, 0, 0, 0, 0, 0, 0, 1, 2, 3}));
    CDPoint read;
    read.GetDraw(4, item);
    EXPECT_EQ(read, CDPoint(1, 2, 3));
}

}  // namespace
}  // namespace kep
