/*
 * Multiplies the camera's image centre by the pixel sizes: a centre at 320 with 0.001 per pixel
 * gives 0.32.
 */
#include "app/graphics/camera_field.h"

#include "app/shell/main_app.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/engine.h"

namespace kep {

HalfField HalfCameraField(const CEngine& engine) {
    const CVision& camera = App().Camera();
    const CONTROL_STRUCT& control = engine.GetControl();
    return {camera.GetCenterX() * control.pixelX, camera.GetCenterY() * control.pixelY};
}

}  // namespace kep
