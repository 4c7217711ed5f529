// How the set-up dialogs offer the program's frames. A step stores its frame by name; a dialog
// lists frames by number, frame 0 being the machine's own.
#pragma once

#include <string>
#include <vector>

namespace kep {

class CEngine;

/// The first frame after the machine's that has exactly this name; 0 when none has.
int FrameIndexOf(CEngine& engine, const std::string& name);
/// The name that a step stores for the frame: "MCS" where there is no such frame.
std::string FrameNameAt(CEngine& engine, int index);
/// The names of frames 0 to count - 1, as a list shows them.
std::vector<std::string> FrameNames(CEngine& engine, int count);
/// How many frames the step at the edited line may be built in: up to the one in force just before
/// it. Without an edited line, the active line counts.
int FramesBeforeEditedLine(CEngine& engine);
/// Brings an index beyond a list of `count` entries to its last.
int ClampToList(int index, int count);

}  // namespace kep
