#include <gmock/gmock.h>

#include <QPrintDialog>

#include <fstream>
#include <iterator>
#include <numbers>
#include <sstream>

#include "app/rundialogs/stat_results_dialog.h"
#include "engine/core/control.h"
#include "engine/core/records/result.h"
#include "platform/drawing/pdf_printer.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

CResult Measured(std::string name, double actual, ResultType type = ResultType::PlusMinus) {
    CResult result{type, ResultUnit::Length, 0, actual, actual, 0.01, 0.01};
    result.m_strName = std::move(name);
    result.m_strTitle = "Diameter";
    result.SetPassed(true);
    return result;
}

class StatResults : public ProgramTest {
protected:
    /// Statistics of a bore, shown in millimetres at `digits` decimals.
    void CollectInMillimetres(int digits, std::initializer_list<double> inches) {
        Start({.model = 3000});
        Engine().GetControl().SetUnit(LengthUnit::Millimetre);
        Engine().GetControl().displayDigits = digits;
        for (const double value : inches)
            Engine().AddStat(Measured("Bore", value));
    }
};

TEST_F(StatResults, TheReportListsTheMeasurementsByTheirOwnNumbersAndSavesTwiceToOneFile) {
    Start({.model = 3000});
    Engine().GetControl().displayDigits = 2;
    Engine().AddResult(Measured("Bore", 0.5));
    Engine().AddResult(Measured("Note", 0, static_cast<ResultType>(2003)));
    Engine().AddResult(Measured("Slot", 0.25));
    const std::filesystem::path file = home / "Result/lot.txt";
    desktop.WillChoose(file);
    desktop.WillChoose(file);
    dialogs.Expect([](WindowDriver& dialog) {
        dialog.Screenshot("stat_results");
        EXPECT_THAT(dialog.EntriesOf("Results", 0), ElementsAre("1", "3"));
        EXPECT_THAT(dialog.EntriesOf("Results", 3), ElementsAre("0.50", "0.25"));
        EXPECT_FALSE(dialog.IsEnabled(TextId::Send)) << "no spreadsheet";
        dialog.Click(TextId::Save);
        dialog.Click(TextId::Save);
        dialog.Click(TextId::Close);
    });
    Command(CommandId::ResultReport);
    std::ifstream saved{file};
    std::stringstream text;
    text << saved.rdbuf();
    const std::string all = text.str();
    const std::size_t first = all.find("Average");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(all.find("Average", first + 1), std::string::npos) << "appended, not replaced";
}

// Each value in its own unit: an angle in degrees, as degrees, minutes and seconds where the
// installation asks for them, an area in the length unit squared.
TEST_F(StatResults, TheListShowsEachValueByItsUnit) {
    Start({.model = 3000});
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    Engine().GetControl().displayDigits = 2;
    CResult tilt = Measured("Tilt", (45.0 + 30.0 / 60 + 15.0 / 3600) * std::numbers::pi / 180);
    tilt.m_wUnit = ResultUnit::Angle;
    CResult face = Measured("Face", 1.0);
    face.m_wUnit = ResultUnit::Area;
    Engine().AddResult(tilt);
    Engine().AddResult(face);
    Engine().AddResult(Measured("Bore", 0.5));
    for (const auto& [angles, shown] :
         {std::pair{AngleUnit::Degrees, "45.50"}, std::pair{AngleUnit::Radians, "45.50"},
          std::pair{AngleUnit::DegreesMinutesSeconds, "45°30'15\""}}) {
        Engine().GetControl().angleUnit = angles;
        dialogs.Expect([shown](WindowDriver& dialog) {
            EXPECT_THAT(dialog.EntriesOf("Results", 3), ElementsAre(shown, "645.16", "12.70"));
            dialog.Click(TextId::Close);
        });
        Command(CommandId::ResultReport);
    }
}

// Under the report the statistics stand one a row: the measurement, then its mean, minimum,
// maximum, range and sample standard deviation, each under its own heading and in the unit set.
TEST_F(StatResults, TheReportSummarisesEachStatisticUnderItsHeadings) {
    CollectInMillimetres(2, {1.0, 1.5});
    Engine().AddResult(Measured("Bore", 1.5));
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_THAT(dialog.EntriesOf("Statistics", 1), ElementsAre("Diameter"));
        // 1.25 in, 1 in, 1.5 in, 0.5 in and 0.5 / sqrt(2) in.
        for (const auto& [column, shown] :
             {std::pair{2, "31.75"}, std::pair{3, "25.40"}, std::pair{4, "38.10"},
              std::pair{5, "12.70"}, std::pair{6, "8.98"}})
            EXPECT_THAT(dialog.EntriesOf("Statistics", column), ElementsAre(shown))
                << "column " << column;
        dialog.Click(TextId::Close);
    });
    Command(CommandId::ResultReport);
}

