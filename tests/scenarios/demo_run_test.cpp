// The demo installation as scripts/run makes it: kep starts on the good part's picture with the
// program taught on it. Saved, reopened after a restart and run on the bad part's picture, the
// program fails the distance by what the part is off.
#include <gmock/gmock.h>

#include <fmt/format.h>
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QSlider>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <tuple>
#include <utility>

#include "app/document/commands/document_commands.h"
#include "app/document/reports.h"
#include "app/frames/main_frame.h"
#include "app/frames/panes/result_lists.h"
#include "app/frames/view_modes.h"
#include "app/imageview/image_view.h"
#include "app/shell/command_line.h"
#include "app/shell/system_settings.h"
#include "app/toolpanels/tool_frame.h"
#include "app/ui/commands/command_router.h"
#include "app/ui/desktop/application.h"
#include "app/views/dro_view.h"
#include "app/views/measure_view.h"
#include "app/views/program_view.h"
#include "app/views/result_view.h"
#include "app/views/setup_texts.h"
#include "app/views/stat_view.h"
#include "app/views/step_view.h"
#include "demo_machine.h"
#include "devbase/vision/vision.h"
#include "engine/core/engine_text.h"
#include "engine/core/records/item.h"
#include "engine/core/records/result.h"
#include "engine/output/statistics/stat_collect.h"
#include "engine/steps/matrix/run_matrix.h"
#include "engine/tools/finders/tool.h"
#include "platform/drawing/pdf_printer.h"
#include "platform/drawing/printer.h"
#include "platform/files/files.h"
#include "platform/files/installation.h"
#include "sim/sample_part.h"
#include "support/report/text_report.h"
#include "tests/kit/app/demo_program.h"
#include "tests/kit/app/plain_steps.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/platform/demo_installation.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

const std::filesystem::path kShare = KEP_SHARE;

bool MakeDemo(const std::string& options, const std::filesystem::path& home) {
    return kep::MakeDemo(KEP_MAKE_DEMO, kShare, home, options);
}

int LineOf(std::string_view name) {
    const CEngine& engine = App().Engine();
    for (int line = 0; line < engine.GetTotal(); ++line) {
        if (engine.GetItem(line)->m_strName == name)
            return line;
    }
    return -1;
}

/// The figure of the current step's texts, as the step pane shows them, whose line starts `name`.
double ShownFigure(std::string_view name) {
    CEngine& engine = App().Engine();
    if (!engine.GetSetup(static_cast<int>(SetupLayout::Program)))
        return NAN;
    for (int line = 0; line < engine.GetSetupArraySize(); ++line) {
        const std::string text = engine.GetSetupString(line);
        const std::size_t equals = text.find('=');
        if (equals != std::string::npos && text.starts_with(name) &&
            text.substr(name.size(), equals - name.size()).find_first_not_of(' ') ==
                std::string::npos) {
            const std::string figure = text.substr(equals + 1);
            return figure.find_first_not_of(' ') == std::string::npos ? NAN : std::stod(figure);
        }
    }
    return NAN;
}

class DemoRun : public DemoProgramTest {
protected:
    DemoRun() : DemoProgramTest{KEP_MAKE_DEMO, kShare} {}
    void SetUp() override { StartDemo(); }

    static CProgramModel& ProgramList() { return Doc().FindView<CProgramView>()->Model(); }
    static CResultModel& ResultList() { return Doc().FindView<CResultView>()->Model(); }

    /// The result list's row of the distance: name, actual, nominal, deviation and pass or fail,
    /// as the demo's screen format has it.
    static std::vector<std::string> DistanceRow() {
        for (int row = 0; row < ResultList().rowCount(); ++row) {
            // after the row's number
            std::vector<std::string> cells = ResultList().RowTexts(row);
            if (cells.size() > 1 && cells[1] == "Dist1")
                return {cells.begin() + 1, cells.end()};
        }
        return {};
    }

    /// The result file's line of the distance, in words, without the line's leading mark: name,
    /// actual, nominal, plus, minus, deviation and pass or fail.
    std::vector<std::string> DistanceLine() const {
        std::istringstream file{home.Read("Result/Result.txt")};
        for (std::string line; std::getline(file, line);) {
            if (!line.starts_with("*Dist1"))
                continue;
            std::istringstream words{line.substr(1)};
            return {std::istream_iterator<std::string>{words}, {}};
        }
        return {};
    }

    /// Ends the demo and starts the second installation of scripts/run --machine, as that script
    /// starts it.
    void StartMachine() {
        Exit();
        const std::filesystem::path machine = home / "machine";
        ASSERT_TRUE(MakeDemo("--machine", machine));
        m_machine.emplace(machine);
        m_machineProgram = std::make_unique<CMainApp>(ParseCommandLine(
            std::vector<std::string>{"--no-splash", (machine / "Program/sample.prg").string()}));
        ASSERT_TRUE(m_machineProgram->InitInstance());
    }

    static void RunOnTheWindow() { ASSERT_TRUE(RunsOnTheWindow()); }

    std::optional<Installation> m_machine;
    std::unique_ptr<CMainApp> m_machineProgram;
};

TEST_F(DemoRun, StartsOnTheGoodPictureWithTheProgramLoaded) {
    EXPECT_EQ(App().Camera().GetImageSize(), SampleOptics().imageSize);
    EXPECT_EQ(Doc().GetPathName(), home / "Program/sample.prg");
    ASSERT_EQ(ProgramList().rowCount(), 4);
    EXPECT_THAT(ProgramList().LineText(3), HasSubstr("Dist1"));
    EXPECT_EQ(Engine().GetControl().unit, LengthUnit::Millimetre);
    EXPECT_THAT(desktop.TakeMessages(), testing::IsEmpty());
}

// The demo's lens is calibrated at 0.04 mm a pixel, which the Optics page shows to ten decimals.
TEST_F(DemoRun, ThePixelSizeReadsAsCalibrated) {
    EXPECT_EQ(fmt::format("{:.10f}", Engine().GetControl().pixelX * 25.4), "0.0400000000");
    EXPECT_EQ(fmt::format("{:.10f}", Settings().optics.lenses[0].pixelY * 25.4), "0.0400000000");
}

/// Measured to within a tenth of a pixel; the values are shown to four decimals.
MATCHER_P(Reads, millimetres, "") {
    return std::abs(std::stod(arg) - millimetres) < 0.004;
}

TEST_F(DemoRun, TheGoodPartPasses) {
    RunOnTheWindow();
    EXPECT_FALSE(ProgramList().IsFailed(LineOf("Dist1")));
    EXPECT_THAT(DistanceRow(), ElementsAre("Dist1", Reads(10.0), "10.0000", Reads(0.0), "PASS"));
}

