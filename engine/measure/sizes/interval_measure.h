// The spacing of a row of points, of circles, or of the edges that one tool has crossed.
#pragma once

#include "engine/measure/measure_bases.h"

namespace kep {

class CIntervalMeasureFeature : public CDimensionBaseFeature {
public:
    explicit CIntervalMeasureFeature(CEngine& engine);

    /// The window has no page for an interval: its set-up is confirmed at once.
    bool CanSetup(const CItem&) const override { return false; }

private:
    MeasurePickRule NextPick(const Picks& picks) const override;
    std::vector<ResultRow> ResultRows(const CItem& item, Origin origin) const override;
    std::optional<Readings> Measure(CItem& item, bool showMessages) override;
    std::optional<std::string> MainTitle(const CItem& item) const override;
    std::string Detail(const CItem& item) const override;

    std::vector<CDPoint> RowOf(const CItem& item) const;
    std::vector<CDPoint> EdgePointsOf(const CItem& tool) const;
};

}  // namespace kep
