/*
 * Runs the one-page set-ups of the basic measurements. A Setup function first resets the step's
 * tolerance mode and result 0's type, then builds a page from the step and runs it in a modal
 * sheet; WriteBack follows only when the sheet was confirmed. While the sheet is open, OnApply
 * writes the choices into that same step and calculates it, so that the actual value follows them.
 * CBasicMeasurePage holds the measure, frame, cell and outputs that the three pages share, and its
 * WriteBack is the last or nearly last step of theirs.
 */
#include "app/measpages/basic_pages.h"

#include <algorithm>
#include <cmath>

#include "app/measpages/rows_page.h"
#include "app/measpages/tolerance_page.h"
#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "devbase/util/numeric.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/core/handlers/feature.h"
#include "engine/core/handlers/measure_feature.h"
#include "engine/engine.h"
#include "engine/formmeasure/form_steps.h"
#include "engine/geometry/point.h"
#include "engine/output/link_settings.h"

namespace kep {

namespace {

using enum StepKind;

/// These pages show degrees with pi taken as 3.1415926, and store them so.
constexpr double kShownPerRadian = 180.0 / 3.1415926;
// The inverse of kShownPerRadian with the same pi, so that a typed 30 is stored and then shown as
// 30 again.
constexpr double kStoredPerDegree = 3.1415926 / 180.0;
/// A circle chooses its fit only when it is made of three or more features.
constexpr std::size_t kLeastSourcesToFit = 3;
/// A polar distance measures its length or its direction.
constexpr int kDirection = 1;

// Governs the frame and type choices of CMeas1PMPage. Where it is false, the type list stays
// empty, the frame list is hidden, and OnApply leaves the frame alone.
bool ChoicesOffered() {
    return App().Settings().Machine().OffersFormMeasures();
}

/// What a basic set-up writes before its page opens, and keeps after Cancel too.
void Untolerance(CItem& item, int mode) {
    MeasureStep{item}.SetToleranceMode(mode);
    // Only result 0 is reset; the second result of a polar distance keeps its type.
    if (!item.m_arrResult.empty())
        item.m_arrResult.front().m_wType = ResultType::None;
}

/// The basic machines print every result, judged or not.
void StoreBasicSettings(CItem& item) {
    // This replaces the mode that Untolerance set before the page opened, but leaves the type of
    // result 0 as it is.
    MeasureStep step{item};
    step.SetPrint(PrintCondition::Always);
    step.SetToleranceMode(MeasureStep::kPlusMinus);
}

bool RunBasicPage(CBasicMeasurePage& page, CFeature& feature) {
    CMeasSheet sheet{feature.GetItemName(), page};
    if (!sheet.DoModal())
        return false;
    // WriteBack comes after the sheet has closed, so a cancelled sheet runs none of it.
    page.WriteBack();
    return true;
}

}  // namespace

CBasicMeasurePage::CBasicMeasurePage(CEngine& engine, CFeature& feature, CItem& item)
    : CKEPropertyPage{item.m_strName} {
    // Engine(), Feature() and Step() read what these two calls store, and derived constructors
    // already rely on them: CMeas1ZonePage calls HasDatum(), which asks Step() for its kind.
    SetEngine(engine);
    SetStep(feature, item);
    m_measure = MeasurementChoices{item}.Measure();
    m_frameIndex = FrameIndexOf(engine, item.m_strRefName);
    // Without a result the cell stays empty and the output switches keep their defaults.
    if (item.m_arrResult.empty())
        return;
    m_outputs = OutputSwitches::Of(item.m_arrResult.front());
    m_cell = item.m_arrResult.front().m_strCell;
}

std::vector<std::string> CBasicMeasurePage::OfferedFrames() {
    std::vector<std::string> names = FrameNames(Engine(), Engine().GetValidFrameTotal(-1));
    // Listing the frames also changes the page's choice: an index of 5 with three names becomes 2.
    // A second call finds the index already in range.
    m_frameIndex = ClampToList(m_frameIndex, static_cast<int>(names.size()));
    return names;
}

form::Item CBasicMeasurePage::Outputs() {
    // The connection is asked for at each evaluation, not once when the layout is built.
    const auto spreadsheet = [this] { return Engine().IfDDEConnected(Conversation::Sheet); };
    return Group{Id::Output, Column{
                                 Check(Id::File, m_outputs.dataFile),
                                 Check(Id::Excel, m_outputs.dde).EnabledIf(spreadsheet),
                                 Form{Field(Id::Cell, m_cell).EnabledIf([this, spreadsheet] {
                                     // A cell can be entered only when output goes cell by cell
                                     // and the spreadsheet is connected.
                                     return Engine().IfDDECell() && spreadsheet();
                                 })},
                             }};
}

void CBasicMeasurePage::ApplyFrame() {
    // An index of -1, or one without a frame behind it, leaves the step's frame name as it was.
    if (m_frameIndex >= 0 && Engine().GetFrameStruct(m_frameIndex))
        Step().m_strRefName = FrameNameAt(Engine(), m_frameIndex);
}

void CBasicMeasurePage::WriteBack() {
    // The step now keeps the unit it was last set up in.
    Feature().SetSysFlag(Step());
    MeasurementChoices{Step()}.SetMeasure(std::max(m_measure, 0));
    StoreBasicSettings(Step());
    if (Step().m_arrResult.empty())
        return;
    CResult& result = Step().m_arrResult.front();
    // The result has a print condition of its own, which has to agree with the one
    // StoreBasicSettings has just given the step.
    result.m_wPrint = PrintCondition::Always;
    // Metric and polar are copied from the step's flags to the result, so this has to come after
    // SetSysFlag.
    result.SetOutput(OutputFlag::Metric, Feature().GetFlag(Step(), ItemFlag::Metric));
    result.SetOutput(OutputFlag::Polar, Feature().GetFlag(Step(), ItemFlag::Polar));
    m_outputs.StoreIn(result);
    result.m_strCell = m_cell;
    // The result is handed over last, when its flags, outputs and cell are all in place.
    Engine().SaveTempResult(result);
}

// Fills the lists that suit the step's kind. An entry's place in its list is the number stored in
// the step, so the order of the entries matters, and an empty list hides its control in OnInit.
CMeas1PMPage::CMeas1PMPage(CEngine& engine, CFeature& feature, CItem& item)
    : CBasicMeasurePage{engine, feature, item} {
    m_type = MeasurementChoices{item}.Type();
    const bool polar = feature.GetFlag(item, ItemFlag::Polar);
    switch (item.m_wKind) {
    case MeasureDistance:
        if (polar) {
            m_measures = {EngineText::LengthDistance, EngineText::Angle};
            // A polar distance has two entries, so a stored 2, which is the Y distance in the
            // Cartesian list, becomes 1, the angle.
            m_measure = std::min(m_measure, kDirection);
            m_locked = feature.GetFlag(item, ItemFlag::ChoiceLocked);
        } else {
            m_measures = {EngineText::LengthDistance, EngineText::XDistance, EngineText::YDistance};
        }
        break;
    case MeasureCircle:
        m_measures = {EngineText::Diameter, EngineText::Radius};
        m_locked = feature.GetFlag(item, ItemFlag::ChoiceLocked);
        break;
    case MeasureAngle:
        m_measures = {TextId::Include, "360 -", "180 -", "180 +", "90 -", "90 +"};
        break;
    case MeasureArea:
        m_measures = {EngineText::Area, EngineText::Diameter, EngineText::Perimeter};
        m_locked = feature.GetFlag(item, ItemFlag::ChoiceLocked);
        break;
    case MeasureStatistics:
        m_measures = {TextId::AverageStatistic, TextId::Minimum, TextId::Maximum,
                      TextId::Median,           TextId::Range,   TextId::Sigma};
        break;
    // Other kinds, such as line widths, have no measure to choose, so their list stays empty.
    default: break;
    }

    m_typeCaption = Id::Type;
    // The type loaded from the step is then kept, since no control can change it; a -1 is still
    // stored as 0.
    if (!ChoicesOffered())
        return;
    switch (item.m_wKind) {
    case MeasureDistance:
        // Only these three selectors have a list of types; with another one the type choice stays
        // hidden.
        if (const int selector = MeasurementChoices{item}.TypeList();
            selector == 2 || selector == 3 || selector == 6)
            m_types = DistanceTypes(selector);
        break;
    case MeasureCircle:
        m_typeCaption = feature.GetItemName();
        if (item.m_arrName.size() >= kLeastSourcesToFit)
            m_types = {TextId::Fit, TextId::Inner, TextId::Outer};
        break;
    case MeasureAngle: m_types = {TextId::XYPlane}; break;
    case MeasureLinewidth:
        m_types = {TextId::AverageDistance, TextId::Minimum, TextId::Maximum};
        break;
    default: break;
    }
}

// Goes by the choice on the page and not by the one stored in the step. The polar flag has to be
// checked too: 1 is the angle in a polar distance, but the X distance in a Cartesian one.
bool CMeas1PMPage::MeasuresAngle() const {
    return Step().m_wKind == MeasureDistance && Feature().GetFlag(Step(), ItemFlag::Polar) &&
           m_measure == kDirection;
}

void CMeas1PMPage::OnInit() {
    ShowResults();
    // OfferedFrames() may change m_frameIndex, so it is called only when the list is really shown.
    const bool framed = ChoicesOffered() && Step().m_wKind == MeasureDistance;
    SetLayout(Row{
        Form{
            Choice(TextId::Measure, m_measure, m_measures)
                .OnChange([this] { Apply(); })
                .EnabledIf(!m_locked)
                .ShownIf(!m_measures.empty()),
            Choice(Id::Frame, m_frameIndex, framed ? OfferedFrames() : std::vector<std::string>{})
                .OnChange([this] { Apply(); })
                .ShownIf(framed),
            Choice(m_typeCaption, m_type, m_types)
                .OnChange([this] { Apply(); })
                .ShownIf(!m_types.empty()),
            Readout(Id::Actual, [this] { return m_actual; }),
        },
        Outputs(),
    });
}

void CMeas1PMPage::ShowResults() {
    if (Step().m_arrResult.empty())
        return;
    const CResult& first = Step().m_arrResult.front();
    // The decimals are those of result 0, even when the angle shown comes from result 1.
    const int digits = first.GetDigit();
    const bool angle = Step().m_wKind == MeasureAngle || MeasuresAngle();
    if (!angle) {
        // With 3 digits and a unit factor of 1, an actual value of 12.3456 is shown as 12.346.
        m_actual = FixedText(round(first.m_dActual * Engine().GetUnit(first), digits), digits);
        return;
    }
    // The direction of a polar distance is held in the second result; a step with a single result
    // falls back on that one.
    const CResult& measured =
        MeasuresAngle() && Step().m_arrResult.size() > 1 ? Step().m_arrResult[1] : first;
    // Rounding comes before the choice of form, so minutes and seconds are made from the rounded
    // degrees: with 2 digits, 30.126 becomes 30.13, which is 30° 7' 48".
    const double degrees = round(measured.m_dActual * kShownPerRadian, digits);
    m_actual = Engine().GetControl().angleUnit == AngleUnit::Degrees
                   ? FixedText(degrees, digits)
                   : DegreesMinutesSeconds(degrees);
}

bool CMeas1PMPage::OnApply() {
    // Frame, measure, type and the angle unit all go into the step before Calculation, which works
    // on the step and not on the page.
    if (ChoicesOffered() && Step().m_wKind == MeasureDistance)
        ApplyFrame();
    m_measure = std::max(m_measure, 0);
    m_type = std::max(m_type, 0);
    MeasurementChoices{Step()}.SetMeasure(m_measure);
    MeasurementChoices{Step()}.SetType(m_type);
    if (!Step().m_arrResult.empty()) {
        CResult& result = Step().m_arrResult.front();
        if (Step().m_wKind == MeasureAngle || MeasuresAngle())
            result.m_wUnit = ResultUnit::Angle;
        result.m_strCell = m_cell;
    }
    Feature().Calculation(Step(), true);
    ShowResults();
    return true;
}

void CMeas1PMPage::WriteBack() {
    // The base class knows nothing of the type, and writes no frame. Both are stored before it
    // runs, because it ends by handing result 0 to the engine.
    MeasurementChoices{Step()}.SetType(std::max(m_type, 0));
    if (Step().m_wKind == MeasureDistance)
        Step().m_strRefName = FrameNameAt(Engine(), m_frameIndex);
    CBasicMeasurePage::WriteBack();
}

CMeas1ZonePage::CMeas1ZonePage(CEngine& engine, CFeature& feature, CItem& item)
    : CBasicMeasurePage{engine, feature, item} {
    // An index of -1 makes ApplyFrame do nothing, so a form measurement without a datum keeps the
    // frame name it has.
    if (!HasDatum())
        m_frameIndex = -1;
    // The list's decimals; a taught basic angle is the measured one, which it matches to those.
    const int digits = item.m_arrResult.empty() ? 0 : engine.GetResultDigit(item.m_arrResult[0]);
    m_basicAngle.Show(AngularityStep{item}.NominalAngle() * kShownPerRadian, digits, digits);
}

// Decides whether the frame list is shown, whether the frame index is kept, and whether WriteBack
// stores a frame.
bool CMeas1ZonePage::HasDatum() const {
    const StepKind kind = Step().m_wKind;
    return kind == MeasureParallelism || kind == MeasurePerpendicularity ||
           kind == MeasureAngularity;
}

void CMeas1ZonePage::OnInit() {
    // Shows the value the step already holds, without calculating; OnApply formats it the same way
    // after a calculation.
    if (!Step().m_arrResult.empty()) {
        const CResult& first = Step().m_arrResult.front();
        m_actual = FixedText(first.m_dActual * Engine().GetUnit(first), first.GetDigit());
    }
    SetLayout(Row{
        Form{
            Choice(Id::Frame, m_frameIndex,
                   HasDatum() ? OfferedFrames() : std::vector<std::string>{})
                .OnChange([this] { Apply(); })
                .ShownIf(HasDatum()),
            Field("Basic Angle", m_basicAngle.text)
                .Accepts(Mask::Decimal)
                .Unit("deg")
                .ShownIf(Step().m_wKind == MeasureAngularity),
            Readout(Id::Actual, [this] { return m_actual; }),
        },
        Outputs(),
    });
}

// A typed 45 is stored as 45 * 3.1415926 / 180, about 0.785398 radians.
void CMeas1ZonePage::StoreAngle() {
    // Only a typed angle is stored, so that one shown rounded keeps its decimals.
    if (m_basicAngle.Edited())
        AngularityStep{Step()}.SetNominalAngle(m_basicAngle.Number() * kStoredPerDegree);
}

bool CMeas1ZonePage::OnApply() {
    m_measure = std::max(m_measure, 0);
    ApplyFrame();
    if (!Step().m_arrResult.empty())
        Step().m_arrResult.front().m_strCell = m_cell;
    // The angle has to be in the step before Calculation, so that an angularity is worked out
    // against the angle just typed.
    StoreAngle();
    MeasurementChoices{Step()}.SetMeasure(m_measure);
    Feature().Calculation(Step(), true);
    if (!Step().m_arrResult.empty()) {
        // Result 0 is fetched anew here, so that no reference to it is held across the
        // calculation.
        const CResult& first = Step().m_arrResult.front();
        m_actual = FixedText(first.m_dActual * Engine().GetUnit(first), first.GetDigit());
    }
    return true;
}

void CMeas1ZonePage::WriteBack() {
    if (HasDatum())
        Step().m_strRefName = FrameNameAt(Engine(), m_frameIndex);
    // Stored here as well, so that a typed angle is kept even if no apply ran before OK.
    StoreAngle();
    CBasicMeasurePage::WriteBack();
}

CMeas1PointPage::CMeas1PointPage(CEngine& engine, CFeature& feature, CItem& item)
    : CBasicMeasurePage{engine, feature, item} {
    // The coordinates take the decimals of result 0; a step without results leaves m_position at
    // its defaults.
    if (!item.m_arrResult.empty())
        m_position.Load(engine, feature, item, item.m_arrResult.front().GetDigit());
}

void CMeas1PointPage::ShowActual() {
    if (Step().m_arrResult.empty())
        return;
    const CResult& first = Step().m_arrResult.front();
    // The factor is the one loaded into m_position, not one asked of the engine for this result.
    m_actual = FixedText(first.m_dActual * m_position.factor, first.GetDigit());
}

void CMeas1PointPage::OnInit() {
    ShowActual();
    // Builds one line of the grid for axis 0 or 1. The readout takes axis by value, because it
    // runs after this call has returned.
    const auto coordinate = [this](Phrase caption, int axis) {
        return Row{
            Label(caption),
            Field(caption, m_position.nominal[axis].text).Accepts(Mask::Decimal).Unlabelled(),
            Readout(caption, [this, axis] { return m_position.measured[axis]; }).Unlabelled()};
    };
    SetLayout(Row{
        Column{
            Form{
                Choice(TextId::Measure, m_measure, {Id::Position}),
                Choice(Id::Frame, m_frameIndex, OfferedFrames())
                    .OnChange([this] { Apply(); })
                    .ShownIf(!OfferedFrames().empty()),
                Readout(Id::Position, [this] { return m_actual; }),
            },
            Grid{
                coordinate(m_position.polar ? Phrase(Id::BasicR) : Phrase(Id::BasicX), 0),
                coordinate(m_position.polar ? Phrase(Id::BasicA) : Phrase(Id::BasicY), 1),
            },
        },
        Outputs(),
    });
}

bool CMeas1PointPage::OnApply() {
    ApplyFrame();
    // The typed nominal goes into the step after its frame and before Calculation, so that the
    // value shown next belongs to both.
    m_position.Store(Step());
    if (!Step().m_arrResult.empty())
        Step().m_arrResult.front().m_strCell = m_cell;
    Feature().Calculation(Step(), true);
    ShowActual();
    return true;
}

void CMeas1PointPage::WriteBack() {
    Step().m_strRefName = FrameNameAt(Engine(), m_frameIndex);
    m_position.Store(Step());
    // The base class sets the mode to plus/minus, so the mode of a position has to be set after
    // this call and not before.
    CBasicMeasurePage::WriteBack();
    // A position on the basic machines is shown, not judged.
    MeasureStep{Step()}.SetToleranceMode(MeasureStep::kNoTolerance);
}

bool SetupBasicMeasureStep(CEngine& engine, CFeature& feature, CItem& item) {
    Untolerance(item, MeasureStep::kNoTolerance);
    CMeas1PMPage page{engine, feature, item};
    return RunBasicPage(page, feature);
}

bool SetupBasicDistanceStep(CEngine& engine, CFeature& feature, CItem& item) {
    const bool confirmed = SetupBasicMeasureStep(engine, feature, item);
    MeasureStep step{item};
    // Done after OK and Cancel alike. On Cancel the mode would otherwise stay at none, where
    // SetupBasicMeasureStep put it.
    step.SetToleranceMode(MeasureStep::kPlusMinus);
    step.SetPlane(ProjectionPlane::XY);
    return confirmed;
}

bool SetupBasicAngleStep(CEngine& engine, CFeature& feature, CItem& item) {
    return SetupBasicMeasureStep(engine, feature, item);
}

bool SetupBasicPositionStep(CEngine& engine, CFeature& feature, CItem& item) {
    Untolerance(item, MeasureStep::kNoTolerance);
    CMeas1PointPage page{engine, feature, item};
    return RunBasicPage(page, feature);
}

bool SetupBasicFormStep(CEngine& engine, CFeature& feature, CItem& item) {
    // Form steps start from plus/minus, where the other set-ups start from no tolerance; the type
    // of result 0 is cleared all the same.
    Untolerance(item, MeasureStep::kPlusMinus);
    CMeas1ZonePage page{engine, feature, item};
    return RunBasicPage(page, feature);
}

}  // namespace kep