// The Inspection edition's Inspect menu offers Run Matrix on every model; on one that has no run
// matrix it says so, and neither runs the program nor files anything.
TEST_F(DemoRun, RunMatrixOnAModelWithoutAMatrixSaysSoAndRunsNothing) {
    Exit();
    ASSERT_NO_FATAL_FAILURE(StartDemo(Edition::Inspection));
    RunOnTheWindow();
    const std::string filed = home.Read("Result/Result.txt");
    Window().Command(CommandId::ArrayRun);
    QTest::qWait(100);
    Window().Screenshot("inspection_run_matrix");
    EXPECT_EQ(Engine().GetMode(), WorkMode::Idle);
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre(HasSubstr("no run matrix")));
    EXPECT_EQ(home.Read("Result/Result.txt"), filed);
}

// The demo's print format gives each result against its nominal, as the result list shows it:
// the name, actual, nominal, deviation and verdict on the result's line.
TEST_F(DemoRun, PrintResultsGivesEachResultsFiguresAndVerdict) {
    RunOnTheWindow();
    PdfPrinter printer;
    const ScopedPrinter installed{printer};
    Window().Command(CommandId::PrintResults);
    ASSERT_EQ(printer.Documents().size(), 1U);
    std::vector<std::string> printed;
    for (const PdfPrinter::PlacedText& placed : printer.Documents().front().pages.at(0))
        printed.push_back(placed.text);
    EXPECT_THAT(printed, testing::Contains(testing::MatchesRegex(
                             R"( *[0-9]+ +Dist1 +10\.000[0-9] +10\.0000 +-?0\.000[0-9] +PASS *)")))
        << testing::PrintToString(printed);
}

// The statistics view beside the result list charts the distance over the README's two runs, and
// its chart turns dark red once the bad part has failed it.
TEST_F(DemoRun, TheStatisticsViewChartsTheDistanceRedOnTheBadPartAndOliveAfterIt) {
    const auto cellColour = [] {
        App().MainFrame().ShowPage(Page::Result);
        CStatView& view = *Doc().FindView<CStatView>();
        EXPECT_TRUE(ServeUntil([&] { return view.isVisible(); }));
        QApplication::processEvents();
        const QImage sheet = view.widget()->grab().toImage();
        return sheet.pixelColor(sheet.width() / 2 - 10, 20);
    };
    RunOnTheWindow();
    ASSERT_EQ(Engine().GetStatCollectSize(), 1) << "the distance alone is a measurement";
    EXPECT_EQ(Engine().GetStatList(0)->GetCount(), 1);
    EXPECT_EQ(cellColour(), QColor(0, 128, 0)) << "within the tolerance";

    desktop.WillChoose(home / "Image/bad.bmp");
    Window().Command(CommandId::OpenImage);
    RunOnTheWindow();
    const CStatList& distance = *Engine().GetStatList(0);
    EXPECT_EQ(distance.GetCount(), 2) << "kept over the runs";
    EXPECT_EQ(distance.failCount, 1);
    EXPECT_EQ(cellColour(), QColor(128, 0, 0)) << "the last run failed it";
    Window().Screenshot("demo_bad_part_statistics");

    desktop.WillChoose(home / "Image/good.bmp");
    Window().Command(CommandId::OpenImage);
    RunOnTheWindow();
    EXPECT_EQ(distance.GetCount(), 3);
    EXPECT_EQ(cellColour(), QColor(128, 128, 0)) << "an earlier run failed it, the last passed";
    Window().Screenshot("demo_good_after_bad_statistics");
}

TEST_F(DemoRun, SavedReopenedAndRunOnTheBadPartItFailsByWhatThePartIsOff) {
    desktop.WillChoose(home / "Program/part.prg");
    Window().Command(CommandId::SaveAs);
    Restart();
    desktop.WillChoose(home / "Program/part.prg");
    Window().Command(CommandId::Open);
    ASSERT_EQ(Engine().GetTotal(), 4);
    desktop.WillChoose(home / "Image/bad.bmp");
    Window().Command(CommandId::OpenImage);
    RunOnTheWindow();

    EXPECT_TRUE(ProgramList().IsFailed(LineOf("Dist1")));
    EXPECT_FALSE(ProgramList().IsFailed(LineOf("Circle2")));
    // The second hole lies 0.15 mm further out.
    const std::vector<std::string> row = DistanceRow();
    EXPECT_THAT(row, ElementsAre("Dist1", Reads(10.15), "10.0000", Reads(0.15), "FAIL"));
    const std::vector<std::string> line = DistanceLine();
    EXPECT_THAT(line,
                ElementsAre("Dist1", row.at(1), "10.0000", "0.0500", "0.0500", row.at(3), "FAIL"))
        << "the result file agrees with the list";
    Window().Screenshot("demo_bad_part");
}

/// Whether the view shows the cell's text whole: the delegate asks no more room than the column
/// has.
bool ShowsWhole(const QTableView& list, const QModelIndex& cell) {
    QStyleOptionViewItem option;
    option.initFrom(list.viewport());
    option.font = list.font();
    option.features |= QStyleOptionViewItem::HasDisplay;
    option.text = cell.data().toString();
    if (!cell.data(Qt::DecorationRole).isNull())
        option.features |= QStyleOptionViewItem::HasDecoration;
    return list.itemDelegateForIndex(cell)->sizeHint(option, cell).width() <=
           list.columnWidth(cell.column());
}

/// The headings and cells of the list that are cut short, as "heading: text".
std::vector<std::string> CutShort(const QTableView& list) {
    std::vector<std::string> cut;
    const QAbstractItemModel& model = *list.model();
    const QHeaderView& headings = *list.horizontalHeader();
    for (int column = 0; column < model.columnCount(); ++column) {
        const std::string heading =
            model.headerData(column, Qt::Horizontal).toString().toStdString();
        if (headings.sectionSizeHint(column) > headings.sectionSize(column))
            cut.push_back(heading);
        for (int row = 0; row < model.rowCount(); ++row) {
            if (!ShowsWhole(list, model.index(row, column)))
                cut.push_back(heading + ": " +
                              model.index(row, column).data().toString().toStdString());
        }
    }
    return cut;
}

