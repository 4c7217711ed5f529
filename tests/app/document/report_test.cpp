/*
 * Follows inspection reports from the template to the paper: reading and writing templates,
 * filling fields with results, panel summaries and slides, the report page, and what lands on a
 * printed or previewed sheet. A test puts results into the engine and fields or a template into a
 * report, then runs a command or a fill function. It reads the outcome from the fields, from a
 * PdfPrinter installed for the scope, or from a real PDF through outside reader tools. The
 * document holds one report that the view, the commands and the printing share. Page margins and
 * the printing of the camera's picture are checked too.
 */
#include <gmock/gmock.h>

#include <fmt/format.h>
#include <QDialog>
#include <QFile>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <fstream>
#include <limits>
#include <numbers>
#include <string>
#include <tuple>

#include "app/document/commands/document_commands.h"
#include "app/document/report_template.h"
#include "app/document/reports.h"
#include "app/frames/main_frame.h"
#include "app/imageview/image_view.h"
#include "app/shell/system_settings.h"
#include "app/ui/desktop/application.h"
#include "app/ui/desktop/qt_printer.h"
#include "app/views/report_view.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/core/program/run_header.h"
#include "engine/core/records/result.h"
#include "engine/steps/matrix/run_matrix.h"
#include "platform/drawing/canvas.h"
#include "platform/drawing/pdf_printer.h"
#include "platform/drawing/picture.h"
#include "platform/drawing/surface.h"
#include "platform/drawing/view_window.h"
#include "platform/files/files.h"
#include "support/report/text_report.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/ui/reader_tool.h"

namespace kep {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsSupersetOf;
using testing::Not;
using testing::StartsWith;

// The box is 0.7 inch wide and 0.2 high: a field at 1, 1 reaches to 1.7, 1.2. Tests that need a
// larger one move its right and bottom afterwards.
ReportField Field(ReportFieldKind kind, std::string name, double left, double top,
                  std::string text = {}) {
    return {.kind = kind,
            .name = std::move(name),
            .text = std::move(text),
            .left = left,
            .top = top,
            .right = left + 0.7,
            .bottom = top + 0.2};
}

// Lengths are in inches and angles in radians, whatever unit is shown. The verdict is set by hand,
// so a test can fail a result without choosing figures for it.
CResult Measured(std::string name, double actual, ResultUnit unit = ResultUnit::Length,
                 bool passed = true) {
    CResult result{ResultType::PlusMinus, unit, 0, actual, actual, 0.01, 0.01};
    result.m_strName = std::move(name);
    result.SetPassed(passed);
    return result;
}

// Keeps the fields' order and their empty texts, so a test can tell an emptied field from one that
// is missing.
std::vector<std::string> Texts(const CTextReport& report) {
    std::vector<std::string> texts;
    for (const ReportField& field : report.fields)
        texts.push_back(field.text);
    return texts;
}

// Pages count from 0. A page that was not printed makes at() throw, which fails the test instead
// of reading past the end.
std::vector<std::string> PrintedTexts(const PdfPrinter::Document& document, std::size_t page) {
    std::vector<std::string> texts;
    for (const PdfPrinter::PlacedText& placed : document.pages.at(page))
        texts.push_back(placed.text);
    return texts;
}

// The report it works on is the document's own, so fields set here are those that the view shows
// and the commands change.
class ReportPage : public ProgramTest {
protected:
    static CTextReport& Report() { return Doc().GetReport(); }

