/*
 * Supplies what measurements of round shapes have in common, from fitting to drawing. A derived
 * class fits its shape through FitCompensated, which leaves the result in the step, and then calls
 * ReadingsOf to turn that stored circle into values for the rows of AllRows. The chosen size ties
 * the rest together: it decides the first value, the title and the kind of figure. It is stored as
 * a position in a list that depends on the form, so it is always read through ChosenSize.
 */
#include "engine/measure/round_measure.h"

#include "engine/core/control.h"
#include "engine/core/records/shape_step.h"
#include "engine/engine.h"
#include "engine/geometry/item_geometry.h"
#include "engine/output/figure_values.h"
#include "engine/tools/finders/tool.h"

#include <cmath>

namespace kep {
namespace {

constexpr std::size_t kFewestOutlinePoints = 2;

}  // namespace

// The added P keeps the diameter derived from the perimeter apart from the plain one, which would
// otherwise carry the same title. A value outside the cases reads as a diameter.
std::string TitleOf(CircleSize size) {
    switch (size) {
    case CircleSize::Radius: return GetTextEntry(EngineText::Radius);
    case CircleSize::Perimeter: return GetTextEntry(EngineText::Perimeter);
    case CircleSize::PerimeterDiameter: return GetTextEntry(EngineText::Diameter) + "P";
    default: return GetTextEntry(EngineText::Diameter);
    }
}

std::optional<double> OutlineLength(const CTool* tool) {
    if (!tool || tool->m_pEdge.size() < kFewestOutlinePoints)
        return std::nullopt;
    const auto& edge = tool->m_pEdge;
    double length = 0;
    for (std::size_t i = 0; i < edge.size(); ++i) {
        const EdgeStruct& from = edge[i];
        // The remainder leads from the last point back to the first and so closes the outline.
        // Corners of a 3 by 4 rectangle give 14; two points 5 apart give 10, out and back.
        const EdgeStruct& to = edge[(i + 1) % edge.size()];
        length += std::hypot(to.x - from.x, to.y - from.y);
    }
    return length;
}

// Only a count of exactly one finishes the picking.
MeasurePickRule PickOneBall(const Picks& picks) {
    return {.mask = {KindBit::Ball},
            .next = picks.Size() == 1 ? Next::Finish : Next::Pick,
            .hint = " (== 1"};
}

std::vector<ResultRow> CRoundMeasureFeature::AllRows(const CItem& item) {
    return {{item.m_strTitle},
            {TitleOf(CircleSize::Radius)},
            {GetTextEntry(EngineText::Circularity), ResultUnit::Length, ResultType::Zone},
            {"X"},
            {"Y"},
            {"Z"}};
}

// The order of the values must match AllRows: size, radius, circularity, then the centre. Results
// are checked for being empty because the first one is changed below.
std::optional<Readings> CRoundMeasureFeature::ReadingsOf(CItem& item, const CDPoint& centre) const {
    const CircleMeasureStep step{item};
    const auto size = step.ChosenSize(ReportsAsCmm());
    if (!size || item.m_arrResult.empty())
        return std::nullopt;

    // Among several results the first needs its title, even when it is made during a run. On its
    // own it is what the step reports.
    if (ReportsAsCmm() && step.HasAllResults())
        item.m_arrResult.front().m_strTitle = TitleOf(*size);
    else
        item.m_arrResult.front().SetOutput(OutputFlag::Shown);
    return Readings{step.SizeOf(*size), step.SizeOf(CircleSize::Radius),
                    step.Circularity(), centre.x,
                    centre.y,           centre.z};
}

bool CRoundMeasureFeature::FitCompensated(CItem& item, KindBit shape,
                                          const std::function<bool()>& fit) const {
    CEngine& engine = Engine();
    if (engine.GetControl().probeRack && engine.IfContainProbeItem(item)) {
        // Read before the first fit, because the fit stores its own shape in the step and would
        // overwrite the size.
        const double known = ShapeStep{item}.Size();
        if (!fit())
            return false;
        if (engine.IfContainAllProbeItem(item)) {
            // The step's size from before, where it has one, tells the side when the touches do
            // not; touches that cannot be compensated measure nothing.
            ShapeStep{item}.SetSize(known);
            // A failed calculation matters only with a tip radius other than zero; at zero there
            // is no offset to take off, and the touches can be fitted as they are.
            if (!engine.CalculateProbePoints(item, shape) && engine.GetActiveTipRadius())
                return false;
        } else {
            engine.CorrectProbePoints(item, shape);
        }
    }
    // With probe touches this is the second fit, now through the moved points, and it replaces the
    // provisional shape. Without them it is the only one.
    return fit();
}

void CRoundMeasureFeature::InheritSettings(CItem& item) {
    // The kind is compared again below, so a step of another kind, or none at all, leaves the
    // choice alone. The default tolerance is fetched in either case.
    const CItem* previous = Engine().GetLatestItem(item.m_wKind);
    const bool cmmForm = ReportsAsCmm();
    // A step with every result counts its choice in the coordinate-measuring form's list.
    const std::optional<CircleSize> reported =
        previous && previous->m_wKind == item.m_wKind
            ? CircleMeasureStep{*previous}.ChosenSize(CircleMeasureStep{*previous}.HasAllResults())
            : std::nullopt;
    GetDefaultTolerance(item);
    if (!reported)
        return;
    CircleMeasureStep step{item};
    // The size is carried over by meaning and not by position, since one position can name
    // different sizes in the two forms. A size that this form does not offer becomes the diameter.
    const auto offered = step.Sizes(cmmForm);
    step.ChooseSize(
        std::ranges::find(offered, *reported) != offered.end() ? *reported : CircleSize::Diameter,
        cmmForm);
}

std::optional<std::string> CRoundMeasureFeature::MainTitle(const CItem& item) const {
    const auto size = CircleMeasureStep{item}.ChosenSize(ReportsAsCmm());
    return size ? std::optional{TitleOf(*size)} : std::nullopt;
}

std::string CRoundMeasureFeature::Detail(const CItem& item) const {
    return MainTitle(item).value_or("");
}

void CRoundMeasureFeature::Draw(CItem& item) {
    const CircleMeasureStep step{item};
    // The coordinate-measuring form is drawn with a diameter whatever was chosen. Otherwise a
    // perimeter size, or a choice that names none, matches neither comparison below and gives a
    // plain circle.
    const auto size = ReportsAsCmm() ? CircleSize::Diameter : step.ChosenSize(false);
    CDraw& figure = item.m_Draw;
    figure.m_wType = size == CircleSize::Diameter ? EntityType::Diameter
                     : size == CircleSize::Radius ? EntityType::Radius
                                                  : EntityType::Circle;
    figure.m_strName = item.m_strName;
    RoundFigure circle{figure};
    circle.SetCentre(PointOf(item));
    circle.SetOnlyRadius(step.SizeOf(CircleSize::Radius));
    DrawValue(item);
}

}  // namespace kep