/// After the good part's run and the bad part's, as the README has them, the list shows every
/// figure whole at the widths of a first start; with measurements switched off it lists the
/// program's holes and its frame.
TEST_F(DemoRun, TheResultListShowsTheBadPartsFiguresWholeAndItsHoles) {
    RunOnTheWindow();
    desktop.WillChoose(home / "Image/bad.bmp");
    Window().Command(CommandId::OpenImage);
    RunOnTheWindow();
    App().MainFrame().ShowPage(Page::Result);
    CResultView& view = *Doc().FindView<CResultView>();
    ASSERT_TRUE(ServeUntil([&] { return view.List().isVisible(); }));
    ASSERT_THAT(DistanceRow(), ElementsAre("Dist1", Reads(10.15), "10.0000", Reads(0.15), "FAIL"));
    EXPECT_THAT(CutShort(view.List()), testing::IsEmpty());
    Window().Screenshot("demo_result_list");

    // as the list's own menu offers it
    Command(CommandId::ShowMeasurements);
    ASSERT_FALSE(Settings().result.resultMeasures);
    const CResultModel& list = view.Model();
    std::vector<std::string> headings;
    for (int column = 0; column < list.columnCount(); ++column)
        headings.push_back(
            list.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().toStdString());
    EXPECT_THAT(headings, ElementsAre("N", "Name", "X", "Y", "Actual", "Actual 1"));
    // A row for each step with a feature: the two holes and the frame, which has no size.
    ASSERT_EQ(list.rowCount(), 3);
    const std::vector<std::string> first = list.RowTexts(0);
    const std::vector<std::string> second = list.RowTexts(1);
    EXPECT_THAT(first, ElementsAre("1", "Circle1", testing::_, testing::_, Reads(3.0), ""));
    EXPECT_THAT(second, ElementsAre("2", "Circle2", testing::_, testing::_, Reads(3.0), ""));
    EXPECT_THAT(list.RowTexts(2), ElementsAre("3", "Frame1", first.at(2), first.at(3), "", ""))
        << "the frame stands on the first hole";
    // The holes lie on the part's X axis, the second 10.15 mm from the first.
    EXPECT_NEAR(std::stod(second.at(2)) - std::stod(first.at(2)), 10.15, 0.004);
    EXPECT_NEAR(std::stod(second.at(3)) - std::stod(first.at(3)), 0.0, 0.004);
    EXPECT_THAT(CutShort(view.List()), testing::IsEmpty());
    Window().Screenshot("demo_feature_list");
}

/// Fails unless the program list's highlight, the step's texts, the picture and the tool panel
/// all show the step at the line. The picture and the tool panel draw the active tool.
void ExpectEveryPaneShows(int line) {
    CEngine& engine = App().Engine();
    EXPECT_EQ(engine.GetActiveLine(), line) << "the program list's highlight";
    EXPECT_EQ(engine.GetItemLine(), line) << "the step's texts";
    const CTool* shown = engine.GetTool();
    const CTool* own = engine.GetTool(ToolOfStep(engine, *engine.GetItem(line)));
    ASSERT_TRUE(shown && own);
    EXPECT_NEAR(shown->GetCenter().x, own->GetCenter().x, 1.0) << "the tool on the picture";
    EXPECT_NEAR(shown->GetCenter().y, own->GetCenter().y, 1.0) << "the tool on the picture";
    const auto* panel = dynamic_cast<CToolFrame*>(App().MainFrame().GetFrame(Pane::ToolPanel));
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->GetPanelType(), static_cast<std::uint16_t>(own->m_wType)) << "the tool panel";
    // The read-out shows where the stage stands, by its next look at the machine.
    QTest::qWait(300);
    CDroView& readOut = *App().Document().FindView<CDroView>();
    const std::vector<std::string> read{readOut.RowText(0), readOut.RowText(1)};
    readOut.Refresh(true);
    EXPECT_EQ(read, (std::vector<std::string>{readOut.RowText(0), readOut.RowText(1)}))
        << "the read-out";
}

/// A run leaves its first step current, Circle1, not the last tool that ran.
TEST_F(DemoRun, AfterARunEveryPaneShowsTheSameStep) {
    RunOnTheWindow();
    ASSERT_EQ(Engine().GetItem(0)->m_strName, "Circle1");
    ExpectEveryPaneShows(0);
    Window().Screenshot("demo_after_run");
}

/// A program just opened has its first step current: the picture and the tool panel show
/// Circle1's ring as the program list and the step's texts show Circle1, not the crosshair.
TEST_F(DemoRun, OnOpeningAProgramEveryPaneShowsItsFirstStep) {
    ExpectEveryPaneShows(0);
    Window().Screenshot("demo_opened");

    // and with File > Open while the program before it stood on its last step
    Engine().SetActiveLine(LineOf("Dist1"));
    desktop.WillChoose(home / "Program/sample.prg");
    Window().Command(CommandId::Open);
    ExpectEveryPaneShows(0);
}

/// Which tool the picture draws, where, and which panel stands beside it.
std::tuple<ToolType, Point, std::uint16_t> DrawnTool() {
    const CEngine& engine = App().Engine();
    const auto* panel = dynamic_cast<CToolFrame*>(App().MainFrame().GetFrame(Pane::ToolPanel));
    return {engine.GetToolID(), engine.GetTool() ? engine.GetTool()->GetPos() : Point{},
            panel ? panel->GetPanelType() : std::uint16_t{0xFFFF}};
}

/// A program whose first step has no tool, opened after the demo's, leaves none of the demo's
/// rings on the picture or in the tool panel: the crosshair stands there, before its run and after.
TEST_F(DemoRun, OpeningAProgramWhoseFirstStepHasNoToolLeavesNoToolOfTheOneBefore) {
    const auto ring = DrawnTool();
    ASSERT_EQ(std::get<ToolType>(ring), ToolType::Circle);
    Window().Command(CommandId::New);
    AddPlainStep("Spot");
    desktop.WillChoose(home / "Program/spot.prg");
    Window().Command(CommandId::SaveAs);
    desktop.WillChoose(home / "Program/sample.prg");
    Window().Command(CommandId::Open);
    ASSERT_EQ(DrawnTool(), ring) << "the demo's first step shows its ring again";

    desktop.WillChoose(home / "Program/spot.prg");
    Window().Command(CommandId::Open);
    ASSERT_EQ(Engine().GetTotal(), 1);
    const auto crosshair = std::tuple{ToolType::Crosshair, std::get<Point>(DrawnTool()),
                                      static_cast<std::uint16_t>(ToolType::Crosshair)};
    EXPECT_EQ(DrawnTool(), crosshair) << "on opening";
    Window().Screenshot("demo_opened_without_tool");
    RunOnTheWindow();
    EXPECT_EQ(DrawnTool(), crosshair) << "after its run";
    QAction& run = Application::Instance().Commands().ActionOf(CommandId::Run);
    EXPECT_TRUE(QTest::qWaitFor([&run] { return run.isEnabled(); }, 2000))
        << "a program that ran may run again";
    Window().Screenshot("demo_run_without_tool");
}

/// Held at a break point, the run's current step is the one it stopped at, in every pane.
TEST_F(DemoRun, InARunHeldAtABreakPointEveryPaneShowsTheStepItHoldsAt) {
    Engine().SetBreakLine(1);
    Window().Command(CommandId::Run);
    ASSERT_TRUE(QTest::qWaitFor([] { return Engine().GetBreakLine() < 0; }, 10000));
    QTest::qWait(100);
    ASSERT_EQ(Engine().GetMode(), WorkMode::Run);
    ExpectEveryPaneShows(1);
    Window().Screenshot("demo_held_run");
}

/// Waits until a run a step at a time holds at a step for the next press, or has ended.
bool HeldOrEnded() {
    const CEngine& engine = App().Engine();
    return QTest::qWaitFor(
        [&engine] {
            return engine.GetMode() != WorkMode::Run ||
                   (engine.GetRunStatus() == RunStatus::Stopped && !engine.IfRunThreadBusy());
        },
        10000);
}

