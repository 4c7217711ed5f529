// Set-up routines of measurements that kep does not have yet.
#pragma once

namespace kep {

class CEngine;
class CFeature;
struct CItem;

/// The position and true-position pages of the full machines.
bool SetupPositionMeasurement(CEngine& engine, CFeature& feature, CItem& item);
/// The angle page in degrees, minutes and seconds.
bool SetupDmsAngleStep(CEngine& engine, CFeature& feature, CItem& item);

}  // namespace kep
