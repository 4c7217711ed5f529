// Clicks while a ball tool is chosen: the tool runs where the operator clicks. The ball-calibration
// tool then turns the ball's size in pixels and its true size, typed by the operator, into the
// pixel size.

#include "app/document/document.h"
#include "app/imageview/image_view.h"
#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "app/ui/dialogs/input_dialogs.h"
#include "app/ui/language/phrase.h"
#include "engine/core/control.h"
#include "engine/engine.h"
#include "engine/tools/finders/tool.h"
#include "engine/tools/finders/tool_results.h"
#include "engine/tools/finders/tool_types.h"
#include "platform/text/numbers.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

constexpr std::string_view kRunToolFailed = "Run tool failed";

/// The ball's measured size in pixels; none when the tool found no ball.
std::optional<double> MeasuredBall(const CEngine& engine, bool ran) {
    const CTool* tool = engine.GetTool();
    if (!ran || !tool)
        return std::nullopt;
    const double diameter = BallToolResult{*tool}.Diameter();
    if (!(diameter > 0))
        return std::nullopt;
    return diameter;
}

void StorePixelSize(double x, double y) {
    CONTROL_STRUCT& control = App().Engine().GetControl();
    control.pixelX = x;
    control.pixelY = y;
    if (LensCalibration* lens = App().Settings().optics.CurrentLens()) {
        lens->pixelX = x;
        lens->pixelY = y;
    }
}

}  // namespace

void CImageView::OnBallToolClick(Point image) {
    CEngine& engine = App().Engine();
    const ToolType tool = engine.GetToolID();
    if (tool == ToolType::BallGrid) {
        engine.ClearPointArray();
        Invalidate();
    }
    engine.EnableToolExpected(App().Settings().tool.edgeDetection != 0);
    engine.MoveTool(image);
    bool ran = false;
    {
        const WaitCursor wait;
        ran = engine.ProcessTool();
    }
    m_document.UpdateAllViews(Hint::ToolProcessed);
    Invalidate();
    if (tool == ToolType::BallGrid && engine.GetPointArraySize() == 0)
        ShowMessage(std::string{kRunToolFailed}, Buttons::Ok, Severity::Warning);
    if (tool == ToolType::BallCalibration) {
        CalibrateOnBall(MeasuredBall(engine, ran));
        engine.SetMode(WorkMode::Idle);
        engine.EditTool(ToolType::Crosshair);
        m_document.RefreshFeatureView(false);
        m_document.UpdateAllViews(Hint::Overlay);
    }
    m_skipButtonUp = true;
}

// The sizes are typed in the display unit; a failed run keeps the pixel size as it was.
void CImageView::CalibrateOnBall(std::optional<double> pixels) {
    if (!pixels) {
        ShowMessage(std::string{kRunToolFailed}, Buttons::Ok, Severity::Warning);
        return;
    }
    CInputDlg input{TextId::EnterActualSize, InputMode::TwoNumbers};
    if (!input.DoModal())
        return;
    const double perTypedUnit = 1.0 / *pixels / App().Engine().GetControl().unitFactor;
    const double x = perTypedUnit * ToDouble(input.m_text);
    const double y = perTypedUnit * ToDouble(input.m_secondText);
    // An empty or zero entry would make every length 0.
    if (x > 0 && y > 0)
        StorePixelSize(x, y);
}

}  // namespace kep