    // With three digits the results show as 0.500, 0.250 and 90.000°. Their order matters to the
    // tests that fill fields by position.
    void StartWithResults() {
        Start({.model = 3000});
        Engine().GetControl().displayDigits = 3;
        Engine().AddResult(Measured("Bore", 0.5));
        Engine().AddResult(Measured("Slot", 0.25));
        Engine().AddResult(Measured("Tilt", std::numbers::pi / 2, ResultUnit::Angle));
    }
};

// Set smaller, a text wider than its box stays in it, clear of the field beside it and of the
// paper's edge.
TEST(ReportDrawing, ATextWiderThanItsBoxIsSetSmallerToStayInIt) {
    CTextReport report;
    report.fields = {Field(ReportFieldKind::Entry, "Remark", 1, 1,
                           "A remark far longer than the box that the sheet gives it")};
    // The surface is 5 by 2 inches, so to the right of the box there is room where an overlong
    // text would show.
    constexpr int kDpi = Surface::kDotsPerInch;
    Surface surface{{5 * kDpi, 2 * kDpi}, kWhite};
    Canvas canvas{surface};
    report.Draw(canvas, {0, 0});
    int inBox = 0;
    int beyond = 0;
    surface.Read([&](const PictureView& pixels) {
        // Only the rows of the box are looked at, from 1 to 1.2 inches down, but across the whole
        // surface.
        for (int y = kDpi; y < 1.2 * kDpi; ++y) {
            for (int x = 0; x < pixels.size.width; ++x) {
                if (pixels.ColorAt(x, y) == kWhite)
                    continue;
                // The box ends at 1 + 0.7 = 1.7 inches; one more pixel is allowed for its edge.
                // Ink further right means the text ran over.
                ++(x <= 1.7 * kDpi + 1 ? inBox : beyond);
            }
        }
    });
    EXPECT_GT(inBox, 0) << "drawn";
    EXPECT_EQ(beyond, 0) << "within its box";
}

// A field for which there is no result is emptied, so that no figure of an earlier part stands
// under this part's date and time.
TEST_F(ReportPage, MeasureFieldsTakeTheResultsInOrderAndThoseBeyondThemAreEmptied) {
    StartWithResults();
    using enum ReportFieldKind;
    // The fourth field already holds a figure, as if from an earlier part, and there are only
    // three results for four fields.
    Report().fields = {Field(Label, "Title", 1, 0.5, "Inspection"), Field(Measure, "m1", 1, 1),
                       Field(Measure, "m2", 1, 1.5), Field(Measure, "m3", 1, 2),
                       Field(Measure, "m4", 1, 2.5, "10.0000")};
    // With 0 the results are taken by position, so the fields' names need not match the results'.
    Settings().report.dataType = 0;
    FillReportMeasures(Doc());
    EXPECT_THAT(Texts(Report()), ElementsAre("Inspection", "0.500", "0.250", "90.000°", ""));

    // A change of the angle's unit reaches the fields here through the next fill, so each change
    // is followed by one.
    Engine().GetControl().angleUnit = AngleUnit::DegreesMinutesSeconds;
    FillReportMeasures(Doc());
    EXPECT_EQ(Report().fields[3].text, "90°0'0\"");

    Engine().GetControl().angleUnit = AngleUnit::Radians;
    FillReportMeasures(Doc());
    // Half of pi is 1.5708, which three digits show as 1.571.
    EXPECT_EQ(Report().fields[3].text, "1.571") << "radians carry no mark";
}

TEST_F(ReportPage, ByNameTheLastResultOfThatNameWinsWhateverTheCaseAndANameMissingIsEmptied) {
    StartWithResults();
    // "Bore" with 0.5 and "BORE" with 0.75 both match the field "bore". The later one is taken,
    // giving 0.750.
    Engine().AddResult(Measured("BORE", 0.75));
    Report().fields = {Field(ReportFieldKind::Measure, "bore", 1, 1),
                       Field(ReportFieldKind::Measure, "Missing", 1, 2, "10.0000")};
    // With 1 the fields look for results by name.
    Settings().report.dataType = 1;
    FillReportMeasures(Doc());
    EXPECT_THAT(Texts(Report()), ElementsAre("0.750", ""));
}

// A report saved filled, reopened after a restart with no results at all: Get Results stamps
// today's time and leaves no figure of the part it was saved with.
TEST_F(ReportPage, GetResultsWithoutResultsLeavesNoFigureOfTheSavedReport) {
    Start({.model = 3000, .simulated = true});
    const std::filesystem::path saved = Engine().GetResultFolder() / "filled.rpt";
    {
        // A second report object prepares the file, so the document's own report is still
        // untouched when it is opened below.
        CTextReport filled;
        ASSERT_TRUE(filled.Open(Engine().GetResultFolder() / "inspection.rpt"));
        for (ReportField* field : filled.FieldsOf(ReportFieldKind::Measure))
            field->text = "10.0000";
        ASSERT_TRUE(filled.Save(saved));
    }
    // Guards the premise: with a result present, a filled field would be right.
    ASSERT_EQ(Engine().GetResultTotal(), 0);
    App().MainFrame().ShowPage(Page::Report);
    // The page becomes visible only once events are served, and the command below is meant for the
    // page that is shown.
    ASSERT_TRUE(ServeUntil([&] { return Doc().FindView<CReportView>()->isVisible(); }));
    ASSERT_TRUE(Report().Open(saved));
    // Without a measure field the loop below would pass without having checked anything.
    ASSERT_FALSE(Report().FieldsOf(ReportFieldKind::Measure).empty());
    Command(CommandId::ReportGetResults);
    for (const ReportField* field : Report().FieldsOf(ReportFieldKind::Measure))
        EXPECT_EQ(field->text, "") << field->name;
}

/// A landscape page with a title, a measure field and a ticked box, as the binary templates of
/// earlier versions hold it.
constexpr std::uint8_t kBinaryTemplate[] = {
    0x4b, 0x52, 0x50, 0x54, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x26, 0x40, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x21, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xe8, 0x3f, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0xe8, 0x3f, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xe0, 0x3f, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0xe8, 0x3f, 0x03, 0x00, 0x00, 0x00, 0x05, 0x54, 0x69, 0x74, 0x6c, 0x65,
    0x07, 0x42, 0x72, 0x61, 0x63, 0x6b, 0x65, 0x74, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xf0, 0x3f,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xe0, 0x3f, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x40,
    0x9a, 0x99, 0x99, 0x99, 0x99, 0x99, 0xe9, 0x3f, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x40,
    0x00, 0x46, 0x00, 0x04, 0x42, 0x6f, 0x72, 0x65, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xf0,
    0x3f, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xf4, 0x3f, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04,
    0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xf8, 0x3f, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x24,
    0x40, 0x00, 0x4c, 0x00, 0x06, 0x53, 0x65, 0x61, 0x6c, 0x65, 0x64, 0x06, 0x53, 0x65, 0x61, 0x6c,
    0x65, 0x64, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0xf4, 0x3f, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x14, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0xf8, 0x3f, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x24, 0x40, 0x01,
};

// Used for the old binary file and for the text written from it, so both must give the same page.
// Numbers are compared exactly: the text has to carry enough digits to come back as the same
// value. An ASSERT here ends only this function, not the calling test.
void ExpectTheBinaryTemplatesPage(const CTextReport& report) {
    EXPECT_EQ(report.pageWidth, 11);
    EXPECT_EQ(report.pageHeight, 8.5);
    EXPECT_EQ(report.topMargin, 0.5);
    EXPECT_EQ(report.leftMargin, 0.75);
    ASSERT_EQ(report.fields.size(), 3u);
    const ReportField& title = report.fields[0];
    EXPECT_EQ(title.kind, ReportFieldKind::Label);
    EXPECT_EQ(title.text, "Bracket");
    EXPECT_EQ(title.fontPoints, 14);
    EXPECT_EQ(title.bottom, 0.8);
    EXPECT_EQ(report.fields[1].kind, ReportFieldKind::Measure);
    EXPECT_EQ(report.fields[1].name, "Bore");
    EXPECT_EQ(report.fields[1].right, 2.5);
    EXPECT_EQ(report.fields[2].kind, ReportFieldKind::Check);
    EXPECT_TRUE(report.fields[2].marked);
}

TEST_F(ReportPage, ABinaryTemplateOfEarlierVersionsIsReadAndSavedAsText) {
    Start();
    const auto old = home / "Result/old.rpt";
    ASSERT_TRUE(SaveFile(old, kBinaryTemplate));
    CTextReport report;
    ASSERT_TRUE(report.Open(old));
    ExpectTheBinaryTemplatesPage(report);

    const auto saved = home / "Result/new.rpt";
    ASSERT_TRUE(report.Save(saved));
    const std::string text = home.Read("Result/new.rpt");
    // Looks at the written text itself, to show that the old format was turned into the new one
    // and not copied.
    EXPECT_THAT(text, StartsWith("# kep report template\n"));
    EXPECT_THAT(text, testing::HasSubstr("[field]\nkind = measure\nname = Bore\n"));
    CTextReport again;
    // A fresh object reads the new file, so nothing can be left over from reading the old one.
    ASSERT_TRUE(again.Open(saved));
    ExpectTheBinaryTemplatesPage(again);
}

TEST_F(ReportPage, ATextTemplateIsReadAsTypedAndAMistypedOneIsRefused) {
    Start();
    // The sheet mixes what a hand may type: an equals sign with or without blanks, box numbers
    // parted by commas or by blanks, and line ends of both kinds. In the file, a backslash with n
    // stands for a line break and two backslashes for one.
    home.Write("Result/typed.rpt",
               "# inspection sheet\n"
               "[page]\nwidth = 8.5\nheight=11\n\n"
               "[field]\nkind = label\nname = Title\ntext = Line one\\nline two \\\\ end\n"
               "box = 1, 0.5, 4, 1\nfont = 12\n"
               "[field]\r\nkind = entry\r\nname = Operator\r\nbox = 1 1.5 3 1.7\r\n");
    CTextReport report;
    ASSERT_TRUE(report.Open(home / "Result/typed.rpt"));
    ASSERT_EQ(report.fields.size(), 2u);
    EXPECT_EQ(report.fields[0].text, "Line one\nline two \\ end");
    EXPECT_EQ(report.fields[0].fontPoints, 12);
    EXPECT_EQ(report.fields[1].kind, ReportFieldKind::Entry);
    EXPECT_EQ(report.fields[1].bottom, 1.7);
    EXPECT_EQ(report.fields[1].fontPoints, 10) << "the default";

    // Each text has one fault, named beside it for the failure message.
    const struct {
        const char* text;
        const char* fault;
    } kMistyped[] = {
        {"[page]\nwidht = 8\n", "an unknown key"},
        {"[field]\nkind = picture\n", "an unknown kind"},
        {"[field]\nbox = 1, 2, 3\n", "a box of three numbers"},
        {"[field]\nfont = twelve\n", "no number"},
        {"[field]\nbox = 1, 2, 300, 4\n", "off any page"},
        {"name = Title\n", "outside a section"},
        {"[field]\ntext = a \\q b\n", "an unknown escape"},
        {"[field]\ntext = ends in \\\n", "a lone backslash at the end"},
    };
    for (const auto& [text, fault] : kMistyped) {
        home.Write("Result/bad.rpt", text);
        EXPECT_FALSE(report.Open(home / "Result/bad.rpt")) << fault;
        // The report still holds the two fields of the sheet read before, so a refused file
        // changes nothing, not even in part.
        EXPECT_EQ(report.fields.size(), 2u) << fault;
    }
}

// What kep writes it reads back as it was, and writes again to the byte, whatever the texts hold.
TEST_F(ReportPage, ASavedTemplateReopensToTheSameFieldsAndBytes) {
    Start();
    using enum ReportFieldKind;
    CTextReport report;
    // 1.1 + 2.2 and a third have no short decimal form, so they come back equal only if they are
    // written with enough digits.
    report.pageWidth = 1.1 + 2.2;
    report.leftMargin = 1.0 / 3;
    // The texts hold what has a meaning in the file itself: blanks at the ends, a backslash, an
    // equals sign, a number sign, a tab and line breaks. The last text is a single blank, which
    // must not come back empty.
    report.fields = {Field(Label, " Indented", 1, 1, "  Total: \\ = # 5 "),
                     Field(Entry, "Tab\tName", 1, 2, "line\r\nbreak\\"),
                     Field(Check, "Sealed", 1.125, 3, " ")};
    report.fields[2].marked = true;
    report.fields[2].fontPoints = 10.5;
    ASSERT_TRUE(report.Save(home / "Result/first.rpt"));

    CTextReport loaded;
    ASSERT_TRUE(loaded.Open(home / "Result/first.rpt"));
    EXPECT_EQ(loaded.pageWidth, report.pageWidth);
    EXPECT_EQ(loaded.leftMargin, report.leftMargin);
    ASSERT_EQ(loaded.fields.size(), report.fields.size());
    for (std::size_t at = 0; at < report.fields.size(); ++at) {
        const ReportField& is = loaded.fields[at];
        const ReportField& was = report.fields[at];
        SCOPED_TRACE(was.name);
        EXPECT_EQ(is.kind, was.kind);
        EXPECT_EQ(is.name, was.name);
        EXPECT_EQ(is.text, was.text);
        // Compares the four edges at once.
        EXPECT_EQ(std::tie(is.left, is.top, is.right, is.bottom),
                  std::tie(was.left, was.top, was.right, was.bottom));
        EXPECT_EQ(is.fontPoints, was.fontPoints);
        EXPECT_EQ(is.marked, was.marked);
    }
    ASSERT_TRUE(loaded.Save(home / "Result/second.rpt"));
    // The second file is written from what was read, so equal bytes show that nothing drifts when
    // a template is saved again and again.
    EXPECT_EQ(home.Read("Result/second.rpt"), home.Read("Result/first.rpt"));
}

TEST_F(ReportPage, ATemplateRoundTripsAndADamagedOneLeavesThePageAsItWas) {
    Start();
    CTextReport report;
    report.pageWidth = 11;
    report.fields = {Field(ReportFieldKind::Check, "Sealed", 1, 1, "Sealed")};
    report.fields[0].marked = true;
    const std::filesystem::path file = home / "Result/page.rpt";
    ASSERT_TRUE(report.Save(file));
    CTextReport loaded;
    ASSERT_TRUE(loaded.Open(file));
    EXPECT_EQ(loaded.pageWidth, 11);
    ASSERT_EQ(loaded.fields.size(), 1u);
    EXPECT_EQ(loaded.fields[0].name, "Sealed");
    EXPECT_TRUE(loaded.fields[0].marked);

    // Nothing after the opening letters makes a template, so opening fails and the one field
    // loaded before must still be there.
    home.Write("Result/bad.rpt", "KRPT and then nothing sensible");
    EXPECT_FALSE(loaded.Open(home / "Result/bad.rpt"));
    EXPECT_EQ(loaded.fields.size(), 1u);
}

// Templates written by hand, or before the page counted its fields, have no count and are read as
// they stand; a count that is no count is refused.
TEST_F(ReportPage, ATemplateWithoutItsCountOfFieldsIsReadAsItStands) {
    Start();
    const std::string page = "[page]\nwidth = 8.5\nheight = 11\n";
    const std::string field = "[field]\nkind = date\nname = Date\nbox = 1, 1, 2, 1.2\n";
    // The same field stands twice and no count is given, so both must be taken as they come.
    home.Write("Result/hand.rpt", page + field + field);
    CTextReport loaded;
    ASSERT_TRUE(loaded.Open(home / "Result/hand.rpt"));
    EXPECT_EQ(loaded.fields.size(), 2u);

    // A negative number, a word, nothing at all, and a number in exponent form: none of them is
    // accepted as a count.
    for (const char* count : {"-1", "two", "", "1e9"}) {
        home.Write("Result/hand.rpt", page + "fields = " + count + "\n" + field);
        // This form of Open also hands back the reason for a refusal.
        std::string problem;
        EXPECT_FALSE(loaded.Open(home / "Result/hand.rpt", problem)) << count;
        EXPECT_EQ(problem, "a report template's count of fields that is no count") << count;
        // The two fields read from the first file stay after each refusal.
        EXPECT_EQ(loaded.fields.size(), 2u) << count;
    }
}

// Through the page's Open: a template cut short is named with what is missing, and the page and
// the template that the next start opens stay as they were. Every field that kep writes has its
// box, so a field without one is where the file was cut; a file of no section at all holds no
// template; a page that ends before its count and its fields is one cut inside the page; and one
// cut exactly between fields holds fewer than its page counts.
TEST_F(ReportPage, OpenRefusesATemplateCutShortNamesItAndKeepsTheOneInUse) {
    Start({.model = 3000});
    App().MainFrame().ShowPage(Page::Report);
    const std::filesystem::path good = Engine().GetResultFolder() / "inspection.rpt";
    // The whole template is opened through the command first, so that its path is stored as the
    // one in use and can be compared later.
    desktop.WillChoose(good);
    Command(CommandId::OpenReport);
    const std::size_t fields = Report().fields.size();
    // With more than three fields, the cuts after none, after one and before the last are
    // different cases.
    ASSERT_GT(fields, 3u);

    const std::string whole = home.Read(good);
    // The places to cut are searched for in the shipped template and not counted, so they hold
    // when its texts change.
    const std::size_t firstField = whole.find("[field]");
    const std::size_t secondField = whole.find("[field]", firstField + 1);
    // The message expected when the page's count is larger than the number of fields that follow.
    const auto holds = [&](int count) {
        return fmt::format("the template holds {} of the {} fields that its page names", count,
                           fields);
    };
    // A cut keeps what lies before the place found. For the page's first line, adding 9 keeps the
    // seven characters of "width =" and two more, so the line has begun but the count of fields is
    // missing. In the later cases a search from the second field finds that field's own box or
    // kind.
    const struct {
        std::string text;
        const char* cut;
        std::string cause;
    } kCut[] = {
        {"", "nothing", "no report template in the file"},
        {whole.substr(0, whole.find("[page]")), "within the heading's comments",
         "no report template in the file"},
        {whole.substr(0, whole.find("box", secondField)), "before a field's box",
         "a report field without its box"},
        {whole.substr(0, whole.find("kind", secondField)), "after a field's head",
         "a report field without its box"},
        {whole.substr(0, whole.find("fields =")), "inside the page, before its count",
         "a report page that ends before its fields"},
        {whole.substr(0, whole.find("width =") + 9), "inside the page's first line",
         "a report page that ends before its fields"},
        {whole.substr(0, firstField), "after the page", holds(0)},
        {whole.substr(0, secondField), "between the first two fields", holds(1)},
        {whole.substr(0, whole.rfind("[field]")), "before the last field",
         holds(static_cast<int>(fields) - 1)},
    };
    const std::filesystem::path cut = Engine().GetResultFolder() / "cut.rpt";
    for (const auto& [text, where, cause] : kCut) {
        home.Write(cut, text);
        desktop.WillChoose(cut);
        Command(CommandId::OpenReport);
        // One message a round: taking the messages empties the list for the next cut.
        EXPECT_THAT(desktop.TakeMessages(),
                    ElementsAre("Fail to open: " + cut.string() + ": " + cause))
            << where;
        EXPECT_EQ(Report().fields.size(), fields) << where;
        // The path in use must not move to the cut file, or the next start would try to open that
        // one.
        EXPECT_EQ(Settings().report.templatePath, good.string()) << where;
    }
}

/// Two parts on a line, named at the data entry as the operator would; the first `ran` of them
/// have been run.
void EnterTwoParts(CKEDoc& doc, std::vector<int> flags = {}, int ran = 2) {
    CRunMatrix& matrix = doc.Engine().GetRunMatrix();
    ASSERT_TRUE(matrix.CreateLine(2));
    // The loop names whichever part is active, so it must begin at the first.
    matrix.SetFirstPart();
    for (const char* name : {"S0041", "S0042"}) {
        matrix.GetActivePart()->name = name;
        // The count is compared before it is lowered. With `ran` at 1, the first part gets 1 > 0,
        // which is true, and the second 0 > 0, which is false.
        matrix.GetActivePart()->SetRunFlag(ran-- > 0);
        matrix.SetNextPart();
    }
    // In order: the operator, the part number, the text printed for the fourth option, and the
    // ending added to the serial numbers, so S0041 is printed as S0041-A.
    doc.GetDataEntry().texts = {"Ann", "PN-7", "cracked", "-A"};
    // Left empty, the numbers stand for a data entry in which no test or option was chosen.
    doc.GetDataEntry().numbers = std::move(flags);
}

/// A summary page of two rows of five, the serial numbers beside them.
void SaveTwoRowSummary(const std::filesystem::path& file) {
    using enum ReportFieldKind;
    CTextReport summary;
    summary.fields = {Field(Entry, "Operator", 1, 0.5), Field(Entry, "SerialNumber1", 0.5, 1),
                      Field(Entry, "SerialNumber2", 0.5, 1.25)};
    // Five to a row: i = 7 gives Measure8, at 2 + 7 % 5 = 4 inches across and in the second row at
    // 1.25.
    for (int i = 0; i < 10; ++i)
        summary.fields.push_back(
            Field(Measure, fmt::format("Measure{}", i + 1), 2 + i % 5, i < 5 ? 1 : 1.25));
    ASSERT_TRUE(summary.Save(file));
}

// Rows count from 0 and columns from 1, so row 1 begins at Measure6. The report must hold the five
// fields, as what Find returns is used unchecked.
std::vector<std::string> SummaryRow(CTextReport& report, int row) {
    std::vector<std::string> texts;
    for (int column = 1; column <= 5; ++column)
        texts.push_back(report.Find(fmt::format("Measure{}", row * 5 + column))->text);
    return texts;
}

// Each part's row holds that part's results and no other's, in whole millimetres, the fifth with
// the verdict of all the part's results; where the results cannot be told apart by part, no row
// shows a value.
TEST_F(ReportPage, TheSummaryPrintsEachPartsResultsInItsRowAndBlanksPastThem) {
    Start({.model = 3000});
    // 2 is the panel mode, the one in which a summary is made.
    Settings().general.operation = 2;
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    // Written after the start, over the template that the start put into the result folder.
    SaveTwoRowSummary(Engine().GetResultFolder() / "summary.rpt");
    using Row = std::vector<std::string>;
    // A place without a value holds two blanks and not an empty text.
    const Row none(5, "  ");
    // The results are shared among the parts that ran. Seven a part: 14 / 2 = 7, so the first part
    // has 10 to 16 and the second begins at 17. Five are shown, but result 6, the first part's
    // seventh, failed, and so its row ends in FAIL. Seven results for two parts do not divide
    // evenly, and both rows stay blank.
    const struct {
        const char* what;
        int results;
        int failed;  ///< the result that failed, or -1
        int ran;
        Row first;
        Row second;
    } kCases[] = {
        {"five a part",
         10,
         9,
         2,
         {"10", "11", "12", "13", " 14     PASS"},
         {"15", "16", "17", "18", " 19     FAIL"}},
        {"one a part", 2, -1, 2, {"10", "  ", "  ", "  ", "  "}, {"11", "  ", "  ", "  ", "  "}},
        {"seven a part, the first part's last failed",
         14,
         6,
         2,
         {"10", "11", "12", "13", " 14     FAIL"},
         {"17", "18", "19", "20", " 21     PASS"}},
        {"the second part not run", 5, -1, 1, {"10", "11", "12", "13", " 14     PASS"}, none},
        {"not shared evenly", 7, -1, 2, none, none},
        {"no part run", 5, -1, 0, none, none},
    };
    PdfPrinter printer;
    const ScopedPrinter installed{printer};
    for (const auto& [what, results, failed, ran, first, second] : kCases) {
        SCOPED_TRACE(what);
        // Results and parts are cleared in each round, as leftovers would change the share of a
        // part.
        Engine().ClearResults();
        Engine().GetRunMatrix() = {};
        EnterTwoParts(Doc(), {}, ran);
        // Divided by 25.4, the values are 10, 11, 12 and so on in millimetres, so a printed figure
        // tells which result it came from.
        for (int i = 0; i < results; ++i)
            Engine().AddResult(
                Measured(fmt::format("R{}", i), (10 + i) / 25.4, ResultUnit::Length, i != failed));
        MakeSummaryReport(Doc(), SummaryReport::Summary);
        EXPECT_EQ(SummaryRow(Report(), 0), first);
        EXPECT_EQ(SummaryRow(Report(), 1), second);
        EXPECT_EQ(Report().Find("Measure100")->text, "  ");
    }
    // A document was printed for each case, including those whose rows are blank.
    ASSERT_EQ(printer.Documents().size(), std::size(kCases));
    // The first case prints the operator and the serial numbers beside the figures, so the rows
    // can be told apart on paper too.
    EXPECT_THAT(PrintedTexts(printer.Documents().front(), 0),
                IsSupersetOf({"Ann", "S0041-A", "S0042-A", "10", " 14     PASS", " 19     FAIL"}));
    EXPECT_EQ(Report().Find("SerialNumber3"), nullptr) << "no third part";
}

// A run of a sample of the parts: the summary and the slides list the parts measured, and
// making them draws no new sample.
TEST_F(ReportPage, ASampledRunsReportsListThePartsThatWereMeasured) {
    Start({.model = 3000});
    Settings().general.operation = 2;
    SaveTwoRowSummary(Engine().GetResultFolder() / "summary.rpt");
    CRunMatrix& matrix = Engine().GetRunMatrix();
    ASSERT_TRUE(matrix.CreateLine(10));
    // With a random sample a new draw could choose other parts, which the last loop would notice.
    matrix.measureType = MatrixMeasure::Random;
    // Part 3 alone is chosen and run, as if the draw had picked it. The others have names too, so
    // a wrong one in the report could be recognised.
    for (int part = 0; part < 10; ++part) {
        CPart& each = *matrix.GetLinePart(part);
        each.name = fmt::format("S{}", part);
        each.EnableSelection(part == 3);
        each.SetRunFlag(part == 3);
    }
    // The last text is empty, so the serial number is printed as it is: S3.
    Doc().GetDataEntry().texts = {"Ann", "PN-7", "", ""};
    Engine().AddResult(Measured("R0", 12, ResultUnit::Length));
    PdfPrinter printer;
    const ScopedPrinter installed{printer};
    MakeSummaryReport(Doc(), SummaryReport::Summary);
    EXPECT_EQ(Report().Find("SerialNumber1")->text, "S3");
    EXPECT_EQ(Report().Find("Measure1")->text, "12");
    MakeSummaryReport(Doc(), SummaryReport::Slides);
    ASSERT_EQ(printer.Documents().size(), 2u) << "one slide";
    // The slide is the second document, after the summary.
    EXPECT_THAT(PrintedTexts(printer.Documents()[1], 0), IsSupersetOf({"S3", " 12       PASS"}));
    // The choice of parts must be the same as before the two reports were made.
    for (int part = 0; part < 10; ++part)
        EXPECT_EQ(matrix.GetLinePart(part)->IfSelected(), part == 3) << part;
}

// A strip of a grid file longer than the first has parts that the run never reaches (the run
// walks every strip as far as the first one goes); the slides list the parts the run measured,
// in its order, as the summary does.
TEST_F(ReportPage, TheSlidesFollowTheRunThroughStripsOfDifferentLengths) {
    Start({.model = 3000});
    Settings().general.operation = 2;
    CRunMatrix& matrix = Engine().GetRunMatrix();
    ASSERT_TRUE(matrix.CreateGrid(3, 1));
    // Only the second of the three strips gets a second part; the first keeps one, and that sets
    // how far the run goes in the others.
    matrix.GetPanel(0)->strips[1].parts[0].resize(2);
    // An index is panel, strip and part. X is the extra part, at place 1 of strip 1.
    const std::array<std::pair<PartIndex, const char*>, 4> parts{
        {{{0, 0, 0}, "A"}, {{0, 1, 0}, "B"}, {{0, 1, 1}, "X"}, {{0, 2, 0}, "C"}}};
    for (const auto& [at, name] : parts) {
        CPart& part = *matrix.GetPart(at);
        part.name = name;
        // X is selected like the rest, so being selected does not tell it from the parts that were
        // measured; its missing run flag does.
        part.EnableSelection(true);
        part.SetRunFlag(std::string_view{name} != "X");
    }
    // Three results for three measured parts: A has 10, B 11 and C 12. Counting X as a part would
    // spoil this share.
    for (int i = 0; i < 3; ++i)
        Engine().AddResult(Measured(fmt::format("R{}", i), 10 + i));
    PdfPrinter printer;
    const ScopedPrinter installed{printer};
    MakeSummaryReport(Doc(), SummaryReport::Slides);
    ASSERT_EQ(printer.Documents().size(), 3u) << "a slide for each part measured";
    for (std::size_t slide = 0; slide < 3; ++slide) {
        // Braces around one character make a text of that one letter.
        const std::string name{"ABC"[slide]};
        EXPECT_THAT(PrintedTexts(printer.Documents()[slide], 0),
                    IsSupersetOf({name, fmt::format(" {}       PASS", 10 + slide)}))
            << name;
    }
}

// The serial numbers and the operator come from the data entry, not from the run header; the
// summary is made only in the panel mode.
TEST_F(ReportPage, TheSummaryNamesWhatTheDataEntryGaveOnlyInThePanelMode) {
    Start({.model = 3000});
    Settings().general.operation = 2;
    EnterTwoParts(Doc());
    // The header differs from the data entry in operator, part number and serial ending, so a text
    // taken from the wrong place would show, such as S0041-H.
    Engine().GetRunHeader().values = {"Header operator", "Header part", "", "-H"};
    SaveTwoRowSummary(Engine().GetResultFolder() / "summary.rpt");
    PdfPrinter printer;
    const ScopedPrinter installed{printer};
    MakeSummaryReport(Doc(), SummaryReport::Summary);
    ASSERT_EQ(printer.Documents().size(), 1u);
    const PdfPrinter::Document& page = printer.Documents().front();
    EXPECT_THAT(page.pdf, StartsWith("%PDF-"));
    EXPECT_GT(page.pdf.size(), 1000u);
    EXPECT_THAT(PrintedTexts(page, 0), IsSupersetOf({"Ann", "S0041-A", "S0042-A"}));
    EXPECT_THAT(PrintedTexts(page, 0), Not(Contains("Header operator")))
        << "the data entry names the operator";

    Settings().general.operation = 0;
    MakeSummaryReport(Doc(), SummaryReport::Summary);
    // The count is still that of the first report: outside the panel mode nothing was printed.
    EXPECT_EQ(printer.Documents().size(), 1u) << "only in the panel mode";
}

// The test chosen marks one of two selects, the options tick the checks, and the fourth option
// prints its own text; without flags the template's marks stand.
TEST_F(ReportPage, TheDataEntrysTestAndOptionsMarkTheSummarysChoices) {
    Start({.model = 3000});
    Settings().general.operation = 2;
    using enum ReportFieldKind;
    CTextReport summary;
    // Two selects and four checks, with the first of each kind marked, so a mark that stays and a
    // mark that is taken away can both be seen.
    summary.fields = {
        Field(Select, "First", 1, 0.5, "1st Test"), Field(Select, "Second", 2, 0.5, "2nd Test"),
        Field(Check, "A", 1, 1, "01358"),           Field(Check, "B", 2, 1, "07506"),
        Field(Check, "C", 3, 1, "07480"),           Field(Check, "D", 4, 1, "Option4")};
    summary.fields[0].marked = true;
    summary.fields[2].marked = true;
    ASSERT_TRUE(summary.Save(Engine().GetResultFolder() / "summary.rpt"));
    // The first flag is the test, 0 or 1, and the next four are the options. {1, 0, 1, 0, 1} marks
    // the second test and options B and D, and D then prints "cracked". {0, 1} ends early: the
    // options it does not name are left unmarked.
    const struct {
        std::vector<int> flags;
        std::vector<bool> marks;
        const char* fourth;
    } kCases[] = {
        {{}, {true, false, true, false, false, false}, "Option4"},
        {{1, 0, 1, 0, 1}, {false, true, false, true, false, true}, "cracked"},
        {{0, 1, 0, 1, 0}, {true, false, true, false, true, false}, "Option4"},
        {{0, 1}, {true, false, true, false, false, false}, "Option4"},
    };
    PdfPrinter printer;
    const ScopedPrinter installed{printer};
    for (const auto& [flags, marks, fourth] : kCases) {
        SCOPED_TRACE(testing::PrintToString(flags));
        // The parts are laid out afresh each time, as EnterTwoParts creates the line again.
        Engine().GetRunMatrix() = {};
        EnterTwoParts(Doc(), flags);
        MakeSummaryReport(Doc(), SummaryReport::Summary);
        std::vector<bool> marked;
        // Collects the marks in the order of the fields, which is the order of the table's
        // expected ones.
        for (const ReportField& field : Report().fields)
            marked.push_back(field.marked);
        EXPECT_EQ(marked, marks);
        EXPECT_EQ(Report().Find("D")->text, fourth);
    }
}

/// The templates that come with kep, in the source tree.
std::filesystem::path ShippedTemplate(std::string_view name) {
    // The source folder is built into the test at compile time, so the templates are found
    // wherever the test is run from.
    return std::filesystem::path{QT_TESTCASE_SOURCEDIR} / "../../share/reports" / name;
}

// Opened in binary mode, so that comparing two files compares their bytes and no line end is
// changed.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in{file, std::ios::binary};
    return {std::istreambuf_iterator<char>{in}, {}};
}

