/*
 * Keeps the tool windows in a map by kind, builds each at its first show, and passes new readings
 * on to those that are open. Showing, hiding and toggling all go through ShowToolWindow, and
 * lookups go through Find, which gives null for a window not yet built. The update methods are
 * cheap to call at any time, since they skip the reading when nothing would display it. The
 * lighting commands first ask LightDialog which window suits the machine.
 */
#include "app/frames/windows/tool_windows.h"

#include <optional>

#include "app/document/document.h"
#include "app/frames/machine/lights.h"
#include "app/frames/windows/image_readings.h"
#include "app/frames/windows/please_wait_dialog.h"
#include "app/shell/system_settings.h"
#include "engine/core/machine/machine_model.h"

namespace kep {
namespace {

// The first match wins: a controller with quadrants that reports both kQuadrantLight and
// kQuadRingLight gets QuadLight. With quadrants but none of the three features there is no window,
// and the callers then do nothing or return false.
std::optional<ToolWindowKind> LightDialog() {
    const CMotion& motion = App().Motion();
    if (!HasQuadrants(motion))
        return ToolWindowKind::Lighting;
    if (HasLightFeature(motion, kQuadrantLight))
        return ToolWindowKind::QuadLight;
    if (HasLightFeature(motion, kQuadRingLight))
        return ToolWindowKind::QuadRingLight;
    if (HasLightFeature(motion, kMultiChannelLight))
        return ToolWindowKind::MultiLight;
    return std::nullopt;
}

}  // namespace

ToolWindows::ToolWindows() = default;
ToolWindows::~ToolWindows() = default;

ToolWindow* ToolWindows::Find(Kind kind) const {
    const auto found = m_windows.find(kind);
    return found == m_windows.end() ? nullptr : found->second.get();
}

void ToolWindows::ShowToolWindow(Kind kind, bool show) {
    // Hiding never builds a window. For a kind without a maker the entry stays null, so Find still
    // reports nothing and the next show tries again.
    if (show && !Find(kind))
        m_windows[kind] = MakeToolWindow(kind);
    if (ToolWindow* window = Find(kind))
        window->Show(show);
    if (show)
        Reload(kind);
}

bool ToolWindows::IsToolWindowVisible(Kind kind) const {
    return Find(kind) && Find(kind)->IsVisible();
}

void ToolWindows::HideToolWindows() {
    // Hiding adds no entry to the map, so the loop may call ShowToolWindow while it iterates. The
    // windows stay built.
    for (const auto& [kind, window] : m_windows)
        ShowToolWindow(kind, false);
}

void ToolWindows::Reload(Kind kind) {
    if (ToolWindow* window = Find(kind))
        window->Reload();
}

void ToolWindows::Toggle(Kind kind) {
    // Read before the switch, because the view update below is for closing only.
    const bool wasVisible = IsToolWindowVisible(kind);
    ShowToolWindow(kind, !wasVisible);
    if (wasVisible)
        App().Document().UpdateAllViews(Hint::Overlay);
}

void ToolWindows::ShowHistogramDialog(bool show) {
    ShowToolWindow(Kind::Histogram, show);
    UpdateHistogram();
}

void ToolWindows::UpdateHistogram() {
    // HistogramRole is no base of ToolWindow, so only a dynamic_cast can reach it; it gives null
    // for a window not yet built.
    auto* window = dynamic_cast<HistogramRole*>(Find(Kind::Histogram));
    if (window && IsHistogramVisible())
        window->ShowHistogram(ReadHistogram(App().Engine()));
}

void ToolWindows::UpdateThresholdArea() {
    auto* window = dynamic_cast<HistogramRole*>(Find(Kind::Histogram));
    if (window && IsHistogramVisible())
        window->ShowThresholdArea();
}

void ToolWindows::ShowPixelDialog(bool show, int x, int y) {
    ShowToolWindow(Kind::Pixel, show);
    UpdatePixelReadout(x, y);
}

void ToolWindows::UpdatePixelReadout(int x, int y) {
    auto* window = dynamic_cast<PixelReadoutRole*>(Find(Kind::Pixel));
    const bool toWindow = window && IsPixelDialogVisible();
    // The pixel panel of the image page reads out whether the window is open or not.
    const CSystemSettings& settings = App().Settings();
    const bool toPanel =
        settings.typeCode == Edition::ImageOnly && settings.system.page == Page::Image;
    if (!toWindow && !toPanel)
        return;
    const std::optional<PixelReading> pixel = ReadPixel(App().Camera(), {x, y});
    if (toWindow)
        window->ShowPixel(pixel);
    if (toPanel)
        App().Document().SendViewMessage(&PixelReadoutRole::ShowPixel, pixel);
}

void ToolWindows::ShowOffsetDialog(bool show) {
    // Hiding always goes through, even if the setting was turned off while the window was open.
    if (!show || App().Settings().vision.shiftReference)
        ShowToolWindow(Kind::OverlayOffset, show);
}

void ToolWindows::UpdateWaitDialog(int percent) {
    // The table builds a CPleaseWaitDlg for this kind, which is what makes the static_cast valid.
    if (auto* window = static_cast<CPleaseWaitDlg*>(Find(Kind::PleaseWait)))
        window->SetProgress(percent);
}

bool ToolWindows::HasLightDialog() const {
    return LightDialog() && HasToolWindow(*LightDialog());
}

bool ToolWindows::IsLightDialogVisible() const {
    return LightDialog() && IsToolWindowVisible(*LightDialog());
}

void ToolWindows::RefreshLightDialog() {
    if (const auto kind = LightDialog())
        Reload(*kind);
}

void ToolWindows::OnLighting() {
    if (const auto kind = LightDialog())
        Toggle(*kind);
}

}  // namespace kep
