// The light panel beside the live image.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTest>

#include "app/frames/main_frame.h"
#include "app/shell/system_settings.h"
#include "app/views/lighting_view.h"
#include "devbase/motion/motion.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/ui/clipping.h"

namespace kep {
namespace {

// Tests the light panel at three depths: the reading of a typed level, the view alone in a small
// widget, and the view as a pane of the main window. The fixtures first choose which lights are
// fitted, since that decides which channels show, and then refresh the views. Input goes in
// through number boxes, sliders and keys and is read back from the stage, the settings or the
// widgets. The last tests press keys with a slider focused, where the light level has to stay at
// 40.
TEST(LightLevelFromText, TakesTheLeadingDigitsWithinTheScale) {
    // Reading stops at the first character that is no digit, so "42x7" gives 42, and text with no
    // leading digit gives 0. The last number is too large for a 32-bit int and must still end at
    // the scale of 80, not wrap round.
    const struct {
        const char* text;
        int level;
    } cases[] = {{"", 0},     {"abc", 0}, {"42", 42},         {"42x7", 42},
                 {"500", 80}, {"-5", 0},  {"99999999999", 80}};
    for (const auto& c : cases)
        EXPECT_EQ(LightLevelFromText(c.text, 80), c.level) << c.text;
}

class LightingPanel : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 3000, .simulated = true});
        Stage().EnableLightTop(true);
        Stage().EnableLightBot(true);
        // With the auxiliary light off, two channels remain: SliderOf(0) is the top light's slider
        // and SliderOf(1) the bottom light's.
        Stage().EnableLightAux(false);
        m_view = std::make_unique<CLightingView>(Doc());
        m_view->Widget().resize(260, 120);
        m_view->Widget().show();
        m_view->OnUpdate(Hint::Everything, {});
    }
    WindowDriver Panel() { return WindowDriver{m_view->Widget()}; }
    // Rows count only the visible sliders, in the order of the widget's children, so a row's
    // meaning shifts when a light is enabled or disabled. Gives null when fewer are shown; the row
    // must not be negative.
    QSlider* SliderOf(int row) {
        std::vector<QSlider*> shown;
        for (QSlider* slider : m_view->Widget().findChildren<QSlider*>()) {
            // A child counts as visible only while its parents are shown, so this depends on the
            // show() in SetUp.
            if (slider->isVisible())
                shown.push_back(slider);
        }
        return row < static_cast<int>(shown.size()) ? shown[row] : nullptr;
    }

    std::unique_ptr<CLightingView> m_view;
};

TEST_F(LightingPanel, ATypedLevelIsHeldToTheScaleAndReadBack) {
    // Set after SetUp's refresh and with no further OnUpdate, so the typed level must be held to
    // the scale as it is now.
    Settings().lighting.scale = 100;
    WindowDriver panel = Panel();
    panel.Type({Id::Coaxis, 1}, "500");
    EXPECT_EQ(Stage().GetLightTop(), 100);
    // The stage already holds 100 at this point; Return is what makes the box show the level in
    // use in place of the typed 500.
    panel.Press({Id::Coaxis, 1}, Qt::Key_Return);
    EXPECT_EQ(panel.TextOf({Id::Coaxis, 1}), "100");
    panel.Type({Id::Back, 1}, "35");
    EXPECT_EQ(Stage().GetLightBot(), 35);
    // Typing in the bottom light's box must leave the top light alone.
    EXPECT_EQ(Stage().GetLightTop(), 100);
    WindowDriver{m_view->Widget()}.Screenshot("lighting_panel");
}

TEST_F(LightingPanel, TheScaleIsBroughtWithinTwentyAndAHundred) {
    // A stored 0 is raised to 20, 150 is lowered to 100 and 60 is kept. The refresh writes the
    // result back to the settings as well as to the slider's maximum.
    for (const auto& [stored, used] : {std::pair{0, 20}, std::pair{150, 100}, std::pair{60, 60}}) {
        Settings().lighting.scale = stored;
        m_view->OnUpdate(Hint::Everything, {});
        EXPECT_EQ(Settings().lighting.scale, used);
        ASSERT_NE(SliderOf(0), nullptr);
        EXPECT_EQ(SliderOf(0)->maximum(), used);
    }
}

