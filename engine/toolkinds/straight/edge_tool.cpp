#include "engine/toolkinds/straight/edge_tool.h"

#include <utility>
#include <vector>

#include "engine/core/control.h"
#include "engine/tools/base/tool_painter.h"
#include "engine/tools/finders/tool_results.h"

namespace kep {
namespace {

/// The longest half length that the wizard gives the scan lines.
constexpr int kWizardReach = 20;

constexpr ToolTraits EdgeTraits(ToolType type) {
    return {.type = type,
            .name = EngineText::EdgeTool,
            .outline = OutlineShape::ScanArea,
            .gives = {KindBit::Point, KindBit::Line, KindBit::EdgeTool, KindBit::Fitted},
            .rotation = Rotation::ByHandle,
            .wizard = WizardPoints{1, 2}};
}

}  // namespace

CEdgeTool::CEdgeTool(CEngine& engine, ToolType type) : CStraightTool{engine, EdgeTraits(type)} {}

void CEdgeTool::Reset() {
    CStraightTool::Reset();
    SetInterval(2);
    SetRank({kRankDominant, 7});
    SetOutlier(DefaultOutlierShare(10.0));
    SetAngle({0.0, 0.0});
}

// Measuring

bool CEdgeTool::Search() {
    if (!m_finder.FindEdges() || !RepeatSearch(m_engine.GetControl().averaging))
        return false;
    m_finder.RemoveOutliers(GetOutlier() / 100, kOutlierSampling);
    TakeResult(m_finder.GetTool());
    FitLine();
    return true;
}

/// Searches further frames, and leaves the finder the points of all and the mean of their centres.
/// The edge must still be there in the last frame.
bool CEdgeTool::RepeatSearch(int searches) {
    if (searches <= 1)
        return true;

    CTool& found = m_finder.GetTool();
    std::vector<EdgeStruct> points = found.m_pEdge;
    std::vector<EdgeStruct> centers{found.GetCenter()};
    bool isThere = true;
    for (int search = 1; search < searches; ++search) {
        Camera().Snap();
        isThere = m_finder.FindEdges();
        if (isThere) {
            points.insert(points.end(), found.m_pEdge.begin(), found.m_pEdge.end());
            centers.push_back(found.GetCenter());
        }
    }
    LoadFinder();
    m_finder.SetPoints(std::move(points));
    found.SetCenter(MeanOf(centers));
    return isThere;
}

/// Searches that give a single point give no line.
void CEdgeTool::FitLine() {
    CTool onMachine = m_Tool;
    m_engine.ConvertEdgePoints(onMachine);
    if (const auto line = FitEdgeLine(onMachine.m_pEdge))
        LineToolResult{m_Tool}.SetLine(*line);
}

// Drawing

void CEdgeTool::Draw(ToolPainter& painter) {
    painter.DrawScanArea();
    painter.DrawRotateHandle();
    painter.DrawHandles();
    painter.DrawGuideLine();
    if (painter.ShowsResult())
        painter.DrawEdgePoints();
    if (painter.HasFreshResult() && !m_Tool.m_pPoint.empty())
        DrawSecondPoints(painter);
    else
        painter.ShowArrow();
}

bool CEdgeTool::DrawsOthers(const ToolPainter& painter) const {
    return !painter.IsScaled();
}

/// A bold X on each of the edges that a search by rank offers.
void CEdgeTool::DrawSecondPoints(ToolPainter& painter) const {
    constexpr int kArm = 20;
    for (const EdgeStruct candidate : m_Tool.m_pPoint) {
        for (const int dx : {0, -1, 1}) {
            const Point at = TruncateToPixel(painter.Scale() * candidate) + Point{dx, 0};
            painter.DrawLine(at + Point{-kArm, -kArm}, at + Point{kArm, kArm});
            painter.DrawLine(at + Point{kArm, -kArm}, at + Point{-kArm, kArm});
        }
    }
}

// Setting the tool up from the image

bool CEdgeTool::DoWizard() {
    if (!PlaceByWizard(kWizardReach))
        return false;

    // The automatic teach works at the wizard's first position, which is to be the tool's own.
    m_engine.ClearToolWizard();
    m_engine.AddToolWizard();
    // Where the automatic teach finds nothing, the tool stands as the marks placed it.
    AutoTeach(AutoTeachMode::KeepPlace);
    return true;
}

}  // namespace kep
