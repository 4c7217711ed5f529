#include "sim/sample_part.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kep {
namespace {

TEST(BenchPart, IsTheSamplePlateWithAStepAndASphereBesideIt) {
    const Part bench = BenchPart();
    const Part sample = SamplePart(SampleCondition::Good);
    // Over the plate and its holes the bench reads as the sample does.
    for (const PartPoint at :
         {PartPoint{0, 0}, PartPoint{-kSamplePitch / 2, 0}, PartPoint{kSamplePitch / 2, 0.5_mm},
          PartPoint{9.9_mm, 5.9_mm}, PartPoint{10.1_mm, 0}}) {
        EXPECT_EQ(bench.HeightAt(at), sample.HeightAt(at)) << at.x << " " << at.y;
    }
    EXPECT_EQ(bench.HeightAt({-kSamplePitch / 2, 0}), std::nullopt) << "a through-hole";

    // The step: the lower face at the stage's zero, the upper a millimetre up, nothing beyond.
    EXPECT_EQ(bench.HeightAt({kBenchStepX - 0.1_mm, 0}), 0.0);
    EXPECT_EQ(bench.HeightAt({kBenchStepX + 0.1_mm, 0}), kBenchStepHeight);
    EXPECT_EQ(bench.HeightAt({kBenchBlock.x + kBenchBlockLength / 2 + 0.1_mm, 0}), std::nullopt);
    EXPECT_EQ(bench.HeightAt({kBenchStepX + 0.1_mm, kBenchBlockWidth / 2 + 0.1_mm}), std::nullopt);

    // The sphere: its top, and a point 3 mm off its axis, on the radius about its centre.
    const double radius = kBenchSphereDiameter / 2;
    const auto top = bench.HeightAt(kBenchSphere);
    ASSERT_TRUE(top);
    EXPECT_NEAR(*top, kBenchSphereCentreZ + radius, 1e-12);
    const auto side = bench.HeightAt({kBenchSphere.x + 3.0_mm, kBenchSphere.y});
    ASSERT_TRUE(side);
    EXPECT_NEAR(*side, kBenchSphereCentreZ + std::sqrt(radius * radius - 3.0_mm * 3.0_mm), 1e-12);
    EXPECT_EQ(bench.HeightAt({kBenchSphere.x + radius + 0.1_mm, kBenchSphere.y}), std::nullopt);
}

TEST(BenchPart, IsChosenByItsNameInAnyLetterCase) {
    EXPECT_TRUE(SimulatedPartNamed("Bench"));
    EXPECT_EQ(SimulatedPartNamed("BENCH")->HeightAt({kBenchStepX + 0.1_mm, 0}), kBenchStepHeight);
    EXPECT_EQ(SimulatedPartNamed("sample")->HeightAt({kBenchStepX + 0.1_mm, 0}), std::nullopt);
    EXPECT_FALSE(SimulatedPartNamed(""));
    EXPECT_FALSE(SimulatedPartNamed("benches"));
}

}  // namespace
}  // namespace kep
