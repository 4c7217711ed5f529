/*
 * Edits one measured value against a single zone width, with a method for flatness, a datum frame
 * for orientation and runout, and a basic angle for angularity. Load copies the step and its first
 * result into the page, and OnInit lays out the controls over those members. OnApply writes the
 * edits that affect the calculation, recalculates and shows the new figures. StoreSettings and
 * StoreRow write the lasting choices back to the step and to result 0.
 */
#include "app/measpages/zone_page.h"

#include "app/measpages/measurement_edit.h"
#include "engine/core/engine_text.h"
#include "engine/core/handlers/measure_feature.h"
#include "engine/engine.h"
#include "engine/formmeasure/form_steps.h"

namespace kep {

namespace {

/// The basic angle is shown in degrees with pi taken as 3.1415926, in both directions.
constexpr double kDegreesPerRadian = 180.0 / 3.1415926;
// The two factors must use the same pi, so that an angle survives the round trip: 90 typed is
// stored as 1.5707963 and shows as 90 again.
constexpr double kRadiansPerDegree = 3.1415926 / 180.0;

}  // namespace

CMeasZonePage::CMeasZonePage() : CTolerancePage{TextId::Tolerance} {}

void CMeasZonePage::Load() {
    const MeasureStep step{Step()};
    m_method = MeasurementChoices{Step()}.Measure();
    m_print = static_cast<int>(step.Print());
    m_mode = step.ToleranceMode();
    // An index of -1 stands for no frame, and OnApply writes a frame name only for an index of 0
    // or more.
    if (!HasDatum())
        m_frameIndex = -1;
    // A step without results leaves the row and the angle at their defaults; ShowResults and
    // OnApply make the same test before they call front().
    if (Step().m_arrResult.empty())
        return;
    const CResult& result = Step().m_arrResult.front();
    const int digits = Engine().GetResultDigit(result);
    m_zone.Load(result, ToleranceRow::UnitsOf(Engine(), result), digits);
    // The zone width lives in the plus field alone. Nominal and minus are cleared after the row is
    // loaded, so that nothing read from the result remains in them.
    m_zone.twoSided = false;
    m_zone.nominal = m_zone.minus = {};
    // A taught basic angle is the measured one, which it matches to the list's decimals.
    m_basicAngle.Show(AngularityStep{Step()}.NominalAngle() * kDegreesPerRadian, digits,
                      ToleranceRow::ListedDigits(Engine(), result.GetDigit()));
}

// This one list of kinds decides whether the frame choice can be shown, whether EditsFrame reports
// a frame, and whether Load keeps the frame index. A new kind with a datum has to be added here.
bool CMeasZonePage::HasDatum() const {
    switch (Step().m_wKind) {
    case StepKind::MeasureParallelism:
    case StepKind::MeasurePerpendicularity:
    case StepKind::MeasureAngularity:
    case StepKind::MeasureCircularRunout: return true;
    default: return false;
    }
}

void CMeasZonePage::OnInit() {
    // The index is clamped before the layout is built, because the frame choice is bound to it.
    ClampFrame();
    ShowResults();
    SetLayout(Column{
        Row{
            Group{Id::Tolerance,
                  Column{Radio(TextId::NoTolerance, m_mode, 0), Radio("RFS", m_mode, 1)}},
            Form{
                Choice(
                    TextId::Measure, m_method,
                    {EngineText::Flatness, EngineText::CoPlane, EngineText::Max, EngineText::Min})
                    .OnChange([this] { Apply(); })
                    .ShownIf(Step().m_wKind == StepKind::MeasureFlatness),
                Choice(Id::Frame, m_frameIndex, FrameNames())
                    .OnChange([this] { Apply(); })
                    .ShownIf(HasDatum() && !FrameNames().empty()),
                Field("Basic Angle", m_basicAngle.text)
                    .Accepts(Mask::Decimal)
                    .Unit("deg")
                    .ShownIf(Step().m_wKind == StepKind::MeasureAngularity),
                Field(Id::Name, m_name),
            },
            OutputGroup(),
        },
        Grid{
            Row{Label(Id::Actual), Label(Id::Zone), Label(Id::Deviation), Label(EngineText::Out),
                Label(Id::PassFail)},
            Row{
                Readout(Id::Actual, [this] { return m_zone.actual; })
                    .Unlabelled()
                    .Width(kFigureDigits),
                Field(Id::Zone, m_zone.plus.text)
                    .Accepts(Mask::Decimal)
                    .Unlabelled()
                    .Width(kFigureDigits)
                    .EnabledIf([this] { return m_mode > 0; }),
                m_zone.JudgedCells(),
                Label([this] { return m_zone.verdict; }),
            },
        },
    });
}

void CMeasZonePage::OnEdit() {
    ShowResults();
}

void CMeasZonePage::ShowResults() {
    if (Step().m_arrResult.empty())
        return;
    // Refresh comes first: the fixed words below replace the verdict it leaves, and without a
    // tolerance its own verdict stands.
    m_zone.Refresh(Step().m_arrResult.front(), m_mode > 0);
    // The zone pages speak their verdict in fixed words.
    if (m_mode > 0)
        m_zone.verdict = m_zone.passed ? "Pass" : "FAIL";
}

void CMeasZonePage::StoreAngle() {
    // An angle that was not typed is left alone; writing the displayed figure back would round the
    // stored one to the digits shown.
    if (m_basicAngle.Edited())
        AngularityStep{Step()}.SetNominalAngle(m_basicAngle.Number() * kRadiansPerDegree);
}

bool CMeasZonePage::OnApply() {
    if (m_method < 0)
        m_method = 0;
    // The frame is looked up first, so an index the engine has no frame for leaves the step's
    // datum name as it was.
    if (m_frameIndex >= 0 && Engine().GetFrameStruct(m_frameIndex))
        Step().m_strRefName = FrameNameAt(Engine(), m_frameIndex);
    // As with the angle, an untouched zone keeps its stored precision. A typed one is converted
    // from display units before it goes into the result.
    if (!Step().m_arrResult.empty() && m_zone.plus.Edited()) {
        CResult& result = Step().m_arrResult.front();
        result.m_dPlus = ToleranceRow::UnitsOf(Engine(), result).Store(m_zone.plus.Number());
    }
    StoreAngle();
    MeasurementChoices{Step()}.SetMeasure(m_method);
    // The frame, zone, angle and method must all be in the step by now, since the calculation
    // works from the step. ShowResults follows, to pick up the recalculated result.
    Recalculate();
    ShowResults();
    return true;
}

void CMeasZonePage::StoreSettings() {
    StoreStepChoices();
    MeasurementChoices{Step()}.SetMeasure(m_method < 0 ? 0 : m_method);
    StoreAngle();
}

void CMeasZonePage::StoreRow(int index) {
    // Calls for later results do nothing. Index 0 is expected only when the step has a result, as
    // front() needs one.
    if (index != 0)
        return;
    CResult& result = Step().m_arrResult.front();
    result.m_wType = ZoneType(m_mode, result.m_wType);
    // The flag is read from the result just before saving, so the row carries the result's present
    // state and not one remembered from Load.
    m_zone.output = result.GetOutput(OutputFlag::Shown);
    m_zone.Save(result);
    StoreOutputs(result);
}

bool SetupFormStep(CEngine& engine, CFeature& feature, CItem& item) {
    CMeasZonePage page;
    // The page lives on the stack for the length of this call. It has one row, for the one result
    // it edits.
    return EditMeasurement(engine, feature, item, page,
                           {.rows = 1, .cellRows = 1, .captionFromLabel = true});
}

}  // namespace kep
