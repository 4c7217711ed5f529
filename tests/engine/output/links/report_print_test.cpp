#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <sstream>

#include "devbase/util/text_helpers.h"
#include "engine/core/control.h"
#include "engine/core/records/format.h"
#include "engine/core/records/item_array.h"
#include "engine/core/records/result.h"
#include "engine/engine.h"
#include "engine/output/links/report_facet.h"
#include "platform/drawing/canvas.h"
#include "platform/drawing/pdf_printer.h"
#include "platform/text/text.h"
#include "platform/threads/clock.h"
#include "tests/kit/platform/scripted_desktop.h"
#include "tests/kit/platform/size_limit.h"
#include "tests/kit/platform/temp_installation.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Printing : public testing::Test {
protected:
    Printing() {
        engine.SetPath(installation->SettingsFolder());
        engine.SetRunCounter(1);
        CFormat& file = engine.GetFormat(FormatTarget::File);
        file.m_arrHeader = {HeaderItem::RunNumber};
        file.m_arrOutput = {OutputColumn::Name};
        file.m_wFixedLength = 0;
    }

    /// The text of each printed page.
    std::vector<std::vector<std::string>> Pages() const {
        std::vector<std::vector<std::string>> pages;
        for (const PdfPrinter::Document& document : printer.Documents()) {
            for (const auto& page : document.pages) {
                std::vector<std::string>& texts = pages.emplace_back();
                for (const PdfPrinter::PlacedText& placed : page)
                    texts.push_back(placed.text);
            }
        }
        return pages;
    }

    /// From the top of one printed line to the top of the next, in the printer's dots, in the
    /// font of one width that the lines are set in.
    int LineHeight() {
        const std::unique_ptr<PrintJob> job = printer.StartJob("probe");
        Canvas canvas{*job};
        canvas.SetFont(Font{.family = "monospace"});
        return canvas.Metrics().height;
    }

    static CResult Measured(std::string name, ResultType type, double actual) {
        CResult result{type, ResultUnit::Length, 0, actual, 1.0, 0.01, 0.02};
        result.m_strName = std::move(name);
        result.m_strTitle = "D";
        return result;
    }

    TempInstallation installation;
    ScriptedDesktop desktop;
    PdfPrinter printer;
    CEngine engine;
};

TEST_F(Printing, NumbersTheLinesThatHoldTextAndStandsThemInAColumn) {
    const ScopedPrinter installed{printer};
    ASSERT_TRUE(engine.PrintList(std::array<std::string, 4>{"", "Result", "  ", "  X 1.000 "}));
    ASSERT_EQ(printer.Documents().size(), 1u);
    EXPECT_THAT(Pages(), ElementsAre(ElementsAre("     ", "  1  Result", "     ", "  2  X 1.000")));
    const auto& page = printer.Documents().front().pages.front();
    // Lines are set in hundredths of an inch, six dots each.
    const int spacing = page[1].corner.y - page[0].corner.y;
    EXPECT_NEAR(spacing, LineHeight(), 6);
    EXPECT_EQ(page[3].corner.y - page[2].corner.y, spacing);
    EXPECT_EQ(page[0].corner.y, 5 * spacing) << "five lines below the top edge";
    EXPECT_EQ(page[0].corner.x, page[3].corner.x);
    EXPECT_GT(page[0].corner.x, 0);
}

// The header's items are joined by tabs, which paper shows as boxes: a tab goes on to the next
// stop of eight characters from the start of the line's text.
TEST_F(Printing, ATabGoesOnToTheNextStopOfEightCharacters) {
    const ScopedPrinter installed{printer};
    ASSERT_TRUE(engine.PrintList(std::array<std::string, 3>{"a.prg\t 1/2/2027\t 10:11:12\t mm",
                                                            "\u00c4ngle\tx", "12345678\tx"}));
    EXPECT_THAT(Pages(), ElementsAre(ElementsAre("  1  a.prg    1/2/2027        10:11:12        mm",
                                                 "  2  \u00c4ngle   x", "  3  12345678        x")));
}

// The lines come padded with blanks into columns, so every character takes the same width and a
// figure stands under its heading.
TEST_F(Printing, SetsTheLinesInAFontOfOneWidth) {
    const ScopedPrinter installed{printer};
    ASSERT_TRUE(
        engine.PrintList(std::array<std::string, 2>{"Name      Actual", "ii        1.000"}));
    ASSERT_EQ(printer.Documents().size(), 1u);
    const std::unique_ptr<PrintJob> job = printer.StartJob("probe");
    for (const PdfPrinter::PlacedText& placed : printer.Documents().front().pages.front())
        EXPECT_EQ(job->TextWidth("iiii", placed.font), job->TextWidth("MMMM", placed.font))
            << placed.text;
}

