// Fitting a circle, outlier removal included, must cost the same per point however many there are.
#include <cmath>
#include <random>

#include "devbase/util/constants.h"
#include "engine/core/records/buffer_entries.h"
#include "engine/engine.h"
#include "engine/features/collecting/point_buffer_features.h"
#include "engine/features/fitted/circle_feature.h"
#include "engine/features/fitted/circle_step.h"
#include "limit.h"

namespace kep {
namespace {

/// A rough circle with a burr on every fiftieth point.
void FillBuffer(CEngine& engine, std::int64_t count) {
    std::mt19937 random{1};
    std::normal_distribution<double> roughness{0.0, 1e-4};
    for (std::int64_t i = 0; i < count; ++i) {
        const double angle = kTwoPi * static_cast<double>(i) / static_cast<double>(count);
        // Burrs stand 0.02 out on 2% of the points, 200 of 10,000.
        const double radius = (i % 50 == 0 ? 0.52 : 0.5) + roughness(random);
        CBufferPoint point;
        point.x = 3 + radius * std::cos(angle);
        point.y = 2 + radius * std::sin(angle);
        engine.AddPointBuffer(point, 0, false);
    }
}

void CircleFromBuffer(benchmark::State& state) {
    CEngine engine;
    CCreatePointBufferFeature buffers{engine};
    // Has to come before the points are added; the circle step takes its input by the name of item
    // 0.
    buffers.Edit(StepKind::CreatePointBuffer, 0);
    FillBuffer(engine, state.range(0));

    CItem step;
    step.m_arrName = {engine.GetItem(0)->m_strName};
    // Works on the step itself, so the diameter that Calculation leaves there can be read after
    // the loop.
    CircleStep circle{step};
    circle.SetTakenFromTool(false);
    // 5% is more than the 2% of burrs, so there is room to drop them all.
    circle.SetOutlierFraction(0.05);

    CCircleFeature handler{engine};
    for (auto _ : state)
        benchmark::DoNotOptimize(handler.Calculation(step, false));
    // Burrs left in would raise the mean radius by 0.02 * 0.02 = 0.0004 and the diameter by about
    // 0.0008, eight times the tolerance.
    if (std::abs(circle.Diameter() - 1.0) > 1e-4)
        state.SkipWithError("the burrs were not removed");
}
BENCHMARK(CircleFromBuffer)->Arg(10'000)->Arg(100'000);
// Ten times the points may take up to 15 times as long; quadratic cost would take about 100 times.
const Limit kCircleScales{"CircleFromBuffer/100000", "CircleFromBuffer/10000", 15.0};

}  // namespace
}  // namespace kep
