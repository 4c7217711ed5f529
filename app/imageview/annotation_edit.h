// What the edit dialog does to the annotation that the operator picked: moves it, copies it, or
// copies it over a grid. Offsets are in image pixels.
#pragma once

#include <cstddef>

namespace kep {

class CDrawTextList;

enum class AnnotationEditKind { Move, Duplicate, Grid };

struct AnnotationEdit {
    AnnotationEditKind kind = AnnotationEditKind::Move;
    int columns = 1;
    int rows = 1;
    int offsetX = 0;
    int offsetY = 0;
    /// For a line: the X offset is taken along the line (move) or across it (duplicate).
    bool parallel = false;
};

/// Applies `edit` to entry `picked` of `list`. A move adds the Y offset to the image row; a copy
/// and a grid step subtract it, so that they go up the screen for a positive offset.
void ApplyAnnotationEdit(CDrawTextList& list, std::size_t picked, const AnnotationEdit& edit);

}  // namespace kep