/// Run a step at a time and moved on with Next, the run holds at each line in turn, and at every
/// press every pane shows the line it holds at.
TEST_F(DemoRun, RunAStepAtATimeEveryPaneShowsTheStepItHoldsAt) {
    Engine().SetActiveLine(0);
    Window().Command(CommandId::RunStep);
    std::vector<int> held;
    for (int press = 0; press < 16 && Engine().GetMode() == WorkMode::Run; ++press) {
        ASSERT_TRUE(HeldOrEnded());
        if (Engine().GetMode() != WorkMode::Run)
            break;
        const int line = Engine().GetRunLine();
        if (line >= Engine().GetTotal())
            break;  // the end of the pass
        if (held.empty() || held.back() != line)
            held.push_back(line);
        SCOPED_TRACE(Engine().GetItem(line)->m_strName);
        if (ToolOfStep(Engine(), *Engine().GetItem(line)) != 0)
            ExpectEveryPaneShows(line);
        Window().Click(TextId::Next);
    }
    EXPECT_THAT(held, ElementsAre(0, 1, 2, 3));
}

/// The second installation of scripts/run --machine, started as that script starts it.
TEST_F(DemoRun, TheSimulatedMachineSeesTheSamplePartAndRunsTheProgramOnIt) {
    ASSERT_NO_FATAL_FAILURE(StartMachine());
    CMainApp& program = *m_machineProgram;
    EXPECT_EQ(Settings().model, 3000);
    EXPECT_EQ(App().Camera().GetImageSize(), SampleOptics().imageSize);
    ASSERT_EQ(Engine().GetTotal(), 4);

    RunOnTheWindow();
    EXPECT_THAT(DistanceRow(), ElementsAre("Dist1", Reads(10.0), "10.0000", Reads(0.0), "PASS"));
    program.MainFrame().ShowPage(Page::Result);
    const CResultView& view = *Doc().FindView<CResultView>();
    ASSERT_TRUE(ServeUntil([&] { return view.isVisible(); }));
    EXPECT_THAT(CutShort(Doc().FindView<CResultView>()->List()), testing::IsEmpty());
    Window().Screenshot("demo_machine_run");
    EXPECT_TRUE(program.MainFrame().close());
}

double CameraGrey() {
    CVision& camera = App().Camera();
    camera.Snap();
    const auto [width, height] = camera.GetImageSize();
    double sum = 0.0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            sum += camera.GetPixel(x, y);
    return sum / (static_cast<double>(width) * height);
}

/// The mean grey of what the image view shows.
double ShownGrey(CImageView& view) {
    const QImage shown = view.Client().grab().toImage().convertToFormat(QImage::Format_Grayscale8);
    double sum = 0.0;
    for (int y = 0; y < shown.height(); ++y) {
        const uchar* row = shown.constScanLine(y);
        for (int x = 0; x < shown.width(); ++x)
            sum += row[x];
    }
    return sum / (static_cast<double>(shown.width()) * shown.height());
}

/// The lights of the simulated machine, set from the Lighting window as the operator sets them:
/// with every light off the picture is dark, each light brightens it as it goes up, and a run
/// puts back the light that the program was taught under and measures as it did.
TEST_F(DemoRun, TheSimulatedMachinesLightsLightThePictureAndARunPutsItsOwnBack) {
    ASSERT_NO_FATAL_FAILURE(StartMachine());
    CMainApp& program = *m_machineProgram;
    Window().Command(CommandId::LightingPanel);
    QWidget* window = nullptr;
    for (QWidget* each : QApplication::topLevelWidgets()) {
        if (each->isVisible() && each->windowTitle() == "Lighting")
            window = each;
    }
    ASSERT_NE(window, nullptr);
    const WindowDriver dialog{*window};
    CImageView& view = *Doc().FindView<CImageView>();
    ASSERT_NE(Doc().GetView(Pane::Lighting), nullptr);
    View& pane = *Doc().GetView(Pane::Lighting);
    const auto set = [&](const Phrase& light, int level) {
        auto* slider = qobject_cast<QSlider*>(dialog.Find(light));
        ASSERT_NE(slider, nullptr);
        if (slider->value() == level)
            return;
        const double before = ShownGrey(view);
        slider->setValue(level);
        slider->triggerAction(QAbstractSlider::SliderMove);
        // At rest the camera goes on showing a few noisy frames in turn.
        EXPECT_TRUE(ServeUntil([&] { return std::abs(ShownGrey(view) - before) > 0.5; })) << level;
        EXPECT_EQ(WindowDriver{pane.Widget()}.TextOf({light, 1}), std::to_string(level))
            << "the pane beside the picture follows the window";
    };
    const Phrase lights[] = {Id::Coaxis, Id::Surface, Id::Back};
    for (const Phrase& light : lights)
        set(light, 0);
    const double dark = ShownGrey(view);
    Window().Screenshot("machine_lights_off");
    EXPECT_LT(dark, 12.0) << "every light off leaves only the marks over the picture";

    for (const Phrase& light : lights) {
        SCOPED_TRACE(light.Text());
        double last = dark;
        for (const int level : {25, 50, 100}) {
            set(light, level);
            const double grey = ShownGrey(view);
            fmt::print("{} at {}: mean grey {:.1f} shown, {:.1f} in the camera's picture\n",
                       light.Text(), level, grey, CameraGrey());
            EXPECT_GT(grey, last + 1.0) << level;
            last = grey;
        }
        Window().Screenshot("machine_light_" + light.Text() + "_100");
        set(light, 0);
    }

    // The operator leaves every light off, and the program lights the part as it was taught.
    RunOnTheWindow();
    EXPECT_EQ(Stage().Lighting(), (SimLighting{.bottom = SimStage::kWorkingBackLight}));
    EXPECT_THAT(DistanceRow(), ElementsAre("Dist1", Reads(10.0), "10.0000", Reads(0.0), "PASS"));
    EXPECT_GT(ShownGrey(view), dark + 20.0);
    Window().Screenshot("machine_lights_after_run");
    EXPECT_TRUE(program.MainFrame().close());
}

/// Production on the simulated machine of scripts/run --machine, worked through the window: the
/// run header, a matrix of parts and the statistics of several runs. The model is one that runs
/// over matrices.
class DemoMachine : public DemoMachineTest {
protected:
    void SetUp() override { StartDemoMachine(); }

