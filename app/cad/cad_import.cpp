/*
 * Turns the figures read from a drawing into the figures the program takes over. CircleFormOf
 * decides whether everything is taken or circles alone, and whether circles become ellipses.
 * ImportFigures then orders the figures, by DistanceGroups if asked, converts each one, and
 * numbers them in the order written. For circles it also widens the extents in the caller's state.
 * DrawingOf repacks a finished figure as a drawing record.
 */
#include "app/cad/cad_import.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "app/document/state/image_state_facet.h"
#include "cad/figures.h"

namespace kep {
namespace {

constexpr int kBands = 10;
// The reference circle has group 0 and the bands have 1 to 10, so 11 is left for the farthest
// circle, which lies on the outer edge of the last band.
constexpr int kLastGroup = kBands + 1;
// Keeps the division by the width valid when all circles share one centre and the greatest
// distance is 0.
constexpr double kLeastBandWidth = 0.0000001;

bool IsCircle(const CEntity& figure) {
    return figure.m_wType == EntityType::Circle;
}

/// Everything divided, but an arc's start and end angles.
CEntity Plain(const CEntity& figure, double divisor) {
    CEntity out = figure;
    ChangeLengths(out, [divisor](double value) { return value / divisor; });
    return out;
}

CEntity CircleOf(const CEntity& figure, const ImportRule& rule) {
    CEntity out;
    out.m_strName = figure.m_strName;
    out.m_wKind = figure.m_wKind;
    const Coordinates centre = CoordinatesAt(figure, kCentreValue);
    const double radius = ValueOf(figure, kRadiusValue);
    const double u = rule.divisor;
    if (rule.form == CircleForm::ScaledCircles) {
        out.m_wType = EntityType::Ellipse;
        SetValues(out, kCentreValue, centre[0] * rule.scaleX / u, centre[1] * rule.scaleY / u,
                  centre[2] / u);
        // The ellipse's two semi-axes follow its centre, with no turn.
        SetValues(out, kRadiusValue, radius * rule.scaleX / u, radius * rule.scaleY / u, 0.0);
    } else {
        out.m_wType = EntityType::Circle;
        SetValues(out, kCentreValue, centre[0] / u, centre[1] / u, centre[2] / u);
        SetValue(out, kRadiusValue, radius / u);
    }
    return out;
}

}  // namespace

// Lengths are divided by this: 50.8 with unit 1 gives 2. Unit 0 and any unknown number leave them
// as they are.
double UnitDivisor(int unit) {
    switch (unit) {
    case 1: return 25.4;
    case 2: return 1000.0;
    case 3: return 25400.0;
    default: return 1.0;
    }
}

CircleForm CircleFormOf(bool circleOnly, double scaleX, double scaleY) {
    if (!circleOnly)
        return CircleForm::Everything;
    constexpr double kUnscaled = 0.0001;
    constexpr double kMostDifference = 0.5;
    const double difference = std::abs(scaleX - scaleY);
    // The scales are tested against 1 as well as against each other: 1.02 for both differs by 0
    // but is still a scaling.
    const bool scaled = difference >= kUnscaled || std::abs(scaleX - 1) >= kUnscaled ||
                        std::abs(scaleY - 1) >= kUnscaled;
    // Scales 1 and 1.6 differ by 0.6, so the circles are taken as plain circles and CircleOf
    // ignores both scales.
    return scaled && difference < kMostDifference ? CircleForm::ScaledCircles : CircleForm::Circles;
}

std::vector<int> DistanceGroups(std::span<const CEntity> figures) {
    // The reference is the circle with the smallest x + y, the first one if several tie. Other
    // figures count as infinite, so one of them comes out only when there is no circle.
    const auto reference = std::ranges::min_element(figures, {}, [](const CEntity& figure) {
        return IsCircle(figure) ? ValueOf(figure, kCentreValue) + ValueOf(figure, kCentreYValue)
                                : std::numeric_limits<float>::infinity();
    });
    // Covers an empty input too, for which taking the maximum below would not be allowed. An empty
    // result tells the caller to keep the order.
    if (reference == figures.end() || !IsCircle(*reference))
        return {};
    const double xRef = ValueOf(*reference, kCentreValue);
    const double yRef = ValueOf(*reference, kCentreYValue);
    // Distances are the sum of the x and y offsets. Figures that are no circles keep 0 and so fall
    // into group 1.
    std::vector<double> distances(figures.size(), 0.0);
    for (std::size_t i = 0; i < figures.size(); ++i) {
        if (IsCircle(figures[i]))
            distances[i] = std::abs(ValueOf(figures[i], kCentreYValue) - yRef) +
                           std::abs(ValueOf(figures[i], kCentreValue) - xRef);
    }
    const double width = std::max(std::ranges::max(distances) / kBands, kLeastBandWidth);
    std::vector<int> groups(figures.size());
    for (std::size_t i = 0; i < figures.size(); ++i) {
        // Compared by address, so a second circle at the same place gets group 1 and the reference
        // alone gets 0.
        const bool isReference = &figures[i] == &*reference;
        // With a greatest distance of 50 the bands are 5 wide: a distance of 12 gives floor(2.4) +
        // 1 = 3, and 50 gives 11.
        groups[i] = isReference ? 0
                                : std::min(static_cast<int>(std::floor(distances[i] / width)) + 1,
                                           kLastGroup);
    }
    return groups;
}

std::vector<CEntity> ImportFigures(std::span<const CEntity> figures, const ImportRule& rule,
                                   CadImportState& state,
                                   const std::function<void(double, int)>& takeSize) {
    // Indexes are sorted instead of figures, because the groups are looked up by a figure's
    // original place. The sort is stable, so figures of one group stay in drawing order.
    std::vector<std::size_t> order(figures.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    if (rule.sorted) {
        const std::vector<int> groups = DistanceGroups(figures);
        if (!groups.empty())
            std::ranges::stable_sort(order, {}, [&](std::size_t i) { return groups[i]; });
    }
    std::vector<CEntity> written;
    for (const std::size_t i : order) {
        const CEntity& figure = figures[i];
        if (rule.form == CircleForm::Everything) {
            written.push_back(Plain(figure, rule.divisor));
        } else if (IsCircle(figure)) {
            written.push_back(CircleOf(figure, rule));
            const CEntity& circle = written.back();
            // The callback gets the place in the result from 0, while m_nNumber below counts from
            // 1: the third figure is passed as 2 and numbered 3. The radius is the converted one,
            // for an ellipse its x semi-axis.
            if (takeSize)
                takeSize(ValueOf(circle, kRadiusValue), static_cast<int>(written.size()) - 1);
            const float x = ValueOf(circle, kCentreValue);
            const float y = ValueOf(circle, kCentreYValue);
            // Widens the extents already in the state and does not reset them. Only centres count,
            // not radii, after the unit and scale are applied.
            state.minX = std::min<double>(state.minX, x);
            state.maxX = std::max<double>(state.maxX, x);
            state.minY = std::min<double>(state.minY, y);
            state.maxY = std::max<double>(state.maxY, y);
        } else {
            // Skipped before numbering, so the numbers of the written figures have no gaps.
            continue;
        }
        written.back().m_nNumber = static_cast<std::int32_t>(written.size());
    }
    return written;
}

// Fields not copied here keep the defaults of a new drawing record.
CDraw0 DrawingOf(const CEntity& figure) {
    CDraw0 drawing;
    drawing.m_wType = figure.m_wType;
    drawing.m_strName = figure.m_strName;
    drawing.m_nNumber = figure.m_nNumber;
    drawing.m_fValue = figure.m_fValue;
    return drawing;
}

}  // namespace kep
