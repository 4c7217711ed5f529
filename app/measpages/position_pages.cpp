/*
 * Edits a position measurement: the tolerance zone, the two basic coordinates and, on a sized
 * page, the source's size and datum A. Load fills the rows from the step's results and source.
 * OnApply writes the frame, zone and basic position into the step, recalculates and shows the
 * measured point again, while StoreSettings and StoreRow write the step's choices and its results
 * separately. The m_sized flag given at construction decides which rows are loaded, shown and
 * stored, so those places must agree. SetupPositionMeasurement picks the page from the step's
 * first source.
 */
#include "app/measpages/position_pages.h"

#include "app/measpages/measurement_edit.h"
#include "devbase/util/text_helpers.h"
#include "engine/core/engine_text.h"
#include "engine/core/handlers/feature.h"
#include "engine/core/handlers/measure_feature.h"
#include "engine/engine.h"
#include "engine/formmeasure/form_steps.h"

namespace kep {

namespace {

using Results = PositionStep::Result;

// The results are indexed by PositionStep::Result, so a shorter list, such as an empty one, must
// not be read.
bool HasResults(const CItem& item) {
    return item.m_arrResult.size() >= PositionStep::kResults;
}

// Null when the step names no source, so callers test the pointer. Later names are not looked at.
const CItem* SourceOf(CEngine& engine, const CItem& step) {
    return step.m_arrName.empty() ? nullptr : engine.GetItem(step.m_arrName.front());
}

}  // namespace

CMeasPointPage::CMeasPointPage(bool sized) : CTolerancePage{TextId::Tolerance}, m_sized{sized} {}

void CMeasPointPage::Load() {
    const PositionStep step{Step()};
    m_measure = MeasurementChoices{Step()}.Measure();
    m_print = static_cast<int>(step.Print());
    m_mode = step.ToleranceMode();
    m_sizeMode = step.SourceSizeMode();
    m_hole = static_cast<int>(step.Feature());
    m_datumHasSize = step.DatumHasSize();
    const CItem* source = SourceOf(Engine(), Step());
    m_widthSource = source && source->Has(KindBit::Linewidth);
    // What is above comes from the step or its source and is loaded even without results;
    // everything below reads them.
    if (!HasResults(Step()))
        return;
    const auto& results = Step().m_arrResult;
    const CResult& position = results[Results::kPosition];
    const int digits = position.GetDigit();
    m_zone.Load(position, ToleranceRow::UnitsOf(Engine(), position), digits);
    // A zone is one figure, so the row keeps only plus. The result's minus holds the earned bonus,
    // as ShowResults reads it, and is kept out of the editable row.
    m_zone.twoSided = false;
    m_zone.nominal = m_zone.minus = {};
    // With material conditions the basic coordinates keep the decimals they were typed with.
    const std::array<int, 2> basicDigits =
        m_sized
            ? std::array{results[Results::kBasicX].GetDigit(), results[Results::kBasicY].GetDigit()}
            : std::array{digits, digits};
    m_position.Load(Engine(), Feature(), Step(), digits, basicDigits);
    m_basic = {results[Results::kBasicX].GetOutput(OutputFlag::Shown),
               results[Results::kBasicY].GetOutput(OutputFlag::Shown)};
    if (!m_sized)
        return;
    // The sizes are taught as measured, and offered as the result list shows them.
    const CResult& size = results[Results::kSize];
    m_size.Load(size, ToleranceRow::UnitsOf(Engine(), size), -1, true,
                ToleranceRow::ListedDigits(Engine(), size.GetDigit()));
    m_size.caption = Tr(m_widthSource ? EngineText::Size : EngineText::Diameter);
    const CResult& datum = results[Results::kDatumA];
    m_datum.Load(datum, ToleranceRow::UnitsOf(Engine(), datum), -1, true,
                 ToleranceRow::ListedDigits(Engine(), datum.GetDigit()));
    m_datum.caption = Tr(EngineText::DatumA);
    // The datum's switch says whether its bonus counts.
    m_datum.output = datum.GetOutput(OutputFlag::Bonus);
}

form::Item CMeasPointPage::PositionRows() {
    // The layout keeps these after the function returns, so they capture this and copies, not
    // locals by reference.
    const auto toleranced = [this] { return m_mode > 0; };
    const auto bonus = [this] { return HasBonus(); };
    const auto coordinate = [this](Phrase caption, int axis) {
        return Row{
            Check(caption, m_basic[axis]),
            Readout(Id::Actual, [this, axis] { return m_position.measured[axis]; })
                .Unlabelled()
                .Width(kFigureDigits),
            Field(Id::Nominal, m_position.nominal[axis].text)
                .Accepts(Mask::Decimal)
                .Unlabelled()
                .Width(kFigureDigits),
            Readout(Id::Deviation, [this, axis] { return m_deviation[axis]; })
                .Unlabelled()
                .Width(kFigureDigits),
        };
    };
    // Read once while the layout is built, so the captions hold for as long as the page is open.
    const bool polar = m_position.polar;
    // The position's switch is its caption where the page has rows of several results.
    Item caption = m_sized ? Item{Check(Id::Position, m_zone.output)} : Item{Label(Id::Position)};
    return Grid{
        Row{Label(""), Label(Id::Actual), Label(Id::Total).ShownIf(bonus), Label(Id::Zone),
            Label(Id::Bonus).ShownIf(bonus), Label(Id::Deviation), Label(EngineText::Out),
            Label(Id::PassFail)},
        Row{
            caption,
            Readout(Id::Actual, [this] { return m_zone.actual; }).Unlabelled().Width(kFigureDigits),
            Readout(Id::Total, [this] { return m_total; })
                .Unlabelled()
                .Width(kFigureDigits)
                .ShownIf(bonus),
            Field(Id::Zone, m_zone.plus.text)
                .Accepts(Mask::Decimal)
                .Unlabelled()
                .Width(kFigureDigits)
                .EnabledIf(toleranced),
            Readout(Id::Bonus, [this] { return m_bonus; })
                .Unlabelled()
                .Width(kFigureDigits)
                .ShownIf(bonus),
            m_zone.JudgedCells(),
            Readout(Id::PassFail, [this] { return m_zone.verdict; })
                .Toned([this] { return m_zone.passed ? Tone::Pass : Tone::Fail; })
                .Unlabelled(),
        },
        Row{Label(""), Label(""), Label(Id::Nominal)},
        coordinate(polar ? Phrase(Id::BasicR) : Phrase(Id::BasicX), 0),
        coordinate(polar ? Phrase(Id::BasicA) : Phrase(Id::BasicY), 1),
    };
}

// The grid as a whole depends on HasBonus() and the datum row also on ShowsDatum(), so rows can
// come and go without a new layout.
form::Item CMeasPointPage::SizeRows() {
    const auto toleranced = [this] { return m_mode > 0; };
    return Grid{
        ToleranceHeadings(),
        m_size.Cells(toleranced),
        Item{m_datum.Cells(toleranced)}.ShownIf([this] { return ShowsDatum(); }),
    }
        .ShownIf([this] { return HasBonus(); });
}

void CMeasPointPage::OnInit() {
    ClampFrame();
    ShowResults();
    // A material condition is judged at once, for its bonus to show.
    const auto condition = [this](Phrase caption, int mode) {
        return Radio(caption, m_mode, mode).OnChange([this] {
            if (m_sized)
                Apply();
        });
    };
    // Position 0 is width or diameter and 1 is height or radius; the position itself goes to
    // SetSourceSizeMode.
    const std::vector<Phrase> sizeModes =
        m_widthSource ? std::vector<Phrase>{EngineText::Width, EngineText::Height}
                      : std::vector<Phrase>{EngineText::Diameter, EngineText::Radius};
    SetLayout(Column{
        Row{
            Column{
                Group{Id::Tolerance,
                      Column{
                          condition(TextId::NoTolerance, 0),
                          condition("RFS", 1),
                          condition("MMC", 2).ShownIf(&m_sized),
                          condition("LMC", 3).ShownIf(&m_sized),
                      }},
                Group{"", Radios(m_hole, {Id::Post, Id::Hole})}.ShownIf(
                    [this] { return HasBonus(); }),
            },
            Form{
                Choice(TextId::Measure, m_measure, {Id::Position}).OnChange([this] { Apply(); }),
                Choice(EngineText::Size, m_sizeMode, sizeModes).OnChange([this] { Apply(); }),
                Choice(Id::Frame, m_frameIndex, FrameNames())
                    .OnChange([this] { Apply(); })
                    .ShownIf(!FrameNames().empty()),
                Field(Id::Name, m_name),
            },
            OutputGroup(false),
        },
        PositionRows(),
        m_sized ? SizeRows() : Item{Column{}},
    });
}

void CMeasPointPage::OnEdit() {
    ShowResults();
}

void CMeasPointPage::ShowResults() {
    if (!HasResults(Step()))
        return;
    const auto& results = Step().m_arrResult;
    const CResult& position = results[Results::kPosition];
    const bool toleranced = m_mode > 0;
    m_zone.Refresh(position, toleranced);
    // Typed but not yet applied, a basic coordinate shows its deviation at once.
    const int digits = TypedDigits(m_zone.plus, m_zone.plus, m_zone.plus);
    for (int axis = 0; axis < 2; ++axis)
        m_deviation[axis] = FixedText(m_position.Deviation(axis), digits);
    if (!m_sized)
        return;
    // Plus is the zone and minus the bonus, both in stored units: 0.010 and 0.004 give a total of
    // 0.014 and a bonus of 0.004 at a scale of 1.
    const double shown = ToleranceRow::UnitsOf(Engine(), position).shown;
    // The zone and the bonus it earned; the nominal holds the same only after a calculation.
    m_total = FixedText((position.m_dPlus + position.m_dMinus) * shown, digits);
    m_bonus = FixedText(position.m_dMinus * shown, digits);
    m_size.Refresh(results[Results::kSize], toleranced);
    m_datum.Refresh(results[Results::kDatumA], toleranced);
    // Only the position as a whole is judged here.
    m_size.verdict = m_datum.verdict = {};
}

// Writes only a typed zone, so one shown rounded stays exact. The position result must exist,
// which OnApply checks.
void CMeasPointPage::StoreZone() {
    CResult& position = Step().m_arrResult[Results::kPosition];
    if (m_zone.plus.Edited())
        position.m_dPlus = ToleranceRow::UnitsOf(Engine(), position).Store(m_zone.plus.Number());
}

bool CMeasPointPage::OnApply() {
    PositionStep step{Step()};
    // An index without a frame leaves the step's reference name as it was.
    if (m_frameIndex >= 0 && Engine().GetFrameStruct(m_frameIndex))
        Step().m_strRefName = FrameNameAt(Engine(), m_frameIndex);
    m_measure = std::max(m_measure, 0);
    MeasurementChoices{Step()}.SetMeasure(m_measure);
    if (m_sizeMode >= 0)
        step.SetSourceSizeMode(m_sizeMode);
    m_position.Store(Step());
    if (HasResults(Step())) {
        auto& results = Step().m_arrResult;
        // What is applied is judged against the zone as typed.
        StoreZone();
        results[Results::kBasicX].SetOutput(OutputFlag::Shown, m_basic[0]);
        results[Results::kBasicY].SetOutput(OutputFlag::Shown, m_basic[1]);
        if (m_sized) {
            // The mode, the kind of feature and the size limits go in before Recalculate, so that
            // the bonus is worked out from what the page shows.
            step.SetToleranceMode(std::max(m_mode, 0));
            if (m_hole >= 0)
                step.SetFeature(static_cast<FeatureOfSize>(m_hole));
            m_size.SaveLimits(results[Results::kSize]);
            m_datum.SaveLimits(results[Results::kDatumA]);
            results[Results::kDatumA].SetOutput(OutputFlag::Bonus, m_datum.output);
        }
    }
    // Recalculate comes after every write and before every read below. The measured point is then
    // shown again because the frame may have changed, and ShowResults comes last, since its
    // deviations read that text.
    Recalculate();
    if (HasResults(Step()))
        m_position.ShowMeasured(Engine(), Step(), Step().m_arrResult.front().GetDigit());
    ShowResults();
    return true;
}

void CMeasPointPage::StoreSettings() {
    PositionStep step{Step()};
    StoreStepChoices();
    MeasurementChoices{Step()}.SetMeasure(std::max(m_measure, 0));
    if (m_sizeMode >= 0)
        step.SetSourceSizeMode(m_sizeMode);
    if (m_sized && m_hole >= 0)
        step.SetFeature(static_cast<FeatureOfSize>(m_hole));
    m_position.Store(Step());
}

// The index is a PositionStep::Result. Cases that return early, such as the size on an unsized
// page, skip StoreOutputs at the end, so that result keeps what it had.
void CMeasPointPage::StoreRow(int index) {
    if (!HasResults(Step()))
        return;
    CResult& result = Step().m_arrResult[index];
    switch (index) {
    case Results::kPosition:
        result.m_wType = ZoneType(m_mode, result.m_wType);
        // An unsized page shows a label instead of the position's switch, so the result's own flag
        // is put in the row and Save does not change it.
        if (!m_sized)
            m_zone.output = result.GetOutput(OutputFlag::Shown);
        m_zone.Save(result);
        break;
    case Results::kSize:
        if (!m_sized)
            return;
        m_size.Save(result);
        break;
    case Results::kBasicX:
    case Results::kBasicY: {
        // Relies on kBasicY following kBasicX: the axis is 0 for the first and 1 for the second,
        // as in m_position and m_basic.
        const int axis = index - Results::kBasicX;
        result.SetOutput(OutputFlag::Shown, m_basic[axis]);
        // A typed position gives its coordinates the decimals typed.
        if (m_sized && m_position.Moved()) {
            // Moved() turns true in PlanePosition::Store, so the position must have been stored
            // before this row. Typing either coordinate gives both rows the digits of their own
            // text.
            const std::string typed = m_position.nominal[axis].DigitText();
            result.SetDigit(get_dynamic_digit(typed, typed, typed));
        }
        break;
    }
    case Results::kDatumA: {
        if (!m_sized)
            return;
        // m_datum.output carries the bonus switch here, not the Shown flag. Shown is therefore
        // read before Save and put back after it, and the switch goes to Bonus.
        const bool shown = result.GetOutput(OutputFlag::Shown);
        m_datum.Save(result);
        result.SetOutput(OutputFlag::Shown, shown);
        result.SetOutput(OutputFlag::Bonus, m_datum.output);
        break;
    }
    default: return;
    }
    StoreOutputs(result);
}

bool SetupPositionStep(CEngine& engine, CFeature& feature, CItem& item) {
    CMeasPointPage page;
    // There is no scale and offset, and one spreadsheet cell row for each entry in results;
    // cellRows has to match that list.
    return EditMeasurement(engine, feature, item, page,
                           {.rows = 0,
                            .cellRows = 3,
                            .captionFromLabel = true,
                            .results = {Results::kPosition, Results::kBasicX, Results::kBasicY}});
}

bool SetupTruePositionStep(CEngine& engine, CFeature& feature, CItem& item) {
    CMeasPositionPage page;
    // As for the plain position, with the size added as a fourth cell row; datum A gets none.
    return EditMeasurement(
        engine, feature, item, page,
        {.rows = 0,
         .cellRows = 4,
         .captionFromLabel = true,
         .results = {Results::kPosition, Results::kSize, Results::kBasicX, Results::kBasicY}});
}

// Only the first source counts. A circle or line width has a size and goes to the true-position
// page; anything else, a missing source included, gets the plain position page.
bool SetupPositionMeasurement(CEngine& engine, CFeature& feature, CItem& item) {
    const CItem* source = SourceOf(engine, item);
    if (source && (source->Has(KindBit::Circle) || source->Has(KindBit::Linewidth)))
        return SetupTruePositionStep(engine, feature, item);
    return SetupPositionStep(engine, feature, item);
}

}  // namespace kep
