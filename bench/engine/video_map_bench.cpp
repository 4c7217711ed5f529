/*
 * Times the mapping of the same 1000 points through ever finer distorted grids, so that a look-up
 * whose cost grows with the number of nodes shows up against the coarsest grid.
 */
#include "engine/devices/video_map.h"
#include "limit.h"

#include <cmath>
#include <utility>
#include <vector>

namespace kep {
namespace {

// The edge points of a large circle, through a square grid with one percent of barrel distortion.
void MapEdgePoints(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    CVMap map;
    map.CreateMap(nodes, nodes);
    for (int row = 0; row < nodes; ++row) {
        for (CVNod& node : *map.GetLine(row)) {
            // Offsets from (5000, 4000), scaled so that a node at (10000, 8000) has u = v = 1 and
            // moves by 50 and 40.
            const double u = node.targetX / 5000 - 1, v = node.targetY / 4000 - 1;
            node.gridX -= 25 * u * (u * u + v * v);
            node.gridY -= 20 * v * (u * u + v * v);
        }
    }
    std::vector<std::pair<double, double>> points;
    // 999 / 159 is about 6.283, so the points make one full turn.
    for (int i = 0; i < 1000; ++i)
        points.emplace_back(4500 + 3000 * std::cos(i / 159.0), 3600 + 3000 * std::sin(i / 159.0));

    for (auto _ : state) {
        // Copies each pair, so every iteration starts from the same points whatever Map writes to
        // x and y.
        for (auto [x, y] : points) {
            map.Map(x, y);
            benchmark::DoNotOptimize(x + y);
        }
    }
}
BENCHMARK(MapEdgePoints)->Arg(10)->Arg(100)->Arg(200);
const Limit kCostIsFlat{"MapEdgePoints/100", "MapEdgePoints/10", 1.5};
// 400 times the nodes may cost at most half as much again.
const Limit kCostIsFlatOnFinerGrids{"MapEdgePoints/200", "MapEdgePoints/10", 1.5};

}  // namespace
}  // namespace kep
