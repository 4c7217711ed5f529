// Set-up routines of measurements that kep does not have yet.
#pragma once

namespace kep {

class CEngine;
class CFeature;
struct CItem;

/// The single pages of the small and series-1 machines.
bool SetupBasicMeasurement(CEngine& engine, CFeature& feature, CItem& item);
/// The angle page in degrees, minutes and seconds.
bool SetupDmsAngleStep(CEngine& engine, CFeature& feature, CItem& item);

}  // namespace kep
