#include "app/measpages/position_pages.h"

#include "app/measpages/measurement_edit.h"
#include "app/measpages/pending.h"
#include "devbase/util/text_helpers.h"
#include "engine/core/engine_text.h"
#include "engine/core/handlers/feature.h"
#include "engine/core/handlers/measure_feature.h"
#include "engine/engine.h"
#include "engine/formmeasure/form_steps.h"

namespace kep {

namespace {

using Results = PositionStep::Result;

/// The size mode of the step's source.
constexpr int kSizeLight = 3;

bool HasResults(const CItem& item) {
    return item.m_arrResult.size() >= PositionStep::kResults;
}

}  // namespace

CMeasPointPage::CMeasPointPage() : CTolerancePage{TextId::Tolerance} {}

void CMeasPointPage::Load() {
    const MeasureStep step{Step()};
    m_measure = Step().GetState(kMeasureState);
    m_print = static_cast<int>(step.Print());
    m_mode = step.ToleranceMode();
    m_sizeMode = Step().GetLight(kSizeLight);
    if (!HasResults(Step()))
        return;
    const CResult& position = Step().m_arrResult[Results::kPosition];
    const int digits = position.GetDigit();
    m_zone.Load(position, ToleranceRow::UnitsOf(Engine(), position), digits);
    m_zone.twoSided = false;
    m_zone.nominal = m_zone.minus = {};
    m_position.Load(Engine(), Feature(), Step(), digits);
    m_basic = {Step().m_arrResult[Results::kBasicX].GetOutput(OutputFlag::Shown),
               Step().m_arrResult[Results::kBasicY].GetOutput(OutputFlag::Shown)};
}

void CMeasPointPage::OnInit() {
    ClampFrame();
    ShowResults();
    const auto toleranced = [this] { return m_mode > 0; };
    const auto coordinate = [this](Phrase caption, int axis) {
        return Row{
            Check(caption, m_basic[axis]),
            Readout(Id::Actual, [this, axis] { return m_position.measured[axis]; })
                .Unlabelled()
                .Width(9),
            Field(Id::Nominal, m_position.nominal[axis].text)
                .Accepts(Mask::Decimal)
                .Unlabelled()
                .Width(9),
            Readout(Id::Deviation, [this, axis] { return m_deviation[axis]; })
                .Unlabelled()
                .Width(9),
        };
    };
    const bool polar = m_position.polar;
    SetLayout(Column{
        Row{
            Group{Id::Tolerance,
                  Column{Radio(TextId::NoTolerance, m_mode, 0), Radio("RFS", m_mode, 1)}},
            Form{
                Choice(TextId::Measure, m_measure, {Id::Position}).OnChange([this] { Apply(); }),
                Choice(EngineText::Size, m_sizeMode, {EngineText::Diameter, EngineText::Radius})
                    .OnChange([this] { Apply(); }),
                Choice(Id::Frame, m_frameIndex, FrameNames())
                    .OnChange([this] { Apply(); })
                    .ShownIf(!FrameNames().empty()),
                Field(Id::Name, m_name),
            },
            OutputGroup(false),
        },
        Grid{
            Row{Label(""), Label(Id::Actual), Label(Id::Zone), Label(Id::Deviation),
                Label(EngineText::Out), Label(Id::PassFail)},
            Row{
                Label(Id::Position),
                Readout(Id::Actual, [this] { return m_zone.actual; }).Unlabelled().Width(9),
                Field(Id::Zone, m_zone.plus.text)
                    .Accepts(Mask::Decimal)
                    .Unlabelled()
                    .Width(9)
                    .EnabledIf(toleranced),
                Readout(Id::Deviation, [this] { return m_zone.deviation; }).Unlabelled().Width(9),
                Readout(EngineText::Out, [this] { return m_zone.out; }).Unlabelled().Width(9),
                Readout(Id::PassFail, [this] { return m_zone.verdict; })
                    .Toned([this] { return m_zone.passed ? Tone::Pass : Tone::Fail; })
                    .Unlabelled(),
            },
            Row{Label(""), Label(""), Label(Id::Nominal)},
            coordinate(polar ? Phrase(Id::BasicR) : Phrase(Id::BasicX), 0),
            coordinate(polar ? Phrase(Id::BasicA) : Phrase(Id::BasicY), 1),
        },
    });
}

void CMeasPointPage::OnEdit() {
    ShowResults();
}

void CMeasPointPage::ShowResults() {
    if (!HasResults(Step()))
        return;
    m_zone.Refresh(Step().m_arrResult[Results::kPosition], m_mode > 0);
    // Typed but not yet applied, a basic coordinate shows its deviation at once.
    const int digits = get_dynamic_digit(m_zone.plus.text, m_zone.plus.text, m_zone.plus.text);
    for (int axis = 0; axis < 2; ++axis)
        m_deviation[axis] = FixedText(m_position.Deviation(axis), digits);
}

void CMeasPointPage::StoreZone() {
    if (!HasResults(Step()) || !m_zone.plus.Edited())
        return;
    CResult& position = Step().m_arrResult[Results::kPosition];
    position.m_dPlus = ToleranceRow::UnitsOf(Engine(), position).Store(m_zone.plus.Number());
}

bool CMeasPointPage::OnApply() {
    if (m_frameIndex >= 0 && Engine().GetFrameStruct(m_frameIndex))
        Step().m_strRefName = FrameNameAt(Engine(), m_frameIndex);
    if (m_sizeMode >= 0)
        Step().SetLight(kSizeLight, m_sizeMode);
    m_position.Store(Step());
    // What is applied is judged against the zone as typed.
    StoreZone();
    if (HasResults(Step())) {
        Step().m_arrResult[Results::kBasicX].SetOutput(OutputFlag::Shown, m_basic[0]);
        Step().m_arrResult[Results::kBasicY].SetOutput(OutputFlag::Shown, m_basic[1]);
    }
    Recalculate();
    if (HasResults(Step()))
        m_position.ShowMeasured(Engine(), Step(), Step().m_arrResult.front().GetDigit());
    ShowResults();
    return true;
}

void CMeasPointPage::StoreSettings() {
    MeasureStep step{Step()};
    // The step now keeps the unit it was last set up in.
    Feature().SetSysFlag(Step());
    Step().SetState(kMeasureState, m_measure < 0 ? 0 : m_measure);
    step.SetPrint(static_cast<PrintCondition>(m_print < 0 ? 0 : m_print));
    step.SetToleranceMode(m_mode < 0 ? 0 : m_mode);
    if (m_sizeMode >= 0)
        Step().SetLight(kSizeLight, m_sizeMode);
    m_position.Store(Step());
}

void CMeasPointPage::StoreRow(int index) {
    if (!HasResults(Step()))
        return;
    CResult& result = Step().m_arrResult[index];
    switch (index) {
    case Results::kPosition:
        result.m_wType = ZoneType(m_mode, result.m_wType);
        m_zone.output = result.GetOutput(OutputFlag::Shown);
        m_zone.Save(result);
        break;
    case Results::kBasicX:
    case Results::kBasicY:
        result.SetOutput(OutputFlag::Shown, m_basic[index - Results::kBasicX]);
        break;
    default: return;
    }
    StoreOutputs(result);
}

bool SetupPositionStep(CEngine& engine, CFeature& feature, CItem& item) {
    CMeasPointPage page;
    return EditMeasurement(engine, feature, item, page,
                           {.rows = 0,
                            .cellRows = 3,
                            .captionFromLabel = true,
                            .results = {Results::kPosition, Results::kBasicX, Results::kBasicY}});
}

bool SetupPositionMeasurement(CEngine& engine, CFeature& feature, CItem& item) {
    const CItem* source = item.m_arrName.empty() ? nullptr : engine.GetItem(item.m_arrName.front());
    if (source && (source->Has(KindBit::Circle) || source->Has(KindBit::Linewidth)))
        return SetupTruePositionStep(engine, feature, item);
    return SetupPositionStep(engine, feature, item);
}

}  // namespace kep
