/*
 * Searches for edges through m_finder, keeps what is left after the outliers are removed as the
 * tool's result, and draws those edge points as single pixels over the camera picture.
 */
#include "engine/toolkinds/straight/corner_tool.h"

#include <limits>
#include <vector>

#include "engine/tools/base/tool_painter.h"

namespace kep {
namespace {

constexpr ToolTraits kTraits{.type = ToolType::Corner,
                             .name = EngineText::CornerTool,
                             .gives = {KindBit::Point},
                             .wizard = WizardPoints{1, 2},
                             .searchDisplay = SearchDisplay::LeftToHost};

constexpr int kAnyReach = std::numeric_limits<int>::max();

}  // namespace

CCornerTool::CCornerTool(CEngine& engine) : CStraightTool{engine, kTraits} {}

void CCornerTool::Reset() {
    // The base class goes first, so that the interval, rank and outlier share set below are the
    // ones that remain.
    CStraightTool::Reset();
    SetInterval(1);
    SetRank({kRankDominant, 0});
    SetOutlier(DefaultOutlierShare(0.0));
}

bool CCornerTool::Search() {
    if (!m_finder.FindEdges())
        return false;
    m_finder.RemoveOutliers(GetOutlier() / 100, kOutlierSampling);
    // Reached only when edges were found; a failed search does not take the finder's tool over.
    m_Tool = m_finder.GetTool();
    return true;
}

bool CCornerTool::DoWizard() {
    if (PlaceByWizard(kAnyReach)) {
        Camera().Grab();
        Show();
    }
    // True even when the placing failed, which merely leaves out the new picture and the drawing.
    return true;
}

void CCornerTool::Show() {
    if (Camera().IsSingleSnap())
        return;
    Redraw();
    ClearEdge();
}

void CCornerTool::Draw(ToolPainter& painter) {
    // Drawn ahead of the check for a fresh result, so the frame can be seen while the tool is
    // still being placed.
    if (m_engine.IfToolsFollowMouse())
        painter.DrawRect(painter.Pos(), painter.GetSize(), GetDirection());
    if (!painter.HasFreshResult())
        return;

    std::vector<Point> pixels;
    for (const EdgeStruct point : m_Tool.m_pEdge)
        pixels.push_back(TruncateToPixel(painter.Scale() * point));
    Camera().SetColor(ToolColor::Cyan);
    Camera().DrawPixels(pixels);
    Camera().SetColor(GetColor());
}

}  // namespace kep
