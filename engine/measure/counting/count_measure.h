// Counts the objects in the camera's picture, within the active area tool: the pixels of a grey
// band, in objects of a size window, without those that touch chosen borders. The objects stay
// with the engine's analysis image for the steps that follow.
#pragma once

#include "engine/measure/counting/counting_feature.h"

namespace kep {

class CCountMeasureFeature : public CCountingFeature {
public:
    explicit CCountMeasureFeature(CEngine& engine);

    /// False when the objects cannot be found; a step set to fail on one found fails by its pass
    /// state alone.
    bool Calculation(CItem& item, bool showMessages) override;
    bool Run(CItem& item, RUN_STRUCT& run) override;
    /// A Count step files no result.
    void ShowResult(CItem&) override {}
    bool GetSetup(CItem& item, int layout) override;

private:
    MeasurePickRule NextPick(int picked) const override;
    void Prepare(CItem& item) override;
};

}  // namespace kep