    std::vector<std::string> ResultLines() const {
        std::istringstream file{home.Read("Result/Result.txt")};
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);)
            lines.push_back(line);
        return lines;
    }

    /// File > Matrix > Select Matrix...: a line of `parts` parts.
    void SelectLineMatrix(int parts) {
        dialogs.Expect([parts](WindowDriver& select) {
            select.Choose(Id::Type, "Line");
            select.Type(Id::Column, std::to_string(parts));
            select.Ok();
        });
        Window().Command(CommandId::SelectMatrix);
    }

    /// Run Matrix over a line of two parts, each the good part where the program was taught: each
    /// reads its distance in tolerance.
    void RunMatrixOfTwoGoodParts(std::string_view screenshot) {
        Window().Command(CommandId::RunMatrix);
        ASSERT_TRUE(QTest::qWaitFor([] { return Engine().GetMode() == WorkMode::Idle; }, 20000));
        Window().Screenshot(screenshot);
        EXPECT_THAT(desktop.TakeMessages(), testing::IsEmpty());
        EXPECT_TRUE(Engine().IfRunMatrixDone());
        std::vector<std::string> distances;
        for (const std::string& line : ResultLines()) {
            if (line.starts_with("*Dist1"))
                distances.push_back(line);
        }
        ASSERT_EQ(distances.size(), 2U) << "a result line for each part measured";
        for (const std::string& distance : distances) {
            std::cout << distance << "\n";
            EXPECT_THAT(distance, testing::AllOf(HasSubstr(" 10.0"), HasSubstr("PASS")));
        }
    }

    /// The Start X that File > Matrix > Setup Matrix... offers; the dialog is cancelled.
    std::string OfferedStartX() {
        std::string start;
        dialogs.Expect([&start](WindowDriver& sheet) {
            start = sheet.TextOf("Start X");
            sheet.Cancel();
        });
        Window().Command(CommandId::SetupMatrix);
        return start;
    }
};

// The header asked at the start of each run heads its results in the result file, and what was
// typed is offered again after a restart.
TEST_F(DemoMachine, HeaderValuesTypedAtARunHeadItsResultsAndAreOfferedAfterARestart) {
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.OpenPage(Phrase(Id::File) + "/" + Id::Clipboard);
        sheet.SetChecked(Id::FileProperties);
        sheet.Ok();
    });
    Window().Command(CommandId::ResultFormat);
    dialogs.Expect([](WindowDriver& header) {
        header.SetChecked(Id::ShowAtStartRun);
        header.Ok();
    });
    Window().Command(CommandId::ProgramProperties);

    dialogs.Expect([](WindowDriver& header) {
        header.Type("Field 1", "Ann Lee");
        header.Type("Field 2", "PN-7");
        header.Type("Field 4", "S 0042");
        header.Screenshot("demo_run_header");
        header.Ok();
    });
    RunOnTheWindow();
    const std::vector<std::string> first = ResultLines();
    ASSERT_THAT(first, testing::Contains(testing::StartsWith("*Dist1")));
    EXPECT_THAT(first,
                testing::Contains(testing::AllOf(testing::StartsWith("Operator"),
                                                 HasSubstr("Part No."), HasSubstr("Serial No."))));
    EXPECT_THAT(first, testing::Contains(testing::AllOf(testing::StartsWith("Ann Lee"),
                                                        HasSubstr("PN-7"), HasSubstr("S 0042"))));

    Restart();
    desktop.WillChoose(home / "Program/sample.prg");
    Window().Command(CommandId::Open);
    dialogs.Expect([](WindowDriver& header) {
        EXPECT_EQ(header.TextOf("Field 1"), "Ann Lee");
        EXPECT_EQ(header.TextOf("Field 2"), "PN-7");
        EXPECT_EQ(header.TextOf("Field 3"), "");
        EXPECT_EQ(header.TextOf("Field 4"), "S 0042");
        header.Type("Field 4", "S 0043");
        header.Ok();
    });
    RunOnTheWindow();
    const std::vector<std::string> second = ResultLines();
    ASSERT_GT(second.size(), first.size());
    EXPECT_THAT(
        std::vector(second.begin() + static_cast<std::ptrdiff_t>(first.size()), second.end()),
        testing::Contains(testing::AllOf(testing::StartsWith("Ann Lee"), HasSubstr("PN-7"),
                                         HasSubstr("S 0043"))));
}

// A matrix never set up before is offered a Start that measures the first part where the program
// was taught: the first tool's distance from the picture's centre, which looks at the left hole.
TEST_F(DemoMachine, TheMatrixAsFirstOfferedMeasuresTheFirstPartWhereItWasTaught) {
    SelectLineMatrix(2);
    std::string start;
    dialogs.Expect([&start](WindowDriver& sheet) {
        start = sheet.TextOf("Start X");
        sheet.Screenshot("demo_matrix_offered");
        sheet.Ok();
    });
    Window().Command(CommandId::SetupMatrix);
    EXPECT_THAT(start, testing::MatchesRegex(R"(-5\.0+)"));

    ASSERT_NO_FATAL_FAILURE(RunMatrixOfTwoGoodParts("demo_matrix_offered_run"));
}

// Run Matrix on a matrix never set up uses the Start that Setup Matrix would offer, so the
// first part is measured where the program was taught there too.
TEST_F(DemoMachine, AMatrixNeverSetUpRunsFromTheStartItIsOffered) {
    SelectLineMatrix(2);
    ASSERT_NO_FATAL_FAILURE(RunMatrixOfTwoGoodParts("demo_matrix_never_set_up_run"));
    EXPECT_THAT(OfferedStartX(), testing::MatchesRegex(R"(-5\.0+)")) << "the run set nothing up";
}

// Run Matrix with no part to measure, no matrix selected or every part taken out of it, says so
// and runs nothing.
TEST_F(DemoMachine, RunMatrixWithNoPartToMeasureSaysSoAndRunsNothing) {
    for (const bool deselected : {false, true}) {
        SCOPED_TRACE(deselected ? "every part deselected" : "no matrix selected");
        if (deselected) {
            SelectLineMatrix(2);
            for (int part = 0; part < 2; ++part)
                Engine().GetRunMatrix().GetLinePart(part)->EnableSelection(false);
        } else {
            ASSERT_EQ(Engine().GetRunMatrix().GetLineCount(), 0);
        }
        const std::size_t filed = ResultLines().size();
        Window().Command(CommandId::RunMatrix);
        ASSERT_TRUE(QTest::qWaitFor([] { return Engine().GetMode() == WorkMode::Idle; }, 20000));
        EXPECT_THAT(desktop.TakeMessages(),
                    testing::ElementsAre(HasSubstr("no part selected to measure")));
        EXPECT_EQ(ResultLines().size(), filed) << "the program ran";
    }
}

// The second part of a matrix whose second hole lies off the plate holds at that hole's step, which
// it could not measure: the step shows no figure of the first part there.
TEST_F(DemoMachine, AStepTheNextPartOfAMatrixCouldNotMeasureShowsNoFigureOfThePartBefore) {
    SelectLineMatrix(2);
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.Type("Start X", fmt::format("{}", -kSamplePitch / 2 / 1.0_mm));
        sheet.Type("Spacing X", fmt::format("{}", kSamplePitch / 1.0_mm));
        sheet.Type("Spacing Y", "0");
        sheet.Ok();
    });
    Window().Command(CommandId::SetupMatrix);
    Window().Command(CommandId::RunMatrix);
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
            return Engine().GetMode() == WorkMode::Run &&
                   Engine().GetRunStatus() == RunStatus::Stopped && !Engine().IfRunThreadBusy();
        },
        20000));
    Window().Screenshot("demo_matrix_held_off_the_plate");
    ASSERT_EQ(Engine().GetRunLine(), LineOf("Circle2"));
    const auto distances = std::ranges::count_if(
        ResultLines(), [](const std::string& line) { return line.starts_with("*Dist1"); });
    ASSERT_EQ(distances, 1) << "the first part measured both holes";
    EXPECT_TRUE(std::isnan(ShownFigure("D"))) << ShownFigure("D");
    EXPECT_TRUE(std::isnan(ShownFigure("X"))) << ShownFigure("X");
    Strip().Click(TextId::Cancel);
}

