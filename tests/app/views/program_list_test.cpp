// Selecting program lines with the mouse in the program list, and printing them.

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <QApplication>
#include <QColor>
#include <QHelpEvent>
#include <QIcon>
#include <QImage>
#include <QRect>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <QWidget>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/frames/main_frame.h"
#include "app/frames/view_modes.h"
#include "app/graphics/part_view.h"
#include "app/toolpanels/tool_frame.h"
#include "app/ui/views/view.h"
#include "app/views/program_view.h"
#include "engine/core/engine_text.h"
#include "engine/engine.h"
#include "engine/toolkinds/steps/tool_feature.h"
#include "engine/tools/base/placement.h"
#include "engine/tools/finders/tool.h"
#include "platform/drawing/pdf_printer.h"
#include "sim/literals.h"
#include "sim/sim_stage.h"
#include "tests/kit/app/plain_steps.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/app/teaching.h"

namespace kep {
namespace {

class ProgramList : public ProgramTest {
protected:
    void SetUp() override { StartWithSteps({.model = 3000, .simulated = true}); }
    void StartWithSteps(ProgramSpec spec) {
        Start(std::move(spec));
        for (const char* name : {"A", "B", "C", "D", "E", "F"})
            AddPlainStep(name);
        Doc().UpdateAllViews(Hint::ProgramChanged);
        [[maybe_unused]] WindowDriver window = Window();
    }
    CProgramView& List() { return *Doc().FindView<CProgramView>(); }
    QPoint At(int row) { return List().visualRect(List().Model().index(row)).center(); }
    void Click(int row, Qt::KeyboardModifiers keys = {}) {
        QTest::mouseClick(List().viewport(), Qt::LeftButton, keys, At(row));
    }
    std::vector<int> Selected() {
        std::vector<int> lines = Doc().GetSelectedLines();
        std::ranges::sort(lines);
        return lines;
    }
};

// The line at which a run is to stop carries a mark, whether or not it is the current line, until
// the break point is cleared.
TEST_F(ProgramList, TheBreakPointsLineIsMarked) {
    const auto marked = [&] {
        std::vector<int> rows;
        for (int row = 0; row < List().Model().rowCount(); ++row) {
            const QVariant mark =
                List().Model().data(List().Model().index(row), Qt::DecorationRole);
            const QImage shown = mark.value<QIcon>().pixmap(List().iconSize()).toImage();
            if (!shown.isNull() && shown.pixelColor(0, 0).alpha() > 0)
                rows.push_back(row);
        }
        return rows;
    };
    EXPECT_TRUE(marked().empty());
    Engine().ChangeActiveTo(2);
    Window().Command(CommandId::SetBreakPoint);
    Engine().ChangeActiveTo(4);
    Doc().UpdateAllViews(Hint::Display);
    Window().Screenshot("break_point");
    EXPECT_EQ(marked(), std::vector{2});
    Window().Command(CommandId::ClearBreakPoint);
    EXPECT_TRUE(marked().empty());
}

// Rows 14 pixels apart, in a font 14 pixels high with its accents and descenders, and no frame
// between the rows and the pane's edges.
TEST_F(ProgramList, RowsAreFourteenPixelsHighAndRunToThePanesEdges) {
    EXPECT_EQ(At(1).y() - At(0).y(), 14);
    EXPECT_LE(List().fontMetrics().height(), 14);
    EXPECT_EQ(List().viewport()->width(), List().width());
}

// A step too long for the pane ends at the pane's edge and shows whole in its tip, so that the
// operator never scrolls the list sideways to read it.
TEST_F(ProgramList, ALineTooLongForThePaneShowsWholeInItsTip) {
    std::vector<std::string> holes;
    for (int hole = 1; hole <= 40; ++hole)
        holes.push_back(fmt::format("Circle{}", hole));
    AddPlainStep("Centre", KindBit::Point, holes);
    Doc().UpdateAllViews(Hint::ProgramChanged);
    QApplication::processEvents();
    CProgramView& list = List();
    const QModelIndex longest = list.Model().index(6);
    const QString whole = longest.data().toString();
    ASSERT_TRUE(whole.endsWith("Circle40)")) << whole.toStdString();
    ASSERT_GT(list.fontMetrics().horizontalAdvance(whole), list.viewport()->width());
    EXPECT_FALSE(list.horizontalScrollBar()->isVisible());
    EXPECT_EQ(list.visualRect(longest).width(), list.viewport()->width());
    // A tip once shown fades out over a while, so the line that needs none is asked first.
    const auto tipAt = [&list, this](int row) {
        QHelpEvent help{QEvent::ToolTip, At(row), list.viewport()->mapToGlobal(At(row))};
        QApplication::sendEvent(list.viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString{};
    };
    EXPECT_EQ(tipAt(0), QString{}) << "a line that shows whole has no tip";
    EXPECT_EQ(tipAt(6), whole);
}

TEST_F(ProgramList, ShiftAddsTheLinesUpToTheClickedOneAndCtrlTogglesOne) {
    Click(1);
    EXPECT_EQ(Engine().GetActiveLine(), 1);
    EXPECT_TRUE(Selected().empty());
    // Without a selection both ends count.
    Click(3, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), (std::vector{1, 2, 3}));
    // With one, only the lines strictly between the last selected and the clicked one.
    Click(5, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), (std::vector{1, 2, 3, 4}));
    Click(0, Qt::ControlModifier);
    EXPECT_EQ(Selected(), (std::vector{0, 1, 2, 3, 4}));
    Click(0, Qt::ControlModifier);
    EXPECT_EQ(Selected(), (std::vector{1, 2, 3, 4}));
    Click(2);
    EXPECT_TRUE(Selected().empty());
}

TEST_F(ProgramList, DraggingSelectsFromWhereItBeganInEitherDirection) {
    QWidget* viewport = List().viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, At(4));
    QMouseEvent move{QEvent::MouseMove, QPointF(At(2)), viewport->mapToGlobal(QPointF(At(2))),
                     Qt::NoButton,      Qt::LeftButton, {}};
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, At(2));
    EXPECT_EQ(Selected(), (std::vector{2, 3, 4}));
}

