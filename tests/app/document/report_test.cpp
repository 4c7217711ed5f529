#include <gmock/gmock.h>

#include <QDialog>
#include <QPrinter>
#include <numbers>

#include "app/document/commands/document_commands.h"
#include "app/document/report_template.h"
#include "app/document/reports.h"
#include "app/frames/main_frame.h"
#include "app/imageview/image_view.h"
#include "app/shell/system_settings.h"
#include "app/ui/desktop/application.h"
#include "app/ui/desktop/qt_printer.h"
#include "app/views/report_view.h"
#include "engine/core/control.h"
#include "engine/core/program/run_header.h"
#include "engine/core/records/result.h"
#include "engine/steps/matrix/run_matrix.h"
#include "platform/drawing/pdf_printer.h"
#include "platform/drawing/picture.h"
#include "platform/drawing/surface.h"
#include "platform/drawing/view_window.h"
#include "support/report/text_report.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsSupersetOf;
using testing::Not;
using testing::StartsWith;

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

CResult Measured(std::string name, double actual, ResultUnit unit = ResultUnit::Length,
                 bool passed = true) {
    CResult result{ResultType::PlusMinus, unit, 0, actual, actual, 0.01, 0.01};
    result.m_strName = std::move(name);
    result.SetPassed(passed);
    return result;
}

std::vector<std::string> Texts(const CTextReport& report) {
    std::vector<std::string> texts;
    for (const ReportField& field : report.fields)
        texts.push_back(field.text);
    return texts;
}

std::vector<std::string> PrintedTexts(const PdfPrinter::Document& document, std::size_t page) {
    std::vector<std::string> texts;
    for (const PdfPrinter::PlacedText& placed : document.pages.at(page))
        texts.push_back(placed.text);
    return texts;
}

class ReportPage : public ProgramTest {
protected:
    static CTextReport& Report() { return Doc().GetReport(); }

    void StartWithResults() {
        Start({.model = 3000});
        Engine().GetControl().displayDigits = 3;
        Engine().AddResult(Measured("Bore", 0.5));
        Engine().AddResult(Measured("Slot", 0.25));
        Engine().AddResult(Measured("Tilt", std::numbers::pi / 2, ResultUnit::Angle));
    }
};

TEST_F(ReportPage, MeasureFieldsTakeTheResultsInOrderUntilEitherRunsOut) {
    StartWithResults();
    using enum ReportFieldKind;
    Report().fields = {Field(Label, "Title", 1, 0.5, "Inspection"), Field(Measure, "m1", 1, 1),
                       Field(Measure, "m2", 1, 1.5), Field(Measure, "m3", 1, 2),
                       Field(Measure, "m4", 1, 2.5, "kept")};
    Settings().report.dataType = 0;
    FillReportMeasures(Doc());
    EXPECT_THAT(Texts(Report()), ElementsAre("Inspection", "0.500", "0.250", "90.000°", "kept"));

    Engine().GetControl().angleUnit = AngleUnit::DegreesMinutesSeconds;
    FillReportMeasures(Doc());
    EXPECT_EQ(Report().fields[3].text, "90°0'0\"");

    Engine().GetControl().angleUnit = AngleUnit::Radians;
    FillReportMeasures(Doc());
    EXPECT_EQ(Report().fields[3].text, "1.571") << "radians carry no mark";
}

TEST_F(ReportPage, ByNameTheLastResultOfThatNameWinsWhateverTheCase) {
    StartWithResults();
    Engine().AddResult(Measured("BORE", 0.75));
    Report().fields = {Field(ReportFieldKind::Measure, "bore", 1, 1),
                       Field(ReportFieldKind::Measure, "Missing", 1, 2, "kept")};
    Settings().report.dataType = 1;
    FillReportMeasures(Doc());
    EXPECT_THAT(Texts(Report()), ElementsAre("0.750", "kept"));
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

    home.Write("Result/bad.rpt", "KRPT and then nothing sensible");
    EXPECT_FALSE(loaded.Open(home / "Result/bad.rpt"));
    EXPECT_EQ(loaded.fields.size(), 1u);
}

