/*
 * Shows the settings of one measurement step and writes them, in whole or by ticked groups, into
 * the selected steps of the same kind. CSelMeasPage finds the step for a line, turns away one with
 * too few results, and passes it to the derived Show or Write, which build on its shared helpers.
 * Show fills the members that Write later stores, so it has to come first. Values are multiplied
 * by a factor when shown and divided by one when stored. CSelMeasAllPage stands apart: it shows no
 * step and writes only output settings, across a range of kinds.
 */
#include "app/measpages/bulk/measure_bulk_pages.h"

#include <fmt/printf.h>

#include <algorithm>
#include <cstdlib>

#include "app/measpages/tolerance_page.h"
#include "devbase/util/text_helpers.h"
#include "engine/core/frames/frame_facet.h"
#include "engine/core/handlers/feature.h"
#include "engine/core/handlers/measure_feature.h"
#include "engine/core/records/item.h"
#include "engine/core/records/result.h"
#include "engine/core/step_kind.h"
#include "engine/engine.h"
#include "engine/formmeasure/form_steps.h"
#include "engine/geometry/frame.h"
#include "engine/measure/angle_measure.h"

namespace kep {
namespace {

/// The distance's angle row shows and takes degrees with pi taken as 3.1415926, as the step's own
/// page does, so that the same typed text stores the same angle on both.
constexpr double kDegreesPerRadian = 180.0 / 3.1415926;

/// A text that holds no number reads as 0.
double Typed(const std::string& text) {
    // Text after the number is passed over, so "1.5 mm" reads as 1.5.
    return std::strtod(text.c_str(), nullptr);
}

std::string Shown(double value, int digits) {
    // The star takes its precision from digits: 1.23456 with 3 digits gives 1.235.
    return fmt::sprintf("%.*f", digits, value);
}

std::vector<std::string> Texts(const std::vector<Phrase>& phrases) {
    std::vector<std::string> texts;
    for (const Phrase& phrase : phrases)
        texts.push_back(Tr(phrase));
    return texts;
}

const form::Entries& PrintEntries() {
    // An entry's index is cast straight to PrintCondition and back, so this order has to follow
    // that enumeration, and DropUnlisted has to know their count.
    static const form::Entries entries{TextId::None, TextId::Fail, TextId::Pass, TextId::All};
    return entries;
}

/// The switches of the output group, and that of the SPC file, which has no box.
void StoreSwitches(CResult& result, const OutputChoice& output, bool spc) {
    // These five switches are overwritten whatever they were; others, such as Shown and Bonus, are
    // left alone.
    result.SetOutput(OutputFlag::DataFile, output.dataFile);
    result.SetOutput(OutputFlag::SpcFile, spc);
    result.SetOutput(OutputFlag::Dde, output.dde);
    result.SetOutput(OutputFlag::Clipboard, output.clipboard);
    result.SetOutput(OutputFlag::SerialPort, output.serialPort);
}

form::Item OutputGroup(OutputChoice& output) {
    using namespace form;
    return Group{Id::Output, Column{
                                 // Without a choice, each step keeps the print condition it has.
                                 Form{Choice(TextId::Print, output.print, PrintEntries())
                                          .Placeholder(TextId::EachStepsOwn)},
                                 Row{
                                     Check(Id::File, output.dataFile),
                                     Check(TextId::Dde, output.dde),
                                     Check(Id::Clipboard, output.clipboard),
                                     Check(Id::Comport, output.serialPort),
                                 },
                             }};
}

// The count is an int so that std::min can take it together with the int row counts.
int CountOf(const CItem& step) {
    return static_cast<int>(step.m_arrResult.size());
}

}  // namespace

CSelMeasPage::CSelMeasPage(CEngine& engine, StepKind kind, Phrase title,
                           std::unique_ptr<CUpdateChoiceDlg> choice)
    : CBulkEditPage{std::move(title), std::move(choice)}, m_engine{engine}, m_kind{kind} {}

void CSelMeasPage::OnInit() {
    std::vector<std::string> names;
    for (const CItem& step : m_engine.GetListMeas(m_kind))
        names.push_back(step.m_strName);
    // Shows the first step, which ends in the derived class's Show. That is why it happens here
    // and not in the constructor, where the derived part does not exist yet.
    ListLines(std::move(names));
    SetLayout(Row{ListColumn("Steps"), Settings()});
}

form::Item CSelMeasPage::ToleranceGroup(std::initializer_list<Phrase> modes) {
    std::vector<Item> radios;
    // A radio's place is the mode it stands for: None, RFS, MMC and LMC get 0 to 3, and
    // WriteTolerance stores that number as it is.
    int value = 0;
    for (const Phrase& mode : modes)
        radios.push_back(Radio(mode, m_tolerance, value++));
    return Group{Id::Tolerance, Row{Each(radios)}};
}

form::Item CSelMeasPage::FrameChoice() {
    // The entries are read through a function, because ShowCommon rebuilds m_frames for each step
    // it shows.
    return Choice(Id::Frame, m_frame, Entries{[this] { return m_frames; }});
}

void CSelMeasPage::TransferLine(int line, bool save, bool allFields) {
    CItem* step = m_engine.GetListMeas(m_kind, line);
    // This check is what lets Show and Write index m_arrResult without tests of their own. A step
    // with fewer results is neither shown nor written, and the page keeps what it had.
    if (!step || CountOf(*step) < ResultsNeeded())
        return;
    if (save)
        Write(*step, allFields);
    else
        Show(*step);
}

bool CSelMeasPage::Writes(UpdateGroup group, bool allFields) const {
    // A full update goes past the ticks, so it does not matter what the choice dialog last held.
    return allFields || IsChosen(group);
}

double CSelMeasPage::FactorOf(const CResult& result) const {
    return m_engine.GetUnit(result);
}

// The caller passes the factor, because the angle row of a distance is shown in degrees and not in
// the result's unit.
void CSelMeasPage::ShowRow(LimitRow& row, const CResult& result, double factor) {
    const int digits = result.GetDigit();
    row.actual = Shown(result.m_dActual * factor, digits);
    row.nominal = Shown(result.m_dNominal * factor, digits);
    row.plus = Shown(result.m_dPlus * factor, digits);
    row.minus = Shown(result.m_dMinus * factor, digits);
}

int CSelMeasPage::DigitsOf(const LimitRow& row) {
    // The actual value is left out, as it is a readout and not typed.
    return get_dynamic_digit(row.nominal, row.plus, row.minus);
}

// Needs a step with at least one result, whose output switches stand for the whole step. The
// derived Show calls this first and then DropUnlisted, which cuts the indices loaded here to the
// lists on offer.
void CSelMeasPage::ShowCommon(const CItem& step) {
    const MeasureStep measure{step};
    m_measure = MeasurementChoices{step}.Measure();
    m_type = MeasurementChoices{step}.Type();
    m_output.print = static_cast<int>(measure.Print());
    m_tolerance = measure.ToleranceMode();
    const CResult& first = step.m_arrResult.front();
    m_output.dataFile = first.GetOutput(OutputFlag::DataFile);
    // No control shows this switch; it is held so that WriteOutput can store it with the others.
    m_spc = first.GetOutput(OutputFlag::SpcFile);
    m_output.dde = first.GetOutput(OutputFlag::Dde);
    m_output.clipboard = first.GetOutput(OutputFlag::Clipboard);
    m_output.serialPort = first.GetOutput(OutputFlag::SerialPort);

    // The frames that the step can use at its own line.
    m_frames.clear();
    const int line = m_engine.FindItem(step.m_strName);
    const int valid = m_engine.GetValidFrameTotal(line);
    for (int number = 0; number < valid; ++number) {
        const CFrame* frame = m_engine.GetFrameStruct(number);
        // A number without a frame still gets an entry, an empty one, so that an entry's place
        // stays equal to its frame number, which WriteFrame relies on.
        m_frames.push_back(frame ? frame->name : std::string{});
    }
    m_frame = m_engine.FindFrame(step.m_strRefName);
    // A frame beyond the list is taken back to the last one: 5 with three entries becomes 2. With
    // no entries at all it becomes -1.
    if (m_frame >= static_cast<int>(m_frames.size()))
        m_frame = static_cast<int>(m_frames.size()) - 1;
}

// An index that the page has no entry for becomes -1, which the write helpers take as no choice,
// so the step keeps a setting that the page could not show. With three types, a stored type of 3
// is dropped; with a count of 0, whatever index there was is.
void CSelMeasPage::DropUnlisted(int measures, int types, int tolerances) {
    const auto within = [](int& index, int count) {
        if (index >= count)
            index = -1;
    };
    within(m_measure, measures);
    within(m_type, types);
    within(m_output.print, 4);
    within(m_tolerance, tolerances);
}

// A list without a choice leaves what it stands for as it was.

void CSelMeasPage::WriteMeasure(CItem& step) const {
    if (m_measure >= 0)
        MeasurementChoices{step}.SetMeasure(m_measure);
}

void CSelMeasPage::WriteType(CItem& step) const {
    if (m_type >= 0)
        MeasurementChoices{step}.SetType(m_type);
}

void CSelMeasPage::WriteTolerance(CItem& step, int results) const {
    if (m_tolerance < 0)
        return;
    MeasureStep{step}.SetToleranceMode(m_tolerance);
    // The step's mode is also written as the type of its first results, as many as asked for or as
    // there are: 4 asked for with 2 present writes 2.
    for (int index = 0; index < std::min(results, CountOf(step)); ++index)
        step.m_arrResult[index].m_wType = static_cast<ResultType>(m_tolerance);
}

void CSelMeasPage::WriteFrame(CItem& step) const {
    // An index of -1, or one without a frame, stores the name of the base frame.
    const CFrame* frame = m_frame >= 0 ? m_engine.GetFrameStruct(m_frame) : nullptr;
    step.m_strRefName = frame ? frame->name : std::string{kBaseFrameName};
}

void CSelMeasPage::WriteOutput(CItem& step, int results) const {
    // The print condition goes to the step and to its results together, or to neither when no
    // choice was made. The switches below are written in both cases.
    const bool print = m_output.print >= 0;
    if (print)
        MeasureStep{step}.SetPrint(static_cast<PrintCondition>(m_output.print));
    for (int index = 0; index < std::min(results, CountOf(step)); ++index) {
        CResult& result = step.m_arrResult[index];
        if (print)
            result.m_wPrint = static_cast<PrintCondition>(m_output.print);
        StoreSwitches(result, m_output, m_spc);
    }
}

// Distances

CSelMeasDistPage::CSelMeasDistPage(CEngine& engine)
    : CSelMeasPage{engine, StepKind::MeasureDistance, EngineText::Distance,
                   std::make_unique<CUpdateDistanceDlg>()} {}

form::Item CSelMeasDistPage::Settings() {
    const auto measureName = [this] {
        constexpr EngineText kNames[] = {EngineText::LengthDistance, EngineText::XDistance,
                                         EngineText::YDistance};
        // The row is labelled by the measure chosen; without a choice it is labelled as the
        // length.
        return Tr(m_measure >= 0 && m_measure < 3 ? kNames[m_measure] : kNames[0]);
    };
    const auto hasTypes = [this] { return !m_types.empty(); };
    // The lambdas below capture these references and run after this function has returned. That
    // works because they refer to elements of m_rows, which live as long as the page.
    LimitRow& distance = m_rows[0];
    LimitRow& angle = m_rows[1];
    return Column{
        Row{
            ToleranceGroup({TextId::None, Id::PlusMinusTolerance}),
            Form{
                Choice(TextId::Measure, m_measure, Entries{[this] { return Texts(m_measures); }}),
                Choice(Id::Type, m_type, Entries{[this] { return Texts(m_types); }})
                    .ShownIf(hasTypes),
                FrameChoice(),
            },
        },
        Grid{
            Row{Stretch{}, Label(Id::Actual), Label(Id::Nominal), Label(Id::PlusTolerance),
                Label(Id::MinusTolerance)},
            Row{
                Label(measureName),
                Readout(Id::Actual, [&distance] { return distance.actual; }).Unlabelled(),
                Field(Id::Nominal, distance.nominal).Unlabelled(),
                Field(Id::PlusTolerance, distance.plus).Unlabelled(),
                Field(Id::MinusTolerance, distance.minus).Unlabelled(),
            },
            Row{
                Check(EngineText::Angle, angle.on),
                Readout(Id::Actual, [&angle] { return angle.actual; }).Unlabelled(),
                Field(Id::Nominal, angle.nominal).Unlabelled(),
                Field(Id::PlusTolerance, angle.plus).Unlabelled(),
                Field(Id::MinusTolerance, angle.minus).Unlabelled(),
            }
                .ShownIf(&m_polar),
        },
        OutputGroup(m_output),
    };
}

void CSelMeasDistPage::Show(const CItem& step) {
    ShowCommon(step);
    const CFeature* feature = m_engine.GetFeature(step);
    // A step whose feature is not found counts as Cartesian, which hides the angle row.
    m_polar = feature && feature->GetFlag(step, ItemFlag::Polar);
    const CResult& distance = step.m_arrResult[0];
    const CResult& angle = step.m_arrResult[1];
    ShowRow(m_rows[0], distance, FactorOf(distance));
    ShowRow(m_rows[1], angle, kDegreesPerRadian);
    // The box of the angle row stands for the Bonus switch of the second result, not for Shown as
    // on the other pages.
    m_rows[1].on = angle.GetOutput(OutputFlag::Bonus);
    if (m_polar) {
        m_measures = {EngineText::LengthDistance};
        // Only the length is offered here, so a stored 1 or 2 is shown as 0. Without this,
        // DropUnlisted would turn it into no choice; a -1 stays -1.
        m_measure = std::min(m_measure, 0);
    } else {
        m_measures = {EngineText::LengthDistance, EngineText::XDistance, EngineText::YDistance};
    }
    // List 2 is the first five entries of list 3, and list 6 the first three, so a type keeps its
    // index whichever list is shown.
    switch (MeasurementChoices{step}.TypeList()) {
    case 2:
        m_types = {TextId::Centers, TextId::Nearest, TextId::Farthest, TextId::Tangent1,
                   TextId::Tangent2};
        break;
    case 3:
        m_types = {TextId::Centers,   TextId::Nearest,  TextId::Farthest,
                   TextId::Tangent1,  TextId::Tangent2, TextId::Tangent12,
                   TextId::Tangent21, TextId::NearFar,  TextId::FarNear};
        break;
    case 6: m_types = {TextId::Centers, TextId::Nearest, TextId::Farthest}; break;
    default: m_types.clear(); break;
    }
    // This comes last because it needs the lengths of the lists chosen just above.
    DropUnlisted(static_cast<int>(m_measures.size()), static_cast<int>(m_types.size()));
}

void CSelMeasDistPage::Write(CItem& step, bool allFields) const {
    using enum UpdateGroup;
    const auto writes = [&](UpdateGroup group) { return Writes(group, allFields); };
    CResult& distance = step.m_arrResult[0];
    CResult& angle = step.m_arrResult[1];
    // The factor is that of the step written to. The angle has none of its own and goes by
    // kDegreesPerRadian.
    const double factor = FactorOf(distance);
    if (writes(Measure))
        WriteMeasure(step);
    // The type list is that of the step shown; when it is empty there was nothing to choose, and
    // the type is left alone.
    if (writes(Type) && !m_types.empty())
        WriteType(step);
    if (writes(Tolerance))
        WriteTolerance(step, 2);
    if (writes(Frame))
        WriteFrame(step);
    if (writes(Nominal)) {
        distance.m_dNominal = Typed(m_rows[0].nominal) / factor;
        // A typed 90 is stored as 90 / (180 / 3.1415926), which is 1.5707963 radians.
        angle.m_dNominal = Typed(m_rows[1].nominal) / kDegreesPerRadian;
    }
    if (writes(Plus)) {
        distance.m_dPlus = Typed(m_rows[0].plus) / factor;
        angle.m_dPlus = Typed(m_rows[1].plus) / kDegreesPerRadian;
    }
    if (writes(Minus)) {
        distance.m_dMinus = Typed(m_rows[0].minus) / factor;
        angle.m_dMinus = Typed(m_rows[1].minus) / kDegreesPerRadian;
    }
    // This group covers only the switch of the angle row; the angle's limits go with the nominal,
    // plus and minus groups above.
    if (writes(Angle))
        angle.SetOutput(OutputFlag::Bonus, m_rows[1].on);
    if (writes(Output)) {
        WriteOutput(step, 2);
        // The decimals belong to the output group and are worked out for each row from its own
        // texts.
        distance.SetDigit(DigitsOf(m_rows[0]));
        angle.SetDigit(DigitsOf(m_rows[1]));
    }
}

// Circles, angles, areas and line widths

namespace {

// An empty list means that the kind has no such choice: Settings() hides the control and Write
// skips the setting.
struct PMLists {
    std::vector<Phrase> measures;
    std::vector<Phrase> types;
};

// The place of an entry is the number stored in the step, so the order must not change.
// Settings(), Show and Write each ask here again, which keeps the lists shown and the limits
// checked the same.
PMLists ListsOf(StepKind kind) {
    switch (kind) {
    case StepKind::MeasureCircle:
        return {{EngineText::Diameter, EngineText::Radius},
                {TextId::Fit, TextId::Inner, TextId::Outer}};
    case StepKind::MeasureAngle:
        return {{TextId::Include, "360 -", "180 -", "180 +", "90 -", "90 +", TextId::Full},
                {"X-Y", "Y-Z", "Z-X", "3D"}};
    case StepKind::MeasureArea:
        return {{EngineText::Area, EngineText::Diameter, EngineText::Perimeter}, {}};
    case StepKind::MeasureLinewidth:
        return {{}, {TextId::Average, TextId::Nearest, TextId::Farthest}};
    default: return {};
    }
}

EngineText TitleOf(StepKind kind) {
    switch (kind) {
    case StepKind::MeasureCircle: return EngineText::CircleResult;
    case StepKind::MeasureAngle: return EngineText::Angle;
    case StepKind::MeasureArea: return EngineText::Area;
    // Line widths are the one kind in ListsOf not named above, so they take the default.
    default: return EngineText::Linewidth;
    }
}

}  // namespace

CSelMeasPMPage::CSelMeasPMPage(CEngine& engine, StepKind kind)
    : CSelMeasPage{engine, kind, TitleOf(kind), std::make_unique<CUpdatePMDlg>()} {}

void CSelMeasPMPage::OnInit() {
    const CItem* first = m_engine.GetListMeas(m_kind, 0);
    // Set before the base class runs, since that shows the first step and Show fills no more than
    // m_rowCount rows. The first step decides the number of rows for the whole page.
    m_rowCount = first ? std::min(CountOf(*first), kRows) : 0;
    CSelMeasPage::OnInit();
}

form::Item CSelMeasPMPage::Settings() {
    const PMLists lists = ListsOf(m_kind);
    const bool hasMeasures = !lists.measures.empty();
    const bool hasTypes = !lists.types.empty();
    return Column{
        Row{
            ToleranceGroup({TextId::None, Id::PlusMinusTolerance}),
            Form{
                Choice(TextId::Measure, m_measure, lists.measures)
                    .ShownIf(hasMeasures)
                    .OnChange([this] { OnMeasureChanged(); }),
                Choice(Id::Type, m_type, lists.types).ShownIf(hasTypes),
            },
        },
        Grid{
            Row{Stretch{}, Label(Id::Actual), Label(Id::Nominal), Label(Id::PlusTolerance),
                Label(Id::MinusTolerance)},
            Each(kRows,
                 [this](int index) -> Item {
                     // All kRows rows are built at once, and those from m_rowCount on are hidden:
                     // with a count of 2, rows 0 and 1 are seen.
                     LimitRow& row = m_rows[index];
                     const std::string name = "Row" + std::to_string(index);
                     // The first row's cells go by the column's name, the others by their row's.
                     const auto cell = [&](Item item, const char* column) {
                         // The nominal cell of row 1, for example, is named "Row1 nominal", which
                         // tells it from the one in row 0.
                         if (index > 0)
                             item.Named(Phrase{name} + column);
                         return item;
                     };
                     return Row{
                         Check([&row] { return row.caption; }, row.on).Named(Phrase{name}),
                         cell(Readout(Id::Actual, [&row] { return row.actual; }).Unlabelled(),
                              " actual"),
                         cell(Field(Id::Nominal, row.nominal).Unlabelled(), " nominal"),
                         cell(Field(Id::PlusTolerance, row.plus).Unlabelled(), " plus"),
                         cell(Field(Id::MinusTolerance, row.minus).Unlabelled(), " minus"),
                     }
                         .ShownIf([this, index] { return index < m_rowCount; });
                 }),
        },
        OutputGroup(m_output),
    };
}

void CSelMeasPMPage::Show(const CItem& step) {
    ShowCommon(step);
    const PMLists lists = ListsOf(m_kind);
    DropUnlisted(static_cast<int>(lists.measures.size()), static_cast<int>(lists.types.size()));
    for (int index = 0; index < std::min(m_rowCount, CountOf(step)); ++index) {
        const CResult& result = step.m_arrResult[index];
        LimitRow& row = m_rows[index];
        row.caption = result.m_strTitle;
        row.on = result.GetOutput(OutputFlag::Shown);
        // Each row uses the factor of its own result, and Write divides by the factor of the
        // matching result.
        ShowRow(row, result, FactorOf(result));
    }
    // Remembered so that OnMeasureChanged can tell a nominal that was typed over from one that
    // still stands as shown.
    m_shownNominal = m_rows[0].nominal;
}

// Lets the first nominal follow a newly chosen angle mode, on the page only; the step changes when
// Write runs. A nominal that was typed over is left as typed.
void CSelMeasPMPage::OnMeasureChanged() {
    const CItem* step = m_engine.GetListMeas(m_kind, CurrentLine());
    if (m_kind != StepKind::MeasureAngle || m_measure < 0 || !step || step->m_arrResult.empty() ||
        m_rows[0].nominal != m_shownNominal)
        return;
    const CResult& result = step->m_arrResult.front();
    // Going back to the step's own mode brings back its stored nominal, with no conversion in
    // between.
    const double nominal = m_measure == MeasurementChoices{*step}.Measure()
                               ? result.m_dNominal
                               : NominalInMode(*step, static_cast<AngleMode>(m_measure));
    // Both texts are set, so that the new nominal still counts as not typed when the mode is
    // changed again.
    m_rows[0].nominal = m_shownNominal = Shown(nominal * FactorOf(result), result.GetDigit());
}

void CSelMeasPMPage::Write(CItem& step, bool allFields) const {
    using enum UpdateGroup;
    const PMLists lists = ListsOf(m_kind);
    // The step written to may have fewer results than the page has rows, so the smaller number
    // bounds the loops below.
    const int rows = std::min(m_rowCount, CountOf(step));
    CResult& first = step.m_arrResult[0];
    // The pointers to members let one loop serve the nominal, base nominal, plus and minus. The
    // factor is asked for result by result, as rows of one step may differ in unit.
    const auto limit = [&](double CResult::*member, std::string LimitRow::*text, int count) {
        for (int index = 0; index < count; ++index) {
            CResult& result = step.m_arrResult[index];
            result.*member = Typed(m_rows[index].*text) / FactorOf(result);
        }
    };
    const auto showRows = [&] {
        for (int index = 0; index < rows; ++index)
            step.m_arrResult[index].SetOutput(OutputFlag::Shown, m_rows[index].on);
    };
    // The page has no frame list, so the steps keep their frames.
    if (allFields) {
        if (!lists.measures.empty())
            WriteMeasure(step);
        if (!lists.types.empty())
            WriteType(step);
        // Tolerance type, output switches and decimals go to result 0 alone. The other rows
        // receive only their Shown switch and their limits.
        WriteTolerance(step, 1);
        WriteOutput(step, 1);
        first.SetDigit(DigitsOf(m_rows[0]));
        showRows();
        limit(&CResult::m_dNominal, &LimitRow::nominal, rows);
        // The base nominal is written from the same text as the nominal, so that the two agree
        // afterwards.
        limit(&CResult::m_dBaseNominal, &LimitRow::nominal, rows);
        limit(&CResult::m_dPlus, &LimitRow::plus, rows);
        limit(&CResult::m_dMinus, &LimitRow::minus, rows);
        return;
    }
    const auto chosen = [&](UpdateGroup group) { return IsChosen(group); };
    if (chosen(Measure) && !lists.measures.empty()) {
        // Each angle's own nominal, unless one is written for them all, goes with the new mode.
        const bool carries = m_kind == StepKind::MeasureAngle && m_measure >= 0 &&
                             m_measure != MeasurementChoices{step}.Measure() && !chosen(Nominal);
        // Worked out before WriteMeasure, while the step still holds its former mode, and stored
        // after it.
        const double carried = carries ? NominalInMode(step, static_cast<AngleMode>(m_measure)) : 0;
        WriteMeasure(step);
        if (carries)
            first.m_dNominal = first.m_dBaseNominal = carried;
    }
    if (chosen(Type) && !lists.types.empty())
        WriteType(step);
    if (chosen(Tolerance))
        WriteTolerance(step, 1);
    // The row boxes belong to no group, so they are written on a partial update whatever is
    // ticked.
    showRows();
    if (chosen(Nominal)) {
        limit(&CResult::m_dNominal, &LimitRow::nominal, rows);
        limit(&CResult::m_dBaseNominal, &LimitRow::nominal, rows);
    }
    if (chosen(Plus))
        limit(&CResult::m_dPlus, &LimitRow::plus, rows);
    if (chosen(Minus))
        limit(&CResult::m_dMinus, &LimitRow::minus, rows);
    if (chosen(Output)) {
        WriteOutput(step, 1);
        first.SetDigit(DigitsOf(m_rows[0]));
    }
}

// Positions

namespace {

using PositionResult = PositionStep::Result;

}  // namespace

CSelMeasPosPage::CSelMeasPosPage(CEngine& engine)
    : CSelMeasPage{engine, StepKind::MeasurePosition, EngineText::Position,
                   std::make_unique<CUpdatePositionDlg>()} {}

form::Item CSelMeasPosPage::Settings() {
    // Builds the line of one basic coordinate. The two stretches fill the plus and minus columns,
    // which a basic coordinate does not have.
    const auto basicRow = [this](int axis, Phrase caption, const char* name) -> Item {
        LimitRow& row = m_basic[axis];
        return Row{
            Check(std::move(caption), row.on).Named(Phrase{name}),
            Readout(Id::Actual, [&row] { return row.actual; })
                .Unlabelled()
                .Named(Phrase{name} + " actual"),
            Field(Id::Nominal, row.nominal).Unlabelled().Named(Phrase{name} + " nominal"),
            Stretch{},
            Stretch{},
        };
    };
    LimitRow& diameter = m_diameter;
    return Column{
        Row{
            ToleranceGroup({TextId::None, "RFS", "MMC", "LMC"}),
            Form{
                Choice(TextId::Measure, m_measure, std::vector<Phrase>{"Poition"}),
                FrameChoice(),
            },
            Group{"", Radios(m_hole, {Id::Post, Id::Hole})},
        },
        Form{
            Readout(Id::Position, [this] { return m_position; }),
            Field(Id::Zone, m_zone),
        },
        Grid{
            Row{Stretch{}, Label(Id::Actual), Label(Id::Nominal), Label(Id::PlusTolerance),
                Label(Id::MinusTolerance)},
            basicRow(0, "Basic X:", "Basic X"),
            basicRow(1, "Basic Y:", "Basic Y"),
            Row{
                Check(EngineText::Diameter, diameter.on),
                Readout(Id::Actual, [&diameter] { return diameter.actual; })
                    .Unlabelled()
                    .Named("Diameter actual"),
                Field(Id::Nominal, diameter.nominal).Unlabelled().Named("Diameter nominal"),
                Field(Id::PlusTolerance, diameter.plus).Unlabelled().Named("Diameter plus"),
                Field(Id::MinusTolerance, diameter.minus).Unlabelled().Named("Diameter minus"),
            },
        },
        OutputGroup(m_output),
    };
}

void CSelMeasPosPage::Show(const CItem& step) {
    ShowCommon(step);
    // One measure, no types and the four modes of the radios above.
    DropUnlisted(1, 0, 4);
    const CResult& position = step.m_arrResult[PositionResult::kPosition];
    const CResult& diameter = step.m_arrResult[PositionResult::kSize];
    // The position's factor serves the whole page, the diameter and both coordinates included, and
    // Write divides by the same one.
    const double factor = FactorOf(position);
    const int digits = position.GetDigit();
    m_position = Shown(position.m_dActual * factor, digits);
    // The zone is the plus tolerance of the position result.
    m_zone = Shown(position.m_dPlus * factor, digits);
    ShowRow(m_diameter, diameter, factor);
    m_diameter.on = diameter.GetOutput(OutputFlag::Shown);
    m_hole = static_cast<int>(PositionStep{step}.Feature());
    // There are radios for 0 and 1 only. Another value selects neither, and Write then leaves the
    // step's own value in place.
    if (m_hole > 1)
        m_hole = -1;

    // Where the positioned feature lies, in the step's frame.
    CDPoint at;
    // The first source is the feature whose position is measured. If it is not found, the two
    // actual cells are empty, while the nominals are still shown.
    const CItem* source = step.m_arrName.empty() ? nullptr : m_engine.GetItem(step.m_arrName[0]);
    if (source) {
        at.GetPoint(*source);
        // The measured point is brought into the step's frame before it is set beside the basic
        // coordinates.
        at = InStepFrame(m_engine, step, at);
    }
    const CDPoint basic = PositionStep{step}.Basic();
    const std::array measured{at.x, at.y};
    const std::array nominal{basic.x, basic.y};
    for (int axis = 0; axis < 2; ++axis) {
        LimitRow& row = m_basic[axis];
        // Adding the axis relies on the result for Y following directly after that for X.
        row.on = step.m_arrResult[PositionResult::kBasicX + axis].GetOutput(OutputFlag::Shown);
        row.actual = source ? Shown(measured[axis] * factor, digits) : std::string{};
        row.nominal = Shown(nominal[axis] * factor, digits);
    }
}

void CSelMeasPosPage::Write(CItem& step, bool allFields) const {
    using enum UpdateGroup;
    const auto writes = [&](UpdateGroup group) { return Writes(group, allFields); };
    auto& results = step.m_arrResult;
    CResult& position = results[PositionResult::kPosition];
    CResult& diameter = results[PositionResult::kSize];
    const double factor = FactorOf(position);
    if (writes(Measure))
        WriteMeasure(step);
    if (writes(Tolerance))
        WriteTolerance(step, allFields ? 4 : 2);
    if (writes(Frame))
        WriteFrame(step);
    // The calculation starts from the taught copy of the basic position, so both are written.
    for (int axis = 0; axis < 2; ++axis) {
        if (!writes(axis == 0 ? BasicX : BasicY))
            continue;
        const double basic = Typed(m_basic[axis].nominal) / factor;
        PositionStep place{step};
        // Both points are read whole and one coordinate is replaced, so that ticking X alone keeps
        // each step's own Y: (10, 20) with 12 typed for X becomes (12, 20) at a factor of 1.
        CDPoint taught = place.Basic();
        CDPoint inForce = place.BasicInForce();
        (axis == 0 ? taught.x : taught.y) = basic;
        (axis == 0 ? inForce.x : inForce.y) = basic;
        place.SetBasic(taught);
        place.SetBasicInForce(inForce);
    }
    // The zone group also carries the plus tolerance of the diameter, which no other group on this
    // page writes.
    if (allFields || IsChosen(Zone)) {
        position.m_dPlus = Typed(m_zone) / factor;
        diameter.m_dPlus = Typed(m_diameter.plus) / factor;
    }
    if (writes(Diameter))
        diameter.SetOutput(OutputFlag::Shown, m_diameter.on);
    for (int axis = 0; axis < 2; ++axis) {
        // The box of a coordinate goes with the same tick as its value, so the two are written
        // together or not at all.
        if (writes(axis == 0 ? BasicX : BasicY))
            results[PositionResult::kBasicX + axis].SetOutput(OutputFlag::Shown, m_basic[axis].on);
    }
    if (writes(Output)) {
        WriteOutput(step, 4);
        // The zone is the only text typed for the position, so it alone sets the decimals.
        position.SetDigit(get_dynamic_digit(m_zone, {}, {}));
        diameter.SetDigit(DigitsOf(m_diameter));
    }
    // The nominal and minus tolerance of the diameter, and the choice of post or hole, are written
    // by a full update only.
    if (!allFields)
        return;
    // Every calculation starts from the stored nominal, so the typed one is stored as well.
    diameter.m_dNominal = diameter.m_dBaseNominal = Typed(m_diameter.nominal) / factor;
    diameter.m_dMinus = Typed(m_diameter.minus) / factor;
    if (m_hole >= 0)
        PositionStep{step}.SetFeature(static_cast<FeatureOfSize>(m_hole));
}

// All kinds at once

CSelMeasAllPage::CSelMeasAllPage(CEngine& engine) : FormPage{TextId::All}, m_engine{engine} {
    // The layout depends on no step, so it can be set in the constructor.
    SetLayout(Column{
        OutputGroup(m_output),
        Button(TextId::UpdateAll, [this] { OnUpdateAll(); }),
    });
}

void CSelMeasAllPage::OnUpdateAll() {
    // Goes through the kinds by number, from distance to line width, so it covers whatever
    // StepKind lists between those two and nothing outside them.
    for (int kind = static_cast<int>(StepKind::MeasureDistance);
         kind <= static_cast<int>(StepKind::MeasureLinewidth); ++kind) {
        for (CItem& step : m_engine.GetListMeas(static_cast<StepKind>(kind))) {
            if (m_output.print >= 0)
                MeasureStep{step}.SetPrint(static_cast<PrintCondition>(m_output.print));
            // Every result of the step is written here, not just the first ones as on the other
            // pages.
            for (CResult& result : step.m_arrResult) {
                if (m_output.print >= 0)
                    result.m_wPrint = static_cast<PrintCondition>(m_output.print);
                // The SPC switch is given its own value back, so it stays as it is in each result,
                // while the four switches with boxes are overwritten.
                StoreSwitches(result, m_output, result.GetOutput(OutputFlag::SpcFile));
            }
        }
    }
}

}  // namespace kep
