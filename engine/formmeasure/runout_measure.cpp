/*
 * Measures circular runout as the spread of point radii about the origin of the step's own frame.
 * `NextPick` rules which sources may be chosen, and `MeasureZone` later checks a lone source,
 * gathers the counted points and returns the range of their radii, or nothing when there is too
 * little to measure.
 */
#include "engine/formmeasure/runout_measure.h"

#include "engine/core/message_box.h"
#include "engine/engine.h"
#include "engine/geometry/item_geometry.h"
#include "engine/measure/spread.h"
#include "engine/tools/finders/tool.h"
#include "engine/tools/finders/tool_array.h"

#include <cmath>

namespace kep {
namespace {

using enum KindBit;

/// A source without data of this run leaves the step without any, and is no error.
constexpr MeasureKind kRunout = [] {
    MeasureKind kind = FormKind(StepKind::MeasureCircularRunout, NameSlot::CircularRunout, true,
                                DecidedBy::EveryShown);
    kind.waitsForSources = true;
    return kind;
}();

/// A circle tool keeps its edge points only when it is set to export them.
constexpr std::size_t kFewestToolPoints = 3;
constexpr std::size_t kFewestPoints = 2;

}  // namespace

CCircularRunoutMeasureFeature::CCircularRunoutMeasureFeature(CEngine& engine)
    : CFormOutline(engine, kRunout) {}

MeasurePickRule CCircularRunoutMeasureFeature::NextPick(const Picks& picks) const {
    // One circle tool is enough because it brings many edge points; two picks of any kind are not.
    const bool enough = (picks.count == 1 && picks.Is(0, {CircleTool})) || picks.count >= 3;
    return {{EdgeTool, CircleTool, KindBit::Point, Probe, PointBuffer}, FinishIf(enough), " (>= 3"};
}

std::optional<double> CCircularRunoutMeasureFeature::MeasureZone(CItem& item, bool showMessages) {
    if (item.m_arrName.size() == 1) {
        const CItem& source = *Source(item, 0);
        // The position is copied before the tool checks, so the step has it even when no zone
        // follows.
        PointOf(source).SetPoint(item);
        if (source.m_dwTool == 0)
            return std::nullopt;
        const CTool* tool = Engine().GetProgramTools().Lookup(source.m_dwTool);
        if (!tool || tool->m_pEdge.size() < kFewestToolPoints) {
            if (showMessages)
                EngineMessageBox("Please check Export option when using circle tool");
            return std::nullopt;
        }
    }
    const auto points = CountedPoints(item, item, kFewestPoints, showMessages);
    if (!points)
        return std::nullopt;

    const CDPoint axis = FromOwnFrame(item, {});
    Spread radii;
    // Only XY counts: radii from 9.97 to 10.02 give a runout of 0.05, whatever the heights.
    for (const CDPoint& point : *points)
        radii.Add(std::hypot(point.x - axis.x, point.y - axis.y));
    return radii.Range();
}

}  // namespace kep