TEST_F(ReportPage, TheShippedTemplatesHoldTheFieldsThatTheReportsFill) {
    Start({.model = 3000});
    // A template and the code that fills it are tied by these names alone, so renaming a field in
    // a template must be matched in that code.
    const struct {
        const char* file;
        std::vector<std::string> names;
    } kTemplates[] = {
        {"summary.rpt",
         {"Operator", "PartNumber", "Date", "Time", "SerialNumber1", "SerialNumber2", "Measure1",
          "Measure2", "Measure5", "Measure6", "Measure10", "FirstTest", "SecondTest", "Option1",
          "Option4"}},
        {"slide.rpt",
         {"Operator", "PartNumber", "Date", "Time", "SerialNumber", "Measure1", "FirstTest",
          "Option4"}},
        {"inspection.rpt", {"Operator", "PartNumber", "Date", "Time", "Measure1", "Picture"}},
    };
    for (const auto& [file, names] : kTemplates) {
        SCOPED_TRACE(file);
        CTextReport report;
        // Read from the source tree and not from the result folder, so this tests what is shipped
        // even if an installed copy differs.
        ASSERT_TRUE(report.Open(ShippedTemplate(file)));
        for (const std::string& name : names)
            EXPECT_NE(report.Find(name), nullptr) << name;
    }
}

