/*
 * Turns engine and camera data into plain values for the histogram and pixel windows. A histogram
 * comes either from a run of the area tool, switched for that run to another edge type, or from a
 * pass over every pixel of the tool camera's image. A pixel reading takes a new picture of the
 * pixel's surroundings first.
 */
#include "app/frames/windows/image_readings.h"

#include <algorithm>
#include <cstdint>

#include "devbase/vision/vision.h"
#include "engine/engine.h"
#include "engine/tools/finders/tool.h"
#include "platform/scope_exit.h"
#include "platform/text/numbers.h"

namespace kep {
namespace {

/// With this edge type the area tool leaves a count for each grey level in its edge points.
constexpr int kHistogramMode = 3;
constexpr int kColorBits = 24;
constexpr int kPixelSurround = 10;

GreyCounts ToolHistogram(CEngine& engine) {
    // Holds the edge type read before the switch below and puts it back on both ways out,
    // including a failed run.
    const ScopeExit restore{
        [&engine, mode = engine.GetToolEdgeType()] { engine.SetToolEdgeType(mode); }};
    engine.SetToolEdgeType(kHistogramMode);
    GreyCounts counts{};
    // A failed run gives all zeros, which the histogram window treats as empty.
    if (!engine.ProcessTool())
        return counts;
    const auto& levels = engine.GetTool()->m_pEdge;
    // Bounded by the shorter of the two: missing levels stay zero and surplus entries are ignored.
    for (std::size_t level = 0; level < std::min(levels.size(), counts.size()); ++level)
        counts[level] = Truncate(levels[level].x);
    return counts;
}

int WeightedGrey(const CVision& camera, int x, int y) {
    std::uint8_t first = 0, second = 0, third = 0;
    camera.GetPixel(x, y, first, second, third);
    // The weights add up to 10, so the result stays within 0 to 255 and can index the counts:
    // three times 255 gives 2550 / 10 = 255.
    return (3 * first + 6 * second + third) / 10;
}

GreyCounts ImageHistogram(const CVision& camera) {
    GreyCounts counts{};
    const bool color = camera.GetBits() == kColorBits;
    const auto [width, height] = camera.GetImageSize();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            ++counts[color ? WeightedGrey(camera, x, y) : camera.GetPixel(x, y)];
    }
    return counts;
}

}  // namespace

GreyCounts ReadHistogram(CEngine& engine) {
    return engine.IsToolA() == ToolType::Area ? ToolHistogram(engine)
                                              : ImageHistogram(engine.ToolCamera());
}

std::optional<PixelReading> ReadPixel(CVision& camera, Point at) {
    const Rect image = Rect::Of(camera.GetImageSize());
    if (!image.Contains(at))
        return std::nullopt;
    // The region has to be set before the snap and the pixel read after it. The check above
    // ensures that the pixel itself survives the cut to the image.
    camera.SetROI(Rect::At(at, {1, 1}).Inflated(kPixelSurround, kPixelSurround).Intersected(image));
    camera.Snap();
    std::uint8_t blue = 0, green = 0, red = 0;
    camera.GetPixel(at.x, at.y, blue, green, red);
    return PixelReading{at, red, green, blue, camera.GetPixel(at.x, at.y)};
}

}  // namespace kep
