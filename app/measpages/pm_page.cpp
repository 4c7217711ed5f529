/*
 * Edits a measurement with a single judged result, for the plain kinds and, with m_curveFamily
 * set, for the curve family. Load copies the step into index and text members, OnInit binds the
 * form to them, and the store functions write them back. OnApply stores the choices and limits,
 * recalculates and refreshes the row; StoreSettings and StoreRow also cover the spacings, the
 * result type and the outputs. A choice's list position is the number stored in the step, so the
 * lists must keep their order. The set-up routines at the end pick the page and its adjust rows.
 */
#include "app/measpages/pm_page.h"

#include <algorithm>
#include <string>

#include "app/measpages/measurement_edit.h"
#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/core/handlers/feature.h"
#include "engine/core/handlers/measure_feature.h"
#include "engine/engine.h"
#include "engine/formmeasure/custom_measure.h"
#include "engine/formmeasure/form_steps.h"
#include "engine/measure/angle_measure.h"
#include "engine/measure/sizes/length_step.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace kep {

namespace {

using enum StepKind;

constexpr int kMeasuresWithParameters = 3;
constexpr int kMostLeads = 99;
/// The curve family shows and stores angles in degrees with pi taken as 3.1415926.
constexpr RowUnits kDegrees{.shown = 180.0 / 3.1415926, .stored = 3.1415926 / 180.0};

// The position in the returned list becomes m_measure and is stored as it is; for an angle it is
// also cast to AngleMode. An entry put in the middle would change the meaning of steps already
// stored. An empty list hides the choice.
std::vector<Phrase> MeasuresOf(const CItem& item) {
    switch (item.m_wKind) {
    case MeasureAngle:
        return {TextId::Include, "360 -", "180 -", "180 +", "90 -", "90 +", TextId::Full};
    case MeasureArea: return {EngineText::Area, EngineText::Diameter, EngineText::Perimeter};
    case MeasureEllipse: return {EngineText::Major, EngineText::Minor};
    case MeasureStatistics:
        return {TextId::AverageStatistic, TextId::Minimum, TextId::Maximum,
                TextId::Median,           TextId::Range,   TextId::Sigma};
    case MeasureLength:
        return {LengthStep{item}.FollowsArc() ? EngineText::ArcTool : EngineText::LengthDistance};
    case MeasureCurve: return {"Straightness", "Center Height", "Center Width", "Coine Depth"};
    case MeasureProfile: return {"Flatness", "Co-plane", "Height", "Hole Depth", "Hole Width"};
    case MeasureCount: return {"Shortest to Arc"};
    case MeasureCustom: {
        std::vector<Phrase> names;
        // Quantities are numbered from 0 without gaps, as the first empty name ends the list. The
        // list position therefore equals the CustomQuantity value that StoreSettings casts back.
        for (int n = 0; !QuantityName(CustomQuantity{n}).empty(); ++n)
            names.emplace_back(std::string{QuantityName(CustomQuantity{n})});
        return names;
    }
    default: return {};
    }
}

/// Whether the first set-up fixed what the step measures.
bool MeasureLockable(StepKind kind) {
    return kind == MeasureArea || kind == MeasureEllipse;
}

// The list position is cast to ProjectionPlane on storing, so both kinds share the first three
// entries, and 3D, offered to angles alone, comes last as 3.
std::vector<Phrase> PlanesOf(StepKind kind) {
    const CSystemSettings& settings = App().Settings();
    if (!settings.Machine().OffersPlanes())
        return {};
    if (kind == MeasureAngle)
        return {"X-Y", "Y-Z", "Z-X", "3D"};
    if (kind == MeasureLength)
        return {"X-Y", "Y-Z", "Z-X"};
    return {};
}

// Position 0 is one lead, so m_leads 0 shows "1" and 98 shows "99".
std::vector<Phrase> LeadCounts() {
    std::vector<Phrase> counts;
    for (int leads = 1; leads <= kMostLeads; ++leads)
        counts.emplace_back(std::to_string(leads));
    return counts;
}

}  // namespace

CMeasPMPage::CMeasPMPage() : CMeasPMPage{false} {}

CMeasPMPage::CMeasPMPage(bool curveFamily)
    : CTolerancePage{TextId::Tolerance}, m_curveFamily{curveFamily} {}

// Reads the first result, so the step must have one; Load and OnMeasureChanged check that before
// they call it.
RowUnits CMeasPMPage::UnitsOfResult() const {
    const CResult& result = Step().m_arrResult.front();
    if (m_curveFamily && result.m_wUnit == ResultUnit::Angle)
        return kDegrees;
    return ToleranceRow::UnitsOf(Engine(), result);
}

