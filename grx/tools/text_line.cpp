/*
 * Finds the characters in one line of text by asking which rows and columns hold ink.
 * ParseTextLine builds one Ink, which fixes polarity and threshold for the whole area, and every
 * later step puts its questions to it. The area is narrowed to a band, the band is cut at blank
 * columns, runs that are too wide are halved, and each box is trimmed. Rows count upwards, so the
 * top of an area is its larger y.
 */
#include "grx/tools/text_line.h"

#include <limits>

namespace kep::grx {
namespace {

GRX_ROI RowOf(const GRX_ROI& area, int y) {
    return {area.left, y, area.right, y};
}

GRX_ROI ColumnOf(const GRX_ROI& area, int x) {
    return {x, area.top, x, area.bottom};
}

double Mean(const Plane& greys, const GRX_ROI& area) {
    double sum = 0;
    Scan(area, [&](int x, int y) { sum += greys[y][x]; });
    return sum / Width(area) / Height(area);
}

/// The rim of the area is taken for paper, and three rows through its middle for text.
bool HasDarkCharacters(const Plane& greys, const GRX_ROI& area) {
    double middle = 0;
    for (const double fraction : {0.333, 0.5, 0.667})
        middle +=
            Mean(greys, RowOf(area, area.bottom + Truncate(fraction * (area.top - area.bottom)))) /
            3;
    const auto brighter = [&](const GRX_ROI& side) {
        constexpr double kRounding = 1e-6;
        const double excess = Mean(greys, side) - middle;
        // A difference within the tolerance votes 0, so rounding alone cannot sway the result.
        return (excess > kRounding) - (excess < -kRounding);
    };
    // Left and right break a tie: if both are brighter (+2) while top and bottom are darker (-2),
    // all is 0 and sides is 2, so the characters count as dark.
    const int sides = brighter(ColumnOf(area, area.left)) + brighter(ColumnOf(area, area.right));
    const int all = sides + brighter(RowOf(area, area.top)) + brighter(RowOf(area, area.bottom));
    Require(all != 0 || sides != 0, GRX_POLARITY_UNDECIDED);
    return (all != 0 ? all : sides) > 0;
}

class Ink {
public:
    Ink(const Plane& greys, const GRX_ROI& area, const GRX_OCR_PARAMS& params)
        : m_greys{greys},
          m_dark{params.polarity == GRX_DECIDE_POLARITY ? HasDarkCharacters(greys, area)
                                                        : params.polarity == GRX_DARK_CHARACTERS} {
        const float most = Largest(greys, area);
        float least = most;
        Scan(area, [&](int x, int y) { least = std::min(least, greys[y][x]); });
        const float step = (most - least) * params.thresholdFraction;
        // With greys from 50 to 200 and a fraction of 0.4, dark ink lies below 140 and light ink
        // above 110. In compares strictly, so an even area has no ink.
        m_threshold = m_dark ? most - step : least + step;
    }

    bool In(const GRX_ROI& area) const {
        bool found = false;
        Scan(area, [&](int x, int y) {
            found |= m_dark ? m_greys[y][x] < m_threshold : m_greys[y][x] > m_threshold;
        });
        return found;
    }

private:
    const Plane& m_greys;
    bool m_dark;
    float m_threshold;
};

/// From the first row without ink below the middle to the first above it.
GRX_ROI TextBand(const Ink& ink, const GRX_ROI& area) {
    const int middle = (area.top + area.bottom) / 2;
    GRX_ROI band{area.left, middle + 1, area.right, middle - 1};
    while (band.top < area.top && ink.In(RowOf(area, band.top)))
        ++band.top;
    while (band.bottom > area.bottom && ink.In(RowOf(area, band.bottom)))
        --band.bottom;
    return band;
}

std::vector<GRX_ROI> InkedColumns(const Ink& ink, const GRX_ROI& band) {
    std::vector<GRX_ROI> boxes;
    for (int x = band.left, start = x; x <= band.right; ++x) {
        if (ink.In(ColumnOf(band, x)))
            continue;
        // Blank columns side by side give start == x and add no box. With ink in columns 2 to 4,
        // the blank column 5 closes the run as 2..4.
        if (start < x)
            boxes.push_back({start, band.top, x - 1, band.bottom});
        start = x + 1;
    }
    return boxes;
}

void AddHalved(std::vector<GRX_ROI>& boxes, const GRX_ROI& box, int widest) {
    if (Width(box) <= widest)
        return boxes.push_back(box);
    // Both halves keep the middle column: 0..9 becomes 0..4 and 4..9.
    const int middle = (box.left + box.right) / 2;
    AddHalved(boxes, {box.left, box.top, middle, box.bottom}, widest);
    AddHalved(boxes, {middle, box.top, box.right, box.bottom}, widest);
}

}  // namespace

std::vector<GRX_ROI> ParseTextLine(const Plane& greys, const GRX_ROI& area,
                                   const GRX_OCR_PARAMS& params) {
    const Ink ink{greys, area, params};
    const std::vector<GRX_ROI> runs = InkedColumns(ink, TextBand(ink, area));
    int widest = std::numeric_limits<int>::max();
    // If the narrowest run is 6 wide and the factor 1.5, runs over 9 are halved. The floor of 3
    // lets the halving end: at a limit of 1, the box 0..1 would yield 0..1 again.
    if (params.split && !runs.empty())
        widest =
            std::max(Truncate(Width(std::ranges::min(runs, {}, Width)) * params.splitFactor), 3);

    std::vector<GRX_ROI> boxes;
    for (const GRX_ROI& run : runs)
        AddHalved(boxes, run, widest);
    for (GRX_ROI& box : boxes) {
        // The band fits the whole line, so a low character still has blank rows above it.
        while (box.top > box.bottom && !ink.In(RowOf(box, box.top)))
            --box.top;
        while (box.bottom < box.top && !ink.In(RowOf(box, box.bottom)))
            ++box.bottom;
    }
    return boxes;
}

}  // namespace kep::grx
