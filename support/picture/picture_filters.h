// Filters and colour changes of a whole picture, in place.
//
// Each works on every byte of a colour picture alike, and on the one value of a grey picture; a
// 16-bit grey value is taken at its full range, and levels given from 0 to 255 are scaled to it.
// Where a neighbourhood reaches past the edge, the edge pixels repeat. A filter given an empty
// picture or a parameter outside its range returns false and changes nothing.
#pragma once

#include "platform/drawing/picture.h"

namespace kep {

/// Each value becomes the median, or the rounded mean, of the `size` x `size` pixels round it
/// (1 to 32). An even size reaches one pixel further right and down than left and up.
bool MedianFilter(Picture& picture, int size);
bool AverageFilter(Picture& picture, int size);
/// `levels` (2 to 64) evenly spaced levels, black and white among them; each value takes the
/// nearest.
bool PosterizeFilter(Picture& picture, int levels);
/// Adds `percent` (0 to 100) of the difference from the four nearest neighbours: at 100 each value
/// becomes 5 v - up - down - left - right.
bool Sharpen(Picture& picture, int percent);
/// Adds `percent` (-100 to 100) of white.
bool Brightness(Picture& picture, int percent);
/// Moves each value away from the middle grey, 128, by `percent` (-100 to 100) more: -100 leaves
/// middle grey, 100 doubles every distance.
bool Contrast(Picture& picture, int percent);
/// Stretches the values that lie between the darkest and the brightest `percent` (0 to 49) of all
/// values over the whole range.
bool HistoContrast(Picture& picture, int percent);
/// Turns each colour round the colour circle by `degrees` (-360 to 360), red towards green.
bool Hue(Picture& picture, int degrees);
/// Moves each colour away from its grey, the mean of its three bytes, by `percent` (-100 to
/// 100) more: -100 leaves the grey.
bool Saturation(Picture& picture, int percent);
/// Tiles of `size` x `size` pixels (1 to 256) from the top left, each of its mean.
bool Mosaic(Picture& picture, int size);
/// Values at or above `threshold` (0 to 255) are inverted.
bool Solarize(Picture& picture, int threshold);
/// Value v of a range up to m becomes m (v / m) ^ (1 / gamma); gamma from 0.1 to 10.
bool GammaCorrect(Picture& picture, double gamma);

/// Leans the picture by up to 45 degrees: sideways, the top row moving right for a positive
/// angle, or up and down, the right column moving down. The picture grows to hold it all, and
/// what it leaves bare is `fill`.
bool Shear(Picture& picture, int hundredthsOfDegree, bool horizontal, Color fill);
/// Finds how far lines of the picture lean, up to 15 degrees, by the darker or the brighter of
/// its pixels, whichever are fewer, and turns it straight. The picture keeps its size and is
/// filled with its background.
bool Deskew(Picture& picture);
/// Adds to each value a random amount of up to `percent` (0 to 100) of the range either way. A
/// colour picture may take it in all its bytes (channel 0), or in red, green or blue alone (1, 2,
/// 3). The same picture always gets the same noise.
bool AddNoise(Picture& picture, int percent, int channel);
/// Each value becomes middle grey plus (depth + 1) times its difference from its neighbour in
/// `direction`: 0 up, counting clockwise in eighths of a turn to 7 up-left. Depth 0 to 10.
bool Emboss(Picture& picture, int direction, int depth);

/// The kernels of `DoSpatialFilter`, by number. Negative responses are black.
enum class SpatialKernel {
    GradientNorth = 0,  // the eight compass gradients, clockwise
    GradientNorthEast,
    GradientEast,
    GradientSouthEast,
    GradientSouth,
    GradientSouthWest,
    GradientWest,
    GradientNorthWest,
    SobelHorizontal = 8,
    SobelVertical,
    PrewittHorizontal = 10,
    PrewittVertical,
    ShiftHorizontal = 12,  // shift and difference
    ShiftVertical,
    ShiftDiagonal,
    Laplacian4 = 15,
    Laplacian8,
    LaplacianDiagonal,
    LineHorizontal = 18,
    LineVertical,
    LineLeftDiagonal,
    LineRightDiagonal,
};
inline constexpr int kSpatialKernels = 22;
bool DoSpatialFilter(Picture& picture, int kernel);

/// Ways of laying one picture over another.
inline constexpr int kCombineAdd = 768;
/// Adds `source`, of the same size and depth, to `picture`, value by value.
bool Combine(Picture& picture, const Picture& source, int mode);

/// Spreads the values so that each level is reached by as many as it can.
bool HistoEqualize(Picture& picture);
/// Pixels whose intensity, the mean of their bytes, lies from `low` to `high` (0 to 255) become
/// white, the others black.
bool IntensityDetect(Picture& picture, int low, int high);

}  // namespace kep
