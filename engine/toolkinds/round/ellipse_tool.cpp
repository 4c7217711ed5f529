/*
 * Fits an ellipse to the edge points found in the Circle tool's ring and draws it from the stored
 * result. Search replaces the circle measurement and does without its averaging; the wizard and
 * the ring search are inherited. Search stores full axes in inches, and DrawResult turns them back
 * into half axes in pixels, so both must use the same pixelX and ratio.
 */
#include "engine/toolkinds/round/ellipse_tool.h"

#include <cmath>
#include <numbers>

#include "devbase/util/constants.h"
#include "engine/core/control.h"
#include "engine/tools/base/tool_painter.h"
#include "engine/tools/finders/tool_results.h"

namespace kep {
namespace {

constexpr ToolTraits kTraits{.type = ToolType::Ellipse,
                             .name = EngineText::EllipseTool,
                             .outline = OutlineShape::Ring,
                             .gives = CRoundToolBase::kGives,
                             .rotation = Rotation::Offered,
                             .wizard = WizardPoints{}};

constexpr int kOutlineSegments = 72;

}  // namespace

CEllipseTool::CEllipseTool(CEngine& engine) : CCircleTool{engine, kTraits} {}

void CEllipseTool::Reset() {
    CCircleTool::Reset();
    // Has to follow the inherited reset, which sets an outlier share of its own.
    SetOutlier(DefaultOutlierShare(0.0));
}

bool CEllipseTool::AutoTeach(AutoTeachMode mode) {
    if (!CCircleTool::AutoTeach(mode))
        return false;
    Teach();
    return true;
}

/// The fit works on the points as they were seen, with y stretched by the ratio; the record gets
/// its centre back in pixels and corrected for distortion like the points.
bool CEllipseTool::Search() {
    if (!m_finder.FindEdges())
        return false;
    m_finder.RemoveOutliers(GetOutlier() / 100, kOutlierSampling);
    const auto ellipse = m_finder.FitEllipse();
    // A fit alone is not enough: the finder must also accept the ring width worked out for this
    // ellipse.
    if (!ellipse || !m_finder.FoundAContour(m_finder.CalcRingWidth(*ellipse)))
        return false;

    const double pixelX = m_engine.GetControl().pixelX;
    CTool& found = m_finder.GetTool();
    // Takes the stretch out of y again: at a ratio of 1.25, a fitted y of 250 is pixel row 200.
    found.SetCenter({ellipse->center.x, ellipse->center.y / Ratio()});
    EllipseToolResult{found}.SetAxes(2 * ellipse->major * pixelX, 2 * ellipse->minor * pixelX,
                                     ellipse->angle);
    TakeResult(found);
    return true;
}

void CEllipseTool::DrawResult(ToolPainter& painter) const {
    const CTool& result = painter.Result();
    const double pixelX = m_engine.GetControl().pixelX;
    // The axes are divided by pixelX below, so a value near zero draws nothing.
    if (result.m_pEdge.empty() || std::abs(pixelX) <= kNearZero)
        return;

    // Half axes in pixel widths, along (cos, -sin) of the angle and square to it.
    const EllipseToolResult ellipse{result};
    const double major = ellipse.Major() / (2 * pixelX);
    const double minor = ellipse.Minor() / (2 * pixelX);
    const double c = std::cos(ellipse.Angle());
    const double s = std::sin(ellipse.Angle());
    const auto onOutline = [&](int segment) {
        const double t = 2 * std::numbers::pi * segment / kOutlineSegments;
        const double along = major * std::cos(t);
        const double across = minor * std::sin(t);
        const EdgeStruct offset{along * c + across * s, (across * c - along * s) / painter.Ratio()};
        return painter.ToDisplay(result.GetCenter() + offset);
    };
    // The last segment ends at index 72, a full turn, which closes the outline on its starting
    // point.
    for (int segment = 0; segment < kOutlineSegments; ++segment)
        painter.DrawLine(onOutline(segment), onOutline(segment + 1));
    painter.DrawEdgePoints();
}

}  // namespace kep
