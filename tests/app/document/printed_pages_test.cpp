// Every place that prints, printed through the print dialog onto PDF files of both papers in both
// orientations, and read back as another program sees them: the ink stays on the paper, and a
// numbered list loses no line and prints none twice between its pages.
#include <gmock/gmock.h>

#include <fmt/format.h>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "app/frames/main_frame.h"
#include "app/frames/panes/result_lists.h"
#include "app/frames/view_modes.h"
#include "app/shell/system_settings.h"
#include "app/ui/desktop/application.h"
#include "app/ui/desktop/qt_printer.h"
#include "app/ui/language/phrase.h"
#include "app/views/control_panel.h"
#include "app/views/result_view.h"
#include "engine/core/control.h"
#include "engine/core/records/format.h"
#include "engine/core/records/result.h"
#include "engine/output/statistics/stat_collect.h"
#include "platform/drawing/pdf_printer.h"
#include "support/report/text_report.h"
#include "tests/kit/app/plain_steps.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/platform/size_limit.h"
#include "tests/kit/ui/qt_warnings.h"
#include "tests/kit/ui/reader_tool.h"

namespace kep {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::ContainsRegex;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr int kDots = 50;
constexpr double kPointsPerInch = 72;

struct Paper {
    QPageSize::PageSizeId size;
    QPageLayout::Orientation orientation;
    const char* name;
};

constexpr Paper kPapers[] = {
    {QPageSize::A4, QPageLayout::Portrait, "a4_portrait"},
    {QPageSize::A4, QPageLayout::Landscape, "a4_landscape"},
    {QPageSize::Letter, QPageLayout::Portrait, "letter_portrait"},
    {QPageSize::Letter, QPageLayout::Landscape, "letter_landscape"},
};

/// A word where the reader finds it, in points from the page's top left corner.
struct Word {
    std::string text;
    double left = 0;
    double top = 0;
};

struct ReadPage {
    double width = 0;  ///< inches
    double height = 0;
    std::vector<std::string> lines;  ///< as the reader finds them, top to bottom
    std::vector<Word> words;
    QImage picture;  ///< kDots an inch, grey

    /// The words of the line below `word`'s, or of its own with `below` 0.
    std::vector<Word> LineOf(const Word& word, int below = 0) const {
        std::vector<double> tops;
        for (const Word& each : words) {
            if (each.top > word.top - 1 && std::ranges::none_of(tops, [&](double top) {
                    return std::abs(top - each.top) < 1;
                }))
                tops.push_back(each.top);
        }
        std::ranges::sort(tops);
        std::vector<Word> line;
        if (static_cast<std::size_t>(below) >= tops.size())
            return line;
        for (const Word& each : words)
            if (std::abs(each.top - tops[below]) < 1)
                line.push_back(each);
        return line;
    }

    /// The word of `line` that starts where `above` starts, or an empty one.
    static std::string Under(const Word& above, const std::vector<Word>& line) {
        const auto found = std::ranges::find_if(
            line, [&](const Word& word) { return std::abs(word.left - above.left) < 0.5; });
        return found == line.end() ? std::string{} : found->text;
    }
};

std::vector<ReadPage> ReadBack(const QString& pdf, const QString& folder) {
    std::vector<ReadPage> pages;
    const QString sizes = QString::fromUtf8(RunReaderTool("pdftotext", {"-bbox", pdf, "-"}));
    const QRegularExpression size{R"re(<page width="([\d.]+)" height="([\d.]+)">)re"};
    const QRegularExpression word{
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]*)</word>)re"};
    for (const QString& page : sizes.split("</page>")) {
        const QRegularExpressionMatch match = size.match(page);
        if (!match.hasMatch())
            continue;
        pages.push_back({match.captured(1).toDouble() / kPointsPerInch,
                         match.captured(2).toDouble() / kPointsPerInch});
        for (auto found = word.globalMatch(page); found.hasNext();) {
            const QRegularExpressionMatch each = found.next();
            pages.back().words.push_back({each.captured(3).toStdString(),
                                          each.captured(1).toDouble(),
                                          each.captured(2).toDouble()});
        }
    }
    const QStringList texts =
        QString::fromUtf8(RunReaderTool("pdftotext", {"-layout", pdf, "-"})).split('\f');
    const QString rendered = folder + "/page";
    RunReaderTool("pdftoppm", {"-r", QString::number(kDots), "-gray", pdf, rendered});
    const QStringList files = QDir{folder}.entryList({"page*.pgm"}, QDir::Files, QDir::Name);
    for (std::size_t n = 0; n < pages.size(); ++n) {
        const int index = static_cast<int>(n);
        if (index < texts.size()) {
            for (const QString& line : texts[index].split('\n'))
                pages[n].lines.push_back(line.trimmed().toStdString());
        }
        if (index < files.size())
            pages[n].picture.load(folder + "/" + files[index]);
    }
    return pages;
}

/// The rows a print must hold, each once and in order: those in which `pattern` finds the numbers
/// 1 to `count`. A numbered list also numbers its lines 1, 2, 3 and on without a gap.
struct Rows {
    std::string pattern;
    int count = 0;
    bool numbered = false;
};