// In the text that is printed and saved each figure stands apart from the next, also one as wide
// as its column or wider.
TEST_F(StatResults, TheStatisticsTextKeepsWideFiguresApart) {
    CollectInMillimetres(6, {-128.456789 / 25.4, -1.500001 / 25.4});
    Engine().CalculateStat();
    const CStatResultsDlg dialog{StatResultsMode::Statistics, Engine()};
    const std::vector<std::string> lines = dialog.Lines();
    ASSERT_GE(lines.size(), 5u);
    std::istringstream figures{lines.at(4)};
    std::vector<std::string> words{std::istream_iterator<std::string>{figures}, {}};
    // 1, Bore, Diameter, then the mean, minimum, maximum, range and sigma.
    EXPECT_THAT(words, ElementsAre("1", "Bore", "Diameter", "-64.978395", "-128.456789",
                                   "-1.500001", "126.956788", "89.772006"));
}

// On paper each figure stands under its heading however long the names; the file keeps its
// columns of ten characters, which other programs read.
TEST_F(StatResults, PrintedStatisticsStandUnderTheirHeadingsWhateverTheNames) {
    Start({.model = 3000});
    Engine().GetControl().displayDigits = 3;
    for (const char* name : {"Bore", "Diameter of the counterbore on the left edge"})
        for (const double value : {1.0, 1.5})
            Engine().AddStat(Measured(name, value));
    Engine().CalculateStat();
    const CStatResultsDlg dialog{StatResultsMode::Statistics, Engine()};
    const std::vector<std::string> paper = dialog.Lines(StatText::Paper);
    ASSERT_GE(paper.size(), 6u);
    const std::string& heading = paper[2];
    ASSERT_NE(heading.find("Sigma"), std::string::npos) << heading;
    // 1.25 in and 0.5 / sqrt(2) in.
    for (const std::string& row : {paper[4], paper[5]}) {
        EXPECT_EQ(row.substr(heading.find("Average"), 5), "1.250") << heading << "\n" << row;
        EXPECT_EQ(row.substr(heading.find("Sigma"), 5), "0.354") << heading << "\n" << row;
    }
    const std::vector<std::string> file = dialog.Lines();
    ASSERT_GE(file.size(), 6u);
    EXPECT_EQ(file[2].substr(0, 25), "N    Name      Type      ");
    EXPECT_TRUE(file[5].starts_with(
        "2    Diameter of the counterbore on the left edge Diameter  1.250     "))
        << file[5];
}

/// A printer that takes no job, as one that is switched off.
class RefusingPrinter final : public Printer {
public:
    std::unique_ptr<PrintJob> StartJob(const std::string&) override { return nullptr; }
};

// Print first offers the print dialog, where Cancel prints nothing and says nothing; a printer
// that then takes no job is said, and one that takes it prints with no word.
TEST_F(StatResults, PrintOffersThePrintDialogAndSaysSoWhenThePrinterTakesNothing) {
    Start({.model = 3000});
    Engine().AddStat(Measured("Bore", 1.0));
    Engine().CalculateStat();
    const auto print = [this](bool cancelThePrintDialog = false) {
        dialogs.Expect([](WindowDriver& dialog) {
            dialog.Click(TextId::Print);
            dialog.Click(TextId::Close);
        });
        if (cancelThePrintDialog) {
            dialogs.Expect([](WindowDriver& dialog) {
                EXPECT_TRUE(qobject_cast<QPrintDialog*>(&dialog.Window()));
                static_cast<QDialog&>(dialog.Window()).reject();
            });
        }
        Command(CommandId::ShowStatistics);
        return desktop.TakeMessages();
    };
    EXPECT_THAT(print(true), testing::IsEmpty());
    {
        RefusingPrinter refusing;
        const ScopedPrinter installed{refusing};
        EXPECT_THAT(print(), ElementsAre(Tr(TextId::PrinterIsNotReady)));
    }
    PdfPrinter printer;
    const ScopedPrinter installed{printer};
    EXPECT_THAT(print(), testing::IsEmpty());
    EXPECT_EQ(printer.Documents().size(), 1u);
}

TEST_F(StatResults, TheStatisticsTableIsCaptionedWithTheRunsCollected) {
    Start({.model = 3000});
    for (const double value : {1.0, 1.5})
        Engine().AddStat(Measured("Bore", value));
    Engine().CalculateStat();
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_EQ(dialog.Title(), "Statistics: 2");
        EXPECT_FALSE(dialog.IsShown(TextId::Send));
        EXPECT_THAT(dialog.EntriesOf("Statistics", 1), ElementsAre("Bore"));
        dialog.Click(TextId::Close);
    });
    Command(CommandId::ShowStatistics);
}

}  // namespace
}  // namespace kep
