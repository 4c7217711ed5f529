#include "engine/toolkinds/ball/single_ball_tool.h"

#include <algorithm>
#include <limits>
#include <numbers>
#include <optional>
#include <vector>

#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/core/records/item.h"
#include "engine/measure/sizes/area_step.h"
#include "engine/toolkinds/ball/ball_voids.h"
#include "engine/tools/base/tool_painter.h"
#include "engine/tools/finders/tool_results.h"
#include "engine/tools/tool_display.h"

namespace kep {
namespace {

constexpr ToolTraits kTraits{.type = ToolType::SingleBall,
                             .name = EngineText::EllipseTool,
                             .gives = CRoundToolBase::kGives,
                             .rotation = Rotation::Offered,
                             .wizard = WizardPoints{},
                             .searchDisplay = SearchDisplay::Always};

constexpr BallLayout kLayout{.autoTeachBand = {2, 3, 5, std::numeric_limits<int>::max()},
                             .wizard = {.outside = {1, 2, 5, 25}}};

/// A smaller ball is too small to hold voids that can be told apart.
constexpr double kSmallestVoidedRadius = 5.0;

/// The engine's void type.
enum class VoidMode { Counted = 1, FromAreaStep = 2, FixedThreshold = 3 };

}  // namespace

CSingleBallTool::CSingleBallTool(CEngine& engine) : CBallToolBase{engine, kTraits, kLayout} {}

bool CSingleBallTool::Edit(ToolType, int) {
    if (m_engine.GetControl().resumeMode != WorkMode::BallTool)
        m_Tool.Clear();
    m_hasResult = false;
    Show();
    return true;
}

// The view draws its tools whenever it paints, and the operator is still looking at the ball:
// it stays on show until the tool is moved, edited or run again.
void CSingleBallTool::Show() {
    if (m_Tool.m_wAux == kUndrawn)
        return;
    const bool measured = m_hasResult;
    CBallToolBase::Show();
    m_hasResult = measured;
}

bool CSingleBallTool::Search() {
    const auto ball = FitBall();
    if (!ball)
        return false;
    const double pixelX = m_engine.GetControl().pixelX;
    BallToolResult result{m_Tool};
    result.SetAxes(result.Major() * pixelX, result.Minor() * pixelX);
    result.SetVoidRatio(0.0);
    m_Tool.m_dThreshold = 0.0;
    m_Tool.m_pPoint.clear();
    if (ball->radius > kSmallestVoidedRadius)
        MeasureVoids(*ball);
    return true;
}

/// The void pixels follow the edge points. Their number starts the void total, which voids that
/// the operator outlines later add to.
void CSingleBallTool::MeasureVoids(const Ball& ball) {
    const CONTROL_STRUCT& control = m_engine.GetControl();
    const FrameView frame = Camera().PinFrame();
    const bool isFixed = control.voidPercentageThreshold >= 0 &&
                         control.voidPercentageType >= static_cast<int>(VoidMode::FixedThreshold);
    const int threshold =
        FindVoidThreshold(frame, GetPos(), ball.radius,
                          isFixed ? std::optional{control.voidPercentageThreshold} : std::nullopt);
    const std::vector<EdgeStruct> voids =
        FindVoidPixels(frame, TruncateToPixel(ball.center), ball.radius, threshold);
    BallToolResult{m_Tool}.SetEdgePointCount(m_Tool.m_pEdge.size());
    m_Tool.m_pEdge.insert(m_Tool.m_pEdge.end(), voids.begin(), voids.end());

    const double circle = std::numbers::pi * ball.radius * ball.radius;
    BallToolResult{m_Tool}.SetVoidRatio(
        std::min(VoidArea(static_cast<double>(voids.size())) / circle, 1.0));
    m_Tool.m_dWork = ball.radius;
    m_Tool.m_dThreshold = static_cast<double>(voids.size());
}

/// In pixels: those counted, or the area that the operator measured last in the program.
double CSingleBallTool::VoidArea(double voidPixels) const {
    const CONTROL_STRUCT& control = m_engine.GetControl();
    if (control.voidPercentageType != static_cast<int>(VoidMode::FromAreaStep))
        return voidPixels;
    for (int line = m_engine.GetTotal() - 1; line >= 0; --line) {
        const CItem* item = m_engine.GetItem(line);
        if (item && item->m_wKind == StepKind::MeasureArea)
            return AreaStep{*item}.Value() / (control.pixelX * control.pixelX);
    }
    return voidPixels;
}

/// Edge points as crosses and void pixels as short strokes, unless every point is one pixel.
void CSingleBallTool::DrawResult(ToolPainter& painter) const {
    const double pixelX = m_engine.GetControl().pixelX;
    painter.DrawFittedCircle(BallToolResult{painter.Result()}.Diameter() / (2 * pixelX));
    if (m_engine.GetToolDisplay().edgeType == 0)
        return painter.DrawEdgePoints();

    const std::vector<EdgeStruct>& points = painter.Result().m_pEdge;
    const std::size_t edges = BallToolResult{painter.Result()}.EdgePointCount();
    Camera().SetColor(m_engine.GetToolDisplay().edgeColor);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point at = painter.ToDisplay(points[i]);
        if (i < edges)
            painter.DrawPlus(at, 2);
        else
            painter.DrawLine(at, at + Point{1, 1});
    }
    Camera().SetColor(GetColor());
}

}  // namespace kep