// As a fresh installation has them: kep puts its templates into the result folder at start.
TEST_F(ReportPage, TheShippedSummaryAndSlidesPrintARunsResults) {
    Start({.model = 3000});
    Settings().general.operation = 2;
    // The flags choose the first test and the first and fourth options; the fourth brings the text
    // "cracked" onto the page.
    EnterTwoParts(Doc(), {0, 1, 0, 0, 1});
    // Seven results a part: 10 to 16 for the first and 17 to 23 for the second. Result 6, with the
    // value 16, fails.
    for (int i = 0; i < 14; ++i)
        Engine().AddResult(Measured(fmt::format("R{}", i), 10 + i, ResultUnit::Length, i != 6));
    for (const char* name : {"summary.rpt", "slide.rpt", "inspection.rpt"})
        EXPECT_EQ(ReadText(Engine().GetResultFolder() / name), ReadText(ShippedTemplate(name)))
            << name;

    PdfPrinter printer;
    const ScopedPrinter installed{printer};
    MakeSummaryReport(Doc(), SummaryReport::Summary);
    MakeSummaryReport(Doc(), SummaryReport::Slides);
    ASSERT_EQ(printer.Documents().size(), 3u) << "the summary and a slide for each part";
    // The summary stops at the fifth value but judges the whole part: 14 itself passed and stands
    // with FAIL because of the 16.
    EXPECT_THAT(PrintedTexts(printer.Documents()[0], 0),
                IsSupersetOf({"Panel summary", "Ann", "PN-7", "S0041-A", "S0042-A", "10", "13",
                              " 14     FAIL", "17", " 21     PASS", "cracked"}));
    // A slide gives each result its own verdict, so here 10 passes and 16 fails, and places
    // without a result hold two blanks.
    EXPECT_THAT(
        PrintedTexts(printer.Documents()[1], 0),
        IsSupersetOf({"Part report", "S0041-A", "Ann", " 10       PASS", " 16       FAIL", "  "}));
    EXPECT_THAT(PrintedTexts(printer.Documents()[1], 0), Not(Contains(" 17       PASS")))
        << "the second part's";
    EXPECT_THAT(PrintedTexts(printer.Documents()[2], 0),
                IsSupersetOf({"S0042-A", " 17       PASS", " 23       PASS"}));
    // Only when the variable names a folder are the pages kept there, for someone to look at. The
    // checks do not depend on it.
    if (const QString folder = qEnvironmentVariable("KEP_SCREENSHOTS"); !folder.isEmpty()) {
        // The first two documents: the summary and the first part's slide.
        for (std::size_t n : {0U, 1U}) {
            const auto pdf = std::filesystem::path{folder.toStdString()} /
                             fmt::format("{}.pdf", n == 0 ? "summary" : "slide");
            // The bytes are only viewed through the cast, not copied, so the printer that holds
            // them has to live until they are written.
            const std::string& bytes = printer.Documents()[n].pdf;
            ASSERT_TRUE(
                SaveFile(pdf, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}));
        }
    }
}

TEST_F(ReportPage, ATemplateTheOperatorChangedIsNotReplacedAtStart) {
    // Written before the start, so the start finds a template already in place and must leave it.
    home.Write("Result/summary.rpt", "# kept\n[page]\nwidth = 8.5\nheight = 11\n");
    Start({.model = 3000});
    EXPECT_EQ(ReadText(Engine().GetResultFolder() / "summary.rpt"),
              "# kept\n[page]\nwidth = 8.5\nheight = 11\n");
}

