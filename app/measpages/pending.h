// Set-up routines of measurements that kep does not have yet.
#pragma once

namespace kep {

class CEngine;
class CFeature;
struct CItem;

/// The true-position page of a position whose source has a size.
bool SetupTruePositionStep(CEngine& engine, CFeature& feature, CItem& item);

}  // namespace kep