// A matrix kept from an earlier session is offered as it was kept, its Start 0 among the rest.
TEST_F(DemoMachine, AKeptMatrixIsOfferedAsItWasKept) {
    ASSERT_TRUE(Engine().CreateRunMatrix(1, 1, 1, 1, 2));
    Engine().GetRunMatrix().partPitch = {0.2, 0, 0};
    Restart({.splash = false, .program = home / "Program/sample.prg"});
    ASSERT_EQ(Engine().GetTotal(), 4);
    EXPECT_THAT(OfferedStartX(), testing::MatchesRegex(R"(0\.0+)"));
}

// Closing keeps the matrix for the next session whether or not it was set up: one never set up is
// offered the Start of the first part again after a restart.
TEST_F(DemoMachine, AMatrixNeverSetUpIsOfferedTheTaughtStartAfterARestart) {
    SelectLineMatrix(2);
    Restart({.splash = false, .program = home / "Program/sample.prg"});
    ASSERT_EQ(Engine().GetRunMatrix().GetLineCount(), 2) << "the matrix was not kept";
    EXPECT_THAT(OfferedStartX(), testing::MatchesRegex(R"(-5\.0+)"));
}

// A part taken out of the matrix with a click on its drawing is left out of the next run.
TEST_F(DemoMachine, APartDeselectedInTheMatrixIsSkippedByTheNextRun) {
    SelectLineMatrix(3);
    CRunMatrix& matrix = Engine().GetRunMatrix();
    ASSERT_EQ(matrix.GetLineCount(), 3);

    // The three parts lie on the one sample part, each located by its first hole, which the
    // program's first tool looks at.
    dialogs.Expect([&matrix](WindowDriver& sheet) {
        sheet.Type("Start X", fmt::format("{}", -kSamplePitch / 2 / 1.0_mm));
        sheet.Type("Spacing X", "0");
        sheet.Type("Spacing Y", "0");
        sheet.OpenPage(Id::Map);
        sheet.Choose(TextId::Measure, "Selection");
        const CPart& middle = *matrix.GetLinePart(1);
        QWidget* drawing = sheet.Find("Matrix");
        ASSERT_TRUE(drawing);
        const Point centre = middle.view.Center();
        QTest::mouseClick(drawing, Qt::LeftButton, {}, QPoint{centre.x, centre.y});
        EXPECT_FALSE(middle.IfSelected());
        sheet.Screenshot("demo_matrix_deselected");
        sheet.Ok();
    });
    Window().Command(CommandId::SetupMatrix);

    Window().Command(CommandId::RunMatrix);
    ASSERT_TRUE(QTest::qWaitFor([] { return Engine().GetMode() == WorkMode::Idle; }, 20000));
    EXPECT_TRUE(Engine().IfRunMatrixDone());
    EXPECT_TRUE(matrix.GetLinePart(0)->GetRunFlag());
    EXPECT_FALSE(matrix.GetLinePart(1)->GetRunFlag()) << "skipped";
    EXPECT_TRUE(matrix.GetLinePart(2)->GetRunFlag());
    std::vector<std::vector<std::string>> distances;
    for (const std::string& line : ResultLines()) {
        if (!line.starts_with("*Dist1"))
            continue;
        std::istringstream words{line.substr(1)};
        distances.emplace_back(std::istream_iterator<std::string>{words},
                               std::istream_iterator<std::string>{});
    }
    ASSERT_EQ(distances.size(), 2U) << "a result line for each part measured";
    for (const std::vector<std::string>& distance : distances) {
        EXPECT_THAT(distance, ElementsAre("Dist1", Reads(10.0), "10.0000", "0.0500", "0.0500",
                                          Reads(0.0), "PASS"));
    }
}

// In the panel mode the operator names the parts at the data entry; after the run the shipped
// summary template, filled from the run, goes to the printer.
TEST_F(DemoMachine, APanelRunFillsTheShippedSummaryWithWhatTheOperatorEntered) {
    Settings().general.operation = 2;
    SelectLineMatrix(2);
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.Type("Start X", fmt::format("{}", -kSamplePitch / 2 / 1.0_mm));
        sheet.Type("Spacing X", "0");
        sheet.Type("Spacing Y", "0");
        sheet.Ok();
    });
    Window().Command(CommandId::SetupMatrix);
    dialogs.Expect([](WindowDriver& entry) {
        entry.Type("Serial Number", "S0041");
        entry.Choose("Parts", 1);
        entry.Choose("Parts", 0);
        entry.Type("Serial Number", "S0042");
        entry.Choose("Parts", 1);
        entry.Type("Technician", "Ann Lee");
        entry.Type("Part Number", "PN-7");
        entry.Type("ExtraText", "-A");
        entry.Screenshot("panel_data_entry");
        entry.Ok();
    });
    Window().Command(CommandId::RunMatrix);
    ASSERT_TRUE(QTest::qWaitFor([] { return Engine().GetMode() == WorkMode::Idle; }, 20000));
    ASSERT_TRUE(Engine().IfRunMatrixDone());

    PdfPrinter printer;
    const ScopedPrinter installed{printer};
    MakeSummaryReport(Doc(), SummaryReport::Summary);
    ASSERT_EQ(printer.Documents().size(), 1U) << "the template is in the result folder";
    std::vector<std::string> printed;
    for (const PdfPrinter::PlacedText& placed : printer.Documents().front().pages.at(0))
        printed.push_back(placed.text);
    EXPECT_THAT(printed, testing::IsSupersetOf(
                             {"Panel summary", "Ann Lee", "PN-7", "S0041-A", "S0042-A", "10"}))
        << "the distance in whole millimetres";
    CTextReport& summary = Doc().GetReport();
    EXPECT_EQ(summary.Find("Measure1")->text, "10");
    EXPECT_EQ(summary.Find("Measure2")->text, "  ") << "the second part's is in its own row";
    EXPECT_EQ(summary.Find("Measure6")->text, "10");
    if (const QString folder = qEnvironmentVariable("KEP_SCREENSHOTS"); !folder.isEmpty()) {
        const std::string& pdf = printer.Documents().front().pdf;
        ASSERT_TRUE(SaveFile(std::filesystem::path{folder.toStdString()} / "panel_summary.pdf",
                             {reinterpret_cast<const std::uint8_t*>(pdf.data()), pdf.size()}));
    }
}

