// The outline of the counting measurements: Count finds objects in the picture, Check Count and
// Measure Count judge them. A kind says what may be picked, fills in its defaults and does its
// calculation; making the step and its set-up are written here once.
#pragma once

#include "engine/core/handlers/measure_feature.h"
#include "engine/measure/measure_kind.h"

#include <string>

namespace kep {

struct CountingKind {
    StepKind kind = StepKind::None;
    NameSlot slot = NameSlot::None;
    KindBit marks = KindBit::Count;
    /// The results a new step is made with. The first two have both default tolerances, the others
    /// the plus one alone.
    int results = 0;
    /// The step is set up before its first calculation, whose result therefore counts.
    bool setUpFirst = false;
    /// Its first result is named after the step and shown, and its flag 1 is the unit's.
    bool reports = false;
};

class CCountingFeature : public CMeasureFeature {
public:
    using CMeasureFeature::GetString;

    CCountingFeature(CEngine& engine, const CountingKind& kind);

    TeachResult Teach(StepKind kind, int argument) override;
    /// A step whose set-up is cancelled leaves nothing behind.
    bool EndTeach(bool confirmed) override;
    /// A cancelled dialog leaves the step as it was; a confirmed one is calculated afresh.
    bool Setup(CItem& item) override;
    /// "A1 = Count()"
    std::string GetString(int form, const CItem& item) const override;

protected:
    /// `picked` names are picked so far.
    virtual MeasurePickRule NextPick(int picked) const = 0;
    /// Fills in a new step's own defaults, after its results are made.
    virtual void Prepare(CItem&) {}

    const CountingKind& Kind() const { return m_kind; }

private:
    void AddResults(CItem& item) const;

    CountingKind m_kind;
};

}  // namespace kep