void CMeasPMPage::Load() {
    const CustomStep step{Step()};
    // A custom measurement keeps its choice in the option word.
    m_measure =
        IsCustom() ? static_cast<int>(step.Quantity()) : MeasurementChoices{Step()}.Measure();
    m_type = MeasurementChoices{Step()}.Type();
    m_print = static_cast<int>(step.Print());
    m_mode = step.ToleranceMode();
    m_plane = static_cast<int>(step.Plane());
    m_leads = MeasurementChoices{Step()}.Leads();
    m_measures = MeasuresOf(Step());
    if (Step().m_wKind == MeasureLinewidth)
        m_types = {TextId::AverageDistance, TextId::Minimum, TextId::Maximum};
    m_planes = PlanesOf(Step().m_wKind);
    if (IsCustom()) {
        // Both copies start equal; StoreSettings later compares them to tell a typed spacing from
        // an untouched one.
        m_shownParameters = {Printf("%f", step.FirstSpacing()), Printf("%f", step.SecondSpacing())};
        m_parameters = m_shownParameters;
    }
    if (!Step().m_arrResult.empty()) {
        // A taught nominal is the measured value, which it matches to the result list's decimals.
        const CResult& result = Step().m_arrResult.front();
        m_row.Load(result, UnitsOfResult(), -1, true,
                   ToleranceRow::ListedDigits(Engine(), result.GetDigit()));
    }
}

void CMeasPMPage::OnInit() {
    ShowResults();
    // The lock needs both an area or ellipse and the step's own flag, and it disables the measure
    // choice alone.
    const bool locked =
        MeasureLockable(Step().m_wKind) && Feature().GetFlag(Step(), ItemFlag::ChoiceLocked);
    const bool curve = m_curveFamily && Step().m_wKind == MeasureCurve;
    SetLayout(Column{
        Row{
            Group{Id::Tolerance, Radios(m_mode, {TextId::NoTolerance, Id::PlusMinusTolerance})},
            Form{
                Choice(TextId::Measure, m_measure, m_measures)
                    .OnChange([this] { OnMeasureChanged(); })
                    .EnabledIf(!locked)
                    .ShownIf(!m_measures.empty()),
                Choice(Id::Type, m_type, m_types)
                    .OnChange([this] { Apply(); })
                    .EnabledIf([this] { return m_plane == 0; })
                    .ShownIf(!m_types.empty()),
                Choice(TextId::Plane, m_plane, m_planes)
                    .OnChange([this] {
                        // The type choice is enabled only at plane 0, so another plane resets it;
                        // otherwise a type the operator can no longer reach would be stored.
                        if (m_plane > 0)
                            m_type = 0;
                    })
                    .ShownIf(!m_planes.empty()),
                Choice("Leads", m_leads, LeadCounts()).ShownIf(curve),
                Field(Id::Name, m_name),
                Row{
                    Field("Parameter1", m_parameters[0]).Unlabelled().ShownIf([this] {
                        return ShowsParameter(0);
                    }),
                    Field("Parameter2", m_parameters[1]).Unlabelled().ShownIf([this] {
                        return ShowsParameter(1);
                    }),
                },
            },
            OutputGroup(false),
        },
        Grid{
            ToleranceHeadings(),
            m_row.Cells([this] { return m_mode > 0; }),
        },
    });
}

// The steps run in order: the sheet's caption, the nominal, then Apply, which stores the choice
// and recalculates with the nominal already moved.
void CMeasPMPage::OnMeasureChanged() {
    // The cast gives null in any other sheet, and the range check keeps -1 or an index past the
    // list from reaching m_measures.
    if (auto* sheet = dynamic_cast<CMeasSheet*>(Sheet());
        sheet && m_measure >= 0 && m_measure < std::ssize(m_measures))
        sheet->m_sheetText = Tr(m_measures[m_measure]);
    // A nominal that the operator typed is left alone. Otherwise the result takes the one for the
    // new mode and the row shows it, so the two agree before Apply saves the row.
    if (IsAngle() && m_measure >= 0 && !m_row.nominal.Edited() && !Step().m_arrResult.empty()) {
        CResult& result = Step().m_arrResult.front();
        result.m_dNominal = result.m_dBaseNominal =
            NominalInMode(Step(), static_cast<AngleMode>(m_measure));
        m_row.nominal.Show(result.m_dNominal * UnitsOfResult().shown, result.GetDigit(),
                           ToleranceRow::ListedDigits(Engine(), result.GetDigit()));
    }
    Apply();
}

void CMeasPMPage::OnEdit() {
    ShowResults();
}

void CMeasPMPage::ShowResults() {
    if (!Step().m_arrResult.empty())
        m_row.Refresh(Step().m_arrResult.front(), m_mode > 0);
}

