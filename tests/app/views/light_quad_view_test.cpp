// The light panel of a machine whose ring light has four segments.

#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QSlider>
#include <QTest>

#include "app/document/document.h"
#include "app/frames/main_frame.h"
#include "app/shell/system_settings.h"
#include "app/views/light_quad_view.h"
#include "devbase/motion/motion.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/ui/clipping.h"

namespace kep {
namespace {

// Checks both directions between the panel and the stage: levels set on the stage must show in the
// panel, and clicks, arrows, typed text and the common slider must arrive as stage levels. SetUp
// fixes the light type, the settings and the levels before it makes the view, then refreshes the
// view by hand. Steps within a test build on one another, so an expected level counts the clicks
// before it. The last test goes through the main window and looks the view up in the document.
class QuadLightPanel : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 3000, .simulated = true});
        Stage().SetSetting(MotionSetting::LightType, kLightQuadrant);
        Stage().EnableLightTop(true);
        Stage().EnableLightBot(false);
        Settings().lighting.sources[0] = "Coaxial";
        Settings().lighting.lightDlgShape = 1;
        // Type 0 gives each segment a level of its own; the double click on the ring later turns
        // it to 1, the common level.
        Settings().lighting.lightDlgType = 0;
        Settings().lighting.lightDlgSize = 0;
        // Segments 0 to 3 get 10, 20, 30 and 40, all different, so a section wired to the wrong
        // segment shows up.
        for (int segment = 0; segment < 4; ++segment)
            Stage().SetLightQuad(segment, 10 * (segment + 1));
        Stage().SetLightTop(30);
        m_view = std::make_unique<CLightQuadView>(Doc());
        m_view->Widget().resize(315, 260);
        m_view->Widget().show();
        m_view->OnUpdate(Hint::Everything, {});
    }
    WindowDriver Panel() const { return WindowDriver{m_view->Widget()}; }
    QWidget& Ring() const { return *Panel().Find(Phrase{"Ring"}); }
    QPoint Middle() const { return {Ring().width() / 2, Ring().height() / 2}; }

    std::unique_ptr<CLightQuadView> m_view;
};

TEST_F(QuadLightPanel, ShowsTheFittedLightsAndTheQuadrantsAsMounted) {
    EXPECT_EQ(Panel().TextOf(Phrase{"Level1"}), "30");
    EXPECT_FALSE(Panel().IsShown(Phrase{"Level2"})) << "no bottom light is fitted";
    // One section round: the upper right section drives segment 0, the upper left segment 1.
    EXPECT_EQ(Panel().TextOf(Phrase{"Section1"}), "10");
    EXPECT_EQ(Panel().TextOf(Phrase{"Section7"}), "20");
    EXPECT_FALSE(Panel().IsShown(Phrase{"Section0"}));
    EXPECT_FALSE(Panel().IsShown(Phrase{"Level"})) << "the common level is for the common mode";
    EXPECT_EQ(LayoutFaults(m_view->Widget()), std::vector<std::string>{});

    Panel().Type(Phrase{"Level1"}, "250");
    EXPECT_EQ(Stage().GetLightTop(), LightScale(Settings())) << "a typed level stops at the scale";
}

TEST_F(QuadLightPanel, TheRingAndTheArrowsStepTheSegments) {
    // Widget y grows downwards, so (-14, 14) is to the lower left. One click adds 10: segment 2
    // goes from 30 to 40, while the arrow further down takes off only 1, from 40 to 39.
    QTest::mouseClick(&Ring(), Qt::LeftButton, {}, Middle() + QPoint{-14, 14});
    EXPECT_EQ(Stage().GetLightQuad(2), 40) << "the lower left section drives segment 2";
    QTest::mouseClick(&Ring(), Qt::LeftButton, {}, Middle() + QPoint{0, -20});
    EXPECT_EQ(Stage().GetLightQuad(1), 20) << "straight up lies on a dividing line";
    auto* spin = qobject_cast<QAbstractSpinBox*>(Panel().Find(Phrase{"Section3"}));
    ASSERT_NE(spin, nullptr);
    spin->stepDown();
    EXPECT_EQ(Stage().GetLightQuad(3), 39) << "the lower right section drives segment 3";
    Panel().Screenshot("quad_light_panel");

    QTest::mouseDClick(&Ring(), Qt::LeftButton, {}, Middle() + QPoint{3, 3});
    EXPECT_EQ(Settings().lighting.lightDlgType, 1);
    ASSERT_TRUE(Panel().IsShown(Phrase{"Level"}));
    auto* common = qobject_cast<QSlider*>(Panel().Find(Phrase{"Level"}));
    ASSERT_NE(common, nullptr);
    common->setValue(70);
    // setValue does not emit actionTriggered, the signal of a user's action on the slider;
    // triggerAction does.
    common->triggerAction(QAbstractSlider::SliderMove);
    for (int segment = 0; segment < 4; ++segment)
        EXPECT_EQ(Stage().GetLightQuad(segment), 70) << segment;
    EXPECT_EQ(Panel().TextOf(Phrase{"Section5"}), "70");
    Panel().Screenshot("quad_light_panel_common");
}

TEST_F(QuadLightPanel, TheMainWindowShowsItForAControllerWithFourSegments) {
    App().MainFrame().ArrangeWindows();
    CLightQuadView* shown = Doc().FindView<CLightQuadView>();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->Widget().isVisible());
    WindowDriver{App().MainFrame()}.Screenshot("main_window_quad_light");
}

}  // namespace
}  // namespace kep
