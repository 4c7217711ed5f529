// The step view and the measure view beside the control strip.

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QImage>
#include <QMenu>
#include <QTableWidget>
#include <QTimer>
#include <QToolTip>
#include <cmath>

#include "app/frames/main_frame.h"
#include "app/shell/system_settings.h"
#include "app/ui/commands/command_router.h"
#include "app/ui/desktop/application.h"
#include "app/views/measure_view.h"
#include "app/views/setup_texts.h"
#include "engine/core/step_kind.h"
#include "engine/engine.h"
#include "engine/steps/matrix/run_matrix.h"
#include "sim/literals.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/app/teaching.h"
#include "tests/kit/ui/ui_test.h"

namespace kep {
namespace {

TEST(SetupTexts, ColourResultLinesByTheirVerdict) {
    const QColor green{0, 128, 0}, red{128, 0, 0}, black{Qt::black};
    const struct {
        int index;
        const char* line;
        std::optional<QColor> color;
    } cases[] = {
        {0, "Distance FAIL", std::nullopt}, {1, "PASS", std::nullopt},
        {2, "Length 10.000 PASS", green},   {3, "Length 10.100 FAIL", red},
        {4, "PASS or FAIL", green},         {5, "Nominal 10.000", black},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SetupLineColor(c.index, c.line), c.color) << c.line;
}

class MeasureView : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 3000,
               .simulated = true,
               .part = Part{}.Hole(kFirst, 2.0_mm).Hole(kSecond, 2.0_mm)});
        Engine().GetControl().SetUnit(LengthUnit::Millimetre);
        Engine().GetControl().displayDigits = 3;
        TeachCircleToolAt(kFirst);
        TeachCircleToolAt(kSecond);
    }
    QTableWidget& Picks() { return Doc().FindView<CMeasView>()->PickList(); }
    std::string Cell(int row, int column) {
        return Picks().item(row, column)->text().toStdString();
    }

    static constexpr PartPoint kFirst{9.0_mm, 4.0_mm};
    static constexpr PartPoint kSecond{15.0_mm, 4.0_mm};
};

TEST_F(MeasureView, ListsThePickedItemsOfATeachWithTheirPositions) {
    Doc().SelectLine(1);
    Doc().SelectLine(0);
    ASSERT_TRUE(Doc().TeachStep(StepKind::Bisect));
    Doc().UpdateAllViews(Hint::Everything);
    ASSERT_FALSE(Picks().isHidden());
    ASSERT_EQ(Picks().rowCount(), 2);
    ASSERT_EQ(Picks().columnCount(), 5);
    EXPECT_EQ(Picks().horizontalHeaderItem(4)->text(), "Z");
    EXPECT_EQ(Cell(0, 0), "1");
    EXPECT_EQ(Cell(0, 1), Engine().GetItem(1)->m_strName);
    EXPECT_NEAR(std::stod(Cell(0, 2)), 15.0, 0.01);
    EXPECT_NEAR(std::stod(Cell(1, 3)), 4.0, 0.01);

    Doc().CancelTeach();
    Doc().UpdateAllViews(Hint::Everything);
    EXPECT_TRUE(Picks().isHidden());
}

/// The preview of the steps: small and grey beside the set-up texts of the current step, and
/// large and black over the pick list while a step is taught.
TEST_F(MeasureView, ShowsAPreviewOfTheStepsSmallWhenIdleAndLargeWhileTeaching) {
    CMeasView& view = *Doc().FindView<CMeasView>();
    Doc().UpdateAllViews(Hint::Everything);
    const QImage idle = view.grab().toImage();
    EXPECT_EQ(idle.pixelColor(5, 20), QColor(192, 192, 192));
    EXPECT_EQ(idle.pixelColor(150, 20), view.palette().color(QPalette::Base));

    Doc().SelectLine(1);
    Doc().SelectLine(0);
    ASSERT_TRUE(Doc().TeachStep(StepKind::Bisect));
    Doc().UpdateAllViews(Hint::Everything);
    const QImage teaching = view.grab().toImage();
    EXPECT_EQ(teaching.pixelColor(150, 5), QColor(Qt::black));
    EXPECT_EQ(teaching.pixelColor(5, Picks().y() - 5), QColor(Qt::black));
    Doc().CancelTeach();
}

/// The small preview is a button: it shows the current step's tool and its panel, or sets the
/// step up, and says so in its tip and its drawing. A step that has neither shows no button there.
TEST_F(MeasureView, TheSmallPreviewIsAButtonOnlyWhereItDoesSomething) {
    CMeasView& view = *Doc().FindView<CMeasView>();
    // A tip once shown fades out late, so the steps without one come first.
    const auto tipAt = [&view](QPoint at) {
        QHelpEvent help{QEvent::ToolTip, at, view.mapToGlobal(at)};
        QApplication::sendEvent(&view, &help);
        return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string{};
    };
    const QPoint inside{5, 20};
    // Something is drawn on the grey face, within its frame.
    const auto isDrawnOn = [&view] {
        const QImage face = view.grab().toImage().copy(QRect{6, 6, 38, 28});
        for (int y = 0; y < face.height(); ++y)
            for (int x = 0; x < face.width(); ++x)
                if (face.pixelColor(x, y) != QColor(192, 192, 192))
                    return true;
        return false;
    };

    Doc().SelectLine(1);
    Doc().SelectLine(0);
    ASSERT_TRUE(Doc().TeachStep(StepKind::Bisect));
    ASSERT_TRUE(Doc().FinishTeach());
    ASSERT_EQ(Engine().GetItemLine(), 2);
    Doc().UpdateAllViews(Hint::Everything);
    EXPECT_EQ(view.grab().toImage().pixelColor(inside), view.palette().color(QPalette::Base));
    EXPECT_EQ(tipAt(inside), "");

    Engine().SetActiveLine(0);
    ASSERT_GT(Engine().GetItem(0)->m_dwTool, 0U);
    Doc().UpdateAllViews(Hint::Everything);
    EXPECT_EQ(view.grab().toImage().pixelColor(inside), QColor(192, 192, 192));
    EXPECT_TRUE(isDrawnOn());
    EXPECT_EQ(tipAt(inside), "Tool");
}

