// The README's first measurement on every machine of the table and on two screens: the demo
// installation's program run on the good part and on the bad one, its verdicts in the result list
// and the result file, and the page that File > Print prints from the result list's page.
#include <gmock/gmock.h>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <QApplication>
#include <QTabBar>
#include <QTest>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/frames/main_frame.h"
#include "app/views/result_view.h"
#include "platform/drawing/pdf_printer.h"
#include "platform/drawing/printer.h"
#include "platform/files/files.h"
#include "sim/sample_part.h"
#include "sim/sim_camera.h"
#include "tests/kit/app/machines.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

class FirstMeasurement : public ProgramTest,
                         public testing::WithParamInterface<std::tuple<Machine, Size>> {
protected:
    /// False on a machine that keeps no programs, and so has no run of the sample program.
    bool StartTheDemo() {
        const auto [machine, screen] = GetParam();
        const MachineModel model{machine.model, machine.typeCode};
        if (model.IsSmall() || model.IsSeries1())
            return false;
        std::optional<ProgramSpec> spec = machine.DemoSpec(home, KEP_MAKE_DEMO, KEP_SHARE);
        EXPECT_TRUE(spec);
        if (!spec)
            return false;
        spec->options.screen = screen;
        Start(*spec);
        CMainFrame& frame = App().MainFrame();
        frame.showNormal();
        frame.resize(screen.width, screen.height);
        QApplication::processEvents();
        return true;
    }

    /// The bad part under the lens, or its picture opened as the README has it.
    void ShowTheBadPart() {
        if (std::get<0>(GetParam()).simulated) {
            auto* camera = dynamic_cast<CSimCamera*>(&App().LiveCamera());
            ASSERT_NE(camera, nullptr);
            camera->Place(SamplePart(SampleCondition::Bad));
        } else {
            desktop.WillChoose(home / "Image/bad.bmp");
            Window().Command(CommandId::OpenImage);
        }
    }

    static void RunOnTheWindow() {
        Window().Command(CommandId::Run);
        ASSERT_TRUE(QTest::qWaitFor([] { return Engine().GetMode() == WorkMode::Idle; }, 20000));
    }

    /// Turns to the Result tab where the screen has one; elsewhere the list is on the first page.
    /// Turns to the Result page where the screen has one, and says whether it had.
    static bool ShowTheResults() {
        bool found = false;
        auto* tabs = App().MainFrame().findChild<QTabBar*>("PageTabs");
        for (int tab = 0; tabs && tab < tabs->count(); ++tab) {
            if (tabs->tabText(tab) == "Result") {
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
                found = true;
            }
        }
        QApplication::processEvents();
        return found;
    }

    /// The result list's row of the distance after its number: name, actual, nominal, deviation
    /// and verdict, as the demo's screen format has them.
    static std::vector<std::string> DistanceRow() {
        CResultView* view = Doc().FindView<CResultView>();
        if (!view)
            return {};
        for (int row = 0; row < view->Model().rowCount(); ++row) {
            std::vector<std::string> cells = view->Model().RowTexts(row);
            if (cells.size() > 1 && cells[1] == "Dist1")
                return {cells.begin() + 1, cells.end()};
        }
        return {};
    }

    /// The result file's lines of the distance.
    std::vector<std::string> DistanceLines() const {
        std::vector<std::string> lines;
        std::istringstream file{home.Read("Result/Result.txt")};
        for (std::string line; std::getline(file, line);) {
            if (line.starts_with("*Dist1"))
                lines.push_back(line);
        }
        return lines;
    }

    std::string Name() const {
        const auto [machine, screen] = GetParam();
        return fmt::format("{}_{}", machine.name, screen.width);
    }
};

/// Measured to within a tenth of a pixel; the values are shown to four decimals.
MATCHER_P(Reads, millimetres, "") {
    return std::abs(std::stod(arg) - millimetres) < 0.004;
}

using testing::ElementsAre;
using testing::HasSubstr;

