// Joins pictures of neighbouring fields of view, each overlapping the one before it by at least a
// sixteenth of its area, into one.
// Each is placed where its content best matches its predecessor's (by phase correlation, to the
// nearest pixel); where two overlap, the later one is kept. For the workbench only: a measurement
// never looks at a stitched picture.
#pragma once

#include "platform/drawing/picture.h"

#include <optional>
#include <span>
#include <vector>

namespace kep {

/// The top left corner of each picture in the joined one; empty when the pictures are not all of
/// one size, or fewer than one.
std::vector<Point> PlaceFields(std::span<const Picture> fields);
/// At the depth of the first; nothing for no pictures or pictures of different sizes.
std::optional<Picture> StitchFields(std::span<const Picture> fields);

}  // namespace kep