std::vector<int> Found(const std::vector<ReadPage>& pages, const QRegularExpression& pattern) {
    std::vector<int> found;
    for (const ReadPage& page : pages) {
        for (const std::string& line : page.lines) {
            if (const QRegularExpressionMatch match = pattern.match(QString::fromStdString(line));
                match.hasMatch())
                found.push_back(match.captured(1).toInt());
        }
    }
    return found;
}

std::vector<int> OneTo(std::size_t count) {
    std::vector<int> numbers(count);
    std::iota(numbers.begin(), numbers.end(), 1);
    return numbers;
}

CResult Measured(std::string name, double actual) {
    CResult result{ResultType::PlusMinus, ResultUnit::Length, 0, actual, actual, 0.001, 0.001};
    result.m_strName = std::move(name);
    result.SetPassed(true);
    return result;
}

class PrintedPages : public ProgramTest {
protected:
    void SetUp() override {
#if defined(__SANITIZE_THREAD__)
        // The reader tools start from a child that shares the test's memory until it runs them,
        // which ThreadSanitizer takes for a fork of a process of many threads: it then stops the
        // next thread that a print starts. What these tests check is the paper, not the threads.
        GTEST_SKIP() << "the reader tools cannot run between prints under ThreadSanitizer";
#endif
        ProgramTest::SetUp();
    }

    /// 300 steps and 200 results with long names.
    static void AddLongProgramAndResults();

    static std::string StatusLine() {
        return Doc().FindView<CFeatureView>()->StatusText();
    }

    /// Prints by `print` onto each paper, the print dialog answered with OK, and reads back. The
    /// paper lies as the dialog left it, whatever the shape of what is printed.
    std::map<std::string, std::vector<ReadPage>> PrintOnEachPaper(
        const std::string& name, const std::function<void()>& print, const Rows& rows = {}) {
        std::map<std::string, std::vector<ReadPage>> printed;
        for (const Paper& paper : kPapers) {
            QTemporaryDir folder;
            const QString pdf = folder.filePath("printed.pdf");
            QPrinter& device = Application::Instance().GetPrinter().Device();
            device.setOutputFormat(QPrinter::PdfFormat);
            device.setOutputFileName(pdf);
            device.setPageSize(QPageSize{paper.size});
            device.setPageOrientation(paper.orientation);
            dialogs.Always([](WindowDriver& dialog) {
                if (auto* window = qobject_cast<QDialog*>(&dialog.Window()))
                    window->accept();
            });
            print();
            if (!QFile::exists(pdf)) {
                ADD_FAILURE() << name << " on " << paper.name << " is printed";
                continue;
            }
            if (const QString shots = qEnvironmentVariable("KEP_SCREENSHOTS"); !shots.isEmpty()) {
                const QString kept =
                    shots + "/print_" + QString::fromStdString(name) + "_" + paper.name + ".pdf";
                QFile::remove(kept);
                QFile::copy(pdf, kept);
            }
            std::vector<ReadPage> pages = ReadBack(pdf, folder.path());
            const QSizeF size = QPageSize{paper.size}.size(QPageSize::Inch);
            const QSizeF upright = paper.orientation == QPageLayout::Portrait
                                       ? size
                                       : QSizeF{size.height(), size.width()};
            for (std::size_t n = 0; n < pages.size(); ++n) {
                const ReadPage& page = pages[n];
                const std::string where = fmt::format("{} on {}, page {}", name, paper.name, n + 1);
                EXPECT_NEAR(page.width, upright.width(), 0.01) << where;
                EXPECT_NEAR(page.height, upright.height(), 0.01) << where;
                // Ink that reaches the paper's edge was cut there.
                const QRect ink = InkedDots(page.picture, page.picture.rect());
                const QRect inside =
                    page.picture.rect().adjusted(kDots / 4, kDots / 4, -kDots / 4, -kDots / 4);
                EXPECT_TRUE(ink.isEmpty() || inside.contains(ink))
                    << where << ": ink from " << ink.left() << ", " << ink.top() << " to "
                    << ink.right() << ", " << ink.bottom() << " of " << page.picture.width()
                    << " by " << page.picture.height() << " dots";
            }
            const std::string where = fmt::format("{} on {}", name, paper.name);
            if (rows.count > 0) {
                EXPECT_EQ(Found(pages, QRegularExpression{QString::fromStdString(rows.pattern)}),
                          OneTo(rows.count))
                    << where << ": every row once";
            }
            if (rows.numbered) {
                const std::vector<int> numbers = Found(pages, QRegularExpression{R"(^(\d+) +\S)"});
                EXPECT_EQ(numbers, OneTo(numbers.size())) << where << ": the lines' numbers";
            }
            printed[paper.name] = std::move(pages);
        }
        return printed;
    }
};

void PrintedPages::AddLongProgramAndResults() {
    for (int n = 0; n < 300; ++n)
        AddPlainStep(fmt::format("Long step name number {} of the bracket's left edge", n + 1),
                     n % 2 ? KindBit::Circle : KindBit::Point);
    for (int n = 0; n < 200; ++n)
        Engine().AddResult(
            Measured(fmt::format("Diameter of hole {} in the plate", n + 1), 0.1 + n * 0.01));
    Doc().UpdateAllViews(Hint::ProgramChanged);
}

