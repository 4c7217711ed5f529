#include "engine/toolkinds/straight/edge_tool.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/core/control.h"
#include "engine/tools/base/tool_painter.h"

namespace kep {
namespace {

/// The share of the points through which outlier removal fits its first line.
constexpr double kOutlierSampling = 0.5;
/// Half the length of the lines with which a teach probes the image around a point.
constexpr int kProbeReach = 10;
constexpr int kGradientPerThreshold = 4;

constexpr ToolTraits EdgeTraits(ToolType type) {
    return {.type = type,
            .name = EngineText::EdgeTool,
            .outline = OutlineShape::ScanArea,
            .gives = {KindBit::Point, KindBit::Line, KindBit::EdgeTool, KindBit::Fitted},
            .rotation = Rotation::ByHandle,
            .wizard = WizardPoints{1, 2}};
}

}  // namespace

CEdgeTool::CEdgeTool(CEngine& engine, ToolType type) : CFinderTool{engine, EdgeTraits(type)} {}

void CEdgeTool::Reset() {
    ResetPosition();
    SetSize({60, 40});
    SetPolarity(Polarity::Any);
    SetMultipLine(2);
    SetInterval(2);
    SetNoiseFilter(NoiseFilter::Median3);
    SetFixThreshold(5);
    SetRelThreshold(40);
    EnableOutlier(false);
    EnableExpected(false);
    EnableMultipEdge(true);
    EnableExport(true);
    EnableFocus(true);
    SetRank({kRankDominant, 7});
    SetOutlier(DefaultOutlierShare(10.0));
    SetPole(0);
    SetAngle({0.0, 0.0});
    ResetResult();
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
    if (const auto line = FitEdgeLine(onMachine.m_pEdge)) {
        m_Tool.m_dResult1 = line->a;
        m_Tool.m_dResult2 = line->b;
        m_Tool.m_dResult3 = line->c;
    }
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

double CEdgeTool::FindBestDirection() {
    LoadFinder();
    return m_finder.FindBestDirection(GetPos(), kProbeReach, true);
}

void CEdgeTool::SizeToEdge() {
    LoadFinder();
    const ScanArea extent = m_finder.FindToolExtent();
    SetSize({extent.halfLength, extent.halfWidth});
}

bool CEdgeTool::AutoTeach(AutoTeachMode mode) {
    const CTool* first = m_engine.GetToolWizard(0);
    if (!first)
        return false;
    const TeachSwitches& take = m_engine.GetTeachSelection();

    Camera().Snap();
    SetPos(first->GetPos());
    const double direction = FindBestDirection();
    const Polarity polarity = m_finder.GetPolarity();
    if (take.direction)
        m_Tool.m_dDirection = direction;
    if (take.size && mode != AutoTeachMode::KeepPlace)
        SizeToEdge();
    if (take.threshold) {
        if (const auto gradient =
                m_finder.GetMaxGradient(GetPos(), DirectionToRadians(direction), kProbeReach))
            SetFixThreshold(std::abs(*gradient / kGradientPerThreshold));
    }
    if (take.polarity)
        SetPolarity(polarity);

    Camera().Grab();
    Show();
    return true;
}

void CEdgeTool::PlaceAcross(Point onEdge) {
    SetPos(onEdge);
    m_Tool.m_dDirection = FindBestDirection();
    SizeToEdge();
    LoadFinder();
    m_Tool.m_dDirection = m_finder.GetLineAngle().value_or(GetDirection());
    SetSize({GetSize().x, 0});
}

/// The tool scans to the left of the way from the one point to the other, unless its polarity asks
/// for the opposite.
void CEdgeTool::PlaceBetween(Point from, Point to) {
    const EdgeStruct way = ToEdge(to - from);
    const int halfWidth = TruncateToPixel(Distance({}, way) / 2);
    SetPlacement({.center = {(from.x + to.x) / 2, (from.y + to.y) / 2},
                  .size = {std::clamp(halfWidth / 2, 10, 20), halfWidth},
                  .direction = kQuarterTurn - RadiansToDirection(std::atan2(way.y, way.x))});

    LoadFinder();
    const auto seen = m_finder.DetectPolarity();
    if (seen && GetPolarity() == Polarity::Any) {
        SetPolarity(*seen);
    } else if (seen && GetPolarity() != *seen) {
        const double reversed = GetDirection() + kHalfTurn;
        m_Tool.m_dDirection = reversed > kFullTurn ? reversed - kFullTurn : reversed;
    }
}

bool CEdgeTool::DoWizard() {
    const std::vector<Point> points = m_engine.GetToolWizardPoints();
    if (points.empty())
        return false;

    Camera().Snap();
    if (points.size() == 1)
        PlaceAcross(points[0]);
    else
        PlaceBetween(points[0], points[1]);

    // The automatic teach works at the wizard's first position, which is to be the tool's own.
    m_engine.ClearToolWizard();
    m_engine.AddToolWizard();
    return AutoTeach(AutoTeachMode::KeepPlace);
}

}  // namespace kep
