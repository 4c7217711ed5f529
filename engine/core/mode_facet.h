// The work mode, and the switches and the timer by which the steps and the views signal each other.
#pragma once

#include <chrono>

#include "engine/core/facet.h"
#include "engine/core/modes.h"

namespace kep {

class ModeFacet : public Facet<ModeFacet> {
public:
    ModeFacet();

    WorkMode GetMode() const;
    void SetMode(WorkMode mode);

    /// Offline, positions come from the program instead of the machine, and no dialog opens.
    void EnableOffline(bool on);
    bool IfOffline() const;
    /// Edge points are converted at the position captured with the image, not at the live one.
    void EnableReadCurrentPos(bool on);
    bool IfReadCurrentPos() const;

    void EnableUpdateGraphics(bool on);
    bool IfUpdateGraphics() const;
    void EnableDirectDraw(bool on);
    bool IfDirectDraw() const;
    void EnableDirectTool(bool on);
    bool IfDirectTool() const;
    void ScaleImage(bool on);
    bool IfScaleImage() const;
    int GetShowFormat() const;

    /// A step that must wait sets the time and starts the timer; whoever drives the run polls it.
    void SetWaitTime(std::chrono::milliseconds duration);
    void EnableWaitTime(bool on);
    /// True when no wait is running. A wait whose time is up ends here.
    bool IfWaitTimeDone();

private:
    struct State;
    Hidden<State> m_state;
};

}  // namespace kep
