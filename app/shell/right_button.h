// What the joystick's right button, or the foot switch wired in its place, does: the stored value
// of Motion/JoystickRButton, chosen on the program set-up pages.
#pragma once

namespace kep {

enum class RightButton {
    CreateStep = 0,  ///< Enter the point, or zero the read-out of a manual stage
    RunControl = 1,  ///< In a run, pause or continue it
    StartAndRun = 2,
    CreateAndRun = 3,
    Focus = 4,
};

}  // namespace kep