// A double click tests the step it lands on, and that step alone.
TEST_F(ProgramList, ADoubleClickTestsTheStepItLandsOnAlone) {
    for (int line = 0; line < Engine().GetTotal(); ++line)
        Engine().GetItem(line)->SetValid(false);
    // The first click of a double click makes the line current, as the operator's does.
    Click(2);
    QTest::mouseDClick(List().viewport(), Qt::LeftButton, {}, At(2));
    std::vector<std::string> tested;
    for (int line = 0; line < Engine().GetTotal(); ++line) {
        if (Engine().GetItem(line)->IsValid())
            tested.push_back(Engine().GetItem(line)->m_strName);
    }
    EXPECT_THAT(tested, testing::ElementsAre("C"));
    EXPECT_EQ(Engine().GetMode(), WorkMode::Idle);
}

// Only the current step is marked: a step clicked earlier keeps no band of its own once another
// step is made current, as a run's end or a step button does.
TEST_F(ProgramList, AStepClickedEarlierKeepsNoBandOnceAnotherIsCurrent) {
    Click(3);
    ASSERT_TRUE(List().hasFocus());
    Engine().ChangeActiveTo(0);
    Doc().UpdateAllViews(Hint::ActiveLineMoved);
    const QRect row = List().visualRect(List().Model().index(3));
    const QImage shown = List().viewport()->grab(row).toImage();
    int tinted = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QColor pixel = shown.pixelColor(x, y);
            tinted += pixel.blue() - pixel.red() > 8 ? 1 : 0;
        }
    }
    EXPECT_EQ(tinted, 0) << "pixels tinted in the row of the step clicked before";
}

struct Machine {
    int model;
    int typeCode;
    bool listsSteps;
};

/// The machines that keep no programs list none of a program's steps, and so offer no row to
/// click; an inspection station among them and the machines that keep programs list them all.
class ProgramListOnEachMachine : public ProgramList, public testing::WithParamInterface<Machine> {
protected:
    void SetUp() override {
        StartWithSteps({.model = GetParam().model, .typeCode = GetParam().typeCode});
    }
};

TEST_P(ProgramListOnEachMachine, ListsTheStepsOnlyWhereProgramsAreKept) {
    ASSERT_EQ(Engine().GetTotal(), 6);
    const int rows = GetParam().listsSteps ? 6 : 0;
    EXPECT_EQ(List().Model().rowCount(), rows);
    Engine().ChangeActiveTo(2);
    Doc().UpdateAllViews(Hint::ActiveLineMoved);
    EXPECT_EQ(List().Model().rowCount(), rows) << "after the active line moved";
    if (!GetParam().listsSteps) {
        QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, {5, 5});
        EXPECT_EQ(Engine().GetActiveLine(), 2) << "a click on the empty list moves nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(Models, ProgramListOnEachMachine,
                         testing::Values(Machine{10, 10, false}, Machine{11, 10, false},
                                         Machine{5, 10, false}, Machine{11, 1, true},
                                         Machine{30, 7, true}, Machine{3000, 7, true}),
                         [](const testing::TestParamInfo<Machine>& info) {
                             return fmt::format("Model{}Type{}", info.param.model,
                                                info.param.typeCode);
                         });

/// The program list in a frame of its own, with the buttons that step through the program.
class ProgramFrame : public ProgramList {
protected:
    void SetUp() override { StartWithSteps({.model = 300, .typeCode = 1}); }
};