TEST_F(ReportPage, AMissingSummaryTemplateIsReportedAndNothingPrinted) {
    Start({.model = 3000});
    Settings().general.operation = 2;
    // Removed after the start, since the start itself puts the shipped template there.
    std::filesystem::remove(Engine().GetResultFolder() / "slide.rpt");
    PdfPrinter printer;
    const ScopedPrinter installed{printer};
    MakeSummaryReport(Doc(), SummaryReport::Slides);
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre("Fail to load SUMMARY.RPT"));
    EXPECT_THAT(printer.Documents(), testing::IsEmpty());
}

TEST_F(ReportPage, TheViewShowsThePageWithTheRunsResultsAndPrintsIt) {
    StartWithResults();
    Report().fields = {Field(ReportFieldKind::Measure, "m1", 1, 1),
                       Field(ReportFieldKind::Date, "Date", 5, 0.5)};
    App().MainFrame().ShowPage(Page::Report);
    CReportView* view = Doc().FindView<CReportView>();
    ASSERT_NE(view, nullptr);
    // Waits until the view is shown and has been given its size; before that the places picked in
    // the screenshot would mean nothing.
    ASSERT_TRUE(ServeUntil([&] { return view->isVisible() && view->width() > 500; }));
    view->GetResults();
    EXPECT_EQ(Report().fields[0].text, "0.500");
    EXPECT_THAT(Report().fields[1].text, Not(testing::IsEmpty())) << "stamped";

    const QImage shown = WindowDriver{view->Sheet()}.Screenshot("report_view");
    // Half across and a quarter down lies on the page, while the pixel at 2, 2 lies on the ground
    // around it.
    const QPoint corner{view->width() / 2, view->height() / 4};
    EXPECT_EQ(shown.pixelColor(2, 2), QColor(128, 128, 128)) << "the ground";
    EXPECT_EQ(shown.pixelColor(corner), QColor(Qt::white)) << "the page";

    PdfPrinter printer;
    const ScopedPrinter installed{printer};
    // Prints the same fields that the view shows, so the 0.500 taken above must be on the paper.
    ASSERT_TRUE(Doc().PrintReport());
    ASSERT_EQ(printer.Documents().size(), 1u);
    EXPECT_THAT(PrintedTexts(printer.Documents().front(), 0), Contains("0.500"));
}

// The page keeps the results it took, and shows and prints them in the unit of the moment: a
// figure of the old unit under the new one's name would be a wrong number.
TEST_F(ReportPage, TheTakenFiguresFollowASwitchOfTheUnit) {
    StartWithResults();
    // Starting in millimetres, 0.5 and 0.25 inch show as 12.700 and 6.350. The angle has its own
    // unit and must not change with the length's.
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    using enum ReportFieldKind;
    Report().fields = {Field(Measure, "m1", 1, 1), Field(Measure, "m2", 1, 1.5),
                       Field(Measure, "m3", 1, 2)};
    App().MainFrame().ShowPage(Page::Report);
    CReportView* view = Doc().FindView<CReportView>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(ServeUntil([&] { return view->isVisible() && view->width() > 500; }));
    view->GetResults();
    ASSERT_THAT(Texts(Report()), ElementsAre("12.700", "6.350", "90.000°"));

    // A run that follows leaves the page with the results it took.
    Engine().ClearResults();
    // A later result of another value: if the page took results again when the unit changes, 0.750
    // would appear instead of 0.500.
    Engine().AddResult(Measured("Bore", 0.75));
    Command(CommandId::SwitchUnit);
    ASSERT_EQ(Engine().GetControl().unit, LengthUnit::Inch);
    // The texts may follow the switch only once events are served, so the check waits for them and
    // does not compare at once.
    const auto shows = [&](std::vector<std::string> texts) {
        return ServeUntil([&] { return Texts(Report()) == texts; });
    };
    EXPECT_TRUE(shows({"0.500", "0.250", "90.000°"})) << testing::PrintToString(Texts(Report()));
    WindowDriver{view->Sheet()}.Screenshot("report_after_unit_switch");
    PdfPrinter printer;
    const ScopedPrinter installed{printer};
    // Set directly and not through the command, and printed at once, so the printing itself must
    // bring the figures up to date: 0.5 inch is 12700 micrometres.
    Engine().GetControl().SetUnit(LengthUnit::Micrometre);
    ASSERT_TRUE(Doc().PrintReport());
    EXPECT_THAT(PrintedTexts(printer.Documents().front(), 0),
                IsSupersetOf({"12700.000", "6350.000", "90.000°"}))
        << "printed without being shown first";

    // A field emptied or typed over is the operator's, and no unit brings a result back into it.
    Report().fields[0].text.clear();
    // One field was emptied and one typed over. Both held a taken result, so a refresh that went
    // by the field alone would write it back.
    Report().fields[1].text = "see drawing";
    Command(CommandId::SwitchUnit);
    EXPECT_TRUE(shows({"", "see drawing", "90.000°"})) << testing::PrintToString(Texts(Report()));
}

TEST_F(ReportPage, OpenStartsWhereTheTemplatesAre) {
    Start({.model = 3000});
    App().MainFrame().ShowPage(Page::Report);
    // No file is queued, so nothing is opened; only the folder in which the dialog began is of
    // interest.
    Command(CommandId::OpenReport);
    EXPECT_EQ(desktop.LastFolder(), Engine().GetResultFolder()) << "beside the shipped ones";

    const std::filesystem::path own = home / "Sheets";
    ASSERT_TRUE(MakeFolder(own));
    // Only the folder is created. The template named in the settings need not exist for its folder
    // to be the starting place.
    Settings().report.templatePath = (own / "mine.rpt").string();
    Command(CommandId::OpenReport);
    EXPECT_EQ(desktop.LastFolder(), own) << "beside the template in use";
}

// The report's header as an operator walks it: the operator and the part number typed in through
// Enter Text, shown on the page and printed; the template saved with them and opened again; and
// after a restart the page opens on that template with them.
TEST_F(ReportPage, ItsTypedHeaderIsPrintedSavedOpenedAgainAndKeptOverARestart) {
    Start({.model = 3000, .simulated = true});
    App().MainFrame().ShowPage(Page::Report);
    desktop.WillChoose(Engine().GetResultFolder() / "inspection.rpt");
    Command(CommandId::OpenReport);
    // Enter Text asks once for each entry in turn, so the order here is the template's: operator,
    // part number, remarks.
    for (const char* typed : {"Ann", "B-1042 rev C", "Burr at the left edge"}) {
        dialogs.Expect([typed](WindowDriver& entry) {
            entry.Type(Id::Value, typed);
            entry.Ok();
        });
    }
    Command(CommandId::ReportEnterText);
    CReportView* view = Doc().FindView<CReportView>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(ServeUntil([&] { return view->isVisible() && view->width() > 500; }));
    WindowDriver{view->Sheet()}.Screenshot("report_header_typed");
    // Each call has a printer of its own, installed only until the call ends, so the two printings
    // cannot be mixed up.
    const auto printed = [] {
        PdfPrinter printer;
        const ScopedPrinter installed{printer};
        EXPECT_TRUE(Doc().PrintReport());
        // Leaves with an empty list if nothing was printed, so the caller's check fails plainly.
        // The type is spelled out because both returns must give the same one.
        if (printer.Documents().empty())
            return std::vector<std::string>{};
        if (const QString shots = qEnvironmentVariable("KEP_SCREENSHOTS"); !shots.isEmpty()) {
            const std::string& bytes = printer.Documents().front().pdf;
            EXPECT_TRUE(
                SaveFile(std::filesystem::path{shots.toStdString()} / "report_header_printed.pdf",
                         {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}));
        }
        return PrintedTexts(printer.Documents().front(), 0);
    };
    EXPECT_THAT(printed(), IsSupersetOf({"Operator:", "Ann", "Part number:", "B-1042 rev C"}));

    const std::filesystem::path mine = Engine().GetResultFolder() / "bracket.rpt";
    desktop.WillChoose(mine);
    Command(CommandId::SaveReport);
    // Clears the page after saving, so that the texts found after Open can only have come from the
    // file.
    Command(CommandId::ReportResetAll);
    ASSERT_THAT(Texts(Report()), Not(Contains("Ann")));
    desktop.WillChoose(mine);
    Command(CommandId::OpenReport);
    EXPECT_THAT(Texts(Report()), IsSupersetOf({"Ann", "B-1042 rev C", "Burr at the left edge"}));

    // No report is opened after this: the page has to find the template by the stored path.
    Restart();
    App().MainFrame().ShowPage(Page::Report);
    EXPECT_EQ(Settings().report.templatePath, mine.string());
    EXPECT_THAT(Texts(Report()), IsSupersetOf({"Ann", "B-1042 rev C"}));
    EXPECT_THAT(printed(), IsSupersetOf({"Operator:", "Ann", "Part number:", "B-1042 rev C"}));
}

TEST_F(ReportPage, ResetEntryEmptiesOnlyTheTypedEntries) {
    StartWithResults();
    using enum ReportFieldKind;
    // One field of each kind that the two resets treat differently.
    Report().fields = {Field(Label, "Title", 1, 0.5, "Inspection"), Field(Measure, "m1", 1, 1),
                       Field(Entry, "Operator", 1, 1.5, "Ann"), Field(Check, "Sealed", 1, 2),
                       Field(Image, "Photo", 1, 2.5)};
    Report().fields[3].marked = true;
    Report().fields[4].picture = std::make_shared<Picture>(Size{4, 3}, 24);
    App().MainFrame().ShowPage(Page::Report);
    CReportView* view = Doc().FindView<CReportView>();
    ASSERT_NE(view, nullptr);
    view->GetResults();
    // Runs the command from the view's own table. The view holds the table, which stays alive for
    // the call through the locked pointer.
    view->CommandRows().lock()->at(CommandId::ReportResetEntry).run();
    // The label and the figure taken stand; only "Ann" is gone.
    EXPECT_THAT(Texts(Report()), ElementsAre("Inspection", "0.500", "", "", ""));
    EXPECT_TRUE(Report().fields[3].marked) << "a tick is not an entry";
    EXPECT_NE(Report().fields[4].picture, nullptr) << "nor is a picture";

    // Reset All also takes the figure and the picture. What is left is the label, which belongs to
    // the template.
    view->CommandRows().lock()->at(CommandId::ReportResetAll).run();
    EXPECT_THAT(Texts(Report()), ElementsAre("Inspection", "", "", "", ""));
    EXPECT_EQ(Report().fields[4].picture, nullptr);
}

