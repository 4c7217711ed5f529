// The floating windows that set the lights, one slider a channel.

#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLabel>
#include <QSlider>
#include <QTest>
#include <QWheelEvent>

#include "app/frames/main_frame.h"
#include "app/frames/windows/light_dialogs.h"
#include "app/shell/system_settings.h"
#include "devbase/motion/motion.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/ui/clipping.h"

namespace kep {
namespace {

// Gives null when the widget found under the name is not a slider, so a test asserts on the
// pointer before it reads or moves the slider.
QSlider* SliderNamed(const WindowDriver& window, const Phrase& name) {
    return qobject_cast<QSlider*>(window.Find(name));
}

// setValue alone emits valueChanged but not the actionTriggered that a drag by hand also brings;
// triggerAction adds it. The value goes first, so a handler of the action finds the new position
// already in place.
void Move(QSlider& slider, int position) {
    slider.setValue(position);
    slider.triggerAction(QAbstractSlider::SliderMove);
}

// The whole text has to match, and hidden labels are passed over, so a label left in the window
// but not shown does not count. The search goes down through nested children.
bool ShowsLabel(const QWidget& window, const std::string& text) {
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (label->isVisible() && label->text().toStdString() == text)
            return true;
    }
    return false;
}

class LightDialogs : public ProgramTest {
protected:
    void SetUp() override {
        // The top and aux lights are fitted and the bottom one is not, which gives a test both
        // enabled and disabled sliders. The source name set here is the text that the window is
        // later expected to show.
        Start({.model = 3000, .simulated = true});
        Settings().lighting.sources[0] = "Coaxial";
        Stage().EnableLightTop(true);
        Stage().EnableLightBot(false);
        Stage().EnableLightAux(true);
    }
    /// The one that the lighting command opened.
    static QWidget* LightWindow() {
        // A window that exists but is hidden gives null as well, which is how a test sees that the
        // command has put it away.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window->windowTitle() == "Lighting")
                return window;
        }
        return nullptr;
    }
};

TEST_F(LightDialogs, TheLightingCommandOpensTheThreeSlidersOfAPlainController) {
    Settings().lighting.scale = 10;
    // 65 is above the corrected scale of 20, so the slider is held at 20 while the label and the
    // light keep 65. If filling the slider wrote its value back, the light would drop to 20.
    Stage().SetLightAux(65);
    Command(CommandId::LightingPanel);
    QWidget* window = LightWindow();
    ASSERT_NE(window, nullptr);
    const WindowDriver dialog{*window};
    EXPECT_EQ(Settings().lighting.scale, 20) << "a stored scale below 20 is corrected";
    QSlider* top = SliderNamed(dialog, Id::Coaxis);
    QSlider* bottom = SliderNamed(dialog, Id::Back);
    QSlider* aux = SliderNamed(dialog, Id::Surface);
    ASSERT_TRUE(top && bottom && aux);
    EXPECT_EQ(top->maximum(), 20);
    EXPECT_FALSE(bottom->isEnabled()) << "the bottom light is not fitted";
    EXPECT_TRUE(aux->isEnabled());
    // A level above the scale leaves the slider at its end, and is shown as it is.
    EXPECT_EQ(aux->value(), 20);
    EXPECT_TRUE(ShowsLabel(*window, "65"));
    EXPECT_EQ(Stage().GetLightAux(), 65) << "showing a level does not change it";
    EXPECT_TRUE(ShowsLabel(*window, "Coaxial"));
    EXPECT_EQ(LayoutFaults(*window), std::vector<std::string>{});

    Move(*top, 12);
    EXPECT_EQ(Stage().GetLightTop(), 12);
    EXPECT_EQ(Stage().Lighting().top, 12);

    // A lens change or a run sets the lights elsewhere, and the window follows.
    Stage().SetLightTop(7);
    // The 7 was set on the stage directly, past the window; this call brings the slider to it.
    App().MainFrame().RefreshLightDialog();
    EXPECT_EQ(top->value(), 7);
    dialog.Screenshot("lighting_dialog");

    Command(CommandId::LightingPanel);
    EXPECT_EQ(LightWindow(), nullptr) << "the command shows and hides it";
}

