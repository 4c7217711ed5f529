// The straightness of a line in space and its angles with the machine axes.
#pragma once

#include "engine/measure/shapes/attitude_measure.h"

namespace kep {

class C3DLineMeasureFeature : public CAttitudeMeasureFeature {
public:
    explicit C3DLineMeasureFeature(CEngine& engine);

    void Draw(CItem& item) override;

private:
    MeasurePickRule NextPick(const Picks& picks) const override;
    std::optional<Readings> Measure(CItem& item, bool showMessages) override;
    void Prepare(CItem& item, Origin origin) override;
};

}  // namespace kep
