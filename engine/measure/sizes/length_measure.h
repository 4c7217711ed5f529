// The length of a path through points, or of a circle's arc between two points.
#pragma once

#include "engine/measure/measure_bases.h"

namespace kep {

class CLengthMeasureFeature : public CDimensionBaseFeature {
public:
    explicit CLengthMeasureFeature(CEngine& engine);

    void Draw(CItem&) override {}

private:
    MeasurePickRule NextPick(const Picks& picks) const override;
    std::vector<ResultRow> ResultRows(const CItem& item, Origin origin) const override;
    void Prepare(CItem& item, Origin origin) override;
    std::optional<Readings> Measure(CItem& item, bool showMessages) override;
    std::optional<std::string> MainTitle(const CItem& item) const override;
    std::string Detail(const CItem& item) const override;
};

}  // namespace kep
