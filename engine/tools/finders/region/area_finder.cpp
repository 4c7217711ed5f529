/*
 * Turns a shape into rectangles, clips them to the image and hands each remaining pixel to a small
 * visitor that sums an area or fills a histogram. The automatic threshold always comes from a new
 * histogram, so MeasureArea with the expected flag and TeachThreshold both overwrite the stored
 * histogram and grey range. Those come from the rectangle even where the area itself is measured
 * over a disc or a ring.
 */
#include "engine/tools/finders/region/area_finder.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "devbase/util/numeric.h"

namespace kep {
namespace {

constexpr double kAllButNoPixels = 0.999999;

/// Of a circle's row `dy` from its centre; 0 for rows that miss it.
int HalfChord(double radius, double dy) {
    // The clamp keeps the root real for rows beyond the radius. Radius 5 at row 3 gives 4.
    return round_to_int(std::sqrt(std::max(radius * radius - dy * dy, 0.0)));
}

}  // namespace

std::vector<Rect> AreaPieces(const CTool& tool, AreaShape shape) {
    if (shape == AreaShape::Rectangle)
        return {Rect::Around(tool.GetPos(), tool.m_wSizeX, tool.m_wSizeY)};
    // The same bits can hold an AreaMode, which has no shape: no pieces, hence an area of 0.
    if (shape > AreaShape::Ring)
        return {};

    std::vector<Rect> runs;
    for (int dy = -tool.m_wSizeY; dy < tool.m_wSizeY; ++dy) {
        const int outer = HalfChord(tool.m_wSizeY, dy);
        const int inner = shape == AreaShape::Ring ? HalfChord(tool.m_wSizeX, dy) : 0;
        // Right ends are exclusive, so a disc's two halves meet at the centre column without
        // counting it twice: a half chord of 4 covers -4 to -1 and 0 to 3.
        runs.push_back(Rect{-outer, dy, -inner, dy + 1}.Moved(tool.GetPos()));
        runs.push_back(Rect{inner, dy, outer, dy + 1}.Moved(tool.GetPos()));
    }
    return runs;
}

template <class Visit>
void CAreaFinder::ForEachPixel(AreaShape shape, Visit visit) const {
    ForEachPixelIn(AreaPieces(m_tool, shape), Frame().GetSize(),
                   [&](Point pixel) { visit(pixel, Grey(pixel)); });
}

double CAreaFinder::MeasureArea() {
    const FramePin pin{*this};
    int low = m_tool.m_wFixThreshold;
    int high = m_tool.m_wRelThreshold;
    // With a band of 100 to 200, a level of 130 replaces the lower limit; at 150 the distances tie
    // and the upper one gives way.
    if (const auto level = IfExpected() ? FindOtsuThreshold() : std::nullopt)
        (std::abs(*level - low) < std::abs(*level - high) ? low : high) = *level;

    const bool countsInside = GetPolarity() == Polarity::Any;
    EdgeStruct sum;
    m_area = 0.0;
    ForEachPixel(m_tool.GetEdgeType<AreaShape>(), [&](Point pixel, int grey) {
        if ((grey >= low && grey <= high) == countsInside) {
            sum += ToEdge(pixel);
            ++m_area;
        }
    });
    m_tool.SetCenter(m_area > 0.0 ? sum / m_area : ToEdge(m_tool.GetPos()));
    return m_area;
}

bool CAreaFinder::CalcHistogram() {
    const FramePin pin{*this};
    m_histogram.fill(0);
    ForEachPixel(AreaShape::Rectangle, [&](Point, int grey) { ++m_histogram[grey]; });

    int lowest = 0;
    int highest = static_cast<int>(m_histogram.size()) - 1;
    // Both walks stop where they meet, so an empty histogram or a single grey value ends with
    // lowest equal to highest.
    while (lowest < highest && m_histogram[lowest] == 0)
        ++lowest;
    while (highest > lowest && m_histogram[highest] == 0)
        --highest;
    const auto bins = m_histogram.begin();
    const auto fullest = std::max_element(bins + lowest, bins + highest);
    m_range = {lowest, highest, static_cast<int>(fullest - bins)};
    return lowest < highest;
}

std::optional<int> CAreaFinder::FindOtsuThreshold() {
    if (!CalcHistogram())
        return std::nullopt;
    const int lowest = m_range.lowest;
    const double pixels = std::accumulate(m_histogram.begin(), m_histogram.end(), 0.0);
    const auto shareOf = [&](int grey) { return m_histogram[grey] / pixels; };
    double mean = 0.0;
    for (int grey = lowest; grey <= m_range.highest; ++grey)
        mean += grey * shareOf(grey);

    double darkShare = shareOf(lowest);
    double darkMoment = lowest * darkShare;
    if (darkShare >= kAllButNoPixels)
        return std::nullopt;

    int threshold = lowest;
    double bestVariance = -1.0;
    // Stopping short of the highest level keeps the bright share above zero for the division
    // below.
    for (int grey = lowest + 1; grey < m_range.highest - 1; ++grey) {
        darkShare += shareOf(grey);
        darkMoment += grey * shareOf(grey);
        const double gap = darkMoment / darkShare - (mean - darkMoment) / (1.0 - darkShare);
        const double variance = gap * gap * (1.0 - darkShare) * darkShare;
        // Between two peaks the variance is flat, and the first level wins: equal halves at 10 and
        // 200 give 11.
        if (variance > bestVariance) {
            bestVariance = variance;
            threshold = grey;
        }
    }
    return threshold;
}

bool CAreaFinder::TeachThreshold() {
    const auto threshold = FindOtsuThreshold();
    if (threshold) {
        m_tool.m_dThreshold = *threshold;
        SetFixThreshold(*threshold);
    }
    return threshold.has_value();
}

}  // namespace kep
