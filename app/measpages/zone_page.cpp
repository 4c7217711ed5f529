#include "app/measpages/zone_page.h"

#include "engine/core/engine_text.h"
#include "engine/core/handlers/measure_feature.h"
#include "engine/engine.h"

namespace kep {

namespace {

/// The basic angle is shown in degrees with pi taken as 3.1415926, in both directions.
constexpr double kDegreesPerRadian = 180.0 / 3.1415926;
constexpr double kRadiansPerDegree = 3.1415926 / 180.0;
/// The basic angle of an angularity.
constexpr int kBasicAngle = 0;

}  // namespace

CMeasZonePage::CMeasZonePage(CEngine& engine, CFeature& feature, CItem& item)
    : TolerancePage{engine, feature, item} {
    const MeasureStep step{item};
    m_method = item.GetState(0);
    m_print = static_cast<int>(step.Print());
    m_mode = step.ToleranceMode();
    if (!HasDatum())
        m_frame = -1;
    if (item.m_arrResult.empty())
        return;
    const CResult& result = item.m_arrResult.front();
    m_zone.Load(result, ToleranceRow::UnitsOf(engine, result), engine.GetResultDigit(result));
    m_zone.twoSided = false;
    m_zone.nominal = m_zone.minus = {};
    m_basicAngle.Show(item.m_dScale[kBasicAngle] * kDegreesPerRadian,
                      engine.GetResultDigit(result));
}

bool CMeasZonePage::HasDatum() const {
    switch (m_item.m_wKind) {
    case StepKind::MeasureParallelism:
    case StepKind::MeasurePerpendicularity:
    case StepKind::MeasureAngularity:
    case StepKind::MeasureCircularRunout: return true;
    default: return false;
    }
}

void CMeasZonePage::OnInit() {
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
                    .ShownIf(m_item.m_wKind == StepKind::MeasureFlatness),
                Choice(Id::Frame, m_frame, FrameNames())
                    .OnChange([this] { Apply(); })
                    .ShownIf(HasDatum() && !FrameNames().empty()),
                Field("Basic Angle", m_basicAngle.text)
                    .Accepts(Mask::Decimal)
                    .Unit("deg")
                    .ShownIf(m_item.m_wKind == StepKind::MeasureAngularity),
                Field(Id::Name, m_name),
            },
            OutputGroup(),
        },
        Grid{
            Row{Label(Id::Actual), Label(Id::Zone), Label(Id::Deviation), Label(EngineText::Out),
                Label(Id::PassFail)},
            Row{
                Readout(Id::Actual, [this] { return m_zone.actual; }).Unlabelled().Width(9),
                Field(Id::Zone, m_zone.plus.text)
                    .Accepts(Mask::Decimal)
                    .Unlabelled()
                    .Width(9)
                    .EnabledIf([this] { return m_mode > 0; }),
                Readout(Id::Deviation, [this] { return m_zone.deviation; }).Unlabelled().Width(9),
                Readout(EngineText::Out, [this] { return m_zone.out; }).Unlabelled().Width(9),
                Label([this] { return m_zone.verdict; }),
            },
        },
    });
}

void CMeasZonePage::OnEdit() {
    ShowResults();
}

void CMeasZonePage::ShowResults() {
    if (m_item.m_arrResult.empty())
        return;
    m_zone.Refresh(m_item.m_arrResult.front(), m_mode > 0);
    // The zone pages speak their verdict in fixed words.
    if (m_mode > 0)
        m_zone.verdict = m_zone.passed ? "Pass" : "FAIL";
}

void CMeasZonePage::StoreAngle() {
    if (m_basicAngle.Edited())
        m_item.m_dScale[kBasicAngle] = m_basicAngle.Number() * kRadiansPerDegree;
}

bool CMeasZonePage::OnApply() {
    if (m_method < 0)
        m_method = 0;
    if (m_frame >= 0 && m_engine.GetFrameStruct(m_frame))
        m_item.m_strRefName = NameOfFrame(m_frame);
    if (!m_item.m_arrResult.empty() && m_zone.plus.Edited())
        m_item.m_arrResult.front().m_dPlus =
            ToleranceRow::UnitsOf(m_engine, m_item.m_arrResult.front()).Store(m_zone.plus.Number());
    StoreAngle();
    m_item.SetState(0, m_method);
    Recalculate();
    ShowResults();
    return true;
}

void CMeasZonePage::WriteBack() {
    MeasureStep step{m_item};
    m_item.SetState(0, m_method < 0 ? 0 : m_method);
    step.SetPrint(static_cast<PrintCondition>(m_print < 0 ? 0 : m_print));
    step.SetToleranceMode(m_mode < 0 ? 0 : m_mode);
    if (HasDatum())
        m_item.m_strRefName = NameOfFrame(m_frame);
    StoreAngle();
    if (m_item.m_arrResult.empty())
        return;
    CResult& result = m_item.m_arrResult.front();
    result.m_wType = static_cast<ResultType>(m_mode < 0 ? 0 : m_mode);
    m_zone.output = result.GetOutput(OutputFlag::Shown);
    m_zone.Save(result);
    StoreOutputs(result);
    m_engine.SaveTempResult(result);
}

bool SetupFormStep(CEngine& engine, CFeature& feature, CItem& item) {
    return RunTolerancePage<CMeasZonePage>(engine, feature, item);
}

}  // namespace kep
