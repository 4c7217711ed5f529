// Heights: of a point or a plane above a plane, between two points, of one point in its frame, or
// of every point of a buffer.
#pragma once

#include "engine/measure/measure_bases.h"

namespace kep {

class CHeightMeasureFeature : public CDimensionBaseFeature {
public:
    explicit CHeightMeasureFeature(CEngine& engine);

    TeachResult Teach(StepKind kind, int argument) override;
    /// A buffer gives one result for each of its points.
    void ShowResult(CItem& item) override;

private:
    MeasurePickRule NextPick(const Picks& picks) const override;
    std::vector<ResultRow> ResultRows(const CItem& item, Origin origin) const override;
    std::optional<Readings> Measure(CItem& item, bool showMessages) override;
    void TakeNominals(CItem& item, bool asked) override;

    const CItem* BufferOf(const CItem& item) const;
    bool WaitsForRun(const CItem& item) const;
    std::optional<double> FindHeight(const CItem& item, bool showMessages) const;
    double HeightBetween(const CItem& first, const CItem& second) const;
    std::vector<CResult> PointResults(const CItem& item, bool showMessages) const;
};

}  // namespace kep
