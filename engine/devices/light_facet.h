// The lights, as program steps and panels set them. Levels are in percent.
#pragma once

#include "engine/core/facet.h"

#include <string>

namespace kep {

/// Light channels. Channel 3 has no light; the ring's segments follow it.
inline constexpr int kTopLight = 0;
inline constexpr int kBottomLight = 1;
inline constexpr int kAuxLight = 2;
inline constexpr int kFirstRingLight = 4;

class LightFacet : public Facet<LightFacet> {
public:
    LightFacet();

    int GetLight(int channel);
    /// Sends the level as this machine's light calibration converts it, and returns whether that
    /// is a change. A step that changed any light then waits the light delay, once.
    bool SetLight(int channel, int level);

    /// A segment of the ring light, by its own number; the level is sent as it is.
    int GetLightQuad(int segment);
    bool SetLightQuad(int segment, int level);

    /// The level that a text program or a command asked for, which later steps apply.
    int GetLightCommand(int channel) const;
    void SetLightCommand(int channel, int level);

    /// How long the lamps need to settle, in milliseconds.
    int GetLightDelay() const;
    void SetLightDelay(int milliseconds);

    std::string GetLightName(int channel) const;
    void SetLightName(int channel, std::string name);

    /// No light supports this: it changes nothing and returns false.
    bool ChangeLight(int channel, int level);

private:
    struct State;
    Hidden<State> m_state;
};

}  // namespace kep
