// Changing a program that has run: a modified or set-up step must leave every pane showing the
// program as it now stands, and the next run must find the part where it lies.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <QApplication>
#include <QEvent>

#include "app/frames/main_frame.h"
#include "app/frames/panes/result_lists.h"
#include "app/graphics/part_view.h"
#include "app/views/measure_view.h"
#include "app/views/result_view.h"
#include "app/views/step_view.h"
#include "engine/core/control.h"
#include "engine/core/handlers/measure_feature.h"
#include "engine/core/records/format.h"
#include "engine/core/records/result.h"
#include "engine/core/step_kind.h"
#include "engine/core/units.h"
#include "engine/features/datums/frame_steps.h"
#include "engine/geometry/item_geometry.h"
#include "sim/literals.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/app/teaching.h"
#include "tests/kit/ui/window_driver.h"

namespace kep {
namespace {

constexpr PartPoint kHole{9.0_mm, 4.0_mm};
constexpr PartPoint kOtherHole{15.0_mm, 4.0_mm};
constexpr PartPoint kThirdHole{9.0_mm, 10.0_mm};
constexpr double kNear = 0.02_mm;

/// Three holes' steps, a frame through the first two, a step on the second hole taught in that
/// frame, and the distance of the first two holes, 6 mm +-0.01 mm; run once.
class ModifyAfterRun : public ProgramTest {
protected:
    static constexpr int kFrameLine = 3;
    static constexpr int kLaterLine = 4;
    static constexpr int kDistanceLine = 5;

    static Part Holes() {
        return Part{}.Hole(kHole, 2.0_mm).Hole(kOtherHole, 2.0_mm).Hole(kThirdHole, 2.0_mm);
    }

    void SetUp() override {
        Start({.model = 3000, .simulated = true, .part = Holes()});
        Engine().GetControl().SetUnit(LengthUnit::Millimetre);
        Engine().GetControl().displayDigits = 3;
        Engine().GetControl().resultScope = ResultScope::Measurements;
        using enum OutputColumn;
        Engine().GetFormat(FormatTarget::Screen).m_arrOutput = {Name, Actual, PassFail};
        for (const PartPoint hole : {kHole, kOtherHole, kThirdHole})
            TeachCircleToolAt(hole);
        ASSERT_TRUE(Doc().TeachStep(StepKind::Frame));
        Engine().AddActiveToTeach(Engine().GetItem(0)->m_strName);
        Engine().AddActiveToTeach(Engine().GetItem(1)->m_strName);
        dialogs.Expect([](WindowDriver& dialog) { dialog.Ok(); });
        ASSERT_TRUE(Doc().FinishTeach());
        TeachCircleToolAt(kOtherHole);
        CItem& distance = MakeStep(StepKind::MeasureDistance, "Distance", [](CItem& item) {
            item.m_arrName = {Engine().GetItem(0)->m_strName, Engine().GetItem(1)->m_strName};
        });
        MeasureStep{distance}.SetToleranceMode(MeasureStep::kPlusMinus);
        CResult& result = distance.m_arrResult.at(0);
        result.m_wType = ResultType::PlusMinus;
        result.m_dNominal = 6.0_mm;
        result.m_dPlus = result.m_dMinus = 0.01_mm;
        ASSERT_EQ(Engine().GetTotal(), 6);
        ASSERT_TRUE(RunProgram());
        ASSERT_EQ(Engine().GetMode(), WorkMode::Idle) << "the run stopped at a step that failed";
    }

    /// Opens the step on `line` for a modify and points its first reference to the step on
    /// `target` with the strip's Modify.
    void RepointFirstReference(int line, int target) {
        OpenForModify(line);
        PointFirstReferenceTo(line, target);
    }
    static void OpenForModify(int line) {
        Engine().ChangeActiveTo(line);
        Window().Command(CommandId::ModifyStep);
        ASSERT_EQ(Engine().GetMode(), WorkMode::Modify);
    }
    void PointFirstReferenceTo(int line, int target) {
        dialogs.Expect([target](WindowDriver& browser) {
            browser.Choose(Id::Selection, target);
            browser.Ok();
        });
        Strip().Click(TextId::Modify);
        ASSERT_EQ(Engine().GetItem(line)->m_arrName.at(0), Engine().GetItem(target)->m_strName);
    }