TEST_F(LightDialogs, TheMultiChannelWindowHasARowForEachSegmentOfTheController) {
    // Built here directly instead of through the lighting command, so the test itself shows it and
    // then has it take over the state of the controller.
    CMultiLightDlg dialog;
    dialog.Show();
    dialog.Reload();
    const WindowDriver window{*dialog.Window()};
    const int segments = Stage().GetLightQuadTotal();
    ASSERT_GT(segments, 0);
    // Fewer segments than rows are needed here: with as many as kSegments the loop below would
    // never meet a row that has to be hidden.
    ASSERT_LT(segments, CMultiLightDlg::kSegments);
    for (int segment = 0; segment < CMultiLightDlg::kSegments; ++segment) {
        // Row names count from 1 and segments from 0, so moving "Segment2" to 30 has to set
        // segment 1.
        const Phrase name{"Segment" + std::to_string(segment + 1)};
        EXPECT_EQ(window.IsShown(name), segment < segments) << segment;
    }
    EXPECT_TRUE(ShowsLabel(*dialog.Window(), "Light4"));
    QSlider* second = SliderNamed(window, Phrase{"Segment2"});
    ASSERT_NE(second, nullptr);
    Move(*second, 30);
    EXPECT_EQ(Stage().GetLightQuad(1), 30);
    EXPECT_EQ(LayoutFaults(*dialog.Window()), std::vector<std::string>{});
    window.Screenshot("multi_light_dialog");
}

/// A ring light of four segments, set as mounted one section round from upright.
class QuadLightDialog : public LightDialogs {
protected:
    void SetUp() override {
        LightDialogs::SetUp();
        // The light type is set before the command runs, since the quadrant window is expected for
        // this type. A lightDlgType of 0 gives every section its own level and 1 one common level;
        // a lightDlgSize of 1 is the folded window.
        Stage().SetSetting(MotionSetting::LightType, kLightQuadrant);
        Settings().lighting.lightDlgShape = 0;
        Settings().lighting.lightDlgType = 0;
        Settings().lighting.lightDlgSize = 0;
        // Gives the levels 10, 20, 30 and 40, all different, so that a section wired to the wrong
        // segment shows a wrong number.
        for (int segment = 0; segment < 4; ++segment)
            Stage().SetLightQuad(segment, 10 * (segment + 1));
        Command(CommandId::LightingPanel);
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window->windowTitle() == "Quad Light")
                m_window = window;
        }
        ASSERT_NE(m_window, nullptr) << "the lighting command opens the quadrant window";
    }
    WindowDriver Dialog() const { return WindowDriver{*m_window}; }
    QWidget& Ring() const { return *Dialog().Find(Phrase{"Ring"}); }
    QPoint Middle() const { return {Ring().width() / 2, Ring().height() / 2}; }
    // Sections count round the ring from the top: 0 is the top, 1 a diagonal, 2 the right and 4
    // the bottom. Segments count otherwise: 0 is the right, 1 the top and 3 the bottom.
    QAbstractSpinBox* Spin(int section) const {
        return qobject_cast<QAbstractSpinBox*>(
            Dialog().Find(Phrase{"Section" + std::to_string(section)}));
    }
    // The delta is in eighths of a degree, as Qt counts it, so 120 is one notch of a usual wheel.
    // sendEvent returns after the ring has handled the event, and the level can be read at once.
    void Turn(QPoint at, int delta) const {
        QWheelEvent wheel{at, Ring().mapToGlobal(at), {},   {0, delta}, Qt::NoButton,
                          {}, Qt::NoScrollPhase,      false};
        QApplication::sendEvent(&Ring(), &wheel);
    }

    // Found, not owned. It is null until SetUp finds the window, and the failed assertion there
    // keeps a test body from running with a null pointer.
    QWidget* m_window = nullptr;
};

TEST_F(QuadLightDialog, ClicksOnTheRingStepTheQuadrantThatTheSectionDrives) {
    // Upright, the right section drives segment 0 and the top one segment 1.
    EXPECT_EQ(Dialog().TextOf(Phrase{"Section2"}), "10");
    EXPECT_EQ(Dialog().TextOf(Phrase{"Section0"}), "20");
    EXPECT_FALSE(Dialog().IsShown(Phrase{"Section1"})) << "the diagonals are not used";
    const QPoint right = Middle() + QPoint{20, 0};
    QTest::mouseClick(&Ring(), Qt::LeftButton, {}, right);
    EXPECT_EQ(Stage().GetLightQuad(0), 20);
    // A left click adds ten and a right click takes ten away: 10 goes up to 20, then down to 10, 0
    // and again 0.
    QTest::mouseClick(&Ring(), Qt::RightButton, {}, right);
    QTest::mouseClick(&Ring(), Qt::RightButton, {}, right);
    QTest::mouseClick(&Ring(), Qt::RightButton, {}, right);
    EXPECT_EQ(Stage().GetLightQuad(0), 0) << "a click stops at 0";
    QTest::mouseClick(&Ring(), Qt::LeftButton, {}, Middle() + QPoint{5, 0});
    // This point is about 19.8 pixels out, as far as the clicks that hit, so it misses by its
    // angle: it lies on the line between the right and the top section. That is why both segments
    // are checked.
    QTest::mouseClick(&Ring(), Qt::LeftButton, {}, Middle() + QPoint{14, -14});
    EXPECT_EQ(Stage().GetLightQuad(0), 0) << "the hub and the dividing lines hit nothing";
    EXPECT_EQ(Stage().GetLightQuad(1), 20);

    Stage().SetLightQuad(3, 95);
    // Without this the window could still step from the 40 it was opened with, and the click would
    // give 50 instead of 100.
    App().MainFrame().RefreshLightDialog();
    QTest::mouseClick(&Ring(), Qt::LeftButton, {}, Middle() + QPoint{0, 20});
    EXPECT_EQ(Stage().GetLightQuad(3), 100) << "95 and ten more is the top";
    Dialog().Screenshot("quad_light_dialog");
}

