/*
 * Shows and judges one value against a plus/minus tolerance while the operator types, and stores
 * the limits on OK. Load fills the row from result 0, ShowResults works out deviation, excess and
 * verdict anew after each edit or Apply, and StoreSettings and StoreRow write the choices back.
 * The two functions at the end open the page in a measurement sheet.
 */
#include "app/measpages/math_page.h"

#include <algorithm>
#include <cstdlib>

#include "app/measpages/measurement_edit.h"
#include "app/measpages/pm_page.h"
#include "app/measpages/zone_page.h"
#include "devbase/util/numeric.h"
#include "devbase/util/text_helpers.h"
#include "engine/core/engine_text.h"
#include "engine/core/handlers/feature.h"
#include "engine/core/handlers/measure_feature.h"
#include "engine/measure/sizes/value_step.h"

namespace kep {

CMathPage::CMathPage() : CTolerancePage{TextId::Tolerance} {}

void CMathPage::Load() {
    const MeasureStep step{Step()};
    m_print = static_cast<int>(step.Print());
    m_storedMode = step.ToleranceMode();
    // The radios know two modes, so a stored value other than kNoTolerance shows as plus/minus;
    // m_storedMode keeps the exact value for StoreSettings.
    m_mode = m_storedMode != MeasureStep::kNoTolerance ? MeasureStep::kPlusMinus
                                                       : MeasureStep::kNoTolerance;
    if (Step().m_arrResult.empty())
        return;
    const CResult& result = Step().m_arrResult.front();
    m_units = ToleranceRow::UnitsOf(Engine(), result);
    // A taught nominal is the value taken, which it matches to the result list's decimals.
    m_row.Load(result, m_units, -1, true, ToleranceRow::ListedDigits(Engine(), result.GetDigit()));
}

void CMathPage::OnInit() {
    ShowResults();
    SetLayout(Column{
        Row{
            Group{Id::Tolerance, Radios(m_mode, {TextId::NoTolerance, Id::PlusMinusTolerance})},
            Stretch{},
            OutputGroup(false),
        },
        Grid{
            ToleranceHeadings(),
            m_row.Cells([this] { return m_mode > 0; }),
        },
    });
}

void CMathPage::OnEdit() {
    ShowResults();
}

/// The value at the decimals typed, against the limits as typed; both limits count as inside.
void CMathPage::ShowResults() {
    // For example, with two decimals, nominal 10.00 and both tolerances 0.05, a value of 10.054
    // rounds to 10.05 and passes. 10.056 rounds to 10.06: deviation 0.06, out 0.01, fail.
    const int digits = TypedDigits(m_row.nominal, m_row.plus, m_row.minus);
    const double nominal = m_row.nominal.Number();
    const double plus = m_row.plus.Number();
    const double minus = m_row.minus.Number();
    const double actual = round(ValueStep{Step()}.Value() * m_units.shown, digits);
    // At the decimals shown, so that a value on a limit is inside it.
    const double upper = round(nominal + plus, digits);
    // The minus tolerance is typed as a positive amount and subtracted here.
    const double lower = round(nominal - minus, digits);
    double out = 0;
    if (actual > upper)
        out = actual - upper;
    else if (actual < lower)
        out = lower - actual;
    // The exact comparison holds, since out stays at its initial 0 unless a branch above ran.
    m_row.passed = out == 0;
    m_row.actual = FixedText(actual, digits);
    // Without a tolerance only the actual value is shown; texts left from plus/minus mode are
    // cleared.
    if (m_mode <= 0) {
        m_row.deviation = m_row.out = m_row.verdict = {};
        return;
    }
    m_row.deviation = FixedText(actual - nominal, digits);
    m_row.out = FixedText(out, digits);
    m_row.verdict = Tr(m_row.passed ? EngineText::Pass : EngineText::Fail);
}

bool CMathPage::OnApply() {
    // The limits go into the result before Recalculate, and the row is shown last because the
    // value may have changed.
    if (!Step().m_arrResult.empty())
        m_row.SaveLimits(Step().m_arrResult.front());
    Recalculate();
    ShowResults();
    return true;
}

void CMathPage::StoreSettings() {
    StoreStepChoices();
    // This follows StoreStepChoices so that the stored value has the last word. A step loaded with
    // mode 3 and left on plus/minus gets 3 back; one that had no tolerance keeps what
    // StoreStepChoices wrote.
    if (m_mode == MeasureStep::kPlusMinus && m_storedMode != MeasureStep::kNoTolerance)
        MeasureStep{Step()}.SetToleranceMode(m_storedMode);
}

void CMathPage::StoreRow(int index) {
    if (index != 0)
        return;
    // EditMeasurement calls this once per existing result, so index 0 means that front() is there.
    CResult& result = Step().m_arrResult.front();
    result.m_wType = m_mode > MeasureStep::kNoTolerance ? ResultType::PlusMinus : ResultType::None;
    m_row.output = result.GetOutput(OutputFlag::Shown);
    m_row.Save(result);
    StoreOutputs(result);
}

bool SetupSizeStep(CEngine& engine, CFeature& feature, CItem& item) {
    CMathPage page;
    return EditMeasurement(engine, feature, item, page,
                           {.rows = 1, .cellRows = 1, .captionFromLabel = true});
}

bool SetupInputMeasureStep(CEngine& engine, CFeature& feature, CItem& item) {
    // The answer of this first sheet is ignored: cancelling it still opens the second.
    if (InputMeasureStep{item}.HasZone())
        SetupFormStep(engine, feature, item);
    else
        SetupPMStep(engine, feature, item);
    return SetupSizeStep(engine, feature, item);
}

}  // namespace kep
