// A cone fitted to points in space: its angle at the apex, the apex, and the angles of its axis.
#pragma once

#include "engine/measure/measure_bases.h"

namespace kep {

class CConeMeasureFeature : public CDimensionBaseFeature {
public:
    explicit CConeMeasureFeature(CEngine& engine);

    void Draw(CItem& item) override;

private:
    MeasurePickRule NextPick(const Picks& picks) const override;
    std::vector<ResultRow> ResultRows(const CItem& item, Origin origin) const override;
    std::optional<Readings> Measure(CItem& item, bool showMessages) override;
};

}  // namespace kep