TEST_P(FirstMeasurement, TheGoodPartPassesAndTheBadPartFailsByWhatItIsOff) {
    if (!StartTheDemo())
        GTEST_SKIP() << "keeps no programs: measures by hand, not by the sample program";
    ASSERT_EQ(Engine().GetTotal(), 4) << "the sample program is loaded";
    RunOnTheWindow();
    ShowTheResults();
    Window().Screenshot(Name() + "_good");
    EXPECT_THAT(DistanceRow(), ElementsAre("Dist1", Reads(10.0), "10.0000", Reads(0.0), "PASS"));

    ShowTheBadPart();
    RunOnTheWindow();
    ShowTheResults();
    Window().Screenshot(Name() + "_bad");
    const std::vector<std::string> row = DistanceRow();
    EXPECT_THAT(row, ElementsAre("Dist1", Reads(10.15), "10.0000", Reads(0.15), "FAIL"));
    const std::vector<std::string> lines = DistanceLines();
    ASSERT_EQ(lines.size(), 2U) << "a line for each run in the result file";
    EXPECT_THAT(lines[0], HasSubstr("PASS"));
    EXPECT_THAT(lines[1], HasSubstr("FAIL"));
    std::cout << Name() << ": list " << fmt::format("{}", fmt::join(row, " ")) << "; file "
              << lines[1] << "\n";
}

// What File > Print prints from the page that shows the result list after the bad part's run.
TEST_P(FirstMeasurement, PrintsOnePageFromTheResultListsPage) {
    if (!StartTheDemo())
        GTEST_SKIP() << "keeps no programs: measures by hand, not by the sample program";
    ASSERT_EQ(Engine().GetTotal(), 4) << "the sample program is loaded";
    ShowTheBadPart();
    RunOnTheWindow();
    const bool resultPage = ShowTheResults();
    PdfPrinter printer;
    const ScopedPrinter installed{printer};
    dialogs.Always([](WindowDriver& dialog) { static_cast<QDialog&>(dialog.Window()).accept(); });
    Window().Command(CommandId::Print);
    ASSERT_EQ(printer.Documents().size(), 1U);
    const PdfPrinter::Document& printed = printer.Documents().front();
    EXPECT_THAT(printed.pdf, testing::StartsWith("%PDF-"));
    std::vector<std::string> texts;
    for (const auto& page : printed.pages) {
        for (const PdfPrinter::PlacedText& placed : page)
            texts.push_back(placed.text);
    }
    std::cout << Name() << ": printed \"" << printed.name << "\", " << printed.pages.size()
              << " page(s): " << fmt::format("{}", fmt::join(texts, " | ")) << "\n";
    // The Result page prints its list, a row a result with its figures and verdict, under the
    // program that measured, the date, the time and the unit, and the columns' headings; where
    // the list stands beside the picture on the Measure page, Print prints the picture.
    if (resultPage) {
        const std::string page = fmt::format("{}", fmt::join(texts, "\n"));
        EXPECT_THAT(page, testing::ContainsRegex("Dist1 +10\\.1[45][0-9][0-9] +10\\.0000 "
                                                 "+0\\.1[45][0-9][0-9] +FAIL"));
        EXPECT_THAT(page, testing::ContainsRegex("sample\\.prg[\t ]+[0-9]+/[0-9]+/[0-9]{4}[\t "
                                                 "]+[0-9]{2}:[0-9]{2}:[0-9]{2}[\t ]+mm"));
        EXPECT_THAT(page, testing::ContainsRegex("Name +Actual +Nominal +Dev\\. +P/F"));
    } else {
        EXPECT_EQ(printed.name, "Image");
    }
    if (const QString folder = qEnvironmentVariable("KEP_SCREENSHOTS"); !folder.isEmpty()) {
        ASSERT_TRUE(SaveFile(
            std::filesystem::path{folder.toStdString()} / (Name() + "_printed.pdf"),
            {reinterpret_cast<const std::uint8_t*>(printed.pdf.data()), printed.pdf.size()}));
    }
}

std::string CaseName(const testing::TestParamInfo<std::tuple<Machine, Size>>& info) {
    return fmt::format("{}_{}", std::get<0>(info.param).name, std::get<1>(info.param).width);
}

INSTANTIATE_TEST_SUITE_P(Machines, FirstMeasurement,
                         testing::Combine(testing::ValuesIn(kMachines),
                                          testing::Values(Size{1920, 1080}, Size{1366, 768})),
                         CaseName);

}  // namespace
}  // namespace kep
