// The live picture while a program runs: frames grabbed between two readings of the stage, and
// fresh frames shown with the tools over them.
#include <memory>

#include "app/document/document.h"
#include "app/document/hooks/app_engine.h"
#include "app/document/view_roles.h"
#include "app/imageview/image_view.h"
#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "app/ui/desktop/ui_thread.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "platform/drawing/picture.h"

namespace kep {
namespace {
constexpr int kMostBits = 24;

/// Cameras of these kinds record video of their own, which the program copies to the screen.
bool RecordsOwnVideo(const CVision& camera) {
    return camera.GetClearType() >= 10 && camera.GetClearType() <= 99;
}

/// The camera's whole frame; null when it gives none.
std::shared_ptr<const Picture> GrabFrame(CVision& camera, int bits) {
    const Size size = camera.GetImageSize();
    Picture frame{size, bits};
    // An empty frame and a camera that fails to fill it both end as null, which ShowFrame accepts
    // and ignores.
    if (frame.IsEmpty() || !camera.FillBitmap(frame.Bytes(), Rect::Of(size), bits))
        return nullptr;
    return std::make_shared<const Picture>(std::move(frame));
}

void ShowFrame(std::shared_ptr<const Picture> frame) {
    if (!frame)
        return;
    // The closure owns the frame, so the caller need not keep it. Document and view are looked up
    // when the closure runs, as either may be gone by then.
    PostToUi([frame = std::move(frame)]() mutable {
        if (!App().HasDocument())
            return;
        if (CImageView* view = App().Document().FindView<CImageView>())
            view->ShowFrame(std::move(frame));
    });
}

}  // namespace

bool CAppEngine::ReadCurrentFlyPos(bool) {
    CVision* camera = Vision();
    // A camera in single snap keeps the position as it stands; nothing is read.
    if (camera && camera->IsSingleSnap())
        return true;
    const CSystemSettings& settings = App().Settings();
    if (!camera || !settings.Machine().IsLarge() || !RecordsOwnVideo(*camera) ||
        GetMode() != WorkMode::Run)
        return CEngine::ReadCurrentFlyPos(false);
    // Without the video overlay the run goes on with the position already stored.
    if (!settings.videoOverlayInUse)
        return true;

    // The position is read before and after the grab and the mean is stored: x at 10.0 before and
    // 10.4 after gives 10.2. The second reading overwrites the first in the engine, so x0 and y0
    // must be copied out in between.
    CEngine::ReadCurrentFlyPos(false);
    const double x0 = GetCurrentFlyPos(kAxisX);
    const double y0 = GetCurrentFlyPos(kAxisY);
    // Takes the camera's own depth, but 24 bits at the most: 8 stays 8, and 32 becomes 24.
    auto frame = GrabFrame(*camera, camera->GetBits() < kMostBits ? camera->GetBits() : kMostBits);
    CEngine::ReadCurrentFlyPos(false);
    SetCurrentFlyPos(kAxisX, (x0 + GetCurrentFlyPos(kAxisX)) / 2);
    SetCurrentFlyPos(kAxisY, (y0 + GetCurrentFlyPos(kAxisY)) / 2);
    ShowFrame(std::move(frame));
    RepaintTool();
    return true;
}

void CAppEngine::ShowNotice(const std::string& text) {
    OnDocument([&](CKEDoc& doc) { doc.SendViewMessage(&ControlStripRole::ShowNotice, text); });
}

void CAppEngine::UpdateDisplay() {
    const CSystemSettings& settings = App().Settings();
    CVision* camera = Vision();
    if (!camera || !settings.videoOverlayInUse || GetMode() == WorkMode::Idle ||
        !settings.IsLiveSource() || GetControl().displayHold)
        return;
    // Snap comes before the grab, so that the frame shown is a fresh one; the tools are repainted
    // after it.
    camera->Snap();
    ShowFrame(GrabFrame(*camera, kMostBits));
    RepaintTool();
}

}  // namespace kep
