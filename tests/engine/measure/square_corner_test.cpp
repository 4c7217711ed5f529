// A square corner measured again and again on a camera with the noise of real optics.

#include <gtest/gtest.h>

#include <cmath>

#include "devbase/util/constants.h"
#include "engine/core/records/item.h"
#include "engine/core/records/result.h"
#include "engine/core/step_kind.h"
#include "engine/engine.h"
#include "engine/measure/angle_step.h"
#include "engine/tools/finders/tool_types.h"
#include "sim/literals.h"
#include "tests/kit/engine/workstation.h"

namespace kep {
namespace {

constexpr double kDegree = kPi / 180;

/// Through two edge tools, in the order in which they are hit.
void TeachLine(Workstation& ws, PartPoint first, PartPoint second, double scanAngle) {
    ws.engine.ClearNameArray();
    ws.engine.SetMode(WorkMode::Teach);
    ws.engine.Teach(StepKind::Line);
    ws.HitToolAt(ToolType::Edge, first, scanAngle);
    ws.HitToolAt(ToolType::Edge, second, scanAngle);
    ASSERT_TRUE(ws.engine.TeachDone());
    ws.engine.SetMode(WorkMode::Idle);
}

/// A plate whose top right corner is square.
Part Plate() {
    return Part{}.Plate({12.0_mm, 6.0_mm}, 24.0_mm, 12.0_mm);
}

const WorkstationSpec kRealOptics{.optics{.blurInFocus = 0.8, .noise = 2.0}};

/// The angle from the plate's right edge to its top edge, within 0.05 degrees.
CItem& TeachCorner(Workstation& ws) {
    TeachLine(ws, {24.0_mm, 3.0_mm}, {24.0_mm, 9.0_mm}, 0);
    TeachLine(ws, {15.0_mm, 12.0_mm}, {21.0_mm, 12.0_mm}, 90.0_deg);
    return ws.TeachShownStep(StepKind::MeasureAngle, {"Line1", "Line2"}, 0.05 * kDegree);
}

// Turning clockwise from the plate's right edge to its top edge, the corner's lines fold to
// either side of a quarter turn as the noise falls; the verdict must not follow the noise.
TEST(SquareCorner, PassesOnEveryRunWhicheverWayItsLinesFold) {
    Workstation ws{Plate(), kRealOptics};
    CItem& corner = TeachCorner(ws);
    ASSERT_EQ(AngleStep{corner}.Mode(), AngleMode::Acute);
    const int taughtSide = corner.m_arrResult[0].m_dNominal < 0 ? -1 : 1;
    int foldedBelow = 0, foldedAbove = 0;
    for (int run = 0; run < 40; ++run) {
        ASSERT_TRUE(ws.Run());
        const CResult& angle = ws.Item("Angle1").m_arrResult[0];
        ++(AngleStep{ws.Item("Angle1")}.Angle() < 0 ? foldedBelow : foldedAbove);
        EXPECT_NEAR(std::abs(angle.m_dActual) / kDegree, 90, 0.05) << run;
        EXPECT_EQ(angle.m_dActual < 0 ? -1 : 1, taughtSide) << run;
        EXPECT_TRUE(angle.Passed()) << run << ": " << angle.m_dActual / kDegree;
    }
    EXPECT_GT(foldedBelow, 0) << "the lines folded below the quarter turn";
    EXPECT_GT(foldedAbove, 0) << "and above it";
}

// Against a nominal of 90 degrees without a sign the same corner reads 90 and some thousandths on
// one side of the fold, never -89.999 on the other: its figures are charted with one sign.
TEST(SquareCorner, AgainstAnUnsignedNominalEveryRunReadsWithOneSign) {
    Workstation ws{Plate(), kRealOptics};
    CItem& corner = TeachCorner(ws);
    CResult& taught = corner.m_arrResult[0];
    taught.m_dNominal = taught.m_dBaseNominal = 90 * kDegree;
    int foldedBelow = 0;
    for (int run = 0; run < 40; ++run) {
        ASSERT_TRUE(ws.Run());
        const CResult& angle = ws.Item("Angle1").m_arrResult[0];
        foldedBelow += AngleStep{ws.Item("Angle1")}.Angle() < 0;
        EXPECT_NEAR(angle.m_dActual / kDegree, 90, 0.05) << run;
        EXPECT_TRUE(angle.Passed()) << run << ": " << angle.m_dActual / kDegree;
    }
    EXPECT_GT(foldedBelow, 0) << "the lines folded below the quarter turn";
}

}  // namespace
}  // namespace kep
