// The three families of measurement, which differ in how the set-up list describes a step.
#pragma once

#include "engine/core/handlers/measure_feature.h"

namespace kep {

/// Sizes, distances and counts: a nominal with a plus and a minus tolerance.
class CDimensionBaseFeature : public CMeasureFeature {
public:
    using CMeasureFeature::CMeasureFeature;

    /// Also refreshes the step's verdict, in every layout but the compact one.
    bool GetSetup(CItem& item, int layout) override;
    /// Opens the set-up dialog and recalculates. A cancelled dialog leaves the step as it was.
    bool Setup(CItem& item) override;
};

/// Form and orientation: a tolerance zone.
class CToleranceBaseFeature : public CDimensionBaseFeature {
public:
    using CDimensionBaseFeature::CDimensionBaseFeature;

    bool GetSetup(CItem& item, int layout) override;
};

/// Angles, in decimals or in degrees, minutes and seconds.
class CAngleBaseFeature : public CDimensionBaseFeature {
public:
    using CDimensionBaseFeature::CDimensionBaseFeature;

    bool GetSetup(CItem& item, int layout) override;
};

}  // namespace kep