const Rows kResultRows{R"(Diameter of hole (\d+) in the plate)", 200, true};

TEST_F(PrintedPages, EveryPrintKeepsItsInkOnThePaperAndEachRowOnce) {
    Start({.model = 3000, .simulated = true});
    AddLongProgramAndResults();

    const Rows steps{R"(Long step name number (\d+) of)", 300, true};
    PrintOnEachPaper(
        "results", [&] { Command(CommandId::PrintResults); }, kResultRows);
    PrintOnEachPaper(
        "result_list", [&] { Command(CommandId::PrintResultList); }, kResultRows);
    PrintOnEachPaper(
        "all_steps", [&] { Command(CommandId::PrintAll); }, steps);
    PrintOnEachPaper(
        "program", [&] { Command(CommandId::PrintProgram); }, steps);
    CResult counterbore = Measured("Diameter of the counterbore on the bracket's left edge", 0.25);
    counterbore.m_strTitle = "D";
    for (const auto& [paper, pages] :
         PrintOnEachPaper("teach", [&] { Engine().OutPrintTeach(counterbore); })) {
        // Each title stands over its figure, as the measurement page shows them.
        const ReadPage& page = pages.at(0);
        for (const auto& [title, figure] : {std::pair{"Actual", "0.2500"},
                                            {"Tol-", "0.0010"},
                                            {"Out", "0.0000"},
                                            {"P/F", "PASS"}}) {
            const auto over = std::ranges::find(page.words, std::string{title}, &Word::text);
            ASSERT_NE(over, page.words.end()) << paper << ": " << title;
            EXPECT_EQ(ReadPage::Under(*over, page.LineOf(*over, 1)), figure)
                << paper << ": under " << title;
        }
    }

    for (int n = 0; n < 200; ++n)
        for (int run = 0; run < 3; ++run)
            Engine().GetStatCollect().AddStat(Measured(
                fmt::format("Diameter of hole {} in the plate", n + 1), 0.1 + run * 0.001));
    Engine().CalculateStat();
    Engine().GenerateStatResults();
    App().MainFrame().ShowPage(Page::Statistics);
    for (const auto& [paper, pages] :
         PrintOnEachPaper("statistics", [&] { Command(CommandId::PrintStatistics); },
                          {R"(^Diameter of hole (\d+) in the plate)", 200})) {
        // Under each heading its figure, whatever the length of the name before it; and under
        // the capability, which nobody worked out, nothing, as in the statistics list.
        int rows = 0;
        for (const ReadPage& page : pages) {
            const auto heading = std::ranges::find(page.words, std::string{"Average"}, &Word::text);
            const std::vector<Word> titles =
                heading == page.words.end() ? std::vector<Word>{} : page.LineOf(*heading);
            EXPECT_FALSE(titles.empty()) << paper << ": the headings on every page";
            for (const Word& name : page.words) {
                if (name.text != "Diameter")
                    continue;
                ++rows;
                const std::vector<Word> row = page.LineOf(name);
                EXPECT_EQ(
                    std::ranges::count_if(row,
                                          [](const Word& word) {
                                              return QString::fromStdString(word.text).contains(
                                                  QRegularExpression{R"(^\d+\.\d+$)"});
                                          }),
                    5)
                    << paper << ": the figures of row " << rows;
                if (titles.empty())
                    continue;
                for (const Word& title : titles) {
                    const std::string under = ReadPage::Under(title, row);
                    if (title.text == "CPK") {
                        EXPECT_EQ(under, "") << paper << ": under CPK";
                    } else if (title.text != "Name") {
                        EXPECT_THAT(under, testing::MatchesRegex(R"(0\.[0-9]{4})"))
                            << paper << ": under " << title.text << ", row " << rows;
                    }
                }
                EXPECT_LT(row.back().left, titles.back().left) << paper << ": nothing under CPK";
            }
        }
        EXPECT_EQ(rows, 200) << paper;
    }

    App().MainFrame().ShowPage(Page::Image);
    PrintOnEachPaper("image", [&] { Command(CommandId::Print); });

    App().MainFrame().ShowPage(Page::Graphics);
    PrintOnEachPaper("graphics", [&] { Command(CommandId::PrintGraphics); });

    App().MainFrame().ShowPage(Page::Report);
    CTextReport& report = Doc().GetReport();
    ASSERT_TRUE(report.Open(Engine().GetResultFolder() / "inspection.rpt"));
    for (ReportField& field : report.fields)
        if (field.kind == ReportFieldKind::Entry)
            field.text = "A remark far longer than the box that the sheet gives it on the page";
    // At the foot of the sheet, below the height of a landscape page
    for (const char* name : {"RemarksLabel", "Remarks"})
        report.Find(name)->Move(0, 10 - report.Find(name)->top);
    Command(CommandId::ReportGetResults);
    for (const auto& [paper, pages] :
         PrintOnEachPaper("report", [&] { Command(CommandId::Print); }))
        EXPECT_THAT(pages.at(0).lines, Contains(ContainsRegex("^Remarks: +A remark far longer")))
            << paper;
    // A template laid out on A4, its remarks at the foot: on Letter, which is shorter, the page
    // is made smaller to keep them.
    report.pageWidth = 210 / 25.4;
    report.pageHeight = 297 / 25.4;
    for (const char* name : {"RemarksLabel", "Remarks"})
        report.Find(name)->Move(0, 10.9 - report.Find(name)->top);
    for (const auto& [paper, pages] :
         PrintOnEachPaper("report_a4", [&] { Command(CommandId::Print); }))
        EXPECT_THAT(pages.at(0).lines, Contains(ContainsRegex("^Remarks: +A remark far longer")))
            << paper;
}