TEST_F(LightingPanel, MovingASliderSetsItsLight) {
    Panel();
    ASSERT_NE(SliderOf(1), nullptr);
    SliderOf(1)->setValue(40);
    // Sends actionTriggered as a user's drag would, which setValue alone does not.
    SliderOf(1)->triggerAction(QAbstractSlider::SliderMove);
    EXPECT_EQ(Stage().GetLightBot(), 40);
}

TEST_F(LightingPanel, EachChannelIsLabelledByTheFirstLetterOfItsNameAndShownWhenFitted) {
    Settings().lighting.sources[0] = "Coaxial";
    Settings().lighting.sources[1] = "";
    m_view->OnUpdate(Hint::Everything, {});
    std::vector<std::string> labels;
    for (const QLabel* label : m_view->Widget().findChildren<QLabel*>()) {
        if (label->isVisible())
            labels.push_back(label->text().toStdString());
    }
    EXPECT_NE(std::ranges::find(labels, "C"), labels.end());
    WindowDriver panel = Panel();
    EXPECT_FALSE(panel.IsShown(Id::Surface));
    // Fitting or removing a light reaches the panel through OnUpdate, so each change is followed
    // by a refresh before the channel is looked for.
    Stage().EnableLightAux(true);
    m_view->OnUpdate(Hint::Everything, {});
    EXPECT_TRUE(panel.IsShown(Id::Surface));
    Stage().EnableLightTop(false);
    m_view->OnUpdate(Hint::Everything, {});
    EXPECT_FALSE(panel.IsShown(Id::Coaxis));
}

}  // namespace
}  // namespace kep

namespace kep {
namespace {

// The parameter is the width of the screen in pixels.
class LightingPane : public ProgramTest, public testing::WithParamInterface<int> {};

TEST_P(LightingPane, FillsItsPaneBesideTheImage) {
    const int width = GetParam();
    // Gives the two screens 1920 by 1080 and 1280 by 1024.
    const int height = width == 1920 ? 1080 : 1024;
    Start({.model = 3000,
           .typeCode = 10,
           .simulated = true,
           .options = {.splash = false, .screen = Size{width, height}}});
    Stage().SetLightType(1, 0);
    Stage().EnableLightTop(true);
    Stage().EnableLightBot(true);
    App().MainFrame().showNormal();
    App().MainFrame().resize(width, height);
    App().MainFrame().ArrangeWindows();
    Doc().UpdateAllViews(Hint::Everything);
    View* view = Doc().GetView(Pane::Lighting);
    ASSERT_NE(view, nullptr);
    // Taken before the visibility and layout checks, so a failing layout still leaves its picture.
    Window().Screenshot("lighting_pane_" + std::to_string(width));
    ASSERT_TRUE(view->Widget().isVisible());
    // A cast to a reference throws std::bad_cast when the pane is no scroll area, which fails the
    // test here.
    auto& pane = dynamic_cast<QScrollArea&>(view->Widget());
    EXPECT_FALSE(pane.verticalScrollBar()->isVisible());
    EXPECT_FALSE(pane.horizontalScrollBar()->isVisible());
    EXPECT_TRUE(LayoutFaults(pane).empty());
}

INSTANTIATE_TEST_SUITE_P(Screens, LightingPane, testing::Values(1920, 1280));

class LightingPaneOnTheLaserPage : public ProgramTest {};

// On the laser page of a machine with a laser the lights keep their value boxes in sight.
TEST_F(LightingPaneOnTheLaserPage, ShowsEachSliderWithItsValue) {
    Start({.model = 3000,
           .simulated = true,
           .machine = "Laser=simulated\n",
           .options = {.splash = false, .screen = Size{1920, 1080}}});
    App().MainFrame().showNormal();
    App().MainFrame().resize(1920, 1080);
    App().MainFrame().ShowPage(Page::Laser);
    App().MainFrame().ArrangeWindows();
    Doc().UpdateAllViews(Hint::Everything);
    View* view = Doc().GetView(Pane::Lighting);
    ASSERT_NE(view, nullptr);
    Window().Screenshot("lighting_pane_laser_page");
    ASSERT_TRUE(view->Widget().isVisible());
    auto& pane = dynamic_cast<QScrollArea&>(view->Widget());
    // Only sideways scrolling is ruled out on this page; the vertical bar is not checked.
    EXPECT_FALSE(pane.horizontalScrollBar()->isVisible());
    EXPECT_THAT(LayoutFaults(pane), testing::IsEmpty());
}

class LightingPaneKeys : public ProgramTest {
protected:
    /// The top light's slider, at 40, on the pane of a window of the full size.
    QSlider& StartAt40(int controllerType) {
        Start(
            {.model = 3000, .typeCode = 10, .simulated = true, .stage = {.type = controllerType}});
        Stage().SetLightType(1, 0);
        Stage().EnableLightTop(true);
        Stage().SetLightTop(40);
        App().MainFrame().showNormal();
        App().MainFrame().resize(1920, 1080);
        App().MainFrame().ArrangeWindows();
        Doc().UpdateAllViews(Hint::Everything);
        View* view = Doc().GetView(Pane::Lighting);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and so cannot
        // stand in a function that returns a slider.
        EXPECT_NE(view, nullptr);
        auto* slider = view->Widget().findChild<QSlider*>();
        EXPECT_NE(slider, nullptr);
        EXPECT_EQ(slider->value(), 40);
        return *slider;
    }