// Statistics collected over three runs fill the view beside the result list: a chart for the
// distance with a mark for each run.
TEST_F(DemoMachine, ThreeRunsFillTheStatisticsView) {
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.Click(Id::Manual);
        sheet.Ok();
    });
    Command(CommandId::StatisticsSetting);  // the statistics view's own command, in no menu
    for (int run = 0; run < 3; ++run)
        RunOnTheWindow();

    ASSERT_NO_FATAL_FAILURE(ShowResultPage());
    CStatView& view = *Doc().FindView<CStatView>();
    ASSERT_EQ(Engine().GetStatCollectSize(), 1) << "the distance alone is a measurement";
    const CStatList& distance = *Engine().GetStatList(0);
    EXPECT_EQ(distance.name, "Dist1");
    EXPECT_EQ(distance.GetCount(), 3);
    EXPECT_EQ(distance.failCount, 0);

    Window().Screenshot("demo_statistics");
    QApplication::processEvents();
    const QImage sheet = view.widget()->grab().toImage();
    const QRect chart{0, 0, sheet.width() / 2, sheet.height() / 2};
    // Each run's value lies near the nominal, in the band about the chart's middle.
    const auto anyInColumns = [&](int from, int to, QColor colour) {
        for (int x = from; x <= to; ++x) {
            for (int y = chart.center().y() - 8; y <= chart.center().y() + 8; ++y) {
                if (sheet.pixelColor(x, y) == colour)
                    return true;
            }
        }
        return false;
    };
    EXPECT_EQ(sheet.pixelColor(chart.right() - 10, chart.top() + 20), QColor(0, 128, 0))
        << "within the tolerance";
    EXPECT_TRUE(anyInColumns(chart.right() - 20, chart.right() - 5, QColor(255, 255, 0)))
        << "the nominal's line";
    // A mark four pixels wide every five pixels, from five pixels in.
    for (const int x : {5, 10, 15})
        EXPECT_TRUE(anyInColumns(x - 1, x + 1, Qt::white)) << x;
    EXPECT_FALSE(anyInColumns(19, 21, Qt::white)) << "three marks only";
    EXPECT_NE(sheet.pixelColor(sheet.width() * 3 / 4, sheet.height() / 4), QColor(0, 128, 0))
        << "no second chart";
}

/// What a statistics program would read: one record of both runs, under the program's name and
/// where this system keeps its results.
TEST_F(DemoRun, AnSpcRecordFromTheMenuHoldsEveryRunUntilItIsEnded) {
    EXPECT_FALSE(IsEnabled(CommandId::EndSpcRecord)) << "no record is open";
    Window().Command(CommandId::StartSpcRecord);
    EXPECT_FALSE(IsEnabled(CommandId::StartSpcRecord));
    RunOnTheWindow();
    RunOnTheWindow();
    ASSERT_TRUE(IsEnabled(CommandId::EndSpcRecord));
    Window().Command(CommandId::EndSpcRecord);

    std::vector<std::string> lines;
    std::istringstream file{home.Read("Result/qccalc.spc")};
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    const std::string stamp = R"([0-9]+/[0-9]+/[0-9]{4}, [0-9]{2}:[0-9]{2}:[0-9]{2}.)";
    // Dist1 is 10.000 +0.050 -0.050 mm; the circles are features, which go to no record.
    const std::string data =
        R"(DATA,Dist1 [^,]+,(9\.99|10\.00)[0-9]{4},10\.000000,0\.050000,-0\.050000,[0-9]+, 6.)";
    using testing::MatchesRegex;
    const std::string start =
        "START,sample.prg          ," + (home / "Result/sample.prg").string() + ", ";
    ASSERT_EQ(lines.size(), 4U);
    EXPECT_EQ(lines[0].substr(0, start.size()), start);
    EXPECT_THAT(lines[0].substr(start.size()), MatchesRegex(stamp));
    EXPECT_THAT(std::vector(lines.begin() + 1, lines.end()),
                ElementsAre(MatchesRegex(data), MatchesRegex(data), MatchesRegex("END," + stamp)));
    EXPECT_FALSE(FileExists(home / "Result/qctemp.spc"));
}

/// Run after run on the window, the program holds no more than it did: the results that the
/// statistics keep are the demo's few lines a run, and nothing else is left behind.
TEST_F(DemoRun, DISABLED_ThreeThousandRunsHoldWhatTheyHeld) {
    constexpr int kRuns = 3000;
    constexpr double kBytesPerRun = 1024.0;
    const std::map<int, HeldMemory> held = HeldOverRuns(kRuns, &RunsOnTheWindow);
    for (const auto& [run, memory] : held) {
        std::cout << fmt::format("run {}: heap {} KB, resident {} KB\n", run, memory.heap / 1024,
                                 memory.resident / 1024);
    }
    ASSERT_TRUE(held.contains(kRuns)) << "a run did not end";
    EXPECT_LT(HeapBytesARun(held, 1, kRuns), kBytesPerRun);
    EXPECT_LT(HeapBytesARun(held, 1000, kRuns), kBytesPerRun);
}

/// Run Step on the simulated machine of scripts/run --machine, after a run on another part.
class MachineStepRun : public DemoMachineTest {
protected:
    /// The diameter that the step pane showed when it was last painted.
    struct PaintedDiameter : QObject {
        double last = NAN;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint)
                last = ShownFigure("D");
            return false;
        }
    };

    /// What the runs filed: the name and verdict of each row of the result list and of the result
    /// file from `fileStart` on, and each statistic's count. The simulated camera's noise may move
    /// a figure's last digit from run to run.
    struct Filed {
        std::vector<std::string> listed;
        std::vector<std::string> rows;
        std::vector<int> counted;
    };
    Filed FiledSince(std::size_t fileStart) const {
        Filed filed;
        const CResultModel& list = Doc().FindView<CResultView>()->Model();
        for (int row = 0; row < list.rowCount(); ++row) {
            const std::vector<std::string> cells = list.RowTexts(row);
            filed.listed.push_back(cells.size() > 2 ? cells[1] + " " + cells.back() : "");
        }
        std::istringstream file{home.Read("Result/Result.txt").substr(fileStart)};
        for (std::string line; std::getline(file, line);) {
            std::istringstream words{line};
            const std::vector<std::string> row{std::istream_iterator<std::string>{words}, {}};
            if (line.starts_with('*') && row.size() > 1)
                filed.rows.push_back(row.front() + " " + row.back());
        }
        for (int statistic = 0; statistic < Engine().GetStatCollectSize(); ++statistic)
            filed.counted.push_back(Engine().GetStatList(statistic)->GetCount());
        return filed;
    }

    /// Runs the program a step at a time, pressing Next at each stop until the run ends.
    static void StepThrough() {
        Window().Command(CommandId::RunStep);
        for (int press = 0; press < 40; ++press) {
            ASSERT_TRUE(HeldOrEnded());
            if (Engine().GetMode() != WorkMode::Run)
                return;
            Window().Click(TextId::Next);
        }
        FAIL() << "the run did not end";
    }

    static constexpr double kWider = 0.2;

    /// The machine on a full screen, with its Result page shown.
    void StartOnTheFullScreen() {
        StartDemoMachine(3000);
        CMainFrame& frame = App().MainFrame();
        frame.showNormal();
        frame.resize(1920, 1080);
        ShowResultPage();
    }

    /// The sample part with its first or second hole 0.2 mm wider.
    static Part WithAWiderHole(int hole) {
        const auto diameter = [hole](int which) {
            return kSampleHoleDiameter + (which == hole ? kWider * 1.0_mm : 0.0);
        };
        return Part{}
            .Plate({0, 0}, 20.0_mm, 12.0_mm)
            .Hole({-kSamplePitch / 2, 0}, diameter(0))
            .Hole({kSamplePitch / 2, 0}, diameter(1));
    }

    static bool PausedAt(int line) {
        return QTest::qWaitFor(
                   [] {
                       return Engine().GetRunStatus() == RunStatus::Stopped &&
                              !Engine().IfRunThreadBusy();
                   },
                   10000) &&
               Engine().GetMode() == WorkMode::Run && Engine().GetRunLine() == line;
    }
};

