// A stored picture laid over the live video on the graphics layer, with gaps through which the
// video shows. Black is transparent there, so the layer is cleared to black first.
#pragma once

#include "platform/drawing/picture.h"

namespace kep {

class Surface;

/// With `step` 0 every pixel is drawn; above 0 only those whose column and row are multiples of
/// step + 1; below 0 runs of |step| + 1 columns and rows, each followed by one that is left out.
/// The picture itself is only read.
void DrawThinnedPicture(Surface& layer, const PictureView& picture, int step, Point at);

}  // namespace kep