/// A view that only keeps what the document tells it.
class HintListener : public View {
public:
    QWidget& Widget() override { return m_widget; }
    void OnUpdate(Hint hint, const std::optional<CHint>& lines) override {
        heard.push_back({hint, lines});
    }

    std::vector<std::pair<Hint, std::optional<CHint>>> heard;

private:
    QWidget m_widget;
};

TEST_F(ProgramFrame, ItsButtonsTellEveryViewTheOldAndNewLineThenToShowTheTools) {
    HintListener listener;
    Doc().AddView(listener);
    Engine().ChangeActiveTo(3);
    Window().Command(CommandId::PreviousStep);
    ASSERT_GE(listener.heard.size(), 2u);
    const auto& [moved, lines] = listener.heard[0];
    EXPECT_EQ(moved, Hint::ActiveLineMoved);
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->firstLine, 3) << "the line that was active";
    EXPECT_EQ(lines->lastLine, 2) << "the line made active";
    EXPECT_EQ(listener.heard[1].first, Hint::ToolTested);
    EXPECT_FALSE(listener.heard[1].second);
}

TEST_F(ProgramFrame, ItsButtonsStepThroughTheProgramAndStopAtItsEnds) {
    using enum CommandId;
    const struct {
        CommandId id;
        int from, to;
    } moves[] = {
        {FirstStep, 3, 0},    {PreviousStep, 3, 2}, {NextStep, 3, 4},  {LastStep, 3, 5},
        {PreviousStep, 1, 0}, {NextStep, 4, 5},     {FirstStep, 5, 0}, {LastStep, 0, 5},
    };
    for (const auto& move : moves) {
        SCOPED_TRACE(fmt::format("{} from line {}", Phrase{move.id}.Name(), move.from));
        Engine().ChangeActiveTo(move.from);
        Window().Command(move.id);
        EXPECT_EQ(Engine().GetActiveLine(), move.to);
    }

    const struct {
        CommandId id;
        int end, other;
    } ends[] = {{FirstStep, 0, 5}, {PreviousStep, 0, 5}, {NextStep, 5, 0}, {LastStep, 5, 0}};
    for (const auto& [id, end, other] : ends) {
        Engine().ChangeActiveTo(end);
        EXPECT_FALSE(IsEnabled(id)) << Phrase{id}.Name() << " at line " << end;
        Engine().ChangeActiveTo(other);
        EXPECT_TRUE(IsEnabled(id)) << Phrase{id}.Name() << " at line " << other;
        Engine().SetMode(WorkMode::Run);
        EXPECT_FALSE(IsEnabled(id)) << Phrase{id}.Name() << " while running";
        Engine().SetMode(WorkMode::Idle);
    }
}

TEST_F(ProgramFrame, ItsEndButtonBringsTheLastLineIntoView) {
    for (int step = 0; step < 200; ++step)
        AddPlainStep(fmt::format("S{}", step));
    Engine().ChangeActiveTo(0);
    Doc().UpdateAllViews(Hint::ProgramChanged);
    const QRect shown = List().viewport()->rect();
    ASSERT_FALSE(shown.intersects(List().visualRect(List().Model().index(205))));
    Window().Command(CommandId::LastStep);
    EXPECT_TRUE(shown.intersects(List().visualRect(List().Model().index(205))));
}