// The list keeps its last 500 results. Printed, a short list and a long one give every result
// the list holds, each once, under the print format's heading; the long one says above them how
// many the limit left out, which a list that kept all says nothing of.
TEST_F(PrintedPages, AListPrintsAllItHoldsAndSaysWhatTheLimitLeftOut) {
    Start({.model = 3000, .simulated = true});
    CFormat& print = Engine().GetFormat(FormatTarget::Print);
    print.m_arrHeader = {HeaderItem::FileName, HeaderItem::Date, HeaderItem::Time,
                         HeaderItem::Unit};
    print.m_arrOutput = {OutputColumn::Name, OutputColumn::Actual, OutputColumn::PassFail};
    print.m_wItemTitle = 1;
    Engine().SetFileName("bracket.prg");
    const std::string heading =
        R"(^[0-9]+ +bracket\.prg +[0-9]+/[0-9]+/[0-9]{4} +[0-9]{2}:[0-9]{2}:[0-9]{2} +in$)";
    struct Case {
        int added;
        const char* name;
    };
    for (const Case test : {Case{3, "three_results"}, Case{2000, "two_thousand_results"}}) {
        Engine().ClearResults();
        const int dropped = std::max(test.added - 500, 0);
        for (int n = 1; n <= test.added; ++n)
            Engine().AddResult(n > dropped ? Measured(fmt::format("Hole {} kept", n - dropped), 0.5)
                                           : Measured(fmt::format("Hole {} dropped", n), 0.5));
        const Rows kept{R"(Hole (\d+) kept)", test.added - dropped, true};
        for (const auto& [paper, pages] : PrintOnEachPaper(
                 test.name, [&] { Command(CommandId::PrintResults); }, kept)) {
            const std::vector<std::string>& first = pages.at(0).lines;
            EXPECT_THAT(first, Contains(testing::MatchesRegex(heading)))
                << paper << ": " << testing::PrintToString(first);
            EXPECT_THAT(first, Contains(testing::MatchesRegex(R"(^[0-9]+ +Name +Actual +P/F$)")))
                << paper;
            const auto said = [&](const std::string& line) {
                return line.find("before them are not printed") != std::string::npos;
            };
            EXPECT_EQ(std::ranges::count_if(first, said), dropped > 0 ? 1 : 0) << paper;
            if (dropped > 0) {
                EXPECT_THAT(first, Contains(testing::MatchesRegex(
                                       "^[0-9]+ +Only the last 500 results are kept \\(Result "
                                       "Limit\\)\\.$")))
                    << paper;
                EXPECT_THAT(first,
                            Contains(testing::MatchesRegex(fmt::format(
                                "^[0-9]+ +The {} before them are not printed\\.$", dropped))))
                    << paper;
            }
            for (const ReadPage& page : pages)
                EXPECT_THAT(page.lines, testing::Not(Contains(HasSubstr("dropped")))) << paper;
        }
    }
}

// On the Result page File > Print and Print Preview give the result list, not the camera's
// picture: its rows, over as many pages as they take.
TEST_F(PrintedPages, OnTheResultPagePrintAndPreviewGiveTheResultList) {
    Start({.model = 3000, .simulated = true});
    AddLongProgramAndResults();
    App().MainFrame().ShowPage(Page::Result);
    ASSERT_TRUE(ServeUntil([&] { return Doc().FindView<CResultView>()->isVisible(); }));
    const auto printed = PrintOnEachPaper(
        "result_page", [&] { Command(CommandId::Print); }, kResultRows);
    EXPECT_GT(printed.at("a4_portrait").size(), 1u) << "the list's pages";

    int previewed = 0;
    dialogs.Expect([&previewed](WindowDriver& dialog) {
        auto* preview = dialog.Window().findChild<QPrintPreviewWidget*>();
        ASSERT_TRUE(preview);
        previewed = preview->pageCount();
        dialog.Screenshot("result_page_preview");
        static_cast<QDialog&>(dialog.Window()).reject();
    });
    Command(CommandId::PrintPreview);
    // On the paper printed on last, which the printer keeps
    EXPECT_EQ(previewed, static_cast<int>(printed.at("letter_landscape").size()))
        << "the pages that print";
}

// Where the result list stands beside the picture, as on the Measure page of the image-only
// models, File > Print stays the picture's, even where the operator last worked in the list.
TEST_F(PrintedPages, BesideThePictureTheResultListLeavesPrintToThePicture) {
    Start({.model = 10});
    Engine().AddResult(Measured("Bore", 0.5));
    App().MainFrame().ShowPage(Page::Measure);
    CResultListCtrl& list = Doc().FindView<CResultView>()->List();
    ASSERT_TRUE(ServeUntil([&] { return list.isVisible(); }));
    QApplication::setActiveWindow(&App().MainFrame());
    list.setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(ServeUntil([&] { return list.hasFocus(); }));
    PdfPrinter printer;
    const ScopedPrinter installed{printer};
    dialogs.Always([](WindowDriver& dialog) {
        if (auto* window = qobject_cast<QDialog*>(&dialog.Window()))
            window->accept();
    });
    Command(CommandId::Print);
    ASSERT_EQ(printer.Documents().size(), 1U);
    EXPECT_EQ(printer.Documents().front().name, Tr(TextId::Image));
}

