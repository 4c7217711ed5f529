// The form tolerances, measured about a geometry fitted to the same points or taken from the
// step that measured the feature, and concentricity, which compares two centres.
#pragma once

#include "engine/formmeasure/form_outline.h"

namespace kep {

/// The circularity that a circular step keeps from its own fit.
class CCircularityMeasureFeature : public CFormOutline {
public:
    explicit CCircularityMeasureFeature(CEngine& engine);

private:
    MeasurePickRule NextPick(const Picks& picks) const override;
    std::optional<double> MeasureZone(CItem& item, bool showMessages) override;
};

/// Of one line, the straightness that it keeps; otherwise the largest distance of the points
/// from their own line in XY.
class CStraightnessMeasureFeature : public CFormOutline {
public:
    explicit CStraightnessMeasureFeature(CEngine& engine);

    /// A line's own straightness is reported as it stands, without the result's correction.
    bool Calculation(CItem& item, bool showMessages) override;

private:
    MeasurePickRule NextPick(const Picks& picks) const override;
    std::optional<double> MeasureZone(CItem& item, bool showMessages) override;
    const CItem* SingleLine(const CItem& item) const;
};

/// About the least-squares plane through the points: see `FlatnessMode`.
class CFlatnessMeasureFeature : public CFormOutline {
public:
    explicit CFlatnessMeasureFeature(CEngine& engine);

private:
    MeasurePickRule NextPick(const Picks& picks) const override;
    /// The result's label follows the mode.
    std::optional<double> MeasureZone(CItem& item, bool showMessages) override;
};

/// Twice the distance of two centres in XY.
class CConcentricityMeasureFeature : public CFormOutline {
public:
    explicit CConcentricityMeasureFeature(CEngine& engine);

private:
    MeasurePickRule NextPick(const Picks& picks) const override;
    std::optional<double> MeasureZone(CItem& item, bool showMessages) override;
};

}  // namespace kep
