/*
 * Carries light levels to and from the motion controller, which GetLightLevel reads even when the
 * camera has been sent the same level.
 */
#include "app/frames/machine/lights.h"

#include <algorithm>

#include "app/document/document.h"
#include "app/frames/view_modes.h"
#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "devbase/vision/vision.h"

namespace kep {
namespace {

constexpr int kLeastScale = 20;
constexpr int kMostScale = 100;

}  // namespace

// Clamps through a reference into the settings: a stored 5 becomes 20, and 150 becomes 100.
int LightScale(CSystemSettings& settings) {
    int& scale = settings.lighting.scale;
    scale = std::clamp(scale, kLeastScale, kMostScale);
    return scale;
}

void SetLightLevel(LightChannel channel, int level) {
    CMotion& motion = App().Motion();
    switch (channel) {
    case LightChannel::Top: motion.SetLightTop(level); break;
    case LightChannel::Bottom: motion.SetLightBot(level); break;
    case LightChannel::Auxiliary: motion.SetLightAux(level); break;
    }
    CVision& camera = App().Camera();
    if (camera.GetAdjustment(CameraAdjustment::DrivesLights) > 0) {
        // The channel's number is the offset from FirstLight, so Auxiliary gives FirstLight + 2.
        // Renumbering LightChannel would address other camera adjustments.
        const int code = static_cast<int>(CameraAdjustment::FirstLight) + static_cast<int>(channel);
        camera.SetAdjustment(static_cast<CameraAdjustment>(code), level);
    }
}

int GetLightLevel(LightChannel channel) {
    const CMotion& motion = App().Motion();
    switch (channel) {
    case LightChannel::Top: return motion.GetLightTop();
    case LightChannel::Bottom: return motion.GetLightBot();
    case LightChannel::Auxiliary: return motion.GetLightAux();
    }
    // Reached only by a value outside the three channels.
    return 0;
}

void RefreshLightPane() {
    // The pane belongs to the document's view, so without a document there is nothing to redraw.
    if (App().HasDocument())
        App().Document().InvalidateView(Pane::Lighting);
}

}  // namespace kep
