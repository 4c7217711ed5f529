// Every key of the engine's configuration, with its member and its default.
#pragma once

#include <vector>

#include "platform/files/settings_table.h"

namespace kep {

class CEngine;

std::vector<SettingsSection> ConfigKeys(CEngine& engine);
/// The section of them that holds the operator's answers on which programs may be started.
SettingsSection StartApprovalKeys(CEngine& engine);

}  // namespace kep