// A dialog's own Print offers the print dialog, which says where a file goes, and the statistics
// come out one line a characteristic, each figure under its heading.
TEST_F(PrintedPages, TheStatisticsDialogsPrintOffersThePrintDialogAndKeepsEachRowOnOneLine) {
    Start({.model = 3000, .simulated = true});
    for (const double value : {0.100, 0.101, 0.103})
        Engine().AddStat(Measured("Bore", value));
    Engine().CalculateStat();
    QTemporaryDir folder;
    const QString pdf = folder.filePath("statistics.pdf");
    QPrinter& device = Application::Instance().GetPrinter().Device();
    device.setOutputFormat(QPrinter::PdfFormat);
    device.setOutputFileName(pdf);
    device.setPageSize(QPageSize{QPageSize::A4});
    device.setPageOrientation(QPageLayout::Portrait);
    bool offered = false;
    dialogs.Expect([](WindowDriver& statistics) {
        statistics.Click(TextId::Print);
        statistics.Click(TextId::Close);
    });
    dialogs.Expect([&offered](WindowDriver& dialog) {
        offered = qobject_cast<QPrintDialog*>(&dialog.Window()) != nullptr;
        static_cast<QDialog&>(dialog.Window()).accept();
    });
    Command(CommandId::ShowStatistics);
    EXPECT_TRUE(offered) << "the print dialog";
    EXPECT_THAT(desktop.TakeMessages(), testing::IsEmpty());
    const std::string text =
        QFile::exists(pdf) ? RunReaderTool("pdftotext", {"-layout", pdf, "-"}).toStdString() : "";
    EXPECT_THAT(text, ContainsRegex("Average +Min +Max +Range +Sigma"));
    EXPECT_THAT(text, ContainsRegex(R"(Bore +0\.1013 +0\.1000 +0\.1030 +0\.0030 +0\.0015)"));
}

// The print dialog's Properties show the paper with a small page of sample text on it, drawn
// in a quarter of the window's font: that font has a size that can be quartered.
TEST_F(PrintedPages, ThePrintDialogsPropertiesDrawTheirSamplePageSmall) {
    Start({.model = 3000, .simulated = true});
    QTemporaryDir folder;
    QPrinter& device = Application::Instance().GetPrinter().Device();
    device.setOutputFormat(QPrinter::PdfFormat);
    device.setOutputFileName(folder.filePath("setup.pdf"));
    const QtWarnings warnings;
    dialogs.Expect([](WindowDriver& print) {
        QPushButton* properties = nullptr;
        for (QPushButton* button : print.Window().findChildren<QPushButton*>()) {
            if (button->text().remove('&') == "Properties")
                properties = button;
        }
        ASSERT_NE(properties, nullptr);
        properties->click();
        static_cast<QDialog&>(print.Window()).reject();
    });
    dialogs.Expect([](WindowDriver& properties) {
        properties.Window().grab();
        properties.Screenshot("print_properties");
        static_cast<QDialog&>(properties.Window()).reject();
    });
    Command(CommandId::PrintSetup);
    EXPECT_THAT(warnings.Given(), testing::Not(Contains(HasSubstr("size <= 0"))));
}

QByteArray Bytes(const QString& file) {
    QFile read{file};
    return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray{};
}

/// What a reader finds printed in `pdf`; empty when there is no such file.
std::string PrintedText(const QString& pdf) {
    return QFile::exists(pdf) ? RunReaderTool("pdftotext", {pdf, "-"}).toStdString()
                              : std::string{};
}

void Write(const QString& file, const QByteArray& bytes) {
    QFile written{file};
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.write(bytes);
}

