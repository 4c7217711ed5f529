/*
 * Puts an angle step's choices and its three limits on a page where angles are typed in three
 * parts, and carries them back to the step. Load copies the step into members, OnInit binds the
 * controls to those members, and OnApply, StoreSettings and StoreRow write them back. A limit
 * keeps the typed text beside the text last shown, and the two are compared to decide whether it
 * is stored. OnApply stores the limits first, then recalculates, then refreshes the readouts from
 * result 0.
 */
#include "app/measpages/angle_page.h"

#include <algorithm>
#include <cstdlib>

#include "app/measpages/measurement_edit.h"
#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "devbase/util/constants.h"
#include "devbase/util/numeric.h"
#include "engine/core/engine_text.h"
#include "engine/core/handlers/feature.h"
#include "engine/core/handlers/measure_feature.h"
#include "engine/engine.h"
#include "engine/measure/angle_measure.h"

namespace kep {

namespace {

/// Typed limits are shown with pi taken as 3.1415926, and stored with pi itself; measured angles
/// are shown with pi itself.
constexpr double kTypedPerRadian = 180.0 / 3.1415926;
constexpr double kShownPerRadian = kDegreesPerRadian;

/// How many of the angle's measures and planes the page offers; one that a step already has
/// beyond them is offered too, so that it is kept.
constexpr int kOfferedMeasures = 6;
constexpr int kOfferedPlanes = 3;

std::vector<Phrase> Measures(int current) {
    std::vector<Phrase> measures{TextId::Include, "360 -", "180 -", "180 +", "90 -", "90 +"};
    // An index of 6 makes a list of seven, so that it points at Full; 0 to 5 leave the list at six
    // entries.
    if (current >= kOfferedMeasures)
        measures.emplace_back(TextId::Full);
    return measures;
}

std::vector<Phrase> Planes(int current) {
    const CSystemSettings& settings = App().Settings();
    // The empty list hides the plane choice in OnInit. m_plane then stays as loaded, and the same
    // plane is written back.
    if (!settings.Machine().OffersPlanes())
        return {};
    std::vector<Phrase> planes{"X-Y", "Y-Z", "Z-X"};
    if (current >= kOfferedPlanes)
        planes.emplace_back("3D");
    return planes;
}

}  // namespace

void TypedDegMinSec::Show(double radians) {
    const DegMinSec angle = degree_to_second(radians * kTypedPerRadian);
    // Both copies take the same texts, so Edited() is false after a Show until a part is changed.
    // Calling Show on a limit with typed text discards that text.
    text =
        shown = {angle.DegreesText(), std::to_string(angle.minutes), std::to_string(angle.seconds)};
}

// The sign is looked for in the text, because "-0" reads as a zero that would lose it: "-0", "30"
// and "0" give -(0 + 30/60) = -0.5 degrees. A part that holds no number counts as 0.
double TypedDegMinSec::Radians() const {
    const double degrees = std::abs(std::atof(text[0].c_str()));
    const double minutes = std::atof(text[1].c_str());
    const double seconds = std::atof(text[2].c_str());
    const bool negative = text[0].find('-') != std::string::npos;
    // 12, 30 and 36 give 12 + 0.5 + 0.01 = 12.51 degrees, and 90 minutes simply add 1.5.
    const double whole = degrees + minutes / 60 + seconds / 3600;
    return (negative ? -whole : whole) * kRadiansPerDegree;
}

CMeasAnglePage::CMeasAnglePage() : CTolerancePage{TextId::Tolerance} {}

void CMeasAnglePage::Load() {
    const MeasureStep step{Step()};
    m_measure = MeasurementChoices{Step()}.Measure();
    m_type = MeasurementChoices{Step()}.Type();
    m_print = static_cast<int>(step.Print());
    m_mode = step.ToleranceMode();
    m_plane = static_cast<int>(step.Plane());
    // The lists come after the two indices, which decide whether the extra entry is needed.
    m_measures = Measures(m_measure);
    m_planes = Planes(m_plane);
    // The limits then keep text and shown both empty, so they count as not edited and StoreLimits
    // passes over them.
    if (Step().m_arrResult.empty())
        return;
    const CResult& result = Step().m_arrResult.front();
    m_limits[0].Show(result.m_dNominal);
    m_limits[1].Show(result.m_dPlus);
    m_limits[2].Show(result.m_dMinus);
}

void CMeasAnglePage::OnInit() {
    ShowResults();
    const auto editable = [this] { return m_mode > 0; };
    // Builds one line of three cells bound to m_limits[row]; parts 0, 1 and 2 are degrees, minutes
    // and seconds, the order in which Radians() reads them.
    const auto limit = [&](Phrase caption, int row) {
        TypedDegMinSec& typed = m_limits[row];
        const auto part = [&](int index) {
            return Field(caption, typed.text[index])
                .Accepts(Mask::Decimal)
                .Unlabelled()
                .Width(5)
                .EnabledIf(editable);
        };
        return Row{Label(caption), part(0), Label("°"), part(1), Label("'"), part(2), Label("\"")};
    };
    SetLayout(Column{
        Row{
            Group{Id::Tolerance, Radios(m_mode, {TextId::NoTolerance, Id::PlusMinusTolerance})},
            Form{
                Choice(TextId::Measure, m_measure, m_measures).OnChange([this] {
                    OnMeasureChanged();
                }),
                Choice(Id::Type, m_type, {TextId::XYPlane}).OnChange([this] { Apply(); }),
                Choice(TextId::Plane, m_plane, m_planes).ShownIf(!m_planes.empty()),
                Field(Id::Name, m_name),
            },
            OutputGroup(false),
        },
        Row{
            Grid{
                Row{Label(Id::Actual), Label(Id::Deviation), Label(EngineText::Out),
                    Label(Id::PassFail)},
                Row{
                    Readout(Id::Actual, [this] { return m_actual; }).Unlabelled().Width(12),
                    Readout(Id::Deviation, [this] { return m_deviation; }).Unlabelled().Width(12),
                    Readout(EngineText::Out, [this] { return m_out; }).Unlabelled().Width(12),
                    Readout(Id::PassFail, [this] { return m_verdict; })
                        .Toned([this] { return m_passed ? Tone::Pass : Tone::Fail; })
                        .Unlabelled(),
                },
            },
            Grid{
                limit(Id::Nominal, 0),
                limit(Id::PlusTolerance, 1),
                limit(Id::MinusTolerance, 2),
            },
        },
    });
}

void CMeasAnglePage::OnMeasureChanged() {
    if (m_measure >= 0 && !m_limits[0].Edited() && !Step().m_arrResult.empty()) {
        CResult& result = Step().m_arrResult.front();
        // This runs while the step still holds its former measure; OnApply stores the new one
        // afterwards. The base nominal is set as well, so that the two agree.
        result.m_dNominal = result.m_dBaseNominal =
            NominalInMode(Step(), static_cast<AngleMode>(m_measure));
        // Showing the new nominal marks it as not edited, so the apply that follows does not
        // replace the exact value with the shown one.
        m_limits[0].Show(result.m_dNominal);
    }
    Apply();
}

void CMeasAnglePage::OnEdit() {
    ShowResults();
}

void CMeasAnglePage::ShowResults() {
    if (Step().m_arrResult.empty())
        return;
    const CResult& result = Step().m_arrResult.front();
    m_passed = result.Passed();
    m_actual = DegreesMinutesSeconds(result.m_dActual * kShownPerRadian);
    // Without a tolerance the actual angle is still shown, but there is nothing to judge, so the
    // other three readouts are blanked.
    if (m_mode <= 0) {
        m_deviation = m_out = m_verdict = {};
        return;
    }
    m_deviation = DegreesMinutesSeconds(result.m_dDeviation * kShownPerRadian);
    m_out = DegreesMinutesSeconds(result.m_dOutTol * kShownPerRadian);
    m_verdict = Tr(m_passed ? EngineText::Pass : EngineText::Fail);
}

void CMeasAnglePage::StoreLimits(CResult& result) const {
    // The order matches the rows of m_limits: nominal, plus, minus. An unedited row is skipped,
    // since reading its text back would cut an angle such as 30° 0' 0.18" to what whole seconds
    // can hold.
    double* limits[] = {&result.m_dNominal, &result.m_dPlus, &result.m_dMinus};
    for (int row = 0; row < 3; ++row) {
        if (m_limits[row].Edited())
            *limits[row] = m_limits[row].Radians();
    }
}

bool CMeasAnglePage::OnApply() {
    // A choice of -1 becomes 0, the first entry, before it is stored. The plane is treated
    // differently: -1 leaves the step's plane alone.
    m_measure = std::max(m_measure, 0);
    m_type = std::max(m_type, 0);
    MeasurementChoices{Step()}.SetMeasure(m_measure);
    MeasurementChoices{Step()}.SetType(m_type);
    if (m_plane >= 0)
        MeasureStep{Step()}.SetPlane(static_cast<ProjectionPlane>(m_plane));
    if (!Step().m_arrResult.empty())
        StoreLimits(Step().m_arrResult.front());
    Recalculate();
    ShowResults();
    return true;
}

void CMeasAnglePage::StoreSettings() {
    MeasureStep step{Step()};
    StoreStepChoices();
    // Unlike OnApply, this corrects -1 only in what is stored and leaves the page's own members as
    // they are.
    MeasurementChoices{Step()}.SetMeasure(std::max(m_measure, 0));
    MeasurementChoices{Step()}.SetType(std::max(m_type, 0));
    if (m_plane >= 0)
        step.SetPlane(static_cast<ProjectionPlane>(m_plane));
}

void CMeasAnglePage::StoreRow(int index) {
    if (index != 0)
        return;
    CResult& result = Step().m_arrResult.front();
    result.m_wType = m_mode > MeasureStep::kNoTolerance ? ResultType::PlusMinus : ResultType::None;
    StoreLimits(result);
    StoreOutputs(result);
}

// The page lives only for the length of this call, so whatever is to be kept must reach the step
// within EditMeasurement.
bool SetupDmsAngleStep(CEngine& engine, CFeature& feature, CItem& item) {
    CMeasAnglePage page;
    return EditMeasurement(engine, feature, item, page,
                           {.rows = 0, .cellRows = 1, .captionFromLabel = true});
}

}  // namespace kep