// Two parts on a line, seven results: the first row of five and two of the second.
TEST_F(ReportPage, TheSummaryPrintsARowOfResultsAPartAndBlanksPastTheLast) {
    Start({.model = 3000});
    Settings().general.operation = 2;
    ASSERT_TRUE(Engine().GetRunMatrix().CreateLine(2));
    Engine().GetRunHeader().values = {"Ann", "PN-7", "", "-A"};
    for (int i = 0; i < 7; ++i)
        Engine().AddResult(Measured(fmt::format("R{}", i), 10 + i, ResultUnit::Length, i != 6));
    using enum ReportFieldKind;
    CTextReport summary;
    summary.fields = {Field(Entry, "Operator", 1, 0.5), Field(Entry, "SerialNumber1", 0.5, 1),
                      Field(Entry, "SerialNumber2", 0.5, 1.25)};
    for (int i = 0; i < 10; ++i)
        summary.fields.push_back(
            Field(Measure, fmt::format("Measure{}", i + 1), 2 + i % 5, i < 5 ? 1 : 1.25));
    ASSERT_TRUE(summary.Save(Engine().GetResultFolder() / "summary.rpt"));

    PdfPrinter printer;
    const ScopedPrinter installed{printer};
    MakeSummaryReport(Doc(), SummaryReport::Summary);
    ASSERT_EQ(printer.Documents().size(), 1u);
    const PdfPrinter::Document& page = printer.Documents().front();
    EXPECT_THAT(page.pdf, StartsWith("%PDF-"));
    EXPECT_GT(page.pdf.size(), 1000u);
    EXPECT_THAT(PrintedTexts(page, 0), IsSupersetOf({"Ann", "1-A", "2-A", "10", "11", "12", "13",
                                                     " 14     PASS", "15", "16", "  "}));
    EXPECT_EQ(Report().Find("Measure10")->text, "  ") << "the row's fifth is missing";
    EXPECT_EQ(Report().Find("Measure100")->text, "  ");
    EXPECT_EQ(Report().Find("SerialNumber3"), nullptr) << "no third part";

    Settings().general.operation = 0;
    MakeSummaryReport(Doc(), SummaryReport::Summary);
    EXPECT_EQ(printer.Documents().size(), 1u) << "only in the panel mode";
}

TEST_F(ReportPage, AMissingSummaryTemplateIsReportedAndNothingPrinted) {
    Start({.model = 3000});
    Settings().general.operation = 2;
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
    ASSERT_TRUE(ServeUntil([&] { return view->isVisible() && view->width() > 500; }));
    view->GetResults();
    EXPECT_EQ(Report().fields[0].text, "0.500");
    EXPECT_THAT(Report().fields[1].text, Not(testing::IsEmpty())) << "stamped";

    const QImage shown = WindowDriver{*view}.Screenshot("report_view");
    const QPoint corner{view->width() / 2, view->height() / 4};
    EXPECT_EQ(shown.pixelColor(2, 2), QColor(128, 128, 128)) << "the ground";
    EXPECT_EQ(shown.pixelColor(corner), QColor(Qt::white)) << "the page";

    PdfPrinter printer;
    const ScopedPrinter installed{printer};
    ASSERT_TRUE(Doc().PrintReport());
    ASSERT_EQ(printer.Documents().size(), 1u);
    EXPECT_THAT(PrintedTexts(printer.Documents().front(), 0), Contains("0.500"));
}

