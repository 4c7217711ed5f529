// The steps that align a part one freedom after another: Primary Plane levels it, Secondary Line
// turns it within that level, and Alignment follows the turn of two points. Each builds on the
// frame before it, and so keeps what the earlier ones have settled.
#pragma once

#include "engine/features/datums/frame_outline.h"

namespace kep {

class CPrimaryPlaneFeature : public CFrameBaseFeature {
public:
    explicit CPrimaryPlaneFeature(CEngine& engine);

private:
    PickTerms NextPick() const override;
    std::optional<Datum> Build(CItem& item, const DatumBasis& basis) const override;
};

class CSecondaryLineFeature : public CFrameBaseFeature {
public:
    explicit CSecondaryLineFeature(CEngine& engine);

private:
    PickTerms NextPick() const override;
    bool Classify(CItem& item) override;
    std::optional<Datum> Build(CItem& item, const DatumBasis& basis) const override;
    std::string Detail(const CItem& item) const override;
};

/// At the first point. It is taught parallel to the frame before it, and from then on turns as the
/// way to the second point does.
class CAlignmentFeature : public CFrameBaseFeature {
public:
    explicit CAlignmentFeature(CEngine& engine);

    bool CanSetup(const CItem&) const override { return false; }
    bool Setup(CItem&) override { return true; }

private:
    PickTerms NextPick() const override;
    std::optional<Datum> Build(CItem& item, const DatumBasis& basis) const override;
};

}  // namespace kep