/// Two holes in one field of view, each taught as a circle through a hit of the Circle tool laid
/// over it, left and right of the picture's centre, and their distance, which has no tool.
class ProgramListOfHoles : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 3000,
               .simulated = true,
               .part = Part{}.Hole(kLeft, 1.0_mm).Hole(kRight, 1.0_mm)});
        auto& stage = dynamic_cast<SimStage&>(App().Motion());
        stage.JumpTo({kStand.x, kStand.y, 0.0});
        Engine().UpdateFlyMoveThreadPos();
        TeachCircle(-kOffset);
        TeachCircle(kOffset);
        ASSERT_EQ(Engine().GetTotal(), 2);
        MakeStep(StepKind::MeasureDistance, "Dist1", [this](CItem& distance) {
            distance.m_arrName = {Name(0), Name(1)};
        });
        Engine().ChangeActiveTo(0);
        Doc().UpdateAllViews(Hint::ProgramChanged);
        [[maybe_unused]] WindowDriver window = Window();
    }

    static void TeachCircle(int offset, ToolSize size = {35, 65}) {
        ASSERT_TRUE(Doc().TeachStep(StepKind::Circle));
        Engine().EditTool(ToolType::Circle);
        const ToolPlacement ring{Engine().GetImageCenter() + Point{offset, 0}, size};
        ASSERT_TRUE(Engine().PlaceTool(ring));
        Engine().Edit(StepKind::Tool, CToolFeature::kMeasure);
        ASSERT_TRUE(Doc().FinishTeach());
    }
    static std::string Name(int line) { return Engine().GetItem(line)->m_strName; }
    CProgramView& List() { return *Doc().FindView<CProgramView>(); }
    void Click(int line, Qt::KeyboardModifiers keys = {}) {
        const QPoint at = List().visualRect(List().Model().index(line)).center();
        QTest::mouseClick(List().viewport(), Qt::LeftButton, keys, at);
    }

    /// What each pane shows: the program list's highlighted step (that of the active line), the
    /// step whose set-up the step pane lists, how far right of the picture's centre the tool on the
    /// picture stands, and the tool panel's type and Center X.
    struct Panes {
        std::string highlighted, listed;
        int toolX;
        std::uint16_t panel;
        std::string panelX;
        bool operator==(const Panes&) const = default;
        friend std::ostream& operator<<(std::ostream& out, const Panes& p) {
            return out << fmt::format("list {}, step pane {}, picture's tool at {}, panel {} at {}",
                                      p.highlighted, p.listed, p.toolX, p.panel, p.panelX);
        }
    };
    static Panes Shown() {
        const CTool* tool = Engine().GetTool();
        auto* frame = dynamic_cast<CToolFrame*>(App().MainFrame().GetFrame(Pane::ToolPanel));
        return {Name(Engine().GetActiveLine()), Name(Engine().GetItemLine()),
                tool ? tool->GetPos().x - Engine().GetImageCenter().x : 9999,
                frame ? frame->GetPanelType() : std::uint16_t{0xFFFF},
                WindowDriver{Doc().GetView(Pane::ToolPanel)->Widget()}.TextOf(Id::CenterX)};
    }
    static Panes ShowingCircle(int line, int offset) {
        return {Name(line), Name(line), offset, static_cast<std::uint16_t>(ToolType::Circle),
                std::to_string(offset)};
    }

    static constexpr PartPoint kStand{12.0_mm, 7.0_mm};
    static constexpr int kOffset = 150;
    static constexpr PartPoint kLeft{kStand.x - 1.5_mm, kStand.y};
    static constexpr PartPoint kRight{kStand.x + 1.5_mm, kStand.y};
};

/// A step made current in the program list is the step of every pane: the picture and the tool
/// panel show the tool that the circle was measured with, and a step without a tool the crosshair.
TEST_F(ProgramListOfHoles, EveryPaneShowsTheStepClicked) {
    Click(1);
    EXPECT_EQ(Shown(), ShowingCircle(1, kOffset));
    Click(0);
    EXPECT_EQ(Shown(), ShowingCircle(0, -kOffset));
    Click(2);
    const Panes distance = Shown();
    EXPECT_EQ(distance.highlighted, "Dist1");
    EXPECT_EQ(distance.listed, "Dist1");
    EXPECT_EQ(distance.panel, static_cast<std::uint16_t>(ToolType::Crosshair));
    EXPECT_EQ(Engine().GetToolID(), ToolType::Crosshair);
}

/// A tool that the operator has moved or resized since a step brought it is theirs until taught:
/// making another step current, with or without a tool, leaves it in the picture and the panel.
TEST_F(ProgramListOfHoles, AToolMovedByHandStaysWhenAnotherStepIsMadeCurrent) {
    Click(1);
    ASSERT_EQ(Shown(), ShowingCircle(1, kOffset));
    const ToolPlacement byHand{Engine().GetImageCenter() + Point{40, 0}, ToolSize{30, 60}};
    ASSERT_TRUE(Engine().PlaceTool(byHand));
    for (const int line : {0, 2}) {
        Click(line);
        const Panes shown = Shown();
        EXPECT_EQ(shown.listed, Name(line));
        EXPECT_EQ(shown.toolX, 40) << "after making " << Name(line) << " current";
        EXPECT_EQ(shown.panel, static_cast<std::uint16_t>(ToolType::Circle));
        EXPECT_EQ(Engine().GetTool()->m_wSizeY, 60);
    }
}

/// So does a step found by its name, and one that the step buttons move to.
TEST_F(ProgramListOfHoles, EveryPaneShowsTheStepFoundOrSteppedTo) {
    dialogs.Expect([](WindowDriver& dialog) {
        dialog.Type(Id::Value, "#2");
        dialog.Ok();
    });
    Command(CommandId::FindStep);
    EXPECT_EQ(Shown(), ShowingCircle(1, kOffset)) << "found";
    Command(CommandId::PreviousStep);
    EXPECT_EQ(Shown(), ShowingCircle(0, -kOffset)) << "the previous step";
    Command(CommandId::NextStep);
    EXPECT_EQ(Shown(), ShowingCircle(1, kOffset)) << "the next step";
}