TEST_F(ReportPage, ResetEntryEmptiesOnlyTheTypedEntries) {
    StartWithResults();
    using enum ReportFieldKind;
    Report().fields = {Field(Label, "Title", 1, 0.5, "Inspection"), Field(Measure, "m1", 1, 1),
                       Field(Entry, "Operator", 1, 1.5, "Ann"), Field(Check, "Sealed", 1, 2),
                       Field(Image, "Photo", 1, 2.5)};
    Report().fields[3].marked = true;
    Report().fields[4].picture = std::make_shared<Picture>(Size{4, 3}, 24);
    App().MainFrame().ShowPage(Page::Report);
    CReportView* view = Doc().FindView<CReportView>();
    ASSERT_NE(view, nullptr);
    view->GetResults();
    view->CommandRows().lock()->at(CommandId::ReportResetEntry).run();
    EXPECT_THAT(Texts(Report()), ElementsAre("Inspection", "0.500", "", "", ""));
    EXPECT_TRUE(Report().fields[3].marked) << "a tick is not an entry";
    EXPECT_NE(Report().fields[4].picture, nullptr) << "nor is a picture";

    view->CommandRows().lock()->at(CommandId::ReportResetAll).run();
    EXPECT_THAT(Texts(Report()), ElementsAre("Inspection", "", "", "", ""));
    EXPECT_EQ(Report().fields[4].picture, nullptr);
}

TEST(PrintedImage, FillsTheWidthOfAnUprightPageAndTheHeightOfALyingOne) {
    struct Case {
        Size picture, page;
        Rect placed;
    };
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
    ASSERT_TRUE(ServeUntil([&] {
        const Picture shown = view.Window().Client().ToPicture();
        return !shown.GetSize().IsEmpty() &&
               shown.ColorAt(0, 0) !=
                   shown.ColorAt(shown.GetSize().width / 2, shown.GetSize().height / 2);
    })) << "the picture shows something";
    PdfPrinter printer;
    const ScopedPrinter installed{printer};
    dialogs.Expect([](WindowDriver& dialog) { static_cast<QDialog&>(dialog.Window()).accept(); });
    Command(CommandId::Print);
    ASSERT_EQ(printer.Documents().size(), 1U);
    const PdfPrinter::Document& page = printer.Documents().front();
    EXPECT_EQ(page.name, "Image");
    EXPECT_THAT(page.pdf, StartsWith("%PDF-"));
    EXPECT_THAT(page.pdf, testing::HasSubstr("/Count 1"));
    EXPECT_THAT(page.pdf, testing::HasSubstr("/Subtype /Image"));
    EXPECT_GT(page.pdf.size(), 5'000U) << "a picture that is not of one colour";
}

class PageMargins : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 3000});
        Settings().display.printTopMargin = 0.5;
        Settings().display.printSideMargin = 1.25;
        Engine().GetControl().unitFactor = 25.4;  // shown in millimetres
    }

    static std::pair<double, double> Kept() {
        return {Settings().display.printTopMargin, Settings().display.printSideMargin};
    }
};

TEST_F(PageMargins, ShowsThemInTheDisplaysUnitAndKeepsThemInInchesForThePrinter) {
    dialogs.Expect([](WindowDriver& margins) {
        margins.Screenshot("page_margins");
        EXPECT_EQ(margins.Title(), "Page Setup");
        EXPECT_EQ(margins.TextOf(Id::Top), "12.70");
        EXPECT_EQ(margins.TextOf(Id::Side), "31.75");
        margins.Type(Id::Top, "25.4");
        margins.Type(Id::Side, "6.35");
        margins.Ok();
    });
    Command(CommandId::PageSetup);
    EXPECT_EQ(Kept(), std::pair(1.0, 0.25));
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
    EXPECT_EQ(Kept(), std::pair(0.5, 1.25));

    dialogs.Expect([](WindowDriver& margins) {
        margins.Type(Id::Top, "-3");
        margins.Type(Id::Side, "wide");
        margins.Ok();
    });
    Command(CommandId::PageSetup);
    EXPECT_EQ(Kept(), std::pair(0.0, 0.0));
}

}  // namespace
}  // namespace kep
