// The set-ups of the steps that branch and loop.
#pragma once

namespace kep {

class CEngine;
class CFeature;
struct CItem;

/// If and Elseif.
bool SetupIfStep(CEngine& engine, CFeature& feature, CItem& item);
bool SetupWhileStep(CEngine& engine, CFeature& feature, CItem& item);

}  // namespace kep
