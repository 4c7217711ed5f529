// What the program view shows in place of the program while balls are measured: for the single
// ball its profile and sizes, for a grid of balls one line for each ball that failed. Laid out
// without Qt, so that what is shown can be read back.
#pragma once

#include <string>
#include <vector>

#include "platform/drawing/rect.h"

namespace kep {

class Canvas;
class CEngine;
class MachineModel;

struct ReadoutText {
    Point corner;  ///< The text's top left.
    std::string text;
};

struct BallReadout {
    /// The ball's edge, drawn as a line through its points.
    std::vector<Point> profile;
    std::vector<ReadoutText> texts;

    bool IsEmpty() const { return profile.empty() && texts.empty(); }
};

/// The read-out of the engine's active ball tool for a view `width` pixels wide, in a font whose
/// average letter is `letter`. Empty outside the ball mode, for any other tool, and when the
/// tool has measured nothing.
BallReadout MakeBallReadout(CEngine& engine, const MachineModel& machine, int width, Size letter);

void DrawBallReadout(Canvas& canvas, const BallReadout& readout);

}  // namespace kep
