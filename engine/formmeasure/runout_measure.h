// Circular runout: how far the points of a feature scatter radially about the origin of a datum
// frame that lies on the axis of rotation.
#pragma once

#include "engine/formmeasure/form_outline.h"

namespace kep {

class CCircularRunoutMeasureFeature : public CFormOutline {
public:
    explicit CCircularRunoutMeasureFeature(CEngine& engine);

private:
    MeasurePickRule NextPick(const Picks& picks) const override;
    /// From the edge points of one circle tool, or from the points of the sources.
    std::optional<double> MeasureZone(CItem& item, bool showMessages) override;
};

}  // namespace kep