/// While a step is taught the preview shows the camera's field, and the cross marks the stage in
/// it, inverted so that it shows on black: in the middle when the stage is at the origin, and
/// further right when it stands right of it.
TEST_F(MeasureView, TheStageCrossMarksTheStageInThePreview) {
    Doc().SelectLine(1);
    Doc().SelectLine(0);
    ASSERT_TRUE(Doc().TeachStep(StepKind::Bisect));
    CMeasView& view = *Doc().FindView<CMeasView>();
    constexpr int kAlongArm = 10;
    // The column of the cross's vertical arm a little below its middle, less the middle of the
    // preview; nothing without one.
    const auto crossAt = [&](double x) -> std::optional<int> {
        Stage().JumpTo({x, 0, 0});
        Engine().UpdateFlyMoveThreadPos();
        EXPECT_TRUE(
            ServeUntil([&] { return std::abs(Doc().MainFrame().GetAxisPos(0) - x) < 1e-9; }));
        Doc().UpdateAllViews(Hint::Everything);
        QApplication::processEvents();
        const QImage shown = view.grab().toImage();
        const int middle = view.width() / 2;
        for (int column = 0; column < view.width(); ++column)
            if (shown.pixelColor(column, Picks().y() / 2 + kAlongArm) == QColor(Qt::white))
                return column - middle;
        return std::nullopt;
    };
    const std::optional<int> atOrigin = crossAt(0);
    ASSERT_TRUE(atOrigin);
    EXPECT_LE(std::abs(*atOrigin), 1);
    EXPECT_GT(crossAt(3.0_mm).value_or(0), 10);
    Doc().CancelTeach();
}

TEST_F(MeasureView, TheToolHintsDoNotRefillThePickList) {
    ASSERT_TRUE(Doc().TeachStep(StepKind::Bisect));
    Doc().UpdateAllViews(Hint::Everything);
    Engine().AddActiveToTeach(Engine().GetItem(0)->m_strName);
    for (const Hint hint : {Hint::Overlay, Hint::ToolTested}) {
        Doc().UpdateAllViews(hint);
        EXPECT_EQ(Picks().rowCount(), 0);
    }
    Doc().UpdateAllViews(Hint::ActiveLineMoved);
    EXPECT_EQ(Picks().rowCount(), 1);
}

/// In the matrix operation the view is a map of the run matrix. A right click on a part offers to
/// move the stage to it; elsewhere it offers nothing.
TEST_F(MeasureView, TheMatrixMapMovesTheStageToThePartRightClicked) {
    Settings().general.mode = OperationMode::Matrix;
    ASSERT_TRUE(Engine().CreateRunMatrix(1, 1, 1, 2, 3));
    CRunMatrix& matrix = Engine().GetRunMatrix();
    matrix.GetGridPart(1, 2)->SetLocation({12.0_mm, 6.0_mm, 0.0});
    CMeasView& view = *Doc().FindView<CMeasView>();
    Doc().UpdateAllViews(Hint::Everything);
    QApplication::processEvents();
    const QImage map = view.grab().toImage();
    const QColor base = view.palette().color(QPalette::Base);
    EXPECT_EQ(map.pixelColor(view.width() / 2, 30), base) << "the map leaves room above it";
    const Rect part = matrix.GetGridPart(1, 2)->view;
    ASSERT_FALSE(part.IsEmpty());
    EXPECT_GE(part.left, 10);
    EXPECT_GE(part.top, 35);
    EXPECT_LE(part.right, view.width() - 10);
    EXPECT_LE(part.bottom, view.height() - 10);
    const QPoint centre{(part.left + part.right) / 2, (part.top + part.bottom) / 2};
    EXPECT_NE(map.pixelColor(centre), base);

    const auto rightClick = [&view](QPoint at) {
        std::vector<QString> offered;
        QTimer::singleShot(0, [&offered] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (const QAction* action : menu->actions())
                offered.push_back(action->text());
            menu->close();
            Application::Instance().Commands().ActionOf(CommandId::MoveToPart).trigger();
        });
        QContextMenuEvent event{QContextMenuEvent::Mouse, at, view.mapToGlobal(at)};
        QApplication::sendEvent(&view, &event);
        QApplication::processEvents();
        return offered;
    };
    EXPECT_TRUE(rightClick({3, 3}).empty());
    EXPECT_EQ(rightClick(centre), std::vector<QString>{"Move to Part"});
    // The move goes through the move thread.
    EXPECT_TRUE(ServeUntil([] { return std::abs(Engine().GetFlyPos(kAxisX) - 12.0_mm) < 1e-6; }));
    EXPECT_NEAR(Engine().GetFlyPos(kAxisY), 6.0_mm, 1e-6);
}

}  // namespace
}  // namespace kep