/// A step taken away leaves another current, and every pane moves to it: Remove Last leaves the
/// distance, which has no tool, and a deleted line the step that comes up in its place.
TEST_F(ProgramListOfHoles, EveryPaneShowsTheStepLeftCurrentByADeletion) {
    TeachCircle(kOffset);
    ASSERT_EQ(Shown(), ShowingCircle(3, kOffset));
    Command(CommandId::RemoveLast);
    const Panes left = Shown();
    EXPECT_EQ(left.highlighted, "Dist1");
    EXPECT_EQ(left.listed, "Dist1");
    EXPECT_EQ(left.panel, static_cast<std::uint16_t>(ToolType::Crosshair));

    TeachCircle(-kOffset);
    Click(2);
    ASSERT_EQ(Shown().panel, static_cast<std::uint16_t>(ToolType::Crosshair));
    Command(CommandId::DeleteStep);
    ASSERT_EQ(Name(2), "Circle3");
    EXPECT_EQ(Shown(), ShowingCircle(2, -kOffset));
}

/// A step made current brings its tool into hand; once that step is deleted, its tool is no
/// longer one the program holds, yet it gives way to the tool of the step left current.
TEST_F(ProgramListOfHoles, TheToolOfADeletedStepGivesWayToTheStepLeftCurrent) {
    // Rings of sizes of their own, so that no step left holds the tool of one that has gone.
    TeachCircle(kOffset, {30, 70});
    TeachCircle(-kOffset, {40, 60});
    Click(3);
    ASSERT_EQ(Shown(), ShowingCircle(3, kOffset));
    Command(CommandId::DeleteStep);
    ASSERT_EQ(Name(3), "Circle4");
    EXPECT_EQ(Shown(), ShowingCircle(3, -kOffset)) << "after Delete";
    EXPECT_EQ(Engine().GetTool()->m_wSizeY, 60);

    Command(CommandId::RemoveLast);
    const Panes left = Shown();
    EXPECT_EQ(left.listed, "Dist1");
    EXPECT_EQ(left.panel, static_cast<std::uint16_t>(ToolType::Crosshair)) << "after Remove Last";
}

/// And so does one clicked in the part's graphic.
TEST_F(ProgramListOfHoles, EveryPaneShowsTheStepClickedInThePartsGraphic) {
    App().MainFrame().ShowPage(Page::Result);
    CKEView& graphic = *Doc().FindView<CKEView>();
    ASSERT_TRUE(ServeUntil([&] { return graphic.isVisible() && graphic.height() > 100; }));
    graphic.grabFramebuffer();
    // Somewhere on the second circle's figure.
    std::optional<QPoint> onSecond;
    for (int y = 2; y < graphic.height() && !onSecond; y += 3) {
        for (int x = 2; x < graphic.width() && !onSecond; x += 3) {
            if (graphic.PickLine(x, graphic.height() - y) == 1)
                onSecond = QPoint{x, y};
        }
    }
    ASSERT_TRUE(onSecond);
    QTest::mouseMove(&graphic, *onSecond);
    QTest::mouseClick(&graphic, Qt::LeftButton, {}, *onSecond);
    EXPECT_EQ(Shown(), ShowingCircle(1, kOffset));
}

/// A circle taught as the operator teaches it, from the crosshair: Feature > Circle, Tool > Circle
/// Tool, the ring typed over the left hole, Tool > Tool and Finish. The new step is current, and
/// every pane shows it with the tool it was taught with; a step taught without a tool brings the
/// crosshair.
TEST_F(ProgramListOfHoles, ATeachEndsWithEveryPaneOnTheStepTaught) {
    Click(2);
    ASSERT_EQ(Shown().panel, static_cast<std::uint16_t>(ToolType::Crosshair));
    Command(CommandId::Circle);
    Command(CommandId::CircleTool);
    QApplication::processEvents();
    WindowDriver panel{Doc().GetView(Pane::ToolPanel)->Widget()};
    panel.Type(Id::CenterX, std::to_string(-kOffset));
    panel.Type("R", "65");
    panel.Type("r", "35");
    Command(CommandId::EnterTool);
    const std::string found = panel.TextOf(Id::Points);
    ASSERT_NE(found, "0");
    Command(CommandId::PanelFinish);
    QApplication::processEvents();
    ASSERT_EQ(Engine().GetTotal(), 4);
    EXPECT_EQ(Shown(), ShowingCircle(3, -kOffset));
    EXPECT_EQ(Engine().GetToolID(), ToolType::Circle);
    // The tool brought back to the picture is where it ran, so its points still describe it.
    EXPECT_EQ(WindowDriver{Doc().GetView(Pane::ToolPanel)->Widget()}.TextOf(Id::Points), found);

    // A distance taught from the two holes has no tool: the crosshair, as when it is clicked.
    Command(CommandId::MeasureDistance);
    Click(1);
    Click(3);
    dialogs.Expect([](WindowDriver& tolerance) { tolerance.Ok(); });
    Command(CommandId::PanelFinish);
    QApplication::processEvents();
    ASSERT_EQ(Engine().GetTotal(), 5);
    const Panes distance = Shown();
    EXPECT_EQ(distance.highlighted, Name(4));
    EXPECT_EQ(distance.listed, Name(4));
    EXPECT_EQ(distance.panel, static_cast<std::uint16_t>(ToolType::Crosshair));
    EXPECT_EQ(Engine().GetToolID(), ToolType::Crosshair);
}

