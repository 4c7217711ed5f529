// An ellipse fitted to edge points, or taken over from one: its axes, its perimeter or its area.
#pragma once

#include "engine/measure/measure_bases.h"

namespace kep {

class CEllipseMeasureFeature : public CDimensionBaseFeature {
public:
    explicit CEllipseMeasureFeature(CEngine& engine);

    void Draw(CItem& item) override;

private:
    MeasurePickRule NextPick(const Picks& picks) const override;
    std::vector<ResultRow> ResultRows(const CItem& item, Origin origin) const override;
    std::optional<Readings> Measure(CItem& item, bool showMessages) override;
    std::optional<std::string> MainTitle(const CItem& item) const override;
    std::string Detail(const CItem& item) const override;
};

}  // namespace kep