// The start runs the first step's tool where the step stands, so the step pane shows what it found
// there at once, not the figures of the run before. The first Next runs the step on what the tool
// found and measures no more: a part changed under the camera after the start is not seen.
TEST_F(MachineStepRun, TheFirstStepShowsWhatItsToolFoundAtTheStartAndNextKeepsIt) {
    StartOnTheFullScreen();
    const Part wider = WithAWiderHole(0);
    Camera().Place(wider);
    RunOnTheWindow();
    Engine().SetActiveLine(0);
    ASSERT_NEAR(ShownFigure("D"), 3.0 + kWider, 0.01);

    Camera().Place(SamplePart(SampleCondition::Good));
    PaintedDiameter painted;
    // The Result page shows the step's texts in one of these.
    QWidget* pane = Doc().FindView<CStepView>();
    if (!pane || !pane->isVisible())
        pane = Doc().FindView<CMeasView>();
    ASSERT_TRUE(pane && pane->isVisible());
    pane->installEventFilter(&painted);
    Window().Command(CommandId::RunStep);
    ASSERT_TRUE(PausedAt(0));
    QTest::qWait(100);
    Window().Screenshot("step_run_start");
    EXPECT_NEAR(ShownFigure("D"), 3.0, 0.01) << "the step's texts at the start";
    EXPECT_NEAR(painted.last, 3.0, 0.01) << "the step pane as last painted";

    Camera().Place(wider);
    Strip().Click(TextId::Next);
    ASSERT_TRUE(PausedAt(0)) << "the first Next stays on the first step";
    QTest::qWait(100);
    Window().Screenshot("step_run_first_next");
    EXPECT_NEAR(ShownFigure("D"), 3.0, 0.01) << "the tool measured again at the first Next";
    Strip().Click(TextId::Next);
    ASSERT_TRUE(PausedAt(1));
    Strip().Click(TextId::Cancel);
}

// A later step of a run made a step at a time shows no figure of the run before until it is
// measured in this one: the part under the camera is another. The run before may have ended, or
// been cancelled once it had measured the step.
TEST_F(MachineStepRun, ALaterStepShowsNoFigureOfTheRunBeforeUntilItIsMeasured) {
    StartOnTheFullScreen();
    const int second = LineOf("Circle2");
    /// Presses Next at the step until it shows a figure, as the first or second Next does.
    const auto measureTheStep = [] {
        for (int press = 0; press < 3 && std::isnan(ShownFigure("D")); ++press) {
            Strip().Click(TextId::Next);
            ASSERT_TRUE(HeldOrEnded());
        }
    };
    const auto startStepping = [second] {
        Engine().SetActiveLine(0);
        Window().Command(CommandId::RunStep);
        ASSERT_TRUE(PausedAt(0));
        Strip().Click(TextId::Next);
        ASSERT_TRUE(PausedAt(0));
        Strip().Click(TextId::Next);
        ASSERT_TRUE(PausedAt(second));
    };
    const struct {
        const char* before;
        std::function<void()> run;
    } cases[] = {
        {"a whole run", [] { RunOnTheWindow(); }},
        {"a run a step at a time, cancelled once it had measured the step",
         [&] {
             startStepping();
             measureTheStep();
             Strip().Click(TextId::Cancel);
             ASSERT_TRUE(
                 QTest::qWaitFor([] { return Engine().GetMode() == WorkMode::Idle; }, 10000));
         }},
    };
    for (const auto& [before, run] : cases) {
        SCOPED_TRACE(before);
        Camera().Place(WithAWiderHole(1));
        run();
        Engine().SetActiveLine(second);
        ASSERT_NEAR(ShownFigure("D"), 3.0 + kWider, 0.01) << "idle, the last run's figure";

        Camera().Place(SamplePart(SampleCondition::Good));
        startStepping();
        QTest::qWait(100);
        Window().Screenshot("step_run_later_step");
        EXPECT_TRUE(std::isnan(ShownFigure("D"))) << ShownFigure("D");
        EXPECT_TRUE(std::isnan(ShownFigure("X"))) << ShownFigure("X");
        // Nor does the tool panel show what the tool found there.
        WindowDriver panel{Doc().GetView(Pane::ToolPanel)->Widget()};
        for (const char* found : {"Points", "X", "Y"})
            EXPECT_EQ(panel.TextOf(found), "") << found;
        EXPECT_EQ(panel.TextOf(EngineText::Diameter), "");

        measureTheStep();
        Window().Screenshot("step_run_later_step_measured");
        EXPECT_NEAR(ShownFigure("D"), 3.0, 0.01) << "measured on this part";
        EXPECT_EQ(panel.TextOf(EngineText::Diameter), fmt::format("{:.4f}", ShownFigure("D")));
        Strip().Click(TextId::Cancel);
        ASSERT_TRUE(QTest::qWaitFor([] { return Engine().GetMode() == WorkMode::Idle; }, 10000));
    }
}

// Stepped through with Next, a run files each result once, as a plain run does: the result list,
// the result file and the statistics each gain the same rows.
TEST_F(MachineStepRun, SteppedThroughARunFilesWhatAPlainRunFiles) {
    StartDemoMachine(3000);
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.Click(Id::Manual);
        sheet.Ok();
    });
    Command(CommandId::StatisticsSetting);
    Engine().SetActiveLine(0);
    RunOnTheWindow();
    const Filed run = FiledSince(0);
    ASSERT_FALSE(run.rows.empty());

    Engine().ClearResults();
    const std::size_t fileEnd = home.Read("Result/Result.txt").size();
    Engine().SetActiveLine(0);
    ASSERT_NO_FATAL_FAILURE(StepThrough());
    Filed stepped = FiledSince(fileEnd);
    EXPECT_EQ(stepped.listed, run.listed);
    EXPECT_EQ(stepped.rows, run.rows);
    for (int& count : stepped.counted)
        --count;  // the plain run's
    EXPECT_EQ(stepped.counted, run.counted);
}

}  // namespace
}  // namespace kep
