// The steps that put the origin on something measured.
#pragma once

#include "engine/features/datums/frame_outline.h"

namespace kep {

/// Moves the frame before it to a point, along the axes that the operator selects.
class CZeroFeature : public CFrameBaseFeature {
public:
    explicit CZeroFeature(CEngine& engine);

    bool CanSetup(const CItem&) const override { return true; }

private:
    PickTerms NextPick() const override;
    bool Classify(CItem& item) override;
    std::optional<Datum> Build(CItem& item, const DatumBasis& basis) const override;
    std::string Detail(const CItem& item) const override;
};

/// Sets the frame on a plane, on a plane and a point, or on three points: the origin, one on the X
/// axis, and one more in the XY plane.
class CZeroPlaneFeature : public CFrameBaseFeature {
public:
    explicit CZeroPlaneFeature(CEngine& engine);

    bool Setup(CItem&) override { return true; }

private:
    PickTerms NextPick() const override;
    std::optional<Datum> Build(CItem& item, const DatumBasis& basis) const override;
};

}  // namespace kep