// Print Results goes to the printer last chosen without a dialog. Where that printer is a file,
// a file that is there already, a report printed before, is replaced only on the operator's
// word; else the print goes to a file the operator chooses, or nowhere. The status line says
// where it went.
TEST_F(PrintedPages, PrintResultsReplacesAnEarlierFileOnlyOnTheOperatorsWord) {
    Start({.model = 3000, .simulated = true});
    Engine().AddResult(Measured("Bore", 0.5));
    QTemporaryDir folder;
    const QString earlier = folder.filePath("earlier.pdf");
    const QString other = folder.filePath("other.pdf");
    const QByteArray kept = "the report of the part before";
    QPrinter& device = Application::Instance().GetPrinter().Device();
    device.setOutputFormat(QPrinter::PdfFormat);
    device.setOutputFileName(earlier);

    Command(CommandId::PrintResults);
    EXPECT_TRUE(Bytes(earlier).startsWith("%PDF")) << "a new file is written unasked";
    EXPECT_THAT(desktop.TakeMessages(), testing::IsEmpty());
    EXPECT_EQ(StatusLine(), "The results were printed to " + earlier.toStdString());

    Write(earlier, kept);
    desktop.WillAnswer(Answer::No);
    desktop.WillChoose(other.toStdString());
    Command(CommandId::PrintResults);
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre(testing::HasSubstr("earlier.pdf")));
    EXPECT_EQ(Bytes(earlier), kept);
    EXPECT_TRUE(Bytes(other).startsWith("%PDF")) << "printed where the operator chose";
    EXPECT_EQ(StatusLine(), "The results were printed to " + other.toStdString());

    Write(other, kept);
    desktop.WillAnswer(Answer::No);
    Command(CommandId::PrintResults);  // and the file dialog cancelled
    EXPECT_EQ(Bytes(other), kept) << "nothing printed";
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre(testing::HasSubstr("other.pdf")));
    EXPECT_EQ(StatusLine(), "The results were not printed");

    desktop.WillAnswer(Answer::Yes);
    Command(CommandId::PrintResults);
    EXPECT_TRUE(Bytes(other).startsWith("%PDF")) << "replaced on the operator's word";
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre(testing::HasSubstr("other.pdf")));
}

// Both of the Output menu's prints go without a dialog, as a run's do, and say on the status
// line which file took them, or that there is no printer to take them and where one is chosen.
TEST_F(PrintedPages, TheOutputMenusPrintsSayWhereTheResultsWent) {
    Start({.model = 3000, .simulated = true});
    Engine().AddResult(Measured("Bore", 0.5));
    QPrinter& device = Application::Instance().GetPrinter().Device();
    for (const CommandId print : {CommandId::PrintResults, CommandId::PrintResultList}) {
        QTemporaryDir folder;
        const QString pdf = folder.filePath("results.pdf");
        device.setOutputFormat(QPrinter::PdfFormat);
        device.setOutputFileName(pdf);
        Command(print);
        EXPECT_THAT(PrintedText(pdf), HasSubstr("Bore")) << Tr(print);
        EXPECT_EQ(StatusLine(), "The results were printed to " + pdf.toStdString()) << Tr(print);
        Window().Screenshot("printed_where_" + std::to_string(static_cast<int>(print)));
        // A PDF with no file named is no printer at all; naming none turns the printer native.
        device.setOutputFileName({});
        device.setOutputFormat(QPrinter::PdfFormat);
        Command(print);
        EXPECT_EQ(StatusLine(),
                  "The results were not printed: there is no printer (File > Print Setup... "
                  "chooses one)")
            << Tr(print);
    }
    EXPECT_THAT(desktop.TakeMessages(), testing::IsEmpty());
}

// The status line's word on a print is for that moment: the operator's next command, or a step
// chosen in the program, gives the line back to what it says of the program.
TEST_F(PrintedPages, ThePrintsWordOnTheStatusLineGoesWithTheNextThingDone) {
    Start({.model = 3000, .simulated = true});
    AddPlainStep("Left edge");
    AddPlainStep("Right edge");
    Engine().AddResult(Measured("Bore", 0.5));
    Doc().UpdateAllViews(Hint::ProgramChanged);
    QTemporaryDir folder;
    QPrinter& device = Application::Instance().GetPrinter().Device();
    device.setOutputFormat(QPrinter::PdfFormat);
    device.setOutputFileName(folder.filePath("results.pdf"));
    const std::string printed =
        "The results were printed to " + folder.filePath("results.pdf").toStdString();

    Command(CommandId::PrintResults);
    ASSERT_EQ(StatusLine(), printed);
    Window().Screenshot("print_notice");
    Command(CommandId::ZoomIn);
    Window().Screenshot("print_notice_after_zoom");
    EXPECT_THAT(StatusLine(), testing::StartsWith("2 : ")) << "after the next command";

    device.setOutputFileName(folder.filePath("again.pdf"));
    Command(CommandId::PrintResults);
    ASSERT_EQ(StatusLine(),
              "The results were printed to " + folder.filePath("again.pdf").toStdString());
    const int other = Engine().GetActiveLine() == 0 ? 1 : 0;
    Engine().ChangeActiveTo(other);
    Doc().UpdateAllViews(Hint::ActiveLineMoved);
    EXPECT_THAT(StatusLine(), testing::StartsWith(fmt::format("2 : {}", other + 1)))
        << "after another step is chosen";
}

