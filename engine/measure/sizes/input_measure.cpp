/*
 * Makes a measurement whose value is already in the step, so nothing is picked and teaching is
 * refused. Edit builds the whole step in one go, and Measure hands the stored value on without
 * calculating.
 */
#include "engine/measure/sizes/input_measure.h"

#include "engine/core/control.h"
#include "engine/core/handlers/source_pair_step.h"
#include "engine/engine.h"
#include "engine/measure/sizes/value_step.h"

#include <utility>

namespace kep {
namespace {

constexpr MeasureKind kInput{
    .kind = StepKind::MeasureInput,
    .slot = NameSlot::Measure,
    .decidedBy = DecidedBy::EveryShown,
    .listsOneResult = true,
    .adjusts = false,
};

}  // namespace

CInputMeasureFeature::CInputMeasureFeature(CEngine& engine)
    : CToleranceBaseFeature(engine, kInput) {}

bool CInputMeasureFeature::Edit(StepKind, int) {
    CEngine& engine = Engine();
    CItem item = NewItem(kInput.slot);
    // ResultRows reads this title, so it is set before the results are furnished.
    item.m_strTitle = GetItemName();
    item.m_strRefName = engine.GetFrameName(engine.GetEditLine());
    SourcePairStep{item}.SetPair(SourcePair::TwoPoints);
    MeasureStep{item}.SetToleranceMode(MeasureStep::kPlusMinus);
    engine.ClearSelection();
    Furnish(item, Origin::Taught);
    Calculation(item, true);

    // The item is moved away here; from now on the step is reached through the returned pointer,
    // which is null if nothing was added.
    CItem* step = AddMeasurement(std::move(item));
    if (step && engine.GetControl().outputAtTeach)
        ShowResult(*step);
    return step != nullptr;
}

std::vector<ResultRow> CInputMeasureFeature::ResultRows(const CItem& item, Origin) const {
    return {{item.m_strTitle}};
}

std::optional<Readings> CInputMeasureFeature::Measure(CItem& item, bool) {
    return Readings{ValueStep{item}.Value()};
}

bool CInputMeasureFeature::GetSetup(CItem& item, int layout) {
    // Without a zone the call names CDimensionBaseFeature and so passes over the set-up of the
    // direct base class.
    return InputMeasureStep{item}.HasZone() ? CToleranceBaseFeature::GetSetup(item, layout)
                                            : CDimensionBaseFeature::GetSetup(item, layout);
}

}  // namespace kep