/// A report of two image fields, two inches by one, between texts, shown in the report view.
class ReportPictures : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 3000, .simulated = true});
        using enum ReportFieldKind;
        Report().fields = {Field(Label, "Title", 1, 0.5, "Inspection"), Field(Image, "Top", 1, 1),
                           Field(Entry, "Operator", 1, 2.2, "Ann"), Field(Image, "Side", 1, 3)};
        // Fields 1 and 3 are the images. Field gives a box of 0.7 by 0.2, so the edges are moved
        // out to make it two inches by one.
        for (const int image : {1, 3}) {
            Report().fields[image].right = 3;
            Report().fields[image].bottom = Report().fields[image].top + 1;
        }
        App().MainFrame().ShowPage(Page::Report);
        m_view = Doc().FindView<CReportView>();
        ASSERT_NE(m_view, nullptr);
        ASSERT_TRUE(ServeUntil([&] { return m_view->isVisible() && m_view->width() > 500; }));
    }

    static CTextReport& Report() { return Doc().GetReport(); }

    // Runs the command as the view offers it, without going through a menu.
    void CaptureImage() { m_view->CommandRows().lock()->at(CommandId::ReportCaptureImages).run(); }

    /// Where a point of a field, in inches from the field's top left corner, lies on the sheet
    /// that the view scrolls.
    QPoint InView(const ReportField& field, double across, double down) const {
        // The page's corner is worked out in hundredths of an inch, so the sheet's pixels are
        // turned into those first and the sum back into pixels at the end. The corner's y counts
        // upwards and pixels count downwards, hence the minus sign.
        const int dpi = Surface::kDotsPerInch;
        const QWidget& sheet = m_view->Sheet();
        const Point corner =
            ReportPageCorner({sheet.width() * 100 / dpi, sheet.height() * 100 / dpi},
                             Report().pageWidth, Report().pageHeight);
        return {static_cast<int>((corner.x + (field.left + across) * 100) * dpi / 100),
                static_cast<int>((-corner.y + (field.top + down) * 100) * dpi / 100)};
    }

    void DoubleClick(const ReportField& field) {
        // 1 and 0.5 are the middle of a box two inches by one.
        QTest::mouseDClick(&m_view->Sheet(), Qt::LeftButton, {}, InView(field, 1, 0.5));
    }

    // Belongs to the application and is only borrowed here. It is set once the page has been
    // shown.
    CReportView* m_view = nullptr;
};

TEST_F(ReportPictures, CaptureImageFillsTheImageFieldsInTurnWithTheCamerasPicture) {
    // The frame's size is taken beforehand, to show that the field holds the whole picture of the
    // camera and not a scaled one.
    const Size frame = Engine().Vision()->GetImageSize();
    CaptureImage();
    ASSERT_NE(Report().fields[1].picture, nullptr);
    EXPECT_EQ(Report().fields[1].picture->GetSize(), frame);
    EXPECT_EQ(Report().fields[1].picture->Bits(), 24);
    EXPECT_EQ(Report().fields[3].picture, nullptr) << "one field a capture";
    // Keeps the shared picture, so the comparisons below tell whether the field still holds that
    // very object or has been given another.
    const auto first = Report().fields[1].picture;
    CaptureImage();
    ASSERT_NE(Report().fields[3].picture, nullptr);
    EXPECT_EQ(Report().fields[1].picture, first);
    CaptureImage();
    EXPECT_NE(Report().fields[1].picture, first) << "after the last, the first again";
    // Capturing changes pictures only: the texts between the image fields stay.
    EXPECT_THAT(Texts(Report()), ElementsAre("Inspection", "", "Ann", ""));
}

TEST_F(ReportPictures, ADoubleClickLoadsAPictureThatIsDrawnUprightOrCapturesOne) {
    // White above, black below.
    QImage file{80, 40, QImage::Format_RGB888};
    file.fill(Qt::black);
    // The painter is a temporary and ends with this statement, so the picture is complete before
    // it is saved.
    QPainter{&file}.fillRect(0, 0, 80, 20, Qt::white);
    const auto path = home / "part.png";
    ASSERT_TRUE(file.save(QString::fromStdString(path.string())));

    // The reference stays good because no field is added or removed during the test.
    const ReportField& top = Report().fields[1];
    dialogs.Expect([](WindowDriver& source) {
        EXPECT_FALSE(source.IsShown(Id::Screen)) << "a picture comes from the camera or a file";
        for (const Phrase& stamp :
             {Phrase{TextId::None}, {TextId::Date}, {TextId::Time}, {Id::DateTime}})
            EXPECT_FALSE(source.IsChecked(stamp)) << "no stamp is preset";
        source.Click(Id::File);
        source.Ok();
    });
    desktop.WillChoose(path);
    DoubleClick(top);
    ASSERT_NE(top.picture, nullptr);
    EXPECT_EQ(top.picture->GetSize(), (Size{80, 40}));
    // 80 by 40 fills a box of two inches by one exactly, so 0.2 inch down lies in the white half
    // and 0.8 in the black. Rows drawn from the bottom up would swap them.
    const QImage shown = WindowDriver{m_view->Sheet()}.Screenshot("report_picture");
    EXPECT_EQ(shown.pixelColor(InView(top, 1, 0.2)), QColor(Qt::white)) << "upright";
    EXPECT_EQ(shown.pixelColor(InView(top, 1, 0.8)), QColor(Qt::black));

    // A file that holds no picture leaves the field's picture as it was.
    const auto broken = home / "broken.png";
    // The stream closes at the end of the statement, so the text is on disk before the view opens
    // it.
    std::ofstream{broken} << "no picture";
    const auto loaded = top.picture;
    dialogs.Expect([](WindowDriver& source) {
        source.Click(Id::File);
        source.Ok();
    });
    desktop.WillChoose(broken);
    DoubleClick(top);
    // The same object and not just an equal picture: the failed load did not touch the field.
    EXPECT_EQ(top.picture, loaded);
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre("Fail to open: " + broken.string() +
                                                    ": it is not a picture of a known type"));

    const ReportField& side = Report().fields[3];
    // Cancelling must leave an empty field empty, not start a capture.
    dialogs.Expect([](WindowDriver& source) { source.Cancel(); });
    DoubleClick(side);
    EXPECT_EQ(side.picture, nullptr);
    dialogs.Expect([](WindowDriver& source) {
        source.Click(TextId::Capture);
        source.Ok();
    });
    DoubleClick(side);
    ASSERT_NE(side.picture, nullptr);
    EXPECT_EQ(side.picture->GetSize(), Engine().Vision()->GetImageSize());
}

// Over a field that the operator fills the pointer becomes the four-way arrow, over a printed
// label the plain one; between the fields it keeps the shape it had.
TEST_F(ReportPictures, ThePointerShowsWhichFieldsTheOperatorFills) {
    const auto& fields = Report().fields;
    // Made into a path because the order counts: the shape between fields is the one that the
    // field before it gave.
    struct Case {
        const char* where;
        QPoint at;
        Qt::CursorShape shape;
    };
    // The title's box is 0.7 inch wide, so 1.5 across is beside it. There the four-way arrow from
    // the image remains, while beside the entry the plain one from the title does.
    const Case path[] = {
        {"image", InView(fields[1], 1, 0.5), Qt::SizeAllCursor},
        {"beside the title", InView(fields[0], 1.5, 0.1), Qt::SizeAllCursor},
        {"title", InView(fields[0], 0.3, 0.1), Qt::ArrowCursor},
        {"beside the entry", InView(fields[2], 1.5, 0.1), Qt::ArrowCursor},
        {"entry", InView(fields[2], 0.3, 0.1), Qt::SizeAllCursor},
    };
    QWidget& sheet = m_view->Sheet();
    for (const Case& step : path) {
        // The event is handed to the sheet directly, so the test does not depend on where the real
        // pointer is.
        QMouseEvent move{QEvent::MouseMove, step.at,      sheet.mapToGlobal(step.at),
                         Qt::NoButton,      Qt::NoButton, Qt::NoModifier};
        QApplication::sendEvent(&sheet, &move);
        EXPECT_EQ(sheet.cursor().shape(), step.shape) << step.where;
    }
}

// The window is 1080 pixels high and a letter page 11 inches: its foot lies below the pane.
TEST_F(ReportPictures, ThePagesFootIsScrolledToAndDoubleClicked) {
    // From 10.7 to 10.9 inches down, just above the foot of an 11 inch page. The copy kept here
    // still gives the place after the field has been added to the report.
    ReportField foot = Field(ReportFieldKind::Entry, "Remark", 1, 10.7, "none");
    Report().fields.push_back(foot);
    m_view->Invalidate();
    const QWidget& sheet = m_view->Sheet();
    // In hundredths of an inch: 1100 for the page and 50 more around it, turned into pixels.
    const int pageHeight = (1100 + 50) * Surface::kDotsPerInch / 100;
    ASSERT_TRUE(ServeUntil([&] { return sheet.height() == pageHeight; }));
    // If the page did fit, the scrolling below would prove nothing.
    ASSERT_LT(m_view->viewport()->height(), pageHeight) << "the page must not fit";
    const QPoint at = InView(foot, 0.3, 0.1);
    const QWidget* pane = m_view->viewport();
    EXPECT_FALSE(pane->rect().contains(sheet.mapTo(pane, at))) << "below the pane at first";
    // The place is given on the sheet and does not change with scrolling; only where it appears in
    // the pane does.
    m_view->ensureVisible(at.x(), at.y());
    ASSERT_TRUE(ServeUntil([&] { return pane->rect().contains(sheet.mapTo(pane, at)); }))
        << "scrolled into the pane";
    // Mapped again, because the sheet has moved under the pane since the first check.
    const QPoint shown = sheet.mapTo(pane, at);
    EXPECT_EQ(WindowDriver{*m_view}.Screenshot("report_foot").pixelColor(shown), QColor(Qt::white))
        << "the page";
    dialogs.Expect([](WindowDriver& input) {
        input.Type(Id::Value, "scratched");
        input.Ok();
    });
    // Clicks at the sheet's own coordinates, so a view that mixed them up with the pane's would
    // miss the field.
    QTest::mouseDClick(&m_view->Sheet(), Qt::LeftButton, {}, at);
    EXPECT_EQ(Report().fields.back().text, "scratched");
}