/// A run places each step's tool where it belongs before it runs: what the panel shows after the
/// run are the points that the tool of the step shown found there.
TEST_F(ProgramListOfHoles, ARunLeavesThePanelWithThePointsItsToolFound) {
    ASSERT_TRUE(RunProgram());
    EXPECT_EQ(Shown(), ShowingCircle(0, -kOffset));
    WindowDriver panel{Doc().GetView(Pane::ToolPanel)->Widget()};
    EXPECT_NE(panel.TextOf(Id::Points), "0");
    EXPECT_NEAR(std::stod(panel.TextOf("X")), kLeft.x, 0.001);
}

/// A stepped run cancelled on a step leaves that step current, and the tool panel is that of the
/// tool in the picture: a hole's circle after Previous went back from the distance, the crosshair
/// after Next went on from a hole to the distance, which has no tool.
TEST_F(ProgramListOfHoles, ARunCancelledOnAStepLeavesThePanelOnTheToolShown) {
    const struct {
        int from;
        TextId button;
        int presses;
        const char* left;
        ToolType tool;
    } cases[] = {{2, TextId::Previous, 1, "Circle2", ToolType::Circle},
                 {1, TextId::Next, 2, "Dist1", ToolType::Crosshair}};
    const auto paused = [] {
        return Engine().GetMode() == WorkMode::Run && Engine().GetRunStatus() == RunStatus::Stopped;
    };
    for (const auto& [from, button, presses, left, tool] : cases) {
        SCOPED_TRACE(fmt::format("begun on {}", Name(from)));
        Click(from);
        Command(CommandId::RunStep);
        ASSERT_TRUE(QTest::qWaitFor(paused, 20000));
        WindowDriver strip = Strip();
        for (int press = 0; press < presses; ++press) {
            strip.Click(button);
            ASSERT_TRUE(QTest::qWaitFor(paused, 20000));
        }
        strip.Click(TextId::Cancel);
        ASSERT_TRUE(QTest::qWaitFor([] { return Engine().GetMode() == WorkMode::Idle; }, 20000));
        QApplication::processEvents();
        const Panes shown = Shown();
        EXPECT_EQ(shown.highlighted, left);
        EXPECT_EQ(shown.listed, left);
        EXPECT_EQ(Engine().GetToolID(), tool) << shown;
        EXPECT_EQ(shown.panel, static_cast<std::uint16_t>(tool)) << shown;
    }
}

/// Paused in a stepped run, the line that the run stands on is the step of every pane: stepped on
/// from a hole to the distance, which has no tool, the picture and the panel show the crosshair.
TEST_F(ProgramListOfHoles, ASteppedRunShowsTheLineItStandsOnInEveryPane) {
    const auto paused = [] {
        return Engine().GetMode() == WorkMode::Run && Engine().GetRunStatus() == RunStatus::Stopped;
    };
    Click(0);
    Command(CommandId::RunStep);
    ASSERT_TRUE(QTest::qWaitFor(paused, 20000));
    WindowDriver strip = Strip();
    while (Engine().GetRunLine() < 2) {
        strip.Click(TextId::Next);
        ASSERT_TRUE(QTest::qWaitFor(paused, 20000));
    }
    QApplication::processEvents();
    Window().Screenshot("stepped_onto_distance");
    const Panes shown = Shown();
    EXPECT_EQ(shown.highlighted, "Dist1") << shown;
    EXPECT_EQ(Engine().GetToolID(), ToolType::Crosshair) << shown;
    EXPECT_EQ(shown.panel, static_cast<std::uint16_t>(ToolType::Crosshair)) << shown;
    strip.Click(TextId::Cancel);
}

/// So in a repeated run paused by the operator: the list's band, the picture's tool and the panel
/// stand on the line where the run waits.
TEST_F(ProgramListOfHoles, ARepeatedRunPausedShowsTheLineItWaitsOnInEveryPane) {
    const auto paused = [] {
        return Engine().GetMode() == WorkMode::Run && Engine().GetRunStatus() == RunStatus::Stopped;
    };
    dialogs.Expect([](WindowDriver& input) {
        input.Type(TextId::NumberOfRuns, "3");
        input.Ok();
    });
    Command(CommandId::RunRepeat);
    WindowDriver strip = Strip();
    strip.Click(TextId::Pause);
    ASSERT_TRUE(QTest::qWaitFor(paused, 20000));
    QApplication::processEvents();
    Window().Screenshot("repeat_paused");
    const int line = Engine().GetRunLine();
    const Panes shown = Shown();
    EXPECT_EQ(shown.highlighted, Name(line)) << shown;
    EXPECT_EQ(shown.listed, Name(line)) << shown;
    if (line < 2) {
        EXPECT_EQ(shown, ShowingCircle(line, line == 0 ? -kOffset : kOffset));
    }
    strip.Click(TextId::Cancel);
}

