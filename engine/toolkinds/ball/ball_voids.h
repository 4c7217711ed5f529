// The voids of a solder ball: spots brighter than a grey threshold, enclosed by the dark ball.
#pragma once

#include <optional>
#include <vector>

#include "devbase/vision/frame_view.h"
#include "engine/tools/finders/edge_struct.h"

namespace kep {

/// The grey level below which a pixel belongs to the ball: a little above the commonest of the
/// dark levels in a box of `radius` by 1.2 `radius` about `center`, or the one given.
int FindVoidThreshold(const FrameView& frame, Point center, double radius,
                      std::optional<int> given = {});

/// The void pixels in such a box about the ball's centre. Each row counts its first bright run
/// that has the ball on both sides, so that the gaps beside the ball never count.
std::vector<EdgeStruct> FindVoidPixels(const FrameView& frame, Point center, double radius,
                                       int threshold);

}  // namespace kep
