// The operator's standing choices for placing and teaching image tools. Kept in the profile.
#pragma once

#include "engine/tools/finders/tool_types.h"

namespace kep {

struct ToolSettings {
    bool lockX = false;
    bool lockY = false;
    bool lockSize = false;
    bool autoTeach = false;  ///< A tool teaches itself as soon as it is chosen.
    /// What a tool takes from the image on the operator's command, and when it teaches itself.
    TeachSwitches manualRow{.threshold = true, .polarity = true, .direction = true};
    TeachSwitches autoRow{true, true, true, true, true};
};

}  // namespace kep
