// The angle at a vertex, between two lines, axes or planes, or of one feature in its frame.
#pragma once

#include "engine/measure/angle_step.h"
#include "engine/measure/measure_bases.h"

namespace kep {

/// The step's nominal carried over to `mode`, so that it stands for the same angle of the part as
/// that mode reports it: 30 degrees becomes 150 with "180 -". A mode that reports the angle
/// unfolded, on either side, leaves it as it is.
double NominalInMode(const CItem& step, AngleMode mode);

class CAngleMeasureFeature : public CAngleBaseFeature {
public:
    explicit CAngleMeasureFeature(CEngine& engine);

    void Draw(CItem& item) override;

private:
    MeasurePickRule NextPick(const Picks& picks) const override;
    bool Classify(CItem& item, Origin origin) override;
    std::vector<ResultRow> ResultRows(const CItem& item, Origin origin) const override;
    std::optional<Readings> Measure(CItem& item, bool showMessages) override;
    void Confirmed(CItem& item, const CItem& before) override;

    /// The first `count` sources; none at all unless there are as many.
    std::vector<const CItem*> Sources(const CItem& item, std::size_t count) const;
    std::vector<CDPoint> InFrameOf(const CItem& item, std::vector<CDPoint> points) const;
    std::optional<double> AngleOfSources(CItem& item) const;
    std::optional<double> AngleOfFittedLine(CItem& item) const;
    std::optional<double> AngleOfOneFeature(const CItem& item, bool showMessages) const;
};

}  // namespace kep
