// The three families of measurement, which differ in how the set-up list describes a step.
#pragma once

#include "engine/measure/measure_outline.h"

namespace kep {

/// Sizes, distances and counts: a nominal with a plus and a minus tolerance.
class CDimensionBaseFeature : public CMeasureOutline {
public:
    using CMeasureOutline::CMeasureOutline;

    /// Also refreshes the step's verdict, in every layout but the compact one.
    bool GetSetup(CItem& item, int layout) override;
    /// Opens the set-up dialog and recalculates. A cancelled dialog leaves the step as it was.
    bool Setup(CItem& item) override;

protected:
    /// Readies the step for its dialog. What is changed here stays even if that is cancelled.
    virtual void BeforeSetup(CItem&) {}
    /// The dialog was confirmed and the step is recalculated next; `before` is the step as the
    /// dialog found it.
    virtual void Confirmed(CItem&, const CItem& /*before*/) {}
    /// The dialog was confirmed, and the step recalculated.
    virtual void AfterSetup(CItem&) {}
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