TEST_F(Printing, APageHoldsItsLinesAndOneMore) {
    const ScopedPrinter installed{printer};
    const int perPage = PdfPrinter::kPageSize.height / LineHeight() - 10;
    std::vector<std::string> lines;
    for (int n = 0; n < perPage + 2; ++n)
        lines.push_back(fmt::format("line {}", n));
    ASSERT_TRUE(engine.PrintList(lines));
    const auto pages = Pages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(static_cast<int>(pages[0].size()), perPage + 1);
    EXPECT_THAT(pages[1], ElementsAre(fmt::sprintf("%3d  line %d", perPage + 2, perPage + 1)));
}

// A line wider than the paper goes on below its number, broken between words, and the lines it
// takes count towards the page.
TEST_F(Printing, ALineTooWideForThePaperGoesOnBelowItsNumber) {
    const ScopedPrinter installed{printer};
    std::string words;
    for (int n = 0; n < 60; ++n)
        words += fmt::format("word{} ", n);
    const int perPage = PdfPrinter::kPageSize.height / LineHeight() - 10;
    std::vector<std::string> lines{words};
    for (int n = 0; n < perPage; ++n)
        lines.push_back(fmt::format("line {}", n));
    ASSERT_TRUE(engine.PrintList(lines));
    const auto& pages = printer.Documents().front().pages;
    ASSERT_EQ(pages.size(), 2u);

    std::string joined;
    std::size_t folded = 0;
    const std::unique_ptr<PrintJob> job = printer.StartJob("measure");
    for (const PdfPrinter::PlacedText& placed : pages[0]) {
        EXPECT_LE(placed.corner.x + job->TextWidth(placed.text, placed.font),
                  PdfPrinter::kPageSize.width)
            << placed.text;
        if (placed.text.starts_with("  2  "))
            break;
        joined += (joined.empty() ? "" : " ") + placed.text;
        ++folded;
    }
    ASSERT_GT(folded, 1u) << "on more than one line";
    EXPECT_EQ(joined, "  1  " + words.substr(0, words.size() - 1)) << "whole, word by word";
    EXPECT_GT(pages[0][1].corner.x, pages[0][0].corner.x) << "below the text, not the number";
    EXPECT_EQ(pages[0].size(), static_cast<std::size_t>(perPage + 1));
    EXPECT_EQ(pages[1].back().text, fmt::sprintf("%3d  line %d", perPage + 1, perPage - 1));
}

TEST_F(Printing, NeedsAPrinterOnlyForSomethingToPrint) {
    EXPECT_TRUE(engine.PrintList({}));
    EXPECT_FALSE(engine.PrintList(std::array<std::string, 1>{"x"}));
}

TEST_F(Printing, ALineIsPrintedWhilePrintingIsOnOrWhenForced) {
    const ScopedPrinter installed{printer};
    EXPECT_TRUE(engine.OutPrintString(false, "quiet"));
    EXPECT_TRUE(engine.OutPrintString(true, "forced"));
    engine.GetControl().outputPrint = 1;
    EXPECT_TRUE(engine.OutPrintString(false, "on"));
    EXPECT_THAT(Pages(), ElementsAre(ElementsAre("  1  forced"), ElementsAre("  1  on")));
}

TEST_F(Printing, TheTeachBlockAlignsZonesRightAndToleratedValuesLeft) {
    const ScopedPrinter installed{printer};
    engine.GetControl().displayDigits = 3;
    CResult zone = Measured("F1", ResultType::Zone, 0.004);
    zone.m_dNominal = 0;
    zone.SetPassed(true);
    ASSERT_TRUE(engine.OutPrintTeach(zone));
    CResult diameter = Measured("Circle1", ResultType::PlusMinus, 1.004);
    engine.CalTolerance(diameter);
    ASSERT_TRUE(engine.OutPrintTeach(diameter));
    const auto pages = Pages();
    ASSERT_EQ(pages.size(), 2u);
    // Date and time, unit and name come first; each title stands over its figure, past the
    // label's column, and a figure that fills its column is kept apart from the next.
    EXPECT_EQ(pages[0][4], "  4      Actual    Nominal   Zone      P/F");
    EXPECT_EQ(pages[0][5], "  5  D       0.004     0.000     0.010 PASS");
    EXPECT_EQ(pages[1][4],
              "  4           Actual   Nominal  Tol+     Tol-     Dev.     Out      P/F");
    EXPECT_EQ(pages[1][5],
              "  5  D        1.004    1.000    0.010    0.020    0.004    0.000    PASS");
}

