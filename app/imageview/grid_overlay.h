// The measuring aids over the image: a calibrated ruler, a scale bar, evenly spaced lines or a
// grid, and concentric circles. The image view draws them, and so does a saved picture's scale.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/units.h"
#include "platform/drawing/rect.h"

namespace kep {

class Canvas;

/// `Setting` stands for the mode of the ruler settings.
enum class RulerMode {
    Setting = -1,
    Off,
    Ruler,
    ScaleBar,
    VerticalLines,
    HorizontalLines,
    Grid,
    Circles
};

struct RulerSettings {
    int mode = 0;          ///< a RulerMode
    int placement = 0;     ///< for the ruler: 0 through the centre, otherwise along the four edges
    int line = 0;          ///< 1 dotted, 2 dashed, otherwise solid
    int xCount = 7;        ///< vertical lines
    int yCount = 7;        ///< horizontal lines
    double interval = -1;  ///< inches, of the ruler's ticks, the scale bar and the circles
    std::uint32_t color = 0;
};

/// What the figure is measured against.
struct RulerScale {
    double pixelX = 0;  ///< inches a pixel
    double pixelY = 0;
    double zoom = 1;
    Size camera;
    LengthUnit unit = LengthUnit::Inch;
    int digits = 4;
};

/// `topLeft` is where the picture's corner lies on the canvas; `viewOrigin` is the scroll
/// position. A ruler raises an interval below twice the pixel size, in `ruler`.
void DrawGridOverlay(Canvas& canvas, RulerSettings& ruler, const RulerScale& scale,
                     Point viewOrigin, Point topLeft, RulerMode mode);

/// The scale bar's label: the interval in the display unit, trailing zeros dropped.
std::string ScaleBarLabel(double interval, LengthUnit unit, int digits);

}  // namespace kep
