/*
 * Turns one or two source steps into a constructed point or line, with the geometry itself left to
 * the derived kinds. Classify asks Decide what a step gives and sets its kind and name slot, while
 * Compute asks Construct for the result and writes it to the item. Both find the sources through
 * OperandsOf and fail if it has none. Draw needs the sources again for a line, because its length
 * comes from them.
 */
#include "engine/features/constructed/construction_outline.h"

#include <cmath>

#include "engine/features/outline/figures.h"

namespace kep {
namespace {

/// The part of the line within `reach` of the step's point, or if there is none, as much about the
/// place that is nearest to it.
void DrawLineWithin(CItem& item, double reach) {
    const CDLine line = LineOf(item);
    CDPoint foot = PointOf(item);
    // Measured before Project moves the point onto the line, after which the distance would be
    // lost.
    const double aside = line.Distance(foot);
    if (!foot.Project(line))
        return;
    CDPoint along;
    along.SetIn(line.plane, {line.b, -line.a});
    // Half the chord that a circle of radius `reach` about the point cuts from the line. A reach
    // of 5 and a distance of 3 give 4 either way; at a distance of 6 the circle misses the line,
    // and the full 5 is drawn about the foot.
    const CDPoint half =
        Normalized(along) * (aside < reach ? std::sqrt(reach * reach - aside * aside) : reach);
    DrawLine(item, foot - half, foot + half);
}

}  // namespace

std::optional<CDLine> LineGivenBy(const CItem& source) {
    const CDLine line = LineOf(source);
    return source.Has(KindBit::Line) && line.IsValid() ? std::optional{line} : std::nullopt;
}

std::optional<Construction> ParallelOf(const Operands& operands) {
    // If both operands are lines, the first pick gives the direction and the second only the point
    // to pass through.
    const auto& [lineStep, pointStep] = operands.LedBy({KindBit::Line});
    std::optional<CDLine> line = LineGivenBy(lineStep);
    if (!line)
        return std::nullopt;
    line->Parallel(PointOf(pointStep));
    return Construction{PointOf(pointStep), line};
}

PickTerms CConstructBaseFeature::TwoPicks(std::vector<KindBit> first,
                                          std::vector<KindBit> second) const {
    return Exactly(2, std::move(PickCount() == 1 ? second : first), " (=2");
}

KindBit CConstructBaseFeature::LikeFirst(const Operands& operands) {
    return operands.first.Has(KindBit::Line) ? KindBit::Line : KindBit::Point;
}

std::optional<Operands> CConstructBaseFeature::OperandsOf(const CItem& item) const {
    const CItem* first = Source(item, 0);
    // A lone source serves as both operands, but only for kinds that allow fewer than two. A
    // second name that no longer leads to a step gives none, and does not fall back to the first.
    const CItem* second = item.m_arrName.size() > 1 ? Source(item, 1) : first;
    if (item.m_arrName.size() < m_fewestSources || !first || !second)
        return std::nullopt;
    return Operands{*first, *second};
}

bool CConstructBaseFeature::Classify(CItem& item) {
    const auto operands = OperandsOf(item);
    const auto gives = operands ? Decide(item, *operands) : std::nullopt;
    if (!gives)
        return false;
    item.Set(*gives);
    // A `Line3D` shares the name slot of lines.
    item.m_wNameIndex = gives == KindBit::Point ? NameSlot::Point : NameSlot::Line;
    return true;
}

bool CConstructBaseFeature::Compute(CItem& item, bool) {
    const auto operands = OperandsOf(item);
    const auto made = operands ? Construct(item, *operands) : std::nullopt;
    if (!made)
        return false;
    // The point is written for a line too, as DrawLineWithin centres the drawn part on it.
    made->point.SetPoint(item);
    if (made->line)
        made->line->SetLine(item);
    return true;
}

double CConstructBaseFeature::Reach(const Operands& operands) const {
    // If neither operand is a line, LedBy puts the second in front, and its size is used.
    return operands.LedBy({KindBit::Line}).first.m_Draw.m_dSize;
}

void CConstructBaseFeature::Draw(CItem& item) {
    if (!OpenFigure(item, 1))
        return;
    if (item.Has(KindBit::Point))
        DrawPoint(item);
    else if (const auto operands = OperandsOf(item); operands && item.Has(KindBit::Line))
        DrawLineWithin(item, Reach(*operands));
}

}  // namespace kep
