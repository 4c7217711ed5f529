/*
 * Finds the area of an outline, or takes it from a single area source, and reports it as an area,
 * an equivalent diameter or a perimeter. FindArea does the shared work: it orders the loose points
 * into a closed chain and adds up triangles around their centroid. Measure uses it for a step, and
 * MarkVoid uses it on a temporary item to add a void to a ball tool. EndTeach decides which of the
 * two a finished pick leads to.
 */
#include "engine/measure/sizes/area_measure.h"

#include "devbase/util/constants.h"
#include "engine/core/control.h"
#include "engine/engine.h"
#include "engine/measure/sizes/area_step.h"
#include "engine/toolkinds/steps/tool_step.h"
#include "engine/tools/finders/tool.h"
#include "engine/tools/finders/tool_results.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kep {
namespace {

constexpr MeasureKind kArea{
    .kind = StepKind::MeasureArea,
    .slot = NameSlot::Area,
    .takesSelection = false,
    .optionalDialog = true,
    .listsOneResult = true,
};

constexpr std::size_t kFewestCorners = 3;
/// Inches. No stage reaches this far, so a point that does is no part of an outline.
constexpr double kOutOfReach = 1000;

/// From the topmost point, always on to the nearest one that is left.
std::optional<std::vector<CDPoint>> Chain(std::vector<CDPoint> loose) {
    // An empty list gives the end iterator, which must be ruled out before `y` is read.
    auto next = std::ranges::max_element(loose, {}, &CDPoint::y);
    if (next == loose.end() || next->y <= -kOutOfReach)
        return std::nullopt;

    std::vector<CDPoint> chain;
    const auto gap = [&](const CDPoint& p) {
        return p.Distance(chain.back(), ProjectionPlane::XY);
    };
    while (true) {
        // The chosen point goes into the chain, the last loose point fills its place, and the list
        // shrinks by one. So each point is used once; points at x = 0, 3 and 1, starting from 0,
        // are chained as 0, 1, 3.
        chain.push_back(std::exchange(*next, loose.back()));
        loose.pop_back();
        if (loose.empty())
            return chain;
        next = std::ranges::min_element(loose, {}, gap);
        if (gap(*next) >= kOutOfReach)
            return std::nullopt;
    }
}

/// Of the triangles between the centre and each link of the closed chain, seen from above.
double FanArea(std::span<const CDPoint> chain, const CDPoint& centre) {
    double area = 0;
    // Starting from the last point adds the link that closes the outline. The chain must not be
    // empty.
    CDPoint previous = chain.back();
    for (const CDPoint& point : chain)
        area += std::abs(Cross(std::exchange(previous, point) - centre, point - centre).z) / 2;
    // For a square with side 2 the four triangles have an area of 1 each, so the sum is 4. Taking
    // absolute values makes the direction of the chain irrelevant.
    return area;
}

std::optional<double> Express(double area, AreaOutput output) {
    // The diameter of the circle with the same area: an area of pi gives 2, and a perimeter of 2
    // pi. The perimeter is that circle's, not the length of the outline.
    const double diameter = 2 * std::sqrt(area / kPi);
    switch (output) {
    case AreaOutput::Area: return area;
    case AreaOutput::Diameter: return diameter;
    case AreaOutput::Perimeter: return kPi * diameter;
    }
    return std::nullopt;
}

}  // namespace

void AddVoid(CTool& ball, double squarePixels) {
    if (ball.m_pEdge.empty())
        return;
    // A reference, so the sum stays in the tool and grows from one void to the next. With a radius
    // of 10 pixels, two voids of 31.4 square pixels bring the ratio to about 0.1 and then 0.2; it
    // never exceeds 1.
    double& voidTotal = ball.m_dThreshold;
    const double radius = ball.m_dWork;
    voidTotal += squarePixels;
    if (radius > 0)
        BallToolResult{ball}.SetVoidRatio(std::min(voidTotal / (kPi * radius * radius), 1.0));
}

CAreaMeasureFeature::CAreaMeasureFeature(CEngine& engine) : CDimensionBaseFeature(engine, kArea) {}