/// The teach block prints a result's figures as the result file writes them: a distance measured
/// negative against its positive nominal is given and judged by its size.
TEST_F(Printing, TheTeachBlockGivesTheFiguresOfTheResultFile) {
    const ScopedPrinter installed{printer};
    engine.GetControl().displayDigits = 3;
    using enum OutputColumn;
    engine.GetFormat(FormatTarget::File).m_arrOutput = {Actual,    Nominal,        Plus,    Minus,
                                                        Deviation, OutOfTolerance, PassFail};
    const std::vector<CResult> results = {Measured("Dist1", ResultType::PlusMinus, -1.03),
                                          Measured("Dist2", ResultType::PlusMinus, 0.9949)};
    for (CResult result : results) {
        engine.CalTolerance(result);
        ASSERT_TRUE(engine.OutPrintTeach(result));
    }
    const auto pages = Pages();
    ASSERT_EQ(pages.size(), results.size());
    for (std::size_t page = 0; page < pages.size(); ++page) {
        CResult result = results[page];
        engine.CalTolerance(result);
        std::istringstream printed{pages[page].at(5).substr(5)};
        std::vector<std::string> words{std::istream_iterator<std::string>{printed}, {}};
        ASSERT_FALSE(words.empty());
        words.erase(words.begin());  // the type text, which the file's format leaves out
        std::istringstream file{engine.GetStep(FormatTarget::File, result)};
        EXPECT_EQ(words, (std::vector<std::string>{std::istream_iterator<std::string>{file}, {}}))
            << result.m_strName;
    }
}

// A plain value shows its label; an angle in degrees, minutes and seconds has a blank after the
// minutes.
TEST_F(Printing, TheTeachBlockOfAValueGivesItsLabelOrItsAngle) {
    const ScopedPrinter installed{printer};
    engine.GetControl().displayDigits = 3;
    ASSERT_TRUE(engine.OutPrintTeach(Measured("L1", ResultType::None, 1.23456)));
    engine.GetControl().angleUnit = AngleUnit::DegreesMinutesSeconds;
    CResult angle = Measured("A1", ResultType::None, 0.5);
    angle.m_wUnit = ResultUnit::Angle;
    ASSERT_TRUE(engine.OutPrintTeach(angle));
    const auto pages = Pages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_THAT(pages[0], ElementsAre("     ", testing::_, "  2  in", "  3  L1",
                                      "  4  D =        1.235", "     "));
    EXPECT_EQ(pages[1].at(4), "  4  28\u00B038' 52\"");
}

// The header of a format stands between two empty lines; the program's features follow the
// results when features are reported and not already added to the results.
TEST_F(Printing, TheResultReportGivesHeaderResultsAndFeatures) {
    const ScopedPrinter installed{printer};
    CFormat& print = engine.GetFormat(FormatTarget::Print);
    print.m_arrHeader = {HeaderItem::FileName};
    print.m_arrOutput = {OutputColumn::Name};
    engine.SetFileName("a.prg");
    engine.AddResult(Measured("D1", ResultType::PlusMinus, 1.0));
    CItem spot;
    spot.m_strName = "Spot";
    spot.Set(KindMask{KindBit::Point});
    engine.GetProgramItems().AddItem(std::move(spot));
    struct Case {
        ResultScope scope;
        bool added;
        std::vector<std::string> names;
    };
    const Case cases[] = {{ResultScope::Measurements, false, {"D1"}},
                          {ResultScope::Features, false, {"D1", "Spot"}},
                          {ResultScope::Both, false, {"D1", "Spot"}},
                          {ResultScope::Both, true, {"D1"}}};
    for (const Case& test : cases) {
        engine.GetControl().resultScope = test.scope;
        engine.GetControl().addFeatureResults = test.added;
        ASSERT_TRUE(engine.PrintResult(FormatTarget::Print));
    }
    const auto pages = Pages();
    ASSERT_EQ(pages.size(), std::size(cases));
    for (std::size_t n = 0; n < pages.size(); ++n) {
        const std::vector<std::string>& page = pages[n];
        ASSERT_GE(page.size(), 3u);
        EXPECT_THAT(std::vector(page.begin(), page.begin() + 3),
                    ElementsAre("     ", "  1  a.prg", "     "));
        std::vector<std::string> names;
        for (auto line = page.begin() + 3; line != page.end(); ++line)
            names.push_back(line->substr(5, line->find(' ', 5) - 5));
        EXPECT_EQ(names, cases[n].names) << "case " << n;
    }
}