bool CMeasPMPage::IsAngle() const {
    return Step().m_wKind == MeasureAngle;
}

bool CMeasPMPage::IsCustom() const {
    return m_curveFamily && Step().m_wKind == MeasureCustom;
}

// Only measures 0 to 2 can take a parameter; for these the step's choices decide for each n.
// Measure 3 hides both fields.
bool CMeasPMPage::ShowsParameter(int n) const {
    if (!IsCustom() || m_measure < 0 || m_measure >= kMeasuresWithParameters)
        return false;
    return MeasurementChoices{Step()}.TakesParameter(n, m_measure);
}

void CMeasPMPage::StoreLimits(CResult& result) const {
    m_row.Save(result);
    // Set after the row is saved, so an angle ends with the angle unit whatever the row wrote.
    if (IsAngle())
        result.m_wUnit = ResultUnit::Angle;
}

bool CMeasPMPage::OnApply() {
    // An unset choice of -1 becomes 0, the first entry. Without this the cast to 16 bits below
    // would store 65535.
    m_measure = std::max(m_measure, 0);
    m_type = std::max(m_type, 0);
    MeasurementChoices{Step()}.SetMeasure(m_measure);
    MeasurementChoices{Step()}.SetType(m_type);
    if (m_plane >= 0)
        MeasureStep{Step()}.SetPlane(static_cast<ProjectionPlane>(m_plane));
    if (m_curveFamily) {
        Step().m_wGroup = static_cast<std::uint16_t>(m_measure);
        if (Step().m_wKind == MeasureCurve && m_leads >= 0)
            MeasurementChoices{Step()}.SetLeads(m_leads);
    }
    if (!Step().m_arrResult.empty())
        StoreLimits(Step().m_arrResult.front());
    // The limits and choices are in the step by now, so the calculation works with them, and
    // ShowResults then reads its outcome.
    Recalculate();
    ShowResults();
    return true;
}

void CMeasPMPage::StoreSettings() {
    CustomStep step{Step()};
    StoreStepChoices();
    if (IsCustom()) {
        step.SetQuantity(CustomQuantity{std::max(m_measure, 0)});
        // A spacing is stored only when it was typed, so that one shown rounded stays exact.
        const auto typed = [this](int n, double stored) {
            // A spacing of 0.12345678 shows as 0.123457. Left alone, the texts match and the
            // stored value is kept; any change of text, even an added zero, stores what the text
            // reads.
            return m_parameters[n] == m_shownParameters[n] ? stored : ToDouble(m_parameters[n]);
        };
        step.SetSpacings(typed(0, step.FirstSpacing()), typed(1, step.SecondSpacing()));
    } else {
        MeasurementChoices{Step()}.SetMeasure(std::max(m_measure, 0));
    }
    MeasurementChoices{Step()}.SetType(std::max(m_type, 0));
    if (m_plane >= 0)
        step.SetPlane(static_cast<ProjectionPlane>(m_plane));
    if (m_curveFamily && Step().m_wKind == MeasureCurve && m_leads >= 0)
        MeasurementChoices{Step()}.SetLeads(m_leads);
}

void CMeasPMPage::StoreRow(int index) {
    // Other results are left as they are, outputs included. Index 0 needs a step that has a
    // result.
    if (index != 0)
        return;
    CResult& result = Step().m_arrResult.front();
    result.m_wType = m_mode > MeasureStep::kNoTolerance ? ResultType::PlusMinus : ResultType::None;
    StoreLimits(result);
    // Pause-on-fail has no box here, and keeps what the result had.
    StoreOutputs(result);
}

bool SetupPMStep(CEngine& engine, CFeature& feature, CItem& item) {
    CMeasPMPage page;
    return EditMeasurement(engine, feature, item, page,
                           {.rows = 1, .cellRows = 1, .captionFromLabel = true});
}

bool SetupCurveStep(CEngine& engine, CFeature& feature, CItem& item) {
    CMeasPMPage1 page;
    // An angle has no scale and offset here.
    const bool angle =
        !item.m_arrResult.empty() && item.m_arrResult.front().m_wUnit == ResultUnit::Angle;
    // An angle keeps its spreadsheet cell row and loses only the scale and offset.
    return EditMeasurement(engine, feature, item, page,
                           {.rows = angle ? 0 : 1, .cellRows = 1, .captionFromLabel = true});
}

bool SetupCustomStep(CEngine& engine, CFeature& feature, CItem& item) {
    CMeasPMPage1 page;
    return EditMeasurement(engine, feature, item, page,
                           {.rows = 1, .cellRows = 1, .captionFromLabel = true});
}

}  // namespace kep
