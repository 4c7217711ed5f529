// The direction of a straight edge as its angles with the machine axes, its straightness, and its
// position in the step's frame.
#pragma once

#include "engine/measure/measure_bases.h"

namespace kep {

class CLineMeasureFeature : public CDimensionBaseFeature {
public:
    explicit CLineMeasureFeature(CEngine& engine);

    void Draw(CItem& item) override;

private:
    MeasurePickRule NextPick(const Picks& picks) const override;
    std::vector<ResultRow> ResultRows(const CItem& item, Origin origin) const override;
    void Prepare(CItem& item, Origin origin) override;
    std::optional<Readings> Measure(CItem& item, bool showMessages) override;
};

}  // namespace kep