MeasurePickRule CAreaMeasureFeature::NextPick(const Picks& picks) const {
    using enum KindBit;
    const std::vector anything{Area, EdgeTool, Point, Probe};
    switch (picks.Size()) {
    case 0: return {anything, Next::Pick, picks.variant == 0 ? " (= 1" : " (>= 3"};
    // An area is complete by itself. Any other first pick begins an outline, and the second pick
    // must then be an edge tool or a point.
    case 1:
        if (picks.Is(0, {Area}))
            return {{}, Next::Finish, " (= 1"};
        return {{EdgeTool, Point}, Next::Pick, " (>= 3"};
    default: return {anything, FinishIf(picks.Size() >= kFewestCorners), " (>= 3"};
    }
}

bool CAreaMeasureFeature::EndTeach(bool confirmed) {
    // While a ball tool is to be resumed, the picks describe a void in it and do not become a
    // step.
    if (Engine().GetControl().resumeMode != WorkMode::BallTool)
        return CDimensionBaseFeature::EndTeach(confirmed);
    MarkVoid();
    return true;
}

void CAreaMeasureFeature::MarkVoid() {
    CEngine& engine = Engine();
    engine.ClearTeachArray();
    // Exists only to carry the picked names through CheckValid and FindArea, and is discarded at
    // the end whether or not an area was found.
    CItem outline;
    outline.m_arrName = engine.GetPickedNames();
    const auto area = CheckValid(outline) ? FindArea(outline) : std::nullopt;

    engine.EditTool(ToolType::SingleBall);
    // The tool is checked because AddVoid writes into whichever one is current. Dividing by the
    // square of the pixel size turns the area into square pixels: 0.0005 with a pixel of 0.001
    // gives 500.
    if (const double pixel = engine.GetControl().pixelX;
        area && engine.GetToolID() == ToolType::SingleBall)
        AddVoid(*engine.GetTool(), *area / (pixel * pixel));
    engine.EditTool(ToolType::Crosshair);
    Discard(outline);
}

std::vector<ResultRow> CAreaMeasureFeature::ResultRows(const CItem&, Origin) const {
    return {{GetTextEntry(EngineText::Area), ResultUnit::Area}};
}

std::optional<Readings> CAreaMeasureFeature::Measure(CItem& item, bool) {
    AreaStep step{item};
    const auto area = FindArea(item);
    const auto value = area ? Express(*area, step.Output()) : std::nullopt;
    if (!value)
        return std::nullopt;

    step.SetValue(*value);
    // The unit follows the chosen output only outside a run; during a run the row keeps the unit
    // it has.
    if (Engine().GetMode() != WorkMode::Run && !item.m_arrResult.empty())
        item.m_arrResult.front().m_wUnit =
            step.Output() == AreaOutput::Area ? ResultUnit::Area : ResultUnit::Length;
    return Readings{*value};
}

/// An outline gives the step its centroid as well.
std::optional<double> CAreaMeasureFeature::FindArea(CItem& item) const {
    // A source that already has an area is read directly, and the item's point is left alone.
    if (item.m_arrName.size() == 1 && Source(item, 0)->Has(KindBit::Area))
        return ToolStep{*Source(item, 0)}.Area();
    if (item.m_arrName.size() < kFewestCorners)
        return std::nullopt;

    const auto chain = Chain(GatherPoints(item));
    // Chain fails when a point lies out of reach, and fewer than three points enclose nothing.
    if (!chain || chain->size() < kFewestCorners)
        return std::nullopt;
    const CDPoint centre = Centroid(*chain);
    centre.SetPoint(item);
    return FanArea(*chain, centre);
}

std::optional<std::string> CAreaMeasureFeature::MainTitle(const CItem& item) const {
    switch (AreaStep{item}.Output()) {
    case AreaOutput::Area: return GetTextEntry(EngineText::Area);
    case AreaOutput::Diameter: return GetTextEntry(EngineText::Diameter);
    case AreaOutput::Perimeter: return GetTextEntry(EngineText::Perimeter);
    }
    return std::nullopt;
}

}  // namespace kep
