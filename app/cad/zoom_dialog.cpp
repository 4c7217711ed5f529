/*
 * Each slider movement becomes a factor in one function-local static, which the shown number, the
 * callback and the next dialog's starting position read.
 */
#include "app/cad/zoom_dialog.h"

#include <utility>

#include "platform/text/text.h"

namespace kep {
namespace {

// Positions count hundredths, so 50 to 150 give factors 0.50 to 1.50.
constexpr int kLeast = 50;
constexpr int kMost = 150;
constexpr int kArrowStep = 10;
constexpr double kPerStep = 0.01;

double& ZoomFactor() {
    static double factor = 0;
    return factor;
}

}  // namespace

double CZoomDlg::Factor() {
    return ZoomFactor();
}

CZoomDlg::CZoomDlg(std::function<void(double)> apply)
    : FormDialog{Id::Zoom, DialogButtons::Ok},
      m_apply{std::move(apply)},
      m_position{static_cast<int>(ZoomFactor() * 100)} {
    SetLayout(Column{
        Slider(Id::Zoom, m_position, kLeast, kMost)
            .Shows([] { return Printf("%.2f", ZoomFactor()); })
            .Steps(kArrowStep, kArrowStep)
            .OnChange([this] { Moved(); }),
    });
}

void CZoomDlg::Moved() {
    // Stored before the callback, so that Factor() already gives the new zoom inside it.
    ZoomFactor() = m_position * kPerStep;
    if (m_apply)
        m_apply(ZoomFactor());
}

}  // namespace kep