    /// Holds Ctrl+Up on the widget: true when that jogged Y and letting go stopped it.
    static bool CtrlUpJogsY(QWidget& widget) {
        widget.setFocus();
        QTest::keyPress(&widget, Qt::Key_Up, Qt::ControlModifier);
        // The outcome is kept and not asserted at once, so the key is let go even when no jog
        // began.
        const bool jogged = ServeUntil([] { return !Stage().IfMoveDone(kAxisY); });
        QTest::keyRelease(&widget, Qt::Key_Up, Qt::ControlModifier);
        return jogged && ServeUntil([] { return Stage().IfMoveDone(kAxisY); });
    }
};

TEST_F(LightingPaneKeys, TheCursorAndPageKeysJogTheStageAndMoveNoSlider) {
    QSlider& slider = StartAt40(22);
    slider.setFocus();
    // A focused QSlider would by default take these keys itself: Up and Right step it, Page Up
    // moves it by a page and End sends it to its maximum. Any of them getting through would move
    // it off 40.
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Right, Qt::Key_PageUp, Qt::Key_End}) {
        QTest::keyClick(&slider, key);
        EXPECT_EQ(slider.value(), 40) << key;
    }
    EXPECT_EQ(Stage().GetLightTop(), 40);

    EXPECT_TRUE(CtrlUpJogsY(slider));
    EXPECT_EQ(slider.value(), 40);
    QWidget* number = WindowDriver{*slider.window()}.Find({Id::Coaxis, 1});
    ASSERT_NE(number, nullptr);
    EXPECT_TRUE(CtrlUpJogsY(*number)) << "from the channel's number too";
    EXPECT_EQ(WindowDriver{*slider.window()}.TextOf({Id::Coaxis, 1}), "40");
}

// A controller type, and whether Ctrl+Up on the slider is expected to jog Y with it.
struct TypeJogs {
    int type;
    bool jogs;
};

class LightingPaneTypes : public LightingPaneKeys, public testing::WithParamInterface<TypeJogs> {};

TEST_P(LightingPaneTypes, EveryControllerBelowTypeThirtyJogsFromThePanel) {
    QSlider& slider = StartAt40(GetParam().type);
    EXPECT_EQ(CtrlUpJogsY(slider), GetParam().jogs);
    // Holds for both types: even where the key starts no jog, the slider must not take it as a
    // step.
    EXPECT_EQ(slider.value(), 40);
}

// Type 5 offers no jog keys elsewhere in the main window; type 40 jogs by itself.
INSTANTIATE_TEST_SUITE_P(Controllers, LightingPaneTypes,
                         testing::Values(TypeJogs{5, true}, TypeJogs{40, false}));

}  // namespace
}  // namespace kep
