// The floating windows that set the lights, one slider a channel.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QSlider>

#include "app/frames/main_frame.h"
#include "app/frames/windows/light_dialogs.h"
#include "app/shell/system_settings.h"
#include "devbase/motion/motion.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/ui/clipping.h"

namespace kep {
namespace {

QSlider* SliderNamed(const WindowDriver& window, const Phrase& name) {
    return qobject_cast<QSlider*>(window.Find(name));
}

void Move(QSlider& slider, int position) {
    slider.setValue(position);
    slider.triggerAction(QAbstractSlider::SliderMove);
}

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
        Start({.model = 3000, .simulated = true});
        Settings().lighting.sources[0] = "Coaxial";
        Stage().EnableLightTop(true);
        Stage().EnableLightBot(false);
        Stage().EnableLightAux(true);
    }
    /// The one that the lighting command opened.
    static QWidget* LightWindow() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window->windowTitle() == "Lighting")
                return window;
        }
        return nullptr;
    }
};

TEST_F(LightDialogs, TheLightingCommandOpensTheThreeSlidersOfAPlainController) {
    Settings().lighting.scale = 10;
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
    App().MainFrame().RefreshLightDialog();
    EXPECT_EQ(top->value(), 7);
    dialog.Screenshot("lighting_dialog");

    Command(CommandId::LightingPanel);
    EXPECT_EQ(LightWindow(), nullptr) << "the command shows and hides it";
}

TEST_F(LightDialogs, TheMultiChannelWindowHasARowForEachSegmentOfTheController) {
    CMultiLightDlg dialog;
    dialog.Show();
    dialog.Reload();
    const WindowDriver window{*dialog.Window()};
    const int segments = Stage().GetLightQuadTotal();
    ASSERT_GT(segments, 0);
    ASSERT_LT(segments, CMultiLightDlg::kSegments);
    for (int segment = 0; segment < CMultiLightDlg::kSegments; ++segment) {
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

}  // namespace
}  // namespace kep
