// How close the objects of the last count come to the edge of a reference circle: each object is a
// circle of its equivalent diameter about its centre, and the shortest clearance is reported. One
// that reaches over the edge gives a negative clearance, which is judged with its sign.
#pragma once

#include "engine/measure/counting/counting_feature.h"

namespace kep {

class CMeasureCountFeature : public CCountingFeature {
public:
    explicit CMeasureCountFeature(CEngine& engine);

    /// False when there are no objects or no reference; the step then shows no result.
    bool Calculation(CItem& item, bool showMessages) override;
    bool Run(CItem& item, RUN_STRUCT& run) override;
    bool GetSetup(CItem& item, int layout) override;

protected:
    SignRule ListedSign() const override { return SignRule::Always; }

private:
    MeasurePickRule NextPick(int picked) const override;
    /// The shortest clearance, starting from the reference's radius.
    double Shortest(const CItem& reference) const;
};

}  // namespace kep
