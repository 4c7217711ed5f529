/*
 * Scans a curved band for edge points, fits a circle to them and draws the band and the result.
 * Search fits twice, first in pixels for the centre and radius, then in lengths for the diameter
 * and circularity. The second fit rescales the finder's points, so this order is fixed. The record
 * is built in a copy and taken over only when both fits succeed. ArcBand supplies the angles and
 * the centre for drawing.
 */
#include "engine/toolkinds/round/arc_tool.h"

#include <algorithm>

#include "engine/core/control.h"
#include "engine/tools/base/round_tool_base.h"
#include "engine/tools/base/tool_painter.h"
#include "engine/tools/finders/tool_results.h"

namespace kep {
namespace {

constexpr ToolTraits kTraits{.type = ToolType::Arc,
                             .name = EngineText::ArcTool,
                             .outline = OutlineShape::Arc,
                             .gives = CRoundToolBase::kGives,
                             .rotation = Rotation::ByHandle,
                             .wizard = WizardPoints{3, 3},
                             .followsOnOverlay = true};

}  // namespace

CArcTool::CArcTool(CEngine& engine) : CFinderTool{engine, kTraits} {}

void CArcTool::Reset() {
    ResetPosition();
    SetSize({20, 100});
    SetPolarity(Polarity::Any);
    EnableMultipEdge(false);
    EnableFocus(true);
    SetCircle(CircleFit::LeastSquares);
    SetInterval(2);
    SetNoiseFilter(NoiseFilter::Median3);
    SetFixThreshold(5);
    SetRelThreshold(40);
    EnableOutlier(false);
    EnableExport(true);
    SetRank({kRankDominant, 1});
    SetOutlier(DefaultOutlierShare(10.0));
    // The qualified call goes past this class's own SetAngle and sets the starting angles
    // directly.
    CToolParameters::SetAngle({7.5, 8.5});
    SetScanSign(false);
    ResetResult();
}

// Measuring

Rect CArcTool::SearchRegion() const {
    // The position lies on the arc itself, so the region is a square about that place: sizes of 20
    // and 100 reach 100 pixels each way.
    const int reach = std::max(GetSize().x, GetSize().y);
    return Rect::Around(GetPos(), reach, reach);
}

bool CArcTool::Search() {
    if (!m_finder.ScanArc())
        return false;
    // The setting is a percentage and the finder takes a fraction. Outliers go before the points
    // are copied, so the record does not hold them either.
    m_finder.RemoveOutliers(GetOutlier() / 100, kOutlierSampling);

    // Copied now, for an inner or an outer fit thins out the finder's points.
    CTool found = m_finder.GetTool();
    const auto inPixels = m_finder.FitContour(GetCircle());
    // Skipped when the first fit fails, so the one test below covers both.
    const auto inLengths = inPixels ? FitInLengths() : std::nullopt;
    if (!inLengths)
        return false;

    // The centre goes in first, as the diameter is kept as its z.
    found.SetCenter(inPixels->circle.center);
    ArcToolResult arc{found};
    arc.SetRadius(inPixels->circle.radius);
    // Taken from the fit in lengths: where pixels are not square, no single factor would turn the
    // radius in pixels into inches.
    arc.SetDiameter(2 * inLengths->radius);
    // Works on the finder as FitInLengths left it, which is why the figure comes out in inches.
    arc.SetCircularity(m_finder.CalcCircularity());
    TakeResult(found);
    return true;
}

/// Leaves the finder in lengths, which unlike pixels are the same both ways, until it is reloaded.
std::optional<EdgeCircle> CArcTool::FitInLengths() {
    const CONTROL_STRUCT& control = m_engine.GetControl();
    // Size and sign must be set before the points are scaled by them.
    m_finder.SetPixelSize(control.pixelX, control.pixelY);
    m_finder.SetSign(control.signX, control.signY);
    m_finder.ScaleEdgePoints();
    // Once scaled, the points have the same unit both ways, so the fit must not correct for the
    // pixels' shape again.
    m_finder.SetRatio(1.0);
    return m_finder.FitCircleBy(GetCircle());
}

bool CArcTool::Learn(const TeachSwitches& switches) {
    m_finder.TeachArc(switches);
    return true;
}

// Drawing

void CArcTool::Draw(ToolPainter& painter) {
    DrawBand(painter);
    // The box for turning appears only while the tools follow the mouse.
    if (m_engine.IfToolsFollowMouse())
        painter.DrawBox(painter.Pos(), RotateHandleBox(painter.GetSize().x), Band().Middle());
    painter.DrawHandles();
    painter.DrawPixel(painter.Pos());
    if (painter.ShowsResult())
        DrawFoundArc(painter);
}

void CArcTool::DrawBand(ToolPainter& painter) const {
    constexpr int kOverhang = 5;
    const ArcBand band = Band();
    // The centre is converted here to match the painter's sizes, which are used as they are.
    const Point center = painter.ToDisplay(band.center);
    const auto [halfWidth, radius] = painter.GetSize();
    const auto drawRay = [&](double direction, int reach) {
        painter.DrawLine(painter.Towards(center, direction, painter.GetSize().y - reach),
                         painter.Towards(center, direction, painter.GetSize().y + reach));
    };
    drawRay(band.angles.start, halfWidth);
    drawRay(band.angles.end, halfWidth);
    // Sticks out five pixels beyond the band at both ends, which tells the middle from the two
    // ends of the arc.
    drawRay(band.Middle(), halfWidth + kOverhang);
    // Starts on the middle radius and points outwards when the scan sign is set; otherwise the
    // added half turn makes it point to the centre.
    painter.DrawArrow(painter.Towards(center, band.Middle(), radius),
                      GetScanSign() ? band.Middle() : band.Middle() + kHalfTurn);

    const int lines = painter.NeedsDoubleLinesAtRest() ? 2 : 1;
    for (int wider = 0; wider < lines; ++wider) {
        // A radius of 100 and a half width of 20 give arcs at 80 and 120, and the second pass adds
        // 81 and 121.
        for (const int edge : {radius - halfWidth, radius + halfWidth})
            painter.DrawArc(center, edge + wider, kDegreesPerDirection * band.angles.start,
                            kDegreesPerDirection * band.angles.end);
    }
}

/// The whole circle, when that is small enough to be seen.
void CArcTool::DrawFoundArc(ToolPainter& painter) const {
    const CTool& result = painter.Result();
    if (result.m_pEdge.empty())
        return;
    // At an image height of 480, an outer radius of 120 on the display is below 240 and gets the
    // full circle; one of 300 gets just the tool's own angles.
    const bool isSmall = painter.ToDisplay(Band().outer) < Camera().GetImageHeight() / 2;
    const auto [start, end] = isSmall ? ToolAngles{0.0, kFullTurn} : GetAngle();
    painter.DrawFittedCircle(ArcToolResult{result}.Radius(), kDegreesPerDirection * start,
                             kDegreesPerDirection * end);
    painter.DrawEdgePoints();
}

}  // namespace kep
