/*
 * Finds a straight edge along one scan line or a narrow band and keeps the finder's result without
 * fitting a line to it. Setting up from the image comes down to TurnAcrossEdge, which AutoTeach
 * runs where the tool stands and DoWizard runs after moving it to the first mark. Both take a
 * frame first, because the direction is read from the image around the tool's position.
 */
#include "engine/toolkinds/straight/scan_tool.h"

#include "engine/tools/base/tool_painter.h"

namespace kep {
namespace {

constexpr ToolTraits kTraits{
    .type = ToolType::Scan,
    .name = EngineText::Scan,
    .outline = OutlineShape::ScanLine,
    .gives = {KindBit::Point, KindBit::Line, KindBit::EdgeTool, KindBit::Fitted},
    .rotation = Rotation::ByHandle,
    .wizard = WizardPoints{1, 2}};

constexpr int kCrossArm = 10;

}  // namespace

CScanTool::CScanTool(CEngine& engine) : CStraightTool{engine, kTraits} {}

void CScanTool::Reset() {
    // The base defaults go in first; their size of 60 by 40 is then replaced by a band of 50 by 1.
    CStraightTool::Reset();
    SetSize({50, 1});
    SetInterval(2);
    SetRank({kRankDominant, 0});
    SetOutlier(DefaultOutlierShare(0.0));
    ResetResult();
}

bool CScanTool::Search() {
    if (!m_finder.FindEdges())
        return false;
    TakeResult(m_finder.GetTool());
    return true;
}

// Setting the tool up from the image

bool CScanTool::Teach() {
    InitImage();
    return true;
}

bool CScanTool::AutoTeach(AutoTeachMode) {
    Camera().Snap();
    TurnAcrossEdge();
    return true;
}

bool CScanTool::DoWizard() {
    Camera().Snap();
    const CTool* first = m_engine.GetToolWizard(0);
    if (!first)
        return false;
    // The position must be set before TurnAcrossEdge, which probes around it and then clears the
    // wizard's positions.
    SetPos(first->GetPos());
    TurnAcrossEdge();
    return true;
}

/// The tool keeps its polarity. Afterwards the wizard holds the tool as it lies, and only that.
void CScanTool::TurnAcrossEdge() {
    m_Tool.m_dDirection = FindBestDirection();
    Camera().Grab();
    Camera().ClearGraph(false);
    m_engine.ClearToolWizard();
    m_engine.AddToolWizard();
    Show();
}

// Drawing

void CScanTool::Draw(ToolPainter& painter) {
    painter.DrawScanArea();
    painter.DrawRotateHandle();
    painter.DrawHandles();
    painter.ShowArrow();
    if (painter.HasFreshResult())
        DrawCrossPoints(painter);
}

bool CScanTool::DrawsOthers(const ToolPainter& painter) const {
    return !painter.IsScaled();
}

/// An X on each of the edges that a search by rank offers.
void CScanTool::DrawCrossPoints(ToolPainter& painter) const {
    for (const EdgeStruct candidate : m_Tool.m_pPoint) {
        const Point at = TruncateToPixel(painter.Scale() * candidate);
        // The arms are added after scaling, so an X keeps its size at any zoom.
        painter.DrawLine(at + Point{-kCrossArm, -kCrossArm}, at + Point{kCrossArm, kCrossArm});
        painter.DrawLine(at + Point{kCrossArm, -kCrossArm}, at + Point{-kCrossArm, kCrossArm});
    }
}

}  // namespace kep
