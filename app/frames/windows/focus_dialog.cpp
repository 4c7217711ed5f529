/*
 * Shows how sharp the image is, as measured by the Focus tool. Reload starts the timer, whose
 * ticks call Read; that runs the tool, stores its value and Z, feeds the curve where ShowsCurve
 * holds, updates the peak and asks for a repaint. Paint then draws the current value relative to
 * m_peak, as a curve or as a bar. The timer stops itself once the window is hidden, and Reload
 * sets it going again.
 */
#include "app/frames/windows/focus_dialog.h"

#include <fmt/printf.h>

#include <cmath>

#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "devbase/motion/motion.h"
#include "engine/core/control.h"
#include "engine/engine.h"
#include "engine/tools/base/image_tool.h"
#include "platform/drawing/canvas.h"
#include "platform/drawing/pen.h"

namespace kep {
namespace {

constexpr Size kArea{260, 180};
constexpr Color kPanelGrey = Color::Grey(192);
constexpr Color kPlotGrey = Color::Grey(128);
/// A peak below this is drawn as this, so that a blurred image gives an empty bar.
constexpr double kLeastPeak = 1.0;

CImageToolFeature* FocusTool() {
    return App().Engine().GetToolFeature(ToolType::Focus);
}

}  // namespace

CFocusDlg::CFocusDlg() : ToolWindow{Id::Focus, DialogButtons::None} {
    SetLayout(Column{
        Painted("Focus", kArea, [this](Canvas& canvas) { Paint(canvas); })
            .OnDoubleClick([this](Point, Size) { ForgetPeak(); }),
        Button(Id::Auto, [this] { AutoFocus(); }).ShownIf([] {
            return App().Motion().GetSetting(MotionSetting::MotorisedFocus) > 0;
        }),
    });
    m_timer.setInterval(kReadInterval);
    m_timer.callOnTimeout([this] {
        if (!IsVisible())
            return m_timer.stop();
        // While the engine's focus flag is set, the tick is skipped but the timer keeps running,
        // so readings resume by themselves.
        if (!App().Engine().GetFocusFlag())
            Read();
    });
}

void CFocusDlg::Reload() {
    // The restart precedes the reading, so that the first value becomes the centre of the new
    // window. The peak is kept; only ForgetPeak clears it.
    m_curve.Restart();
    m_timer.start();
    Read();
}

bool CFocusDlg::ShowsCurve() const {
    // A machine whose Z the operator turns gets the curve over Z; the others only the bar.
    return App().Settings().Machine().HasManualStage() && App().Engine().GetAxes() >= 3;
}

void CFocusDlg::Read() {
    CImageToolFeature* tool = FocusTool();
    m_read = false;
    if (tool) {
        // The flag is on for this one run and is put back at once, because AutoFocus runs the same
        // tool with it off.
        tool->EnableExpected(true);
        tool->Process();
        tool->EnableExpected(false);
        const auto& points = tool->Get().m_pEdge;
        if (!points.empty()) {
            m_read = true;
            // The first edge point carries the focus value in x and its Z in y. Without a point,
            // the values of the last reading stay.
            m_current = std::abs(points.front().x);
            m_currentZ = points.front().y;
        }
    }
    if (m_read && ShowsCurve()) {
        CEngine& engine = App().Engine();
        // The parameters belong to the active tool, so they are copied only while that is the
        // Focus tool; otherwise the last copy supplies the range.
        if (engine.GetToolID() == ToolType::Focus)
            m_focus = engine.GetToolFocusParam();
        // Must precede Add, which is where a changed range takes effect.
        m_curve.SetRange(m_focus.range);
        m_curve.Add(m_current, m_currentZ);
    }
    // The bar notes a peak even without a new value, so that m_peak rises to kLeastPeak and an
    // empty bar can be drawn. The curve counts real readings only.
    if (tool && (m_read || !ShowsCurve()))
        NotePeak();
    SetTitle(fmt::sprintf("%s %.1f : %.1f", Tr(Id::Focus), m_peak, m_current));
    Refresh();
}

void CFocusDlg::NotePeak() {
    if (m_current > m_peak) {
        m_peak = m_current;
        m_peakZ = m_currentZ;
    }
    // After ForgetPeak, a reading of 0.4 leaves the peak at 1.0, so the bar fills four tenths and
    // not the full height.
    m_peak = std::max(m_peak, kLeastPeak);
}

void CFocusDlg::ForgetPeak() {
    // A peak of 0 marks that nothing has been read yet: the bar then shows only its scale, and the
    // curve view draws nothing.
    m_peak = 0.0;
    m_curve.Restart();
}

void CFocusDlg::AutoFocus() {
    CMotion& motion = App().Motion();
    CImageToolFeature* tool = FocusTool();
    if (motion.GetSetting(MotionSetting::MotorisedFocus) <= 0 || !tool)
        return;
    // Stops the periodic readings while the tool focuses; Reload starts them again with a new
    // curve.
    m_timer.stop();
    tool->EnableExpected(false);
    tool->Process();
    motion.StickOff();
    Reload();
}

void CFocusDlg::Paint(Canvas& canvas) const {
    if (!FocusTool())
        return;
    if (ShowsCurve())
        PaintCurve(canvas);
    else
        PaintBar(canvas);
}

void CFocusDlg::PaintBar(Canvas& canvas) const {
    const Size area = canvas.DeviceSize();
    const Rect panel{20, 10, area.width - 20, area.height - 10};
    canvas.Fill(panel, kPanelGrey);
    canvas.Fill({panel.left + 20, panel.top, panel.right, panel.bottom}, kBlack);
    canvas.SetPen(Pen{kYellow});
    for (int tenth = 1; tenth < 10; ++tenth) {
        const int y = panel.top + panel.Height() * tenth / 10;
        canvas.Line({panel.left + 20, y}, {panel.right, y});
    }
    if (m_peak <= 0.0)
        return;
    // On a 260 by 180 canvas the panel is 160 high, so a current value of 6 against a peak of 8
    // gives 160 / 8 * 6 = 120 pixels. NotePeak keeps the peak at or above the current value.
    const int height = static_cast<int>(panel.Height() / m_peak * m_current);
    canvas.Fill({panel.left, panel.bottom - height, panel.right - 20, panel.bottom}, kRed);
}

std::string CFocusDlg::PeakZText() const {
    const CONTROL_STRUCT& control = App().Engine().GetControl();
    return fmt::sprintf("FZ = %.*f", control.displayDigits, m_peakZ * control.unitFactor);
}

void CFocusDlg::PaintCurve(Canvas& canvas) const {
    if (m_peak <= 0.0)
        return;
    const Size area = canvas.DeviceSize();
    const Rect plot{10 + 20, 10, area.width - 10, area.height - 10 - 25};
    canvas.SetTextColor(kBlack);
    canvas.SetTextBackground(kWhite);
    canvas.Text({plot.left, plot.bottom + 2}, PeakZText());
    canvas.Fill(plot, kPlotGrey);
    for (int step = 0; step <= 10; ++step) {
        // Step 0 is the top and is labelled 100, step 10 the bottom and 0: the scale is in percent
        // of the peak. Only the inner steps get a line.
        const int y = plot.top + static_cast<int>(step * plot.Height() * 0.1);
        if (step > 0 && step < 10) {
            canvas.SetPen(Pen{step % 2 ? kBlack : kPanelGrey});
            canvas.Line({plot.left, y}, {plot.right, y});
        }
        canvas.SetTextBackground(std::nullopt);
        canvas.Text({4, y - 6}, fmt::sprintf("%2d", 100 - 10 * step));
    }
    const auto heightOf = [&](double value) {
        return static_cast<int>(plot.Height() / m_peak * value);
    };
    // Bins lie two pixels apart, here as in the curve below, so both must use the same factor.
    const int markerLeft = plot.left + 2 * m_curve.Marker();
    canvas.Fill({markerLeft, plot.bottom - heightOf(m_current), markerLeft + 10, plot.bottom},
                kRed);
    std::vector<Point> curve;
    for (int bin = 0; bin < FocusPlot::kBins; ++bin)
        curve.push_back({plot.left + 2 + 2 * bin, plot.bottom - 1 - heightOf(m_curve.Value(bin))});
    canvas.SetPen(Pen{kBlack});
    canvas.Polyline(curve);
}

}  // namespace kep