TEST_F(QuadLightDialog, TheArrowsAndTheWheelGoRoundFromTheTopToNothing) {
    Stage().SetLightQuad(3, 100);
    Stage().SetLightQuad(0, 98);
    App().MainFrame().RefreshLightDialog();
    Spin(4)->stepUp();
    EXPECT_EQ(Stage().GetLightQuad(3), 0) << "the bottom drives segment 3";
    Spin(4)->stepDown();
    EXPECT_EQ(Stage().GetLightQuad(3), 100);
    // One notch is five. Past the end the level becomes 0, not the remainder: 98 + 5 = 103 gives
    // 0, and 0 - 5 gives 100. Clicks on the ring stop at the ends instead.
    Turn(Middle() + QPoint{20, 0}, 120);
    EXPECT_EQ(Stage().GetLightQuad(0), 0) << "98 and five more goes round";
    Turn(Middle() + QPoint{20, 0}, -120);
    EXPECT_EQ(Stage().GetLightQuad(0), 100);
}

TEST_F(QuadLightDialog, ADoubleClickInTheMiddleSetsTheWholeRingAtOneLevel) {
    EXPECT_FALSE(Dialog().IsEnabled(Phrase{"Common"}));
    QTest::mouseDClick(&Ring(), Qt::LeftButton, {}, Middle() + QPoint{9, 0});
    EXPECT_EQ(Settings().lighting.lightDlgType, 1);
    EXPECT_TRUE(Dialog().IsEnabled(Phrase{"Common"}));
    EXPECT_FALSE(Dialog().IsEnabled(Phrase{"Section0"}));
    // A typed level is capped, 150 becoming 100, whereas a step up from 100 goes round to 0.
    Dialog().Type(Phrase{"Common"}, "150");
    for (int segment = 0; segment < 4; ++segment)
        EXPECT_EQ(Stage().GetLightQuad(segment), 100) << segment;
    auto* common = qobject_cast<QAbstractSpinBox*>(Dialog().Find(Phrase{"Common"}));
    ASSERT_NE(common, nullptr);
    common->stepUp();
    EXPECT_EQ(Stage().GetLightQuad(1), 0) << "the common level goes round from the top";
    common->stepDown();
    EXPECT_EQ(Stage().GetLightQuad(1), 100);
    Dialog().Screenshot("quad_light_common");

    // Folded, only the common level is left, and it still works.
    Settings().lighting.lightDlgType = 0;
    // The type was put back to 0 just above, so the 1 expected after the click shows that folding
    // itself chooses the common level. The height has to be taken before the click.
    const int fullHeight = m_window->height();
    Dialog().Click(Phrase{"Size"});
    // Lets the pending layout and resize events run; the height read next would otherwise be the
    // old one.
    QApplication::processEvents();
    EXPECT_LT(m_window->height(), fullHeight / 2) << "folded down to the common level";
    EXPECT_EQ(Settings().lighting.lightDlgSize, 1);
    EXPECT_EQ(Settings().lighting.lightDlgType, 1);
    EXPECT_FALSE(Dialog().IsShown(Phrase{"Section0"}));
    Dialog().Type(Phrase{"Common"}, "40");
    EXPECT_EQ(Stage().GetLightQuad(2), 40);
    EXPECT_EQ(Dialog().TextOf(Phrase{"Size"}), "S");
    Dialog().Screenshot("quad_light_folded");
    Dialog().Click(Phrase{"Size"});
    EXPECT_TRUE(Dialog().IsShown(Phrase{"Section0"}));
}

}  // namespace
}  // namespace kep
