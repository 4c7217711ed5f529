// The links to other programs that are set to connect at start-up.
#pragma once

namespace kep {

class CEngine;
class CSystemSettings;

void StartLinks(CEngine& engine, const CSystemSettings& settings);

}  // namespace kep