TEST(PrintedImage, FillsTheWidthOfAnUprightPageAndTheHeightOfALyingOne) {
    struct Case {
        Size picture, page;
        Rect placed;
    };
    // 640 by 480 on a width of 1000 is 1000 * 480 / 640 = 750 high. On the lying page, 1000 high
    // gives 1333 across, centred from (2000 - 1333) / 2 = 333. 100 by 400 at full width would be
    // 4000 high, so the height of 2000 sets the size, and the width is 500. A picture without a
    // width gives an empty rectangle.
    const Case cases[] = {
        {{640, 480}, {1000, 2000}, {0, 0, 1000, 750}},
        {{640, 480}, {2000, 1000}, {333, 0, 1666, 1000}},
        // A tall picture on an upright page stays on the page.
        {{100, 400}, {1000, 2000}, {0, 0, 500, 2000}},
        {{0, 480}, {1000, 2000}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrintedImageRect(c.picture, c.page), c.placed)
            << c.picture.width << "x" << c.picture.height;
}

class ImagePrint : public ProgramTest {};

TEST_F(ImagePrint, PrintsThePictureAsShownOnOnePage) {
    Start({.model = 3000, .simulated = true});
    CImageView& view = *Doc().FindView<CImageView>();
    // The picture counts as shown once the corner and the middle differ in colour. Its size is
    // tested first, because an empty picture has no pixel to read.
    ASSERT_TRUE(ServeUntil([&] {
        const Picture shown = view.Window().Client().ToPicture();
        return !shown.GetSize().IsEmpty() &&
               shown.ColorAt(0, 0) !=
                   shown.ColorAt(shown.GetSize().width / 2, shown.GetSize().height / 2);
    })) << "the picture shows something";
    PdfPrinter printer;
    const ScopedPrinter installed{printer};
    // The print dialog is accepted as it stands. It is a QDialog, which the cast relies on.
    dialogs.Expect([](WindowDriver& dialog) { static_cast<QDialog&>(dialog.Window()).accept(); });
    Command(CommandId::Print);
    ASSERT_EQ(printer.Documents().size(), 1U);
    const PdfPrinter::Document& page = printer.Documents().front();
    EXPECT_EQ(page.name, "Image");
    EXPECT_THAT(page.pdf, StartsWith("%PDF-"));
    EXPECT_THAT(page.pdf, testing::HasSubstr("/Count 1"));
    EXPECT_THAT(page.pdf, testing::HasSubstr("/Subtype /Image"));
    // The part of the view that the picture covers, in whole eights of pixels.
    const Size printed = view.OutputRect().GetSize();
    EXPECT_EQ(printed.width % 8, 0);
    EXPECT_EQ(printed.height % 8, 0);
    EXPECT_THAT(page.pdf, testing::HasSubstr(fmt::format("/Width {}", printed.width)));
    EXPECT_THAT(page.pdf, testing::HasSubstr(fmt::format("/Height {}", printed.height)));
}

/// A word of a printed page as a PDF reader finds it, in inches from the paper's top left corner.
struct PrintedWord {
    std::string text;
    double left = 0;
    double top = 0;
};

// Sizes and places are in inches, so they compare directly with the template's boxes.
struct PrintedPage {
    double width = 0;
    double height = 0;
    std::vector<PrintedWord> words;
    QImage picture;  ///< At kReadBackDots dots an inch, in grey.
};

// One dot is a hundredth of an inch, which sets how closely the picture's edges can be checked
// below.
constexpr int kReadBackDots = 100;

/// Read back by poppler, as another program sees the file.
PrintedPage ReadBack(const QString& pdf, const QString& folder) {
    // Two tools look at the same file: one lists the words with their boxes, the other draws the
    // page as a picture.
    PrintedPage page;
    const QString boxes = QString::fromUtf8(RunReaderTool("pdftotext", {"-bbox", pdf, "-"}));
    // The reader gives points; a Letter page of 612 points is 612 / 72 = 8.5 inches wide.
    constexpr double kPointsPerInch = 72;
    const QRegularExpressionMatch size =
        QRegularExpression{R"re(<page width="([\d.]+)" height="([\d.]+)")re"}.match(boxes);
    page.width = size.captured(1).toDouble() / kPointsPerInch;
    page.height = size.captured(2).toDouble() / kPointsPerInch;
    // Keeps the left and top edges and the text. The right and bottom edges are matched but not
    // kept.
    const QRegularExpression word{
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]*)</word>)re"};
    for (auto found = word.globalMatch(boxes); found.hasNext();) {
        const QRegularExpressionMatch match = found.next();
        page.words.push_back({match.captured(3).toStdString(),
                              match.captured(1).toDouble() / kPointsPerInch,
                              match.captured(2).toDouble() / kPointsPerInch});
    }
    // The tool adds the ending itself: .pgm for a grey picture, and without a page number since
    // only one file is asked for.
    const QString rendered = folder + "/page";
    RunReaderTool("pdftoppm",
                  {"-r", QString::number(kReadBackDots), "-gray", "-singlefile", pdf, rendered});
    page.picture.load(rendered + ".pgm");
    return page;
}

/// The pixels per inch, across and down, at which each picture stands on the page, as another
/// program lists them.
std::vector<QSizeF> PictureDensities(const QString& pdf) {
    std::vector<QSizeF> densities;
    const QStringList lines =
        QString::fromUtf8(RunReaderTool("pdfimages", {"-list", pdf})).split('\n');
    // Two lines of headings; then page, number, type, width, height, colour, components, bits,
    // encoding, interpolation, object, generation, x-ppi and y-ppi.
    for (const QString& line : lines.mid(2)) {
        // Runs of blanks are made single first, because the columns are padded and splitting would
        // otherwise give empty ones.
        const QStringList columns = line.simplified().split(' ');
        // Skips the empty piece after the last line break, which has no columns to read.
        if (columns.size() >= 14)
            densities.emplace_back(columns[12].toDouble(), columns[13].toDouble());
    }
    return densities;
}

/// The inked rectangle within a region of the page, in inches; empty when all is white.
QRectF InkWithin(const QImage& picture, const QRectF& region) {
    // Turns the region from inches into dots; parts of a dot are cut off.
    const QRect dots{QPoint(static_cast<int>(region.left() * kReadBackDots),
                            static_cast<int>(region.top() * kReadBackDots)),
                     QPoint(static_cast<int>(region.right() * kReadBackDots),
                            static_cast<int>(region.bottom() * kReadBackDots))};
    const QRect ink = InkedDots(picture, dots);
    if (ink.isEmpty())
        return {};
    // The right and bottom of a QRect are its last pixels, so one is added to reach the edge
    // behind them. For ink from dot 10 to dot 19 the width is ten dots and not nine.
    return {QPointF(ink.topLeft()) / kReadBackDots,
            QPointF(ink.right() + 1, ink.bottom() + 1) / kReadBackDots};
}

// The parameter is the paper's size, so the same sheet is checked on two papers.
class PrintedInspectionReport : public ProgramTest,
                                public testing::WithParamInterface<QPageSize::PageSizeId> {};