/// Lines selected first and the measurement chosen after, from the tool bar: a diameter is made at
/// once for each selected hole, and every pane moves to the last one made, as at the end of any
/// other teach. A measurement has no tool of its own: the crosshair.
TEST_F(ProgramListOfHoles, StepsMadeFromSelectedLinesBringEveryPaneToTheLast) {
    Click(0);
    Click(1, Qt::ShiftModifier);
    ASSERT_EQ(Doc().GetSelectionCount(), 2);
    ASSERT_EQ(Shown().panel, static_cast<std::uint16_t>(ToolType::Circle));
    dialogs.Expect([](WindowDriver& tolerance) { tolerance.Ok(); });
    Window().Command(CommandId::MeasureCircle);
    QApplication::processEvents();
    ASSERT_EQ(Engine().GetTotal(), 5);
    for (const int line : {3, 4}) {
        const CItem& made = *Engine().GetItem(line);
        EXPECT_EQ(made.m_wKind, StepKind::MeasureCircle);
        EXPECT_THAT(made.m_arrName, testing::ElementsAre(Name(line - 3)));
    }
    const Panes diameter = Shown();
    EXPECT_EQ(diameter.highlighted, Name(4));
    EXPECT_EQ(diameter.listed, Name(4));
    EXPECT_EQ(diameter.panel, static_cast<std::uint16_t>(ToolType::Crosshair));
    EXPECT_EQ(Engine().GetToolID(), ToolType::Crosshair);
}

/// While a step is taught a click picks a step for it, and the tool in hand stays.
TEST_F(ProgramListOfHoles, ATeachKeepsTheToolInHandWhenAStepIsPicked) {
    Click(1);
    ASSERT_TRUE(Doc().TeachStep(StepKind::Bisect));
    Engine().EditTool(ToolType::Edge);
    Doc().ShowToolPanel();
    Click(0);
    EXPECT_EQ(Engine().GetToolID(), ToolType::Edge);
    EXPECT_EQ(Shown().panel, static_cast<std::uint16_t>(ToolType::Edge));
    Doc().CancelTeach();
}

/// A distance begun with one hole's tool in hand, a step picked for it, then Cancel: the step
/// left current and the tool of every pane are one again, as after a teach that is finished.
TEST_F(ProgramListOfHoles, ACancelledTeachLeavesEveryPaneOnTheStepLeftCurrent) {
    Click(1);
    ASSERT_EQ(Shown(), ShowingCircle(1, kOffset));
    Command(CommandId::MeasureDistance);
    Click(0);
    ASSERT_EQ(Shown().toolX, kOffset);
    Command(CommandId::PanelCancel);
    QApplication::processEvents();
    ASSERT_EQ(Engine().GetMode(), WorkMode::Idle);
    const int left = Engine().GetActiveLine();
    EXPECT_EQ(Shown(), ShowingCircle(left, left == 0 ? -kOffset : kOffset));
}

/// Steps picked for a teach that is then cancelled are only read: the program saved before is
/// the program saved after, so nothing asks to save it.
TEST_F(ProgramListOfHoles, ACancelledTeachWithPicksLeavesTheSavedProgramAsItWas) {
    desktop.WillChoose(home / "Program/before.prg");
    Command(CommandId::SaveAs);
    ASSERT_FALSE(home.Read("Program/before.prg").empty());
    Click(1);
    Command(CommandId::MeasureDistance);
    Click(0);
    ASSERT_EQ(Engine().GetNameArraySize(), 1);
    Command(CommandId::PanelCancel);
    ASSERT_EQ(Engine().GetMode(), WorkMode::Idle);
    EXPECT_FALSE(Doc().IsModified());
    desktop.WillChoose(home / "Program/after.prg");
    Command(CommandId::SaveAs);
    EXPECT_EQ(home.Read("Program/after.prg"), home.Read("Program/before.prg"));
}

