// The orientation tolerances: the spread of points about a datum plane, or about a line through
// the origin of the step's frame along one of its axes or at a nominal angle to it.
#pragma once

#include "engine/formmeasure/form_outline.h"

namespace kep {

class COrientationOutline : public CFormOutline {
public:
    using CFormOutline::CFormOutline;

protected:
    /// Those of the first source if that is a line, otherwise those of all of them; at least two.
    std::optional<std::vector<CDPoint>> PointsOfLine(CItem& item, bool showMessages) const;
    /// About the frame's alignment axis, or `across` it.
    std::optional<double> ZoneAboutFrameAxis(CItem& item, bool across, bool showMessages) const;
};

/// To a datum plane, or to the frame's alignment axis.
class CParallelismMeasureFeature : public COrientationOutline {
public:
    explicit CParallelismMeasureFeature(CEngine& engine);

private:
    MeasurePickRule NextPick(const Picks& picks) const override;
    std::optional<double> MeasureZone(CItem& item, bool showMessages) override;
    /// About a datum plane every shown result judges the step, and none gives its main value.
    DecidedBy DecisionOf(const CItem& item) const override;
    std::optional<double> ZoneAboutPlane(CItem& item) const;
};

/// To the frame axis at right angles to the one that parallelism uses.
class CPerpendicularityMeasureFeature : public COrientationOutline {
public:
    explicit CPerpendicularityMeasureFeature(CEngine& engine);

private:
    MeasurePickRule NextPick(const Picks& picks) const override;
    std::optional<double> MeasureZone(CItem& item, bool showMessages) override;
};

/// To the frame's X axis turned by the nominal angle. A new step takes the angle that it finds.
class CAngularityMeasureFeature : public COrientationOutline {
public:
    explicit CAngularityMeasureFeature(CEngine& engine);

private:
    MeasurePickRule NextPick(const Picks& picks) const override;
    std::optional<double> MeasureZone(CItem& item, bool showMessages) override;
    void TakeNominals(CItem& item, bool asked) override;
};

}  // namespace kep
