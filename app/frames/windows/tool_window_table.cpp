/*
 * Turns a window kind into a new window through one constant table that pairs kinds with maker
 * functions. HasToolWindow and MakeToolWindow both look the kind up with RowOf, so they agree on
 * which kinds exist. Each call of a maker builds a fresh window and hands its ownership to the
 * caller, so keeping a single one per kind is left to the caller.
 */
#include <algorithm>

#include "app/bga/bga_dialog.h"
#include "app/document/document.h"
#include "app/frames/machine/camera_dialogs.h"
#include "app/frames/windows/focus_dialog.h"
#include "app/frames/windows/histogram_dialog.h"
#include "app/frames/windows/light_dialogs.h"
#include "app/frames/windows/move_stage_dialog.h"
#include "app/frames/windows/pixel_readout_window.h"
#include "app/frames/windows/please_wait_dialog.h"
#include "app/frames/windows/ring_light_dialog.h"
#include "app/frames/windows/tool_window.h"
#include "app/imaging/overlay_image_dialog.h"
#include "app/rundialogs/result_review_dialog.h"
#include "app/shell/system_settings.h"

namespace kep {
namespace {

// Wraps a window class that can be built without arguments, so that its instance fits the plain
// function pointer in Row.
template <class Window>
std::unique_ptr<ToolWindow> Make() {
    return std::make_unique<Window>();
}

/// It shifts the comparison picture of the settings; the overlay and the blink show the shift
/// at once, the difference after Apply.
std::unique_ptr<ToolWindow> MakeOffsetWindow() {
    // Bound by reference, so the x and y passed on are the settings' own fields and not those of a
    // local copy.
    Point& shift = App().Settings().vision.referenceShift;
    return std::make_unique<COverlayOffsetDlg>(
        shift.x, shift.y, [] { App().Document().RefreshSubtractImage(); },
        [] { App().Document().InvalidateView(Pane::Image); });
}

struct Row {
    ToolWindowKind kind;
    std::unique_ptr<ToolWindow> (*make)();
};

constexpr Row kWindows[] = {
    {ToolWindowKind::Pixel, Make<CPixelReadoutDlg>},
    {ToolWindowKind::Lighting, Make<CLightingDlg>},
    {ToolWindowKind::MultiLight, Make<CMultiLightDlg>},
    {ToolWindowKind::QuadLight, Make<CQuadLightDlg>},
    {ToolWindowKind::QuadRingLight, Make<CQuadLightingDlg>},
    {ToolWindowKind::Histogram, Make<CHistogramDlg>},
    {ToolWindowKind::Adjustment, Make<CVideoAdjustDlg>},
    {ToolWindowKind::Focus, Make<CFocusDlg>},
    {ToolWindowKind::Moving, Make<CMoveStageDlg>},
    {ToolWindowKind::PleaseWait, Make<CPleaseWaitDlg>},
    {ToolWindowKind::Review, Make<CResultReviewDlg>},
    {ToolWindowKind::BallGrid, Make<CBGADlg>},
    {ToolWindowKind::OverlayOffset, MakeOffsetWindow},
};

const Row* RowOf(ToolWindowKind kind) {
    // The search stops at the first match, so a second row for the same kind would never be used.
    // The end of the table becomes null.
    const Row* row = std::ranges::find(kWindows, kind, &Row::kind);
    return row == std::end(kWindows) ? nullptr : row;
}

}  // namespace

bool HasToolWindow(ToolWindowKind kind) {
    return RowOf(kind) != nullptr;
}

std::unique_ptr<ToolWindow> MakeToolWindow(ToolWindowKind kind) {
    return RowOf(kind) ? RowOf(kind)->make() : nullptr;
}

}  // namespace kep