// Customize Header as an operator walks it: the run header's fields chosen and named, filled in,
// printed above the results by a print format that heads with them, kept with the program saved,
// and offered again after a restart as they were customized.
TEST_F(PrintedPages, ACustomizedRunHeaderIsPrintedAndOutlivesARestart) {
    const ProgramSpec spec{.model = 3000, .simulated = true};
    Start(spec);
    AddPlainStep("Left edge", KindBit::Point);
    CFormat& print = Engine().GetFormat(FormatTarget::Print);
    print.m_wFileProperties = CFormat::kPropertiesHeader;
    ASSERT_TRUE(Engine().SaveFormat());
    dialogs.Expect([this](WindowDriver& header) {
        dialogs.Expect([](WindowDriver& customize) {
            customize.Type(Id::Total, "2");
            customize.Type(Id::Title, "Inspector");
            customize.Type(TextId::Number, "2");
            customize.Type(Id::Title, "Drawing");
            customize.Screenshot("customize_header");
            customize.Ok();
        });
        header.Click(Id::Customize);
        EXPECT_FALSE(header.IsShown("Field 3"));
        header.Type("Field 1", "Ann");
        header.Type("Field 2", "B-1042 rev C");
        header.Screenshot("customized_header");
        header.Ok();
    });
    Command(CommandId::ProgramProperties);
    Engine().AddResult(Measured("Bore", 0.5));

    QTemporaryDir folder;
    const QString pdf = folder.filePath("header.pdf");
    const auto printed = [&] {
        QPrinter& device = Application::Instance().GetPrinter().Device();
        device.setOutputFormat(QPrinter::PdfFormat);
        device.setOutputFileName(pdf);
        QFile::remove(pdf);
        Command(CommandId::PrintResults);
        if (const QString shots = qEnvironmentVariable("KEP_SCREENSHOTS"); !shots.isEmpty()) {
            QFile::remove(shots + "/print_customized_header.pdf");
            QFile::copy(pdf, shots + "/print_customized_header.pdf");
        }
        return QFile::exists(pdf) ? RunReaderTool("pdftotext", {"-layout", pdf, "-"}).toStdString()
                                  : std::string{};
    };
    const std::string first = printed();
    EXPECT_THAT(first, ContainsRegex("Inspector: +Ann"));
    EXPECT_THAT(first, ContainsRegex("Drawing: +B-1042 rev C"));
    EXPECT_THAT(first, HasSubstr("Bore"));
    const std::filesystem::path program = home / "Program" / "bracket.prg";
    desktop.WillChoose(program);
    Command(CommandId::SaveAs);

    Exit();
    Start(spec);
    desktop.WillChoose(program);
    Command(CommandId::Open);
    ASSERT_EQ(Engine().GetTotal(), 1) << "the program is open again";
    dialogs.Expect([](WindowDriver& header) {
        EXPECT_TRUE(header.IsShown("Field 2"));
        EXPECT_FALSE(header.IsShown("Field 3"));
        EXPECT_EQ(header.TextOf("Field 1"), "Ann");
        EXPECT_EQ(header.TextOf("Field 2"), "B-1042 rev C");
        header.Screenshot("customized_header_after_restart");
        header.Ok();
    });
    Command(CommandId::ProgramProperties);
    Engine().AddResult(Measured("Bore", 0.5));
    const std::string again = printed();
    EXPECT_THAT(again, ContainsRegex("Inspector: +Ann"));
    EXPECT_THAT(again, ContainsRegex("Drawing: +B-1042 rev C"));
}

// A run's own print, the end-of-run list above all, goes out without anyone at the window: it
// asks nothing, and an earlier report stays where it is, the new one beside it.
TEST_F(PrintedPages, ARunsPrintNeitherWaitsOnAQuestionNorReplacesAnEarlierFile) {
    Start({.model = 3000, .simulated = true});
    Engine().GetControl().outputPrint = 3;
    QTemporaryDir folder;
    const QString earlier = folder.filePath("report.pdf");
    const QByteArray kept = "the report of the part before";
    Write(earlier, kept);
    QPrinter& device = Application::Instance().GetPrinter().Device();
    device.setOutputFormat(QPrinter::PdfFormat);
    device.setOutputFileName(earlier);

    for (const char* part : {"Bore of part 1", "Bore of part 2"}) {
        Engine().AddResult(Measured(part, 0.5));
        Engine().ProcessTurboResults();
    }
    EXPECT_THAT(desktop.TakeMessages(), testing::IsEmpty());
    EXPECT_EQ(Bytes(earlier), kept);
    EXPECT_THAT(PrintedText(folder.filePath("report-2.pdf")), HasSubstr("Bore of part 1"));
    EXPECT_THAT(PrintedText(folder.filePath("report-3.pdf")), HasSubstr("Bore of part 2"));
    EXPECT_EQ(device.outputFileName(), earlier) << "the printer stays the one chosen";
}

// The way the paper lies, chosen in the print dialog, holds for the print that the operator asked
// for; a report that a run prints later, with no dialog, turns the paper to fit its upright
// sheet, whatever was printed between.
TEST_F(PrintedPages, ARunsReportTurnsThePaperThoughTheOperatorChoseLandscapeBefore) {
    Start({.model = 3000, .simulated = true});
    AddPlainStep("Left edge", KindBit::Point);
    Engine().AddResult(Measured("Bore", 0.5));
    ASSERT_TRUE(Doc().GetReport().Open(Engine().GetResultFolder() / "inspection.rpt"));
    QTemporaryDir folder;
    QPrinter& device = Application::Instance().GetPrinter().Device();
    device.setOutputFormat(QPrinter::PdfFormat);
    device.setPageSize(QPageSize{QPageSize::A4});
    device.setPageOrientation(QPageLayout::Landscape);
    dialogs.Always([](WindowDriver& dialog) {
        if (auto* window = qobject_cast<QDialog*>(&dialog.Window()))
            window->accept();
    });
    const auto printed = [&](const QString& name, const std::function<void()>& print) {
        device.setOutputFileName(folder.filePath(name));
        print();
        const std::vector<ReadPage> pages = ReadBack(folder.filePath(name), folder.path());
        return pages.empty() ? QSizeF{} : QSizeF{pages[0].width, pages[0].height};
    };
    const QSizeF landscape = QPageSize{QPageSize::A4}.size(QPageSize::Inch).transposed();
    EXPECT_NEAR(printed("program.pdf", [&] { Command(CommandId::PrintProgram); }).width(),
                landscape.width(), 0.01)
        << "as the dialog says";
    EXPECT_NEAR(printed("run.pdf", [&] { Doc().PrintReport(); }).width(), landscape.height(), 0.01)
        << "turned for the upright report";
}