/// During a teach the step under the button's release is made current and picked, wherever the
/// press was; a click in the list's blank space below the last step picks nothing, not even the
/// step that is current.
TEST_F(ProgramListOfHoles, ATeachPicksTheStepTheButtonIsReleasedOn) {
    Click(1);
    Command(CommandId::MeasureDistance);
    QWidget* viewport = List().viewport();
    const QRect last = List().visualRect(List().Model().index(Engine().GetTotal() - 1));
    const QPoint below{last.center().x(), last.bottom() + 20};
    ASSERT_LT(below.y(), viewport->height());
    QTest::mouseClick(viewport, Qt::LeftButton, {}, below);
    EXPECT_EQ(Engine().GetNameArraySize(), 0) << "a click below the last step";

    QTest::mousePress(viewport, Qt::LeftButton, {}, below);
    QTest::mouseRelease(viewport, Qt::LeftButton, {},
                        List().visualRect(List().Model().index(0)).center());
    ASSERT_EQ(Engine().GetNameArraySize(), 1);
    EXPECT_EQ(Engine().GetNameString(0), Name(0));
    EXPECT_EQ(Engine().GetActiveLine(), 0);
    Command(CommandId::PanelCancel);
}

class PrintAll : public ProgramTest {
protected:
    void SetUp() override { Start({.model = 3000}); }

    static void AddSteps() {
        AddPlainStep("Spot", KindBit::Point);
        AddPlainStep("Hole", KindBit::Circle);
        AddPlainStep("Edge", KindBit::Line);
        AddPlainStep("Gap", KindBit::Measurement);
        AddPlainStep("Bore", KindBit::Measurement).Set(KindBit::Circle);
        Doc().UpdateAllViews(Hint::ProgramChanged);
    }

    /// Prints with only those boxes ticked, and gives the lines printed.
    std::vector<std::string> Print(std::set<std::string> ticked) {
        PdfPrinter printer;
        const ScopedPrinter installed{printer};
        dialogs.Expect([ticked](WindowDriver& choice) {
            for (const auto& [box, name] : {std::pair{Phrase{EngineText::Point}, "Point"},
                                            {EngineText::Circle, "Circle"},
                                            {Id::Measurement, "Measurement"},
                                            {Id::Others, "Others"}})
                choice.SetChecked(box, ticked.contains(name));
            choice.Ok();
        });
        Command(CommandId::PrintAll);
        if (printer.Documents().size() != 1)
            return {};
        std::vector<std::string> lines;
        for (const auto& page : printer.Documents().front().pages) {
            for (const PdfPrinter::PlacedText& placed : page)
                lines.push_back(placed.text);
        }
        return lines;
    }

    /// The names of the steps whose set-up was printed.
    static std::vector<std::string> StepsIn(const std::vector<std::string>& lines) {
        std::vector<std::string> steps;
        for (const std::string& line : lines) {
            for (const char* name : {"Spot", "Hole", "Edge", "Gap", "Bore"}) {
                if (line.find(name) != std::string::npos)
                    steps.push_back(name);
            }
        }
        return steps;
    }
};

TEST_F(PrintAll, PrintsTheTitleAndTheTimeThenEachStepOfTheChosenKinds) {
    AddSteps();
    const std::vector<std::string> all = Print({"Point", "Circle", "Measurement", "Others"});
    ASSERT_GE(all.size(), 3u);
    EXPECT_THAT(all[0], testing::HasSubstr(Doc().GetTitle()));
    EXPECT_THAT(all[1], testing::ContainsRegex("[0-9]+/[0-9]+/[0-9]+, [0-9]+:[0-9]+:[0-9]+"));
    EXPECT_THAT(StepsIn(all), testing::ElementsAre("Spot", "Hole", "Edge", "Gap", "Bore"));

    // A step of two kinds needs both; a circle is no point.
    const struct {
        std::set<std::string> ticked;
        std::vector<std::string> steps;
    } cases[] = {
        {{"Point"}, {"Spot"}},
        {{"Circle"}, {"Hole"}},
        {{"Others"}, {"Edge"}},
        {{"Measurement"}, {"Gap"}},
        {{"Measurement", "Circle"}, {"Hole", "Gap", "Bore"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StepsIn(Print(c.ticked)), c.steps) << *c.ticked.begin();

    const std::vector<std::string> none = Print({});
    EXPECT_EQ(none.size(), 3u) << "the title, the time and a blank line";
}

TEST_F(PrintAll, IsOfferedWithStepsAndCancelPrintsNothing) {
    EXPECT_FALSE(IsEnabled(CommandId::PrintAll));
    for (const CommandId id :
         {CommandId::FirstStep, CommandId::PreviousStep, CommandId::NextStep, CommandId::LastStep})
        EXPECT_FALSE(IsEnabled(id)) << Phrase{id}.Name() << " without steps";
    AddSteps();
    PdfPrinter printer;
    const ScopedPrinter installed{printer};
    dialogs.Expect([](WindowDriver& choice) { choice.Cancel(); });
    Command(CommandId::PrintAll);
    EXPECT_TRUE(printer.Documents().empty());
}

}  // namespace
}  // namespace kep
