// The engine's settings in the installation's profile, and what the user extension adds to it.
#pragma once

#include <string>

#include "engine/core/facet.h"

namespace kep {

enum class UserGroup {
    Features = 0,
    Measurements = 1,
    GetCommands = 2,
    SendCommands = 3,
    Outputs = 4
};

class ConfigFacet : public Facet<ConfigFacet> {
public:
    /// A key that is missing takes its default.
    void OpenConfig();
    /// False when the profile or the network settings cannot be written.
    bool SaveConfig();
    /// The same, and `failure` says which file was not written and why.
    bool SaveConfig(std::string& failure);

    /// The functions of the user extension: 0 and an empty name where there are none.
    int GetUserCount(UserGroup group) const;
    std::string GetUserNameA(UserGroup group, int index) const;
};

}  // namespace kep
