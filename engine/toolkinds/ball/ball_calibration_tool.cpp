/*
 * Measures a ball in two steps: it first fits the tool's size to the ball's edge, then fits the
 * ball and converts the result. The axes end up scaled by the pixel size, while the diameter stays
 * in pixels.
 */
#include "engine/toolkinds/ball/ball_calibration_tool.h"

#include "engine/core/control.h"
#include "engine/tools/base/tool_painter.h"
#include "engine/tools/finders/tool_results.h"

namespace kep {
namespace {

constexpr ToolTraits kTraits{.type = ToolType::BallCalibration,
                             .name = EngineText::EllipseTool,
                             .gives = CRoundToolBase::kGives,
                             .rotation = Rotation::Offered,
                             .wizard = WizardPoints{},
                             .searchDisplay = SearchDisplay::Always};

/// The wizard leaves the tool where it is, and the automatic teach does the rest.
constexpr BallLayout kLayout{.wizard = {.outside = {}, .recentres = false, .teachesAfter = true},
                             .interval = 1};

constexpr int kBeyondEdge = 15;

}  // namespace

CBallCalibrationTool::CBallCalibrationTool(CEngine& engine)
    : CBallToolBase{engine, kTraits, kLayout} {}

bool CBallCalibrationTool::Search() {
    // Without a radius the search goes on with the size the tool already has.
    if (const auto radius = m_finder.MeasureRadius(GetPos())) {
        // A radius of 60 gives a size of 75. The finder is loaded afterwards so that it gets the
        // new size.
        SetSize({GetSize().x, *radius + kBeyondEdge});
        LoadFinder();
    }
    const auto ball = FitBall();
    if (!ball)
        return false;
    const double pixelX = m_engine.GetControl().pixelX;
    BallToolResult result{m_Tool};
    // Reads the axes and overwrites them scaled, so it may run only once per fit. With pixelX
    // 0.0005, a half axis of 100 becomes 0.05, while a radius of 100 gives a pixel diameter of
    // 200.
    result.SetAxes(result.Major() * pixelX, result.Minor() * pixelX);
    result.SetPixelDiameter(2 * ball->radius);
    return true;
}

bool CBallCalibrationTool::DrawsOthers(const ToolPainter& painter) const {
    return !painter.IsScaled();
}

}  // namespace kep
