/*
 * Shows what the last blob detection found, as a summary on one page and object by object on
 * another, and sends either to the printer, a file or a spreadsheet. Both pages read the engine's
 * shared analysis in Update, which runs when the page is activated or its unit changes, and store
 * the results as formatted text. BlobTextList turns that text into lines for all three outputs, so
 * they carry the figures and the unit on show. SendBlobTextList depends on the layout of those
 * lines, with the value after the last blank.
 */
#include "app/blobpages/blob_result_pages.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include <optional>

#include "app/document/document.h"
#include "app/document/printed_lines.h"
#include "devbase/util/text_helpers.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/engine.h"
#include "engine/output/link_settings.h"
#include "engine/output/links/report_facet.h"
#include "engine/output/links/sheet_facet.h"
#include "platform/text/code_page.h"
#include "platform/text/numbers.h"
#include "support/analysis/analysis_vision.h"
#include "support/picture/dib_image.h"

namespace kep {
namespace {

constexpr int kLabelWidth = 25;
/// How far the object label reaches right of and above the object's centre, in image pixels.
constexpr int kLabelReach = 40;

CAnalysisVision& Analysis(CEngine& engine) {
    return engine.GetAnalysisImage().GetAnalysis();
}

// BlobUnitScale casts the chosen index to BlobUnit, so the entries must stay in the order of that
// enum.
form::Item UnitChoice(int& unit, std::function<void()> changed) {
    return form::Choice(TextId::Unit, unit, {Id::Pixel, "IN", "MM"}).OnChange(std::move(changed));
}

bool AnythingFound(CEngine& engine) {
    return Analysis(engine).BlobAnalysisObjectsFound() > 0;
}

/// Print, Save and Send of a page's text list, while there is something found, and then the
/// page's own button.
form::Item OutputButtons(CEngine& engine, std::function<std::vector<std::string>()> lines,
                         std::optional<form::Item> own = std::nullopt) {
    // Asked again whenever the buttons' state is evaluated, so a Find that finds nothing disables
    // them.
    const auto found = [&engine] { return AnythingFound(engine); };
    // The list is built when the button is pressed, not when the layout is made, so it holds the
    // current texts.
    auto print =
        form::Button(TextId::Print, [&engine, lines] { (void)PrintOrComplain(engine, lines()); });
    auto save = form::Button(TextId::Save, [&engine, lines] {
        (void)engine.SaveList({}, SaveMode::AskAndReplace, lines());
    });
    auto send = form::Button(TextId::Send, [&engine, lines] { SendBlobTextList(engine, lines()); });
    for (form::Button* button : {&print, &save, &send})
        button->EnabledIf(found);
    // The page's own button comes last and follows the same condition as the others.
    if (own)
        return form::Row{print, save, send, own->EnabledIf(found)};
    return form::Row{print, save, send};
}

}  // namespace

// The factor from pixels to the chosen unit for a length; an area needs it twice. With pixelY
// 0.002 the millimetre factor is 0.0508, so 100 pixels of length are 5.08 mm and 100 pixels of
// area about 0.258 square mm.
double BlobUnitScale(const CEngine& engine, int unit) {
    const double pixel = engine.GetControl().pixelY;
    switch (static_cast<BlobUnit>(unit)) {
    case BlobUnit::Inch: return pixel;
    case BlobUnit::Millimetre: return pixel * 25.4;
    default: return 1.0;
    }
}

std::vector<std::string> BlobTextList(
    const std::vector<std::pair<std::string, std::string>>& rows) {
    // The date and time head the list and are a line like the others, so a sheet gets them in its
    // first row.
    std::vector<std::string> lines{get_date_time()};
    for (const auto& [label, value] : rows) {
        std::string line = label;
        append_space(line, kLabelWidth);
        lines.push_back(line + value);
    }
    return lines;
}

// Each line goes to two cells side by side, split at its last blank: a label and its value, or
// the date and the time.
void SendBlobTextList(CEngine& engine, const std::vector<std::string>& lines) {
    CONV_STRUCT& sheet = engine.GetDDEConv(Conversation::Sheet);
    // The upper-case item is stored back into the engine's conversation and stays so after this
    // call.
    sheet.item = UpperInCodePage(sheet.item);
    // A reference to the engine's own position: the loop counts in a copy of the row, so the start
    // stays put unless appending is on.
    SheetPosition& position = engine.GetSheetPosition();
    int row = position.row;
    for (std::string line : lines) {
        // Trailing blanks must go first, or the split would fall behind the value. For an empty or
        // all-blank line the search gives npos, npos + 1 wraps to 0 and the whole line is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        // "Count   12" splits into "Count  " and " 12": the last blank goes with the value. A line
        // without a blank is skipped and uses up no row.
        const std::size_t blank = line.rfind(' ');
        if (blank == std::string::npos)
            continue;
        (void)engine.DDEPoke(Conversation::Sheet, engine.SetDDEColRow(position.column, row),
                             line.substr(0, blank));
        (void)engine.DDEPoke(Conversation::Sheet, engine.SetDDEColRow(position.column + 1, row),
                             line.substr(blank));
        // The row advances even if a poke failed, so the later lines keep their places.
        ++row;
    }
    // Appended, the next Send goes on below.
    if (engine.GetSheetSettings().append)
        position.row = row;
}

CBlobResultPage::CBlobResultPage(CEngine& engine, CKEDoc* doc)
    : FormPage{Id::Result}, m_engine{engine}, m_doc{doc} {
    SetLayout(Column{
        Form{
            Readout(Id::Count, [this] { return m_count; }),
            Readout(Id::AreaPercentage, [this] { return m_percentage; }).Unit("%"),
            Readout(Id::MinArea, [this] { return m_minArea; }),
            Readout(Id::MaxArea, [this] { return m_maxArea; }),
            Readout(Id::AverageArea, [this] { return m_averageArea; }),
            Readout(Id::MedianArea, [this] { return m_medianArea; }),
            Readout(Id::TotalArea, [this] { return m_totalArea; }),
            UnitChoice(m_unit, [this] { Update(); }),
        },
        OutputButtons(m_engine, [this] { return TextList(); }),
    });
}

// A Find on another page of the sheet may have changed the results since this page was last in
// front.
void CBlobResultPage::OnActivate() {
    Update();
}

void CBlobResultPage::Update() {
    CAnalysisVision& analysis = Analysis(m_engine);
    const double f = BlobUnitScale(m_engine, m_unit);
    const int digits = m_engine.GetControl().resultDigits;
    // Areas are scaled by the length factor squared; the percentage below is a ratio and takes no
    // unit.
    const auto area = [&](double pixels) { return fmt::sprintf("%.*f", digits, pixels * f * f); };
    const int count = analysis.BlobAnalysisObjectsFound();
    m_count = fmt::format("{}", count);
    m_percentage = fmt::sprintf("%.*f", digits, analysis.BlobAnalysisAreaPercentage());
    m_minArea = area(analysis.BlobAnalysisMinimumArea());
    m_maxArea = area(analysis.BlobAnalysisMaximumArea());
    m_averageArea = area(analysis.BlobAnalysisAverageArea());
    m_medianArea = area(analysis.BlobAnalysisMedianArea());
    // The total is worked out from the average: 4 objects averaging 250 pixels make 1000 before
    // scaling.
    m_totalArea = area(analysis.BlobAnalysisAverageArea() * count);
    Refresh();
    // Brings back the outlines of all objects after the object page has drawn a single one.
    analysis.BlobAnalysisDrawAll();
    if (m_doc)
        m_doc->UpdateAllViews(Hint::Overlay);
}

std::vector<std::string> CBlobResultPage::TextList() const {
    return BlobTextList({{Tr(Id::Count), m_count},
                         {Tr(Id::AreaPercentage), m_percentage},
                         {Tr(Id::MinArea), m_minArea},
                         {Tr(Id::MaxArea), m_maxArea},
                         {Tr(Id::AverageArea), m_averageArea},
                         {Tr(Id::MedianArea), m_medianArea},
                         {Tr(Id::TotalArea), m_totalArea}});
}

CBlobObjectPage::CBlobObjectPage(CEngine& engine, CKEDoc* doc)
    : FormPage{Id::Object}, m_engine{engine}, m_doc{doc} {
    SetLayout(Column{
        Form{
            Choice(Id::Index, m_object, [this] { return m_indexes; })
                .EnabledIf([this] { return !m_indexes.empty(); })
                .OnChange([this] { Update(); }),
            Readout(EngineText::Area, [this] { return m_area; }),
            Readout(EngineText::Diameter, [this] { return m_diameter; }),
            Readout(EngineText::Perimeter, [this] { return m_perimeter; }),
            Readout(Id::SizeX, [this] { return m_sizeX; }),
            Readout(Id::SizeY, [this] { return m_sizeY; }),
            UnitChoice(m_unit, [this] { Update(); }),
        },
        OutputButtons(
            m_engine, [this] { return TextList(); },
            Button(TextId::Annotate, [this] { Annotate(); })),
    });
}

void CBlobObjectPage::OnActivate() {
    Update();
}

// Brings the index list in line with the analysis, marks the chosen object in the picture and
// reads its measurements. The entries count from 1 but m_object from 0, so entry "3" is object 2.
void CBlobObjectPage::Update() {
    CAnalysisVision& analysis = Analysis(m_engine);
    const double f = BlobUnitScale(m_engine, m_unit);
    const int digits = m_engine.GetControl().resultDigits;
    const int count = analysis.BlobAnalysisObjectsFound();
    // A Find that found another number of objects starts again at the first.
    if (static_cast<int>(m_indexes.size()) != count) {
        // When the number is unchanged the chosen index is kept, and its figures are read anew all
        // the same.
        m_indexes.clear();
        for (int n = 1; n <= count; ++n)
            m_indexes.push_back(fmt::format("{}", n));
        // -1 stands for no object; Annotate tests for it.
        m_object = count > 0 ? 0 : -1;
    }
    analysis.BlobAnalysisSetObjectSelect(m_object);
    analysis.BlobAnalysisDrawSingle(m_object);
    const auto shown = [digits](double value) { return fmt::sprintf("%.*f", digits, value); };
    // The area takes the factor twice, the lengths below it once.
    m_area = shown(analysis.BlobAnalysisObjectArea(m_object) * f * f);
    m_diameter = shown(analysis.BlobAnalysisObjectEquivalentDiameter(m_object) * f);
    m_perimeter = shown(analysis.BlobAnalysisObjectPerimeter(m_object) * f);
    m_sizeX = shown(analysis.BlobAnalysisObjectXAxisProjection(m_object) * f);
    m_sizeY = shown(analysis.BlobAnalysisObjectYAxisProjection(m_object) * f);
    Refresh();
    if (m_doc)
        m_doc->UpdateAllViews(Hint::Overlay);
}

// The centroid comes in the picture's rows from the top, as the label is placed.
void CBlobObjectPage::Annotate() {
    CAnalysisVision& analysis = Analysis(m_engine);
    double x = 0;
    double y = 0;
    // The index is held against the current count, as the analysis is shared and may have run
    // again since the last Update. The centroid is asked for last, once the index is known to be
    // in range.
    if (!m_doc || m_object < 0 || m_object >= analysis.BlobAnalysisObjectsFound() ||
        !analysis.BlobAnalysisObjectCentroid(m_object, x, y))
        return;
    const int left = Truncate(x);
    const int top = Truncate(y);
    // Rows count downwards, so subtracting the reach goes up: a centroid at (120.7, 80.2) gives a
    // label from (120, 80) to (160, 40). The text repeats the shown strings, in the unit chosen on
    // the page.
    m_doc->AddDrawText({left, top, left + kLabelReach, top - kLabelReach},
                       fmt::format("A: {}, X: {}, Y: {}", m_area, m_sizeX, m_sizeY));
    m_doc->UpdateAllViews(Hint::Overlay);
}

// Lists the chosen object alone, from the strings that Update formatted.
std::vector<std::string> CBlobObjectPage::TextList() const {
    return BlobTextList({{Tr(EngineText::Area), m_area},
                         {Tr(EngineText::Diameter), m_diameter},
                         {Tr(EngineText::Perimeter), m_perimeter},
                         {Tr(Id::SizeX), m_sizeX},
                         {Tr(Id::SizeY), m_sizeY}});
}

}  // namespace kep
