#include "app/imageview/thinned_picture.h"

#include <cstdlib>

#include "platform/drawing/canvas.h"
#include "platform/drawing/surface.h"

namespace kep {
namespace {

bool IsDrawn(int index, int step) {
    const int period = std::abs(step) + 1;
    return step >= 0 ? index % period == 0 : index % (period + 1) != period;
}

}  // namespace

void DrawThinnedPicture(Surface& layer, const PictureView& picture, int step, Point at) {
    layer.Clear(kBlack);
    Canvas canvas{layer};
    for (int y = 0; y < picture.size.height; ++y) {
        if (!IsDrawn(y, step))
            continue;
        for (int x = 0; x < picture.size.width; ++x) {
            if (IsDrawn(x, step))
                canvas.SetPixel(at + Point{x, y}, picture.ColorAt(x, y));
        }
    }
}

}  // namespace kep