// The list keeps only its last results (500 unless set otherwise). A list that has dropped some
// prints every one it holds, on as many pages as they take, and says above them how many it
// holds and how many went before; a list that dropped none says nothing of it.
TEST_F(Printing, TheResultReportSaysHowManyResultsTheLimitLeftOut) {
    engine.GetFormat(FormatTarget::Print).m_arrOutput = {OutputColumn::Name};
    struct Case {
        int limit;
        int added;
    };
    for (const Case test : {Case{500, 400}, Case{500, 2000}, Case{500, 10000}, Case{30, 31}}) {
        const std::string where = fmt::format("{} of {}", test.added, test.limit);
        engine.ClearResults();
        engine.GetControl().resultLimit = test.limit;
        for (int n = 1; n <= test.added; ++n)
            engine.AddResult(Measured(fmt::format("D{}", n), ResultType::PlusMinus, 1.0));
        PdfPrinter paper;
        const ScopedPrinter installed{paper};
        ASSERT_TRUE(engine.PrintResult(FormatTarget::Print));
        // Each numbered line with the pieces that a narrow page folds below it.
        std::vector<std::string> lines;
        for (const PdfPrinter::Document& document : paper.Documents()) {
            for (const auto& page : document.pages) {
                for (const PdfPrinter::PlacedText& placed : page) {
                    const std::string text = Trim(placed.text);
                    if (text.empty())
                        continue;
                    if (text.front() >= '0' && text.front() <= '9')
                        lines.push_back(Trim(text.substr(text.find(' '))));
                    else if (!lines.empty())
                        lines.back() += " " + text;
                }
            }
        }
        std::vector<std::string> names;
        std::vector<std::string> notes;
        for (const std::string& line : lines)
            (line.starts_with("D") ? names : notes).push_back(line);
        const int kept = std::min(test.added, test.limit);
        const int dropped = test.added - kept;
        ASSERT_EQ(names.size(), static_cast<std::size_t>(kept)) << where;
        EXPECT_EQ(names.front(), fmt::format("D{}", dropped + 1)) << where;
        EXPECT_EQ(names.back(), fmt::format("D{}", test.added)) << where;
        if (dropped == 0) {
            EXPECT_THAT(notes, IsEmpty()) << where;
            continue;
        }
        EXPECT_THAT(
            notes,
            ElementsAre(fmt::format("Only the last {} results are kept (Result Limit).", kept),
                        fmt::format("The {} before them are not printed.", dropped)))
            << where;
    }
}

TEST_F(Printing, EachPartOfAListWithManyGetsItsOwnHeader) {
    engine.GetFormat(FormatTarget::File).m_wFileProperties = CFormat::kSeparateResults;
    for (int part = 0; part < 3; ++part) {
        engine.AddResult(Measured("D1", ResultType::PlusMinus, 1.0));
        engine.AddResult(Measured("D2", ResultType::PlusMinus, 1.0));
    }
    const std::filesystem::path file = installation->ResultFolder() / "parts.txt";
    ASSERT_TRUE(engine.SendResultFile(file));
    EXPECT_EQ(engine.GetRunCounter(), 3);
    const std::vector<std::string> lines = SplitLines(installation.Read(file));
    std::vector<std::string> kept;
    for (const std::string& line : lines) {
        if (line.starts_with("D") || Contains(line, "Section"))
            kept.push_back(Trim(line));
    }
    const std::string section = "----- New Section -----";
    EXPECT_THAT(kept, ElementsAre(section, "D1", "D2", section, "D1", "D2", section, "D1", "D2"));
}

