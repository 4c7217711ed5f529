// Outlines of electronic component packages, as an instruction shows the operator which part to
// lay on the stage and which way round.
#pragma once

#include "platform/drawing/canvas.h"
#include "platform/drawing/rect.h"

namespace kep {

/// The package kinds that can be drawn. Any other number draws the plain body.
enum class PackageKind {
    Body = 0,        ///< A plain rectangular body.
    DualInLine = 1,  ///< Leads along the two long sides.
    QuadFlat = 2,    ///< Leads along all four sides.
    BallGrid = 3,    ///< A square grid of balls under the body.
    Chip = 4,        ///< A two-terminal chip with metal ends.
    RoundCan = 5,    ///< A round can with its leads in a circle.
};

/// Draws the package centred in `box`, as large as fits, with a mark at its first lead. `option`
/// is the number of leads on a side (of balls on a row, of leads round a can); 0 or less is the
/// kind's usual number. Nothing is drawn in a box too small to hold a body.
void DrawPackage(Canvas& canvas, int kind, int option, const Rect& box);

}  // namespace kep
