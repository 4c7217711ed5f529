// The scale bar that a saved picture may carry, drawn as the image view draws it.
#include "app/document/document.h"
#include "app/imageview/grid_overlay.h"
#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "engine/core/control.h"
#include "engine/engine.h"
#include "platform/drawing/canvas.h"
#include "platform/drawing/surface.h"
#include "support/picture/lead_image.h"

namespace kep {

// The bar's interval and colour come from the display settings, its pixel size, unit and digits
// from the engine's control data. An image without a picture is left as it is.
void DrawScaleBar(CLeadImage& image) {
    if (image.GetPicture().IsEmpty())
        return;
    DisplaySettings& display = App().Settings().display;
    const CONTROL_STRUCT& control = App().Engine().GetControl();
    RulerSettings ruler{.interval = display.rulerInc, .color = display.rulerColor};
    // The scale takes the size of this picture, so the bar is laid out for the image being saved.
    const RulerScale scale{.pixelX = control.pixelX,
                           .pixelY = control.pixelY,
                           .camera = image.GetPicture().GetSize(),
                           .unit = control.unit,
                           .digits = control.displayDigits};
    Surface surface{image.GetPicture().View()};
    Canvas canvas{surface};
    DrawGridOverlay(canvas, ruler, scale, {}, {}, RulerMode::ScaleBar);
    // The canvas draws on the surface, so the result is turned back into a picture and set on the
    // image once drawing is done.
    image.SetPicture(surface.ToPicture());
}

}  // namespace kep
