// Moving the active tool with the mouse in a view that shows the picture at a scale: the tool moves
// in whole image pixels, and the pixel that was grabbed stays under the pointer.
#pragma once

#include "platform/drawing/rect.h"

namespace kep {

class CEngine;

/// Moves the active tool by the image pixels from `last`, the pixel under the pointer when the
/// tool last followed it, to `now`, the pixel under it now, and gives the pixel the tool has now
/// followed the pointer to. Held at a border or by a lock, the tool takes up the pointer again
/// where it stands.
Point FollowPointer(CEngine& engine, Point last, Point now);

}  // namespace kep