// The shipped sheet, filled as an operator fills it and printed through the print dialog onto a
// PDF file, lands on the paper where the template places it.
TEST_P(PrintedInspectionReport, EveryFieldLandsAtItsTemplatePositionOnThePaper) {
    Start({.model = 3000, .simulated = true});
    Engine().GetControl().displayDigits = 4;
    Engine().AddResult(Measured("Circle1", 0.4001));
    Engine().AddResult(Measured("Circle2", 0.3937));
    Engine().AddResult(Measured("Distance1", 1.0501));
    CTextReport& report = Doc().GetReport();
    ASSERT_TRUE(report.Open(Engine().GetResultFolder() / "inspection.rpt"));
    // The entries are filled directly; the results and the picture come through the commands, as
    // for an operator.
    report.Find("Operator")->text = "Lee";
    report.Find("Remarks")->text = "Sample";

    App().MainFrame().ShowPage(Page::Report);
    CReportView& view = *Doc().FindView<CReportView>();
    ASSERT_TRUE(ServeUntil([&] { return view.isVisible(); }));
    Command(CommandId::ReportGetResults);
    Command(CommandId::ReportCaptureImages);
    // Without a picture the checks at the end would have nothing to measure.
    ASSERT_NE(report.Find("Picture")->picture, nullptr);

    QTemporaryDir folder;
    const QString pdf = folder.filePath("report.pdf");
    // The application's own printer is set to write a PDF file beforehand, so the print dialog
    // need only be accepted.
    QPrinter& device = Application::Instance().GetPrinter().Device();
    device.setOutputFormat(QPrinter::PdfFormat);
    device.setOutputFileName(pdf);
    device.setPageSize(QPageSize{GetParam()});
    device.setPageOrientation(QPageLayout::Portrait);
    // Queued before the command, because the command does not return until the dialog is closed.
    dialogs.Expect([](WindowDriver& dialog) { static_cast<QDialog&>(dialog.Window()).accept(); });
    Command(CommandId::Print);  // right after the page was chosen: the report, not the picture

    ASSERT_TRUE(QFile::exists(pdf)) << "printed";
    if (const QString shots = qEnvironmentVariable("KEP_SCREENSHOTS"); !shots.isEmpty()) {
        const QString kept =
            shots + "/inspection_report_" + QString::number(static_cast<int>(GetParam())) + ".pdf";
        // Copying does not replace a file that is already there, so one from an earlier run is
        // removed first.
        QFile::remove(kept);
        QFile::copy(pdf, kept);
    }
    const PrintedPage page = ReadBack(pdf, folder.path());
    ASSERT_FALSE(page.words.empty()) << "the reader finds the words";
    const QSizeF paper = QPageSize{GetParam()}.size(QPageSize::Inch);
    EXPECT_NEAR(page.width, paper.width(), 0.01);
    EXPECT_NEAR(page.height, paper.height(), 0.01);
    // The places may differ by a twentieth of an inch, as a word's box in the reader and the
    // field's box need not begin at the same point.
    constexpr double kWithin = 0.05;
    int placed = 0;
    for (const ReportField& field : report.fields) {
        // Images are checked further down, and a field without text leaves no word to look for.
        if (field.kind == ReportFieldKind::Image || field.kind == ReportFieldKind::Check ||
            field.text.empty())
            continue;
        // The reader lists single words, so a field is found by its first: "Part number:" is
        // looked for as "Part". Without a blank the whole text is taken.
        const std::string first = field.text.substr(0, field.text.find(' '));
        const auto off = [&field](const PrintedWord& word) {
            return std::hypot(word.left - field.left, word.top - field.top);
        };
        // The same word may stand on the page several times, so the nearest is taken. Other words
        // get the largest number there is, so they come up only if no word matches.
        const auto near = std::ranges::min_element(page.words, {}, [&](const PrintedWord& word) {
            return word.text == first ? off(word) : std::numeric_limits<double>::max();
        });
        ASSERT_NE(near, page.words.end());
        // If no word matched, the search still gives one of the others; this tells that apart from
        // a real find.
        ASSERT_EQ(near->text, first) << field.name << " is printed";
        EXPECT_NEAR(near->left, field.left, kWithin) << field.name;
        EXPECT_NEAR(near->top, field.top, kWithin) << field.name;
        ++placed;
    }
    // Makes sure that the loop really compared fields and did not skip nearly all of them.
    EXPECT_GE(placed, 15) << "the title, the labels, the entries, date, time and three results";
    // Words that belong to no field are covered too: none may begin beyond the paper.
    for (const PrintedWord& word : page.words) {
        EXPECT_LE(word.left, page.width) << word.text;
        EXPECT_LE(word.top, page.height) << word.text;
    }

    // The picture keeps the camera's shape: as large as the box allows, centred in it.
    const ReportField& picture = *report.Find("Picture");
    const Size pixels = picture.picture->GetSize();
    // The densities come from the file's own listing. Equal pixels per inch across and down mean
    // that the picture was not stretched.
    const std::vector<QSizeF> densities = PictureDensities(pdf);
    ASSERT_EQ(densities.size(), 1u) << "one picture on the page";
    // Equal but for the rounding of the box to the page's hundredths of an inch, and of the
    // densities to whole numbers in the listing.
    EXPECT_NEAR(densities[0].width(), densities[0].height(), 1.0)
        << "pixels per inch across and down";
    const QRectF box{QPointF{picture.left, picture.top}, QPointF{picture.right, picture.bottom}};
    // The region searched is larger than the box, most of all to the right, so that ink beyond the
    // box would be found and fail the check below.
    const QRectF inked = InkWithin(page.picture, box.adjusted(-0.3, -0.1, 0.8, 0.1));
    ASSERT_FALSE(inked.isEmpty());
    // The same question asked of the rendered page: the camera's pixels divided by the inked
    // inches must agree in both directions.
    EXPECT_NEAR(pixels.width / inked.width(), pixels.height / inked.height(), 1.0)
        << "as the page shows it";
    constexpr double kDot = 1.0 / kReadBackDots;
    EXPECT_TRUE(box.adjusted(-1.5 * kDot, -1.5 * kDot, 1.5 * kDot, 1.5 * kDot).contains(inked))
        << "within its box: " << inked.left() << ", " << inked.top() << " to " << inked.right()
        << ", " << inked.bottom();
    // Equal gaps left and right, and then above and below, mean centred. Two dots are allowed
    // because each edge may be off by one.
    EXPECT_NEAR(inked.left() - box.left(), box.right() - inked.right(), 2 * kDot) << "centred";
    EXPECT_NEAR(inked.top() - box.top(), box.bottom() - inked.bottom(), 2 * kDot) << "centred";
    // One direction is enough: unless the picture has the shape of the box, it fills the width or
    // the height and leaves room in the other.
    const bool fillsAcross = std::abs(inked.width() - box.width()) <= 2 * kDot;
    const bool fillsDown = std::abs(inked.height() - box.height()) <= 2 * kDot;
    EXPECT_TRUE(fillsAcross || fillsDown) << "as large as the box allows";
}

INSTANTIATE_TEST_SUITE_P(Papers, PrintedInspectionReport,
                         testing::Values(QPageSize::A4, QPageSize::Letter),
                         [](const testing::TestParamInfo<QPageSize::PageSizeId>& paper) {
                             // Gives the runs readable names in place of numbers.
                             return paper.param == QPageSize::A4 ? "A4" : "Letter";
                         });

/// The ink of a grabbed print preview, in inches from the previewed page's corner: the page is
/// what is white, the ink what is dark on it.
QRectF PreviewedInk(const QImage& shot, double paperWidth) {
    // Both rectangles start empty and grow pixel by pixel as the picture is scanned from the top.
    QRect page;
    QRect ink;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const int grey = qGray(shot.pixel(x, y));
            // White widens the page, and dark counts as ink only inside the page found so far.
            // Dark parts around the page, met before it begins, are thus left out. Greys from 200
            // to 249 count as neither.
            if (grey >= 250)
                page |= QRect{x, y, 1, 1};
            else if (grey < 200 && page.contains(x, y))
                ink |= QRect{x, y, 1, 1};
        }
    }
    if (page.isEmpty() || ink.isEmpty())
        return {};
    // The page's width in pixels over its width in inches gives the scale of the preview: 850
    // pixels for 8.5 inches are 100 to the inch.
    const double dots = page.width() / paperWidth;
    return {QPointF(ink.topLeft() - page.topLeft()) / dots,
            QSizeF(ink.width(), ink.height()) / dots};
}

using PreviewedInspectionReport = ProgramTest;

// Previewed, the sheet stands on the page where the template places it, as it prints: on paper
// laid across too, which the upright sheet turns upright while it is shown.
TEST_F(PreviewedInspectionReport, StandsAtItsTemplatePositionOnThePreviewedPage) {
    Start({.model = 3000, .simulated = true});
    CTextReport& report = Doc().GetReport();
    ASSERT_TRUE(report.Open(Engine().GetResultFolder() / "inspection.rpt"));
    App().MainFrame().ShowPage(Page::Report);
    CReportView& view = *Doc().FindView<CReportView>();
    ASSERT_TRUE(ServeUntil([&] { return view.isVisible(); }));
    QPrinter& device = Application::Instance().GetPrinter().Device();
    device.setPageSize(QPageSize{QPageSize::Letter});

    for (const QPageLayout::Orientation lying : {QPageLayout::Portrait, QPageLayout::Landscape}) {
        SCOPED_TRACE(lying == QPageLayout::Portrait ? "upright paper" : "paper laid across");
        device.setPageOrientation(lying);
        QRectF ink;
        // The rectangle is captured by reference. The dialog opens and closes within the command
        // below, while the rectangle is still alive.
        dialogs.Expect([&ink](WindowDriver& dialog) {
            auto* preview = dialog.Window().findChild<QPrintPreviewWidget*>();
            ASSERT_TRUE(preview);
            // The whole page has to be in sight for its width to give the scale; the short wait
            // lets the preview draw itself.
            preview->fitInView();
            QTest::qWait(50);
            // 8.5 inches in both rounds, since the page is shown upright even when the paper was
            // chosen lying.
            ink = PreviewedInk(preview->grab().toImage(), 8.5);
            dialog.Screenshot("report_preview");
            // Closes the preview without printing.
            static_cast<QDialog&>(dialog.Window()).reject();
        });
        Command(CommandId::PrintPreview);

        // The title's corner and the picture's frame on the right, at 0.75 and 7.75 in.
        constexpr double kWithin = 0.1;
        ASSERT_FALSE(ink.isEmpty()) << "the preview shows the page";
        // The edges of the ink are the outermost things on the sheet, so three of them are enough
        // to show a shift or a wrong scale.
        EXPECT_NEAR(ink.left(), 0.75, kWithin);
        EXPECT_NEAR(ink.top(), 0.75, kWithin);
        EXPECT_NEAR(ink.right(), 7.75, kWithin);
        // Turning the page for the preview must not be left behind in the printer's settings.
        EXPECT_EQ(device.pageLayout().orientation(), lying) << "the paper as it was chosen";
    }
}

// The two margins are kept in inches and shown in the unit in use, so the tests type in one unit
// and compare in the other.
class PageMargins : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 3000});
        Settings().display.printTopMargin = 0.5;
        Settings().display.printSideMargin = 1.25;
        Engine().GetControl().unitFactor = 25.4;  // shown in millimetres
    }

    // The top margin first, then the side margin.
    static std::pair<double, double> Kept() {
        return {Settings().display.printTopMargin, Settings().display.printSideMargin};
    }
};

TEST_F(PageMargins, ShowsThemInTheDisplaysUnitAndKeepsThemInInchesForThePrinter) {
    dialogs.Expect([](WindowDriver& margins) {
        margins.Screenshot("page_margins");
        EXPECT_EQ(margins.Title(), "Page Setup");
        // 0.5 * 25.4 = 12.70 and 1.25 * 25.4 = 31.75.
        EXPECT_EQ(margins.TextOf(Id::Top), "12.70");
        EXPECT_EQ(margins.TextOf(Id::Side), "31.75");
        margins.Type(Id::Top, "25.4");
        margins.Type(Id::Side, "6.35");
        margins.Ok();
    });
    Command(CommandId::PageSetup);
    // Back to inches: 25.4 / 25.4 = 1 and 6.35 / 25.4 = 0.25.
    EXPECT_EQ(Kept(), std::pair(1.0, 0.25));
    // The printer must take the margins at once. The one side margin serves for left and right.
    const QMarginsF printed =
        Application::Instance().GetPrinter().Device().pageLayout().margins(QPageLayout::Inch);
    EXPECT_NEAR(printed.top(), 1.0, 1e-3);
    EXPECT_NEAR(printed.left(), 0.25, 1e-3);
    EXPECT_NEAR(printed.right(), 0.25, 1e-3);
}

TEST_F(PageMargins, ANegativeMarginOrNoNumberIsNoneAndCancelKeepsBoth) {
    dialogs.Expect([](WindowDriver& margins) {
        margins.Type(Id::Top, "25.4");
        margins.Cancel();
    });
    Command(CommandId::PageSetup);
    // A margin was typed before Cancel, so unchanged values show that typing alone stores nothing.
    EXPECT_EQ(Kept(), std::pair(0.5, 1.25));

    dialogs.Expect([](WindowDriver& margins) {
        // Neither text stops the dialog from closing with OK: the negative number and the word are
        // both stored as 0.
        margins.Type(Id::Top, "-3");
        margins.Type(Id::Side, "wide");
        margins.Ok();
    });
    Command(CommandId::PageSetup);
    EXPECT_EQ(Kept(), std::pair(0.0, 0.0));
}

}  // namespace
}  // namespace kep