// In millimetres the printed list has the figures of the window's, row for row, and the
// statistics each line in its own unit.
TEST_F(PrintedPages, GiveTheWindowsFiguresInItsUnit) {
    Start({.model = 3000, .simulated = true});
    AddLongProgramAndResults();
    CONTROL_STRUCT& control = Engine().GetControl();
    control.unitFactor = 25.4;
    control.unitText = "mm";
    control.displayDigits = 3;
    Doc().UpdateAllViews(Hint::Everything);
    App().MainFrame().ShowPage(Page::Result);
    const auto printed = PrintOnEachPaper(
        "result_list_mm", [&] { Command(CommandId::PrintResultList); }, kResultRows);
    const CResultModel& shown = Doc().FindView<CResultView>()->Model();
    ASSERT_EQ(shown.rowCount(), 200);
    for (const auto& [paper, pages] : printed) {
        std::map<int, std::string> lines;
        const QRegularExpression row{R"(Diameter of hole (\d+) in the plate)"};
        for (const ReadPage& page : pages) {
            for (const std::string& line : page.lines) {
                if (const auto match = row.match(QString::fromStdString(line)); match.hasMatch())
                    lines[match.captured(1).toInt()] = line;
            }
        }
        int figures = 0;
        for (int r = 0; r < shown.rowCount(); ++r) {
            for (int c = 0; c < shown.columnCount(); ++c) {
                const QString cell = shown.index(r, c).data().toString();
                if (!QRegularExpression{R"(^-?\d+\.\d+$)"}.match(cell).hasMatch())
                    continue;
                ++figures;
                EXPECT_THAT(lines[r + 1], ContainsRegex(" " + cell.toStdString() + "( |$)"))
                    << paper << ", row " << r + 1;
            }
        }
        EXPECT_GE(figures, 200) << paper;
    }

    for (const double value : {0.100, 0.101, 0.102}) {
        CResult flank = Measured("Flank", value * 5);
        flank.m_wUnit = ResultUnit::Angle;
        Engine().GetStatCollect().AddStat(flank);
        Engine().GetStatCollect().AddStat(Measured("Diameter of hole 1 in the plate", value));
    }
    Engine().CalculateStat();
    Engine().GenerateStatResults();
    App().MainFrame().ShowPage(Page::Statistics);
    for (const auto& [paper, pages] :
         PrintOnEachPaper("statistics_mm", [&] { Command(CommandId::PrintStatistics); })) {
        // The mean, least, greatest and range of the three diameters in millimetres, as the
        // statistics list shows them
        EXPECT_THAT(pages.at(0).lines,
                    Contains(ContainsRegex(
                        R"(^Diameter of hole 1 in the plate +2\.565 +2\.540 +2\.591 +0\.051 )")))
            << paper;
    }
}

// A report printed again onto the file of the one before is written aside and put in place
// whole: on a full disk the earlier report stays as it was, and the operator is told which file
// was not written and why.
TEST_F(PrintedPages, AReprintOnAFullDiskKeepsTheEarlierReportAndSaysSo) {
    Start({.model = 3000, .simulated = true});
    Engine().AddResult(Measured("Bore", 0.5));
    App().MainFrame().ShowPage(Page::Report);
    ASSERT_TRUE(Doc().GetReport().Open(Engine().GetResultFolder() / "inspection.rpt"));
    Command(CommandId::ReportGetResults);
    QTemporaryDir folder;
    const QString earlier = folder.filePath("report.pdf");
    QPrinter& device = Application::Instance().GetPrinter().Device();
    device.setOutputFormat(QPrinter::PdfFormat);
    device.setOutputFileName(earlier);
    dialogs.Always([](WindowDriver& dialog) {
        if (auto* window = qobject_cast<QDialog*>(&dialog.Window()))
            window->accept();
    });
    Command(CommandId::Print);
    const QByteArray kept = Bytes(earlier);
    ASSERT_TRUE(kept.startsWith("%PDF"));
    ASSERT_THAT(desktop.TakeMessages(), testing::IsEmpty());

    {
        const SizeLimit fullDisk{static_cast<rlim_t>(kept.size() / 2)};
        Command(CommandId::Print);
    }
    EXPECT_EQ(Bytes(earlier), kept) << "the earlier report is whole";
    EXPECT_THAT(desktop.TakeMessages(),
                ElementsAre(AllOf(HasSubstr("report.pdf"), HasSubstr("File too large"))));
    EXPECT_EQ(QDir{folder.path()}.entryList(QDir::Files | QDir::Hidden), QStringList{"report.pdf"})
        << "no temporary is left";
}

}  // namespace
}  // namespace kep
