// Dimensions of a real part, measured through its datum, when the part lies elsewhere in a run
// than where it was taught, and away from the stage's zero.
#include "engine/measure/distance_step.h"
#include "sim/literals.h"
#include "tests/kit/engine/workstation.h"

#include <gmock/gmock.h>

#include <cmath>

namespace kep {
namespace {

constexpr double kDiameter = 1.0_mm;
// The datum runs from the first hole through the second; the third lies below it.
constexpr PartPoint kFirst{13.0_mm, 12.0_mm};
constexpr PartPoint kSecond{19.0_mm, 12.0_mm};
constexpr PartPoint kThird{15.0_mm, 9.0_mm};

// Only the second hole can be put elsewhere; the other two stay, which lets a test change one
// distance alone.
Part Holes(PartPoint second = kSecond) {
    return Part{}.Hole(kFirst, kDiameter).Hole(second, kDiameter).Hole(kThird, kDiameter);
}

// The constructor teaches the whole program once, on the part as drawn. The order counts: circles
// are numbered as they are taught, and the frame has to stand before the distances and the angle
// that are reported in it. Dist2 has one source and is measured from the datum itself.
class MovedPart : public testing::Test {
protected:
    MovedPart() {
        ws.engine.SetType(1);
        ws.TeachCircleAt(kFirst);
        ws.TeachCircleAt(kSecond);
        TeachStep(StepKind::Frame, {"Circle1", "Circle2"});
        ws.TeachCircleAt(kThird);
        TeachStep(StepKind::MeasureDistance, {"Circle1", "Circle2"});
        TeachStep(StepKind::MeasureDistance, {"Circle3"});
        TeachStep(StepKind::MeasureAngle, {"Circle3", "Circle1", "Circle2"});
    }

    /// Every result shown, and held to a hundredth of a millimetre.
    void TeachStep(StepKind kind, const std::vector<std::string>& sources) {
        // The hook stands in for the set-up dialog and answers true to accept it. It is taken away
        // again after teaching so that it does not reach any later set-up.
        ws.engine.onSetup = [](CItem& item) {
            for (CResult& result : item.m_arrResult) {
                result.SetOutput(OutputFlag::Shown);
                result.m_dPlus = result.m_dMinus = 0.01_mm;
            }
            return true;
        };
        ws.engine.SetMode(WorkMode::Teach);
        // The engine collects source names from call to call, so those of the step before must go
        // first.
        ws.engine.ClearNameArray();
        for (const std::string& name : sources)
            ws.engine.AddNameString(name, true);
        ws.engine.Teach(kind);
        ASSERT_TRUE(ws.engine.TeachDone()) << static_cast<int>(kind);
        ws.engine.onSetup = nullptr;
    }

    std::vector<double> Actuals(const std::string& name) const {
        std::vector<double> actuals;
        for (const CResult& result : ws.Item(name).m_arrResult)
            actuals.push_back(result.m_dActual);
        return actuals;
    }
    static auto Near(std::vector<double> values, double tolerance) {
        // Pointwise compares the number of values as well, so a missing or extra result fails too.
        return testing::Pointwise(testing::DoubleNear(tolerance), values);
    }

    // Must stay declared above the pixel size, which is initialised from it.
    Workstation ws{Holes()};
    const double px = ws.PixelSize();
};

TEST_F(MovedPart, DistancesAndAnglesInTheDatumFollowTheTurnedPart) {
    // Where the datum puts the third hole: 2 mm along it and 3 mm to its right.
    const std::vector<double> between{6.0_mm, 6.0_mm, 0, 0};
    // In the order distance, X, Y, angle: about 3.606 mm, 2 mm, -3 mm and -0.983 radians. The
    // angle step below reports the same opening without the sign.
    const std::vector<double> fromDatum{std::hypot(2.0_mm, 3.0_mm), 2.0_mm, -3.0_mm,
                                        std::atan2(-3.0, 2.0)};
    const double opening = std::atan2(3.0, 2.0);
    ASSERT_THAT(Actuals("Dist1"), Near(between, 0.3 * px));
    ASSERT_THAT(Actuals("Dist2"), Near(fromDatum, 0.3 * px));
    ASSERT_NEAR(Actuals("Angle1").at(0), opening, 1e-3);

    // Turning about the second hole swings the first one down by 6 mm * sin(1.5 degrees), about
    // 0.157 mm, so its y should be near 11.793 mm.
    ws.Place(Holes().Turned(1.5_deg, kSecond).Moved({0.07_mm, -0.05_mm}));
    ws.StandAt(40.0_mm, -30.0_mm);
    ASSERT_TRUE(ws.Run());
    EXPECT_NEAR(ws.Item("Circle1").m_dPoint[1], kFirst.y - 0.05_mm - 6.0_mm * std::sin(1.5_deg),
                0.2 * px);
    EXPECT_THAT(Actuals("Dist1"), Near(between, 0.3 * px));
    EXPECT_THAT(Actuals("Dist2"), Near(fromDatum, 0.3 * px));
    EXPECT_NEAR(Actuals("Angle1").at(0), opening, 1e-3);
    for (const char* step : {"Dist1", "Dist2", "Angle1"})
        EXPECT_TRUE(ws.Item(step).Succeeded()) << step;
}

TEST_F(MovedPart, AShiftedHoleFailsTheDistanceByAsMuchAsItMoved) {
    // The hole moves along the datum, so the direction of the datum and its origin in the first
    // hole stay put. The distance and its X part grow by 0.03 mm, three times the tolerance, while
    // the third hole keeps its place and angle.
    ws.Place(Holes({kSecond.x + 0.03_mm, kSecond.y}).Turned(-1.0_deg, kFirst));
    ASSERT_TRUE(ws.Run());
    const CItem& between = ws.Item("Dist1");
    EXPECT_FALSE(between.Succeeded());
    EXPECT_NEAR(between.m_arrResult[0].m_dDeviation, 0.03_mm, 0.3 * px);
    EXPECT_NEAR(between.m_arrResult[DistanceStep::kXResult].m_dDeviation, 0.03_mm, 0.3 * px);
    EXPECT_TRUE(ws.Item("Dist2").Succeeded());
    EXPECT_TRUE(ws.Item("Angle1").Succeeded());
}

}  // namespace
}  // namespace kep
