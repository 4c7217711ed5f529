/*
 * Measures one ball or a whole grid, as the record's circle fit decides. Search notes the
 * placement, runs one of the two measurements, which change the ring and for a grid the position
 * too, and then puts the placement back. One ball is fitted by the base class into the tool's own
 * record. A grid goes through the engine's point array: the targets are listed there first, then
 * each is fitted and judged, and Draw reads the array again.
 */
#include "engine/toolkinds/ball/ball_tool.h"

#include <limits>

#include "devbase/util/numeric.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/core/records/result.h"
#include "engine/toolkinds/ball/ball_grid.h"
#include "engine/tools/base/tool_painter.h"
#include "engine/tools/finders/tool_results.h"

namespace kep {
namespace {

constexpr ToolTraits kTraits{.type = ToolType::Ball,
                             .name = EngineText::Ball,
                             .outline = OutlineShape::Disc,
                             .rotation = Rotation::Offered,
                             .wizard = WizardPoints{},
                             .searchDisplay = SearchDisplay::Always};

// With findsBallFirst off, Process does not run the wizard, so the ring is searched where the tool
// already stands.
constexpr BallLayout kLayout{.autoTeachBand = {2, 3, 5, std::numeric_limits<int>::max()},
                             .wizard = {.outside = {1, 2, 5, 25}},
                             .findsBallFirst = false};

/// One ball is sought this far beyond the ring.
constexpr int kBeyondRing = 15;
/// A grid's balls are fitted through every second point.
constexpr int kGridFitStep = 2;
constexpr int kCrossSize = 10;

}  // namespace

CBallTool::CBallTool(CEngine& engine)
    : CBallToolBase{engine, kTraits, kLayout}, m_targets{engine.GetFinderSource()} {}

bool CBallTool::IfRightKind() const {
    return m_engine.GetMaskArraySize() > 0 &&
           m_engine.IsInTeachMask(IsGrid() ? KindBit::BallGrid : KindBit::Ball);
}

bool CBallTool::Search() {
    const ToolPlacement place = GetPlacement();
    const bool found = IsGrid() ? MeasureGrid() : MeasureOneBall();
    SetPlacement(place);
    return found;
}

bool CBallTool::MeasureOneBall() {
    // The finder is loaded only after the ring is widened. An outer radius of 20 is searched out
    // to 35, and since Search restores the placement, the 15 does not add up over repeated
    // measurements.
    SetSize({GetSize().x, GetSize().y + kBeyondRing});
    LoadFinder();
    if (!FitBall())
        return false;
    const double pixelX = m_engine.GetControl().pixelX;
    BallToolResult result{m_Tool};
    // FitBall leaves half axes in pixel widths; doubled and scaled they become full axes in
    // inches. A half axis of 12 at 0.001 inch a pixel gives 0.024.
    result.SetAxes(result.Major() * (2 * pixelX), result.Minor() * (2 * pixelX));
    return true;
}

bool CBallTool::MeasureGrid() {
    // Listing has to come first: it sizes the targets by the record's size y, which
    // SizeForEachBall then changes.
    if (!ListBalls(m_engine, m_targets, m_Tool))
        return false;
    SizeForEachBall(m_Tool);
    const double pixelX = m_engine.GetControl().pixelX;
    return JudgeBalls(m_engine, [&](Point target) -> std::optional<MeasuredBall> {
        SetPos(target);
        LoadFinder();
        const auto circle = m_finder.FindEdges() ? m_finder.FitCircle(kGridFitStep) : std::nullopt;
        m_finder.ClearTool();
        if (!circle || !IsDarkBall(m_engine, TruncateToPixel(circle->center),
                                   round_to_int(circle->radius), GetFixThreshold()))
            return std::nullopt;
        return MeasuredBall{.center = circle->center, .diameter = 2 * circle->radius * pixelX};
    });
}

void CBallTool::DrawResult(ToolPainter& painter) const {
    if (!IsGrid())
        CBallToolBase::DrawResult(painter);
}

void CBallTool::Draw(ToolPainter& painter) {
    CCircleTool::Draw(painter);
    if (!IsGrid())
        return;
    Camera().SetColor(ToolColor::Blue);
    // Places where no ball was measured get a cross too, since the loop does not look at the
    // diameter.
    for (int index = 0; index < m_engine.GetPointArraySize(); ++index) {
        const CResult& ball = *m_engine.GetPointArray(index);
        const Point at = painter.ToDisplay(EdgeStruct{ball.m_dPos[0], ball.m_dPos[1]});
        m_engine.ToolDrawCross(at.x, at.y, kCrossSize, kCrossSize);
    }
    Camera().SetColor(GetColor());
}

}  // namespace kep