    /// The texts of the result list's last row, under its column headings.
    static std::map<std::string, std::string> LastRow() {
        CResultListCtrl& list = Doc().FindView<CResultView>()->List();
        const QAbstractItemModel& model = *list.model();
        std::map<std::string, std::string> shown;
        const int row = model.rowCount() - 1;
        for (int column = 0; row >= 0 && column < model.columnCount(); ++column)
            shown[model.headerData(column, Qt::Horizontal).toString().toStdString()] =
                model.index(row, column).data().toString().toStdString();
        return shown;
    }
    static int ListedRows() { return Doc().FindView<CResultView>()->Model().rowCount(); }
};

// The run listed the distance at 6 mm. Pointed from the first hole to the third, it is
// 6 mm x sqrt 2: Finish lists it so, as a set-up does, and the list then agrees with the step;
// Cancel puts the old distance back and lists nothing.
TEST_F(ModifyAfterRun, FinishListsTheModifiedDistance) {
    ASSERT_EQ(LastRow().at("Name"), "Distance");
    EXPECT_EQ(LastRow().at("Actual"), "6.000");
    const int rows = ListedRows();

    RepointFirstReference(kDistanceLine, 2);
    Strip().Click(TextId::Cancel);
    EXPECT_EQ(ListedRows(), rows);
    EXPECT_EQ(LastRow().at("Actual"), "6.000");

    RepointFirstReference(kDistanceLine, 2);
    Strip().Click(TextId::Finish);
    const CResult& step = Engine().GetItem(kDistanceLine)->m_arrResult.at(0);
    EXPECT_NEAR(step.m_dActual, 6.0_mm * std::sqrt(2.0), kNear);
    ASSERT_EQ(ListedRows(), rows + 1);
    EXPECT_EQ(LastRow().at("Name"), "Distance");
    EXPECT_EQ(LastRow().at("Actual"), "8.485");
    EXPECT_EQ(LastRow().at("P/F"), "FAIL");
    Window().Screenshot("modified_distance_listed");
}

// Turned to lie along Y, the frame carries the later step's place with it: the part has not moved,
// so the step keeps its place on the machine and the next run finds its hole there.
TEST_F(ModifyAfterRun, AFramesSetUpKeepsTheLaterStepsOnTheMachine) {
    Engine().ChangeActiveTo(kFrameLine);
    dialogs.Expect([](WindowDriver& dialog) {
        dialog.Click(Id::ParallelToY);
        dialog.Ok();
    });
    Window().Command(CommandId::SetupStep);
    ASSERT_EQ(FrameStep{*Engine().GetItem(kFrameLine)}.Axis(), FrameAxis::Y);
    ASSERT_TRUE(RunProgram());
    EXPECT_EQ(Engine().GetMode(), WorkMode::Idle) << "the run stopped at a step that failed";
    const CDPoint found = PointOf(*Engine().GetItem(kLaterLine));
    EXPECT_NEAR(found.x, kOtherHole.x, kNear);
    EXPECT_NEAR(found.y, kOtherHole.y, kNear);
}

// The last run found the part turned by 5 degrees. A modify points the frame from the first hole
// to the third: the angle it keeps as taught is that of the third hole to the second on the part
// as it was taught, so that a part lying as taught is found unturned on the next run.
TEST_F(ModifyAfterRun, AModifyAfterATurnedPartKeepsTheTaughtAngle) {
    Camera().Place(Holes().Turned(5_deg, kHole));
    ASSERT_TRUE(RunProgram());
    ASSERT_EQ(Engine().GetMode(), WorkMode::Idle) << "the run stopped at a step that failed";
    RepointFirstReference(kFrameLine, 2);
    Strip().Click(TextId::Finish);
    const double taught = std::atan2(kOtherHole.y - kThirdHole.y, kOtherHole.x - kThirdHole.x);
    EXPECT_NEAR(FrameStep{*Engine().GetItem(kFrameLine)}.TaughtAngle(), taught, 0.1_deg);

    Camera().Place(Holes());
    ASSERT_TRUE(RunProgram());
    EXPECT_EQ(Engine().GetMode(), WorkMode::Idle) << "the run stopped at a step that failed";
    EXPECT_NEAR(Engine().GetPartAngle(), 0.0, 0.1_deg);
    const CDPoint found = PointOf(*Engine().GetItem(kLaterLine));
    EXPECT_NEAR(found.x, kOtherHole.x, kNear);
    EXPECT_NEAR(found.y, kOtherHole.y, kNear);
}

// So with an alignment on the machine's frame, which turns its frame by as much as the part has
// turned since it was taught: pointed to the third hole after a run on the turned part, it turns
// no frame on a part that lies as taught.
TEST_F(ModifyAfterRun, AModifiedAlignmentAfterATurnedPartTurnsNoFrameOnTheTaughtPart) {
    ASSERT_TRUE(Engine().DeleteItem(kFrameLine));
    MakeStep(StepKind::Alignment, "Alignment", [](CItem& item) {
        item.m_arrName = {Engine().GetItem(0)->m_strName, Engine().GetItem(1)->m_strName};
    });
    Camera().Place(Holes().Turned(5_deg, kHole));
    ASSERT_TRUE(RunProgram());
    ASSERT_EQ(Engine().GetMode(), WorkMode::Idle) << "the run stopped at a step that failed";
    RepointFirstReference(kDistanceLine, 2);
    Strip().Click(TextId::Finish);

    Camera().Place(Holes());
    ASSERT_TRUE(RunProgram());
    ASSERT_EQ(Engine().GetMode(), WorkMode::Idle) << "the run stopped at a step that failed";
    CDPoint point{kOtherHole.x, kOtherHole.y, 0.0};
    Engine().GetFrame("Alignment", point);
    EXPECT_NEAR(point.x, kOtherHole.x - kThirdHole.x, kNear);
    EXPECT_NEAR(point.y, kOtherHole.y - kThirdHole.y, kNear);
}

/// Counts the paintings of a widget.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// A modify changes the step at once: the part graphic, which draws the frame from the frame table
// and the distance from its ends, and the step's texts are painted again then, not only at
// Finish, so that they show what the program list names.
TEST_F(ModifyAfterRun, ThePanesOfTheStepArePaintedAgainAfterAModify) {
    App().MainFrame().ShowPage(Page::Result);
    CKEView& graphic = *Doc().FindView<CKEView>();
    ASSERT_TRUE(ServeUntil([&] { return graphic.isVisible() && graphic.height() > 100; }));
    Doc().GetGraphViewport(0).frame = Engine().FindFrame(Engine().GetItem(kFrameLine)->m_strName);
    std::vector<QWidget*> panes{&graphic};
    for (QWidget* texts : {static_cast<QWidget*>(Doc().FindView<CStepView>()),
                           static_cast<QWidget*>(Doc().FindView<CMeasView>())}) {
        if (texts && texts->isVisible())
            panes.push_back(texts);
    }
    ASSERT_GT(panes.size(), 1U) << "no pane shows the step's texts";
    for (const int line : {kFrameLine, kDistanceLine}) {
        SCOPED_TRACE(Engine().GetItem(line)->m_strName);
        OpenForModify(line);
        QApplication::processEvents();
        std::vector<PaintCounter> counters(panes.size());
        for (std::size_t i = 0; i < panes.size(); ++i)
            panes[i]->installEventFilter(&counters[i]);
        PointFirstReferenceTo(line, 2);
        QApplication::processEvents();
        for (std::size_t i = 0; i < panes.size(); ++i) {
            EXPECT_GT(counters[i].paints, 0) << "pane " << i << " of " << panes.size();
            panes[i]->removeEventFilter(&counters[i]);
        }
        Strip().Click(TextId::Finish);
    }
}

}  // namespace
}  // namespace kep
