// Pictures turned and scaled. Each function makes a new picture of the same depth, which is empty
// when the size asked for is impossible.
#pragma once

#include "platform/drawing/picture.h"

namespace kep {

Picture UpsideDown(const Picture& source);
Picture Mirrored(const Picture& source);

/// Clockwise about the centre, onto a picture of `size`; what the source does not reach is `fill`.
Picture Rotated(const Picture& source, int hundredthsOfDegree, Size size, Color fill);
/// The smallest size that holds the whole turned picture.
Size RotatedSize(Size size, int hundredthsOfDegree);

/// Repeats or drops pixels.
Picture Resized(const Picture& source, Size size);
/// Averages when it shrinks and interpolates when it grows.
Picture Resampled(const Picture& source, Size size);

}  // namespace kep
