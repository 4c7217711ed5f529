// Placing the step names of the part graphic, as every zoom does anew. Where the names stand
// apart, each costs about the same however many steps the program has; where they pile up, each
// climbs over more of them as the count grows, which the "raised" counter shows.
#include <benchmark/benchmark.h>

#include <string>

#include "app/graphics/drawers/drawer_table.h"
#include "limit.h"

namespace kep {
namespace {

/// Holes on a square grid, each named "Circle" and its number, with every fourth line a step
/// that draws no name. The text is 12 pixels high; `pitch` is the holes' spacing in pixels.
void PlaceNames(benchmark::State& state, double pitch) {
    const auto count = static_cast<int>(state.range(0));
    int side = 1;
    while (side * side < count)
        ++side;
    constexpr double kTextHeight = 12;
    double climbed = 0;
    for (auto _ : state) {
        CDrawerTable table;
        climbed = 0;
        for (int line = 0; line < count; ++line) {
            if (line % 4 == 3)
                continue;
            table.SetCurrentLine(line);
            const int length = static_cast<int>(std::to_string(line + 1).size()) + 6;
            const CLabelSlot* slot = table.GetLabelSlot((line % side) * pitch,
                                                        (line / side) * pitch, kTextHeight, length);
            climbed += slot->y - slot->requestedY;
        }
    }
    // How far a name is raised, in text heights, on the average: the work that the places
    // themselves ask for, whatever the way they are found.
    state.counters["raised"] = climbed / kTextHeight / count;
}

/// Zoomed in far enough that the names stand clear of each other.
void PlaceNamesApart(benchmark::State& state) {
    PlaceNames(state, 120);
}
/// The whole part of ten thousand holes in a view 1000 pixels across, where most names pile up.
void PlaceNamesCrowded(benchmark::State& state) {
    PlaceNames(state, 10);
}

BENCHMARK(PlaceNamesApart)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(PlaceNamesCrowded)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// Ten times the names take about ten times as long where they stand apart; a little more where
// they pile up, as each climbs further. Comparing each name with all earlier ones would take a
// hundred times as long.
const Limit kApartScales{"PlaceNamesApart/100000", "PlaceNamesApart/10000", 20.0};
const Limit kCrowdedScales{"PlaceNamesCrowded/100000", "PlaceNamesCrowded/10000", 30.0};

}  // namespace
}  // namespace kep
