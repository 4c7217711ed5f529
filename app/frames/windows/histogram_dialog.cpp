/*
 * Shows counts handed in from outside as a bar chart and lets the user move two thresholds over
 * it. The thresholds live in the application's vision settings, so dragging, typing and painting
 * all work on the same two numbers and the window has no copy to commit or roll back. A press
 * picks a marker, drags shift it by the pointer's movement, and the release tells the document's
 * views to redraw their overlay. New counts also bring the area and percentage texts up to date
 * from the document's threshold result.
 */
#include "app/frames/windows/histogram_dialog.h"

#include <fmt/format.h>

#include <algorithm>
#include <numeric>

#include "app/document/document.h"
#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "app/ui/look.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/engine.h"
#include "platform/drawing/canvas.h"
#include "platform/drawing/pen.h"

namespace kep {
namespace {

constexpr int kLevels = 256;
constexpr int kTopLevel = kLevels - 1;

// Returns a reference into the settings, so assigning to Low() or High() changes the stored
// threshold at once.
int& Low() {
    return App().Settings().vision.lowThreshold;
}

int& High() {
    return App().Settings().vision.highThreshold;
}

// The reach is half open: a marker at level 100 stands at x 110 and is taken from x 100 to 119.
// Points outside the chart never count, even within reach of a marker at its edge.
bool Near(Point p, int marker) {
    const int at = CHistogramDlg::kChart.left + marker;
    return CHistogramDlg::kChart.Contains(p) && p.x >= at - CHistogramDlg::kMarkerReach &&
           p.x < at + CHistogramDlg::kMarkerReach;
}

}  // namespace

CHistogramDlg::CHistogramDlg() : ToolWindow{EngineText::Histogram, DialogButtons::Close} {
    // The area takes in the window's margin too, so that the controls below it stand as they do in
    // any window.
    const Size area{kWindowMargin + kChart.right + kChart.left,
                    kWindowMargin + kChart.bottom + kChart.top};
    const auto typed = [this] { ThresholdsChanged(); };
    FillFromCorner();
    SetLayout(Column{
        Painted("Histogram", area, [this](Canvas& canvas) { Paint(canvas); })
            .Bare()
            .OnPress([this](Point at, Size) { Press(at); })
            .OnDrag([this](Point at, Size) { Drag(at); })
            .OnRelease([this](Point, Size) { Release(); })
            .OnHover([this](Point at, Size) { Read(at); })
            .Pointing([](Point at, Size) {
                return MarkerAt(at, Low(), High()) == Marker::None ? form::Pointer::Arrow
                                                                   : form::Pointer::ResizeAcross;
            }),
        Inset{
            Label([this] { return m_readout; }),
            Form{
                Field(Phrase{"L. "} + Id::Threshold, Low())
                    .Spin(0, [] { return High(); })
                    .Named(Id::Low)
                    .Width(3)
                    .OnChange(typed),
                Field(Phrase{"H. "} + Id::Threshold, High())
                    .Spin([] { return Low(); }, kTopLevel)
                    .Named(Id::High)
                    .Width(3)
                    .OnChange(typed),
            },
            Form{
                Readout(EngineText::Area, [this] { return m_areaText; }),
                Readout(Id::Percent, [this] { return m_percentText; }),
            },
            Button(Id::Refresh, [this] { ThresholdsChanged(); }),
        },
    });
}

void CHistogramDlg::ShowHistogram(const GreyCounts& counts) {
    m_counts = counts;
    // The 0LL seed makes the sum run in long long, the type of m_total, instead of in int.
    m_total = std::accumulate(counts.begin(), counts.end(), 0LL);
    ShowThresholdArea();
}

void CHistogramDlg::ShowThresholdArea() {
    // An empty histogram leaves the last figures standing.
    if (*std::ranges::max_element(m_counts) > 0) {
        const ThresholdArea& result = App().Document().GetThresholdAreaResult();
        // An area is a product of two lengths, so it gets twice the decimals of a length: 3
        // display digits give 6 here.
        const int digits = 2 * App().Engine().GetControl().displayDigits;
        m_areaText = fmt::format("{:.{}f}", result.area, digits);
        m_percentText = fmt::format("{:.2f}", result.ratio * 100.0);
    }
    Refresh();
}

CHistogramDlg::Marker CHistogramDlg::MarkerAt(Point at, int low, int high) {
    const bool nearLow = Near(at, low), nearHigh = Near(at, high);
    if (nearLow && nearHigh) {
        // With the markers at 100 and 106, a press at chart position 103 is 3 from both, and the
        // >= gives it to the high one.
        const int x = at.x - kChart.left;
        return std::abs(x - low) >= std::abs(x - high) ? Marker::High : Marker::Low;
    }
    if (nearLow)
        return Marker::Low;
    return nearHigh ? Marker::High : Marker::None;
}

void CHistogramDlg::Paint(Canvas& canvas) const {
    canvas.Fill(kChart, kWhite);
    const int largest = *std::ranges::max_element(m_counts);
    // Without counts the chart stays a white field without markers, and the division by scale
    // below is never reached with zero.
    if (largest <= 0)
        return;
    // Counts per pixel of height, so that the largest bar fits the chart. With a largest count of
    // 500 and 99 pixels, scale is about 5.05: a count of 250 becomes 49 pixels, and a count of 5
    // is cut to 0 and gets no line.
    const double scale = largest / static_cast<double>(kChart.Height() - 1);
    const int bottom = kChart.bottom - 1;
    canvas.SetPen(Pen{kBlack});
    for (int level = 0; level < kLevels; ++level) {
        const int height = static_cast<int>(m_counts[level] / scale);
        if (height > 0)
            canvas.Line({kChart.left + level, bottom}, {kChart.left + level, bottom - height});
    }
    canvas.SetPen(Pen{kRed});
    for (const int marker : {Low(), High()})
        canvas.Line({kChart.left + marker, bottom}, {kChart.left + marker, kChart.top});
}

bool CHistogramDlg::OnCancel() {
    App().Document().UpdateAllViews(Hint::Overlay);
    return true;
}

void CHistogramDlg::Press(Point at) {
    // Drag works with differences from this position, so it has to be set before the first drag
    // arrives.
    m_lastX = at.x;
    m_dragged = MarkerAt(at, Low(), High());
    Read(at);
}

void CHistogramDlg::Drag(Point at) {
    const int moved = at.x - m_lastX;
    if (m_dragged == Marker::Low) {
        // The low marker stops one level below the high one: at 100, with the high one at 120, a
        // move of 30 ends at 119, not 130.
        Low() = std::min(std::max(Low() + moved, 0), High() - 1);
    } else if (m_dragged == Marker::High) {
        // The high marker is held to the top level first and then kept above the low one: with low
        // at 100, dragging high from 120 by -50 gives 70, which is put back to 101.
        High() = std::min(High() + moved, kTopLevel);
        if (Low() >= High())
            High() = Low() + 1;
    }
    // Updated even when the marker was stopped by a limit, so moving back shifts the marker at
    // once, without first making up the distance overshot.
    m_lastX = at.x;
    Read(at);
}

void CHistogramDlg::Release() {
    m_dragged = Marker::None;
    // During a drag just the settings change; the views are told here, once, when the button comes
    // up.
    App().Document().UpdateAllViews(Hint::Overlay);
}

void CHistogramDlg::Read(Point at) {
    if (!kChart.Contains(at)) {
        m_readout.clear();
        return;
    }
    const int level = std::clamp(at.x - kChart.left, 0, kTopLevel);
    // Multiplying by 100.0 first makes the whole calculation floating point: 250 of 10000 pixels
    // give 2.50, where integer division would lose the fraction. A zero total gives a share of 0
    // instead of a division by zero.
    const double share = m_total > 0 ? m_counts[level] * 100.0 / m_total : 0.0;
    m_readout = fmt::format("{}: {}, {:.2f} %", Tr(TextId::GrayScale), level, share);
}

void CHistogramDlg::ThresholdsChanged() {
    // Each value is held to 0 to 255 on its own; the order of the two is not checked here.
    Low() = std::clamp(Low(), 0, kTopLevel);
    High() = std::clamp(High(), 0, kTopLevel);
    App().Document().UpdateAllViews(Hint::Overlay);
}

}  // namespace kep
