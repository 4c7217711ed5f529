// How sharp the image is under the focus tool.

#include <algorithm>
#include <cmath>

#include "engine/tools/finders/straight/line_edge_finder.h"
#include "engine/tools/finders/tool_results.h"

namespace kep {

// Scores by the steepest gradient met on any one line, not by a mean, so blank lines do not dilute
// a sharp one. Both maxima live outside the lambda and carry over from its first call to its
// second.
void CLineEdgeFinder::MeasureFocus() {
    if (GetFocusType() == FocusType::Circle)
        return MeasureCircleFocus();

    const FramePin pin{*this};
    double steepest = 0.0;
    int widestRange = 0;
    const auto scan = [&](const ScanArea& area, double direction) {
        ScanLayout layout = LayOut(area, direction);
        for (int line = 0; line < layout.Lines(); ++line) {
            if (SampleLine(layout.Next(), DirectionToRadians(direction), area.halfLength)) {
                steepest = std::max(steepest, GetFocusGradient());
                widestRange = std::max(widestRange, GetProfileRange());
            }
        }
    };

    const ScanArea area = ToolArea();
    scan(area, m_tool.m_dDirection);
    // For FocusType::Edge this first value stands; the other types overwrite it below.
    FocusToolResult result{m_tool};
    result.SetFocusValue(steepest);
    if (GetFocusType() != FocusType::Edge) {
        // A surface's texture may run any way. Its grey range adds a slope far from the focus.
        scan({area.center, area.halfLength, area.halfWidth}, m_tool.m_dDirection + kQuarterTurn);
        // A grey range of 120 and a slope of 35 give 155.
        result.SetFocusValue(widestRange + steepest);
    }
    m_tool.Clear();
    m_tool.SetCenter(ToEdge(area.center));
}

void CLineEdgeFinder::MeasureCircleFocus() {
    const FramePin pin{*this};
    const EdgeStruct center = ToEdge(m_tool.GetPos());
    // The grey values round the circle, one a degree, fill the profile as a scan line's would, so
    // CalcGradient can work on them.
    const std::span<int> samples = m_profile.Resize(kDegreesPerTurn);
    for (int degrees = 0; degrees < kDegreesPerTurn; ++degrees)
        samples[degrees] =
            Grey(RoundToPixel(center + Along(WholeDegrees(degrees), m_tool.m_wSizeY)));

    CalcGradient();
    // Magnitudes are added, so rises and falls round the circle do not cancel.
    double sharpness = 0.0;
    for (const double gradient : m_profile.Gradient())
        sharpness += std::abs(gradient);
    FocusToolResult{m_tool}.SetFocusValue(sharpness);
}

}  // namespace kep