// Two runs kept in the list: each part's header carries the time of the run that measured it.
TEST_F(Printing, EachPartOfASavedListIsDatedByItsOwnRun) {
    const VirtualClock clock;
    CFormat& format = engine.GetFormat(FormatTarget::File);
    format.m_wFileProperties = CFormat::kSeparateResults;
    format.m_arrHeader = {HeaderItem::RunNumber, HeaderItem::Time};
    std::vector<std::string> runTimes;
    for (int run = 0; run < 2; ++run) {
        runTimes.push_back(get_time());
        engine.AddResult(Measured("D1", ResultType::PlusMinus, 1.0));
        ASSERT_TRUE(Sleep(1min));
        engine.AddResult(Measured("D2", ResultType::PlusMinus, 1.0));
        ASSERT_TRUE(Sleep(2min));
    }
    ASSERT_NE(runTimes[0], runTimes[1]);

    const std::filesystem::path file = installation->ResultFolder() / "runs.txt";
    ASSERT_TRUE(engine.SendResultFile(file));
    std::vector<std::string> headers;
    for (const std::string& line : SplitLines(installation.Read(file))) {
        if (Contains(line, ":"))
            headers.push_back(Trim(line));
    }
    EXPECT_THAT(headers, ElementsAre("1\t " + runTimes[0], "2\t " + runTimes[1]));

    // A list printed as a whole is dated by its first run.
    engine.GetFormat(FormatTarget::Print).m_arrHeader = {HeaderItem::Time};
    engine.GetFormat(FormatTarget::Print).m_arrOutput = {OutputColumn::Name};
    const ScopedPrinter installed{printer};
    ASSERT_TRUE(engine.PrintResult(FormatTarget::Print));
    const auto pages = Pages();
    ASSERT_FALSE(pages.empty());
    EXPECT_THAT(pages.front(), testing::Contains(testing::HasSubstr(runTimes[0])));
    EXPECT_THAT(pages.front(), testing::Not(testing::Contains(testing::HasSubstr(runTimes[1]))));
}

TEST_F(Printing, AListThatMeetsAFullDiskLeavesTheFileAsItWas) {
    for (int n = 0; n < 50; ++n)
        engine.AddResult(Measured(fmt::format("D{}", n), ResultType::PlusMinus, 1.0));
    const std::filesystem::path file = installation->ResultFolder() / "Result.txt";
    ASSERT_TRUE(engine.SendResultFile(file));
    const std::string first = installation.Read(file);
    {
        // Room for the header of the next list, not for its results.
        const std::size_t header = first.find("D0");
        ASSERT_NE(header, std::string::npos);
        const SizeLimit full{first.size() + header + 5};
        EXPECT_FALSE(engine.SendResultFile(file));
    }
    EXPECT_EQ(installation.Read(file), first);
}

TEST_F(Printing, SavingAsksForTheFileAndWritesNothingWhenCancelled) {
    engine.AddResult(Measured("D1", ResultType::PlusMinus, 1.0));
    EXPECT_FALSE(engine.SaveResult({}));
    EXPECT_TRUE(std::filesystem::is_empty(installation->ResultFolder()));
    desktop.WillChoose(installation->ResultFolder() / "saved.txt");
    ASSERT_TRUE(engine.SaveResult({}));
    EXPECT_TRUE(Contains(installation.Read(installation->ResultFolder() / "saved.txt"), "D1"));
}

/// Results saved a while after their run carry the time of the run in their header.
TEST_F(Printing, ASavedListIsDatedByItsRun) {
    const VirtualClock clock;
    engine.GetFormat(FormatTarget::File).m_arrHeader = {HeaderItem::Date, HeaderItem::Time};
    engine.AddResult(Measured("D1", ResultType::PlusMinus, 1.0));
    const std::string measured = get_time();
    ASSERT_TRUE(Sleep(2min));
    engine.AddResult(Measured("D2", ResultType::PlusMinus, 1.0));
    ASSERT_TRUE(Sleep(2min));
    ASSERT_NE(get_time(), measured);

    desktop.WillChoose(installation->ResultFolder() / "saved.txt");
    ASSERT_TRUE(engine.SaveResult({}));
    const std::string saved = installation.Read(installation->ResultFolder() / "saved.txt");
    EXPECT_TRUE(Contains(saved, measured)) << saved;
    EXPECT_FALSE(Contains(saved, get_time())) << saved;

    // A new list is dated when its first result comes.
    engine.ClearResults();
    engine.AddResult(Measured("D3", ResultType::PlusMinus, 1.0));
    const std::filesystem::path later = installation->ResultFolder() / "later.txt";
    ASSERT_TRUE(engine.SendResultFile(later));
    EXPECT_TRUE(Contains(installation.Read(later), get_time()));
}

}  // namespace
}  // namespace kep
