// The side panel of the 3-D render page, whose every value is a setting.

#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QSlider>

#include "app/document/document.h"
#include "app/frames/main_frame.h"
#include "app/frames/panes/child_frame.h"
#include "app/graphics/part_view.h"
#include "app/graphics/render_panel.h"
#include "app/shell/system_settings.h"
#include "platform/drawing/picture.h"
#include "support/picture/lead_image.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/ui/clipping.h"

namespace kep {
namespace {

// Tests the panel by itself, as a widget of fixed size outside the main frame. It reads and writes
// the same settings as the running program.
class RenderPanel : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 3000, .simulated = true});
        // These values are chosen for their edges: 360 is the angle from which one step up must
        // wrap, and the scale of 0 below must turn into 1. They are set before the panel is built,
        // because the tests check what it makes of them.
        Settings().windows.renderAngle = {30, 350, 360};
        Settings().windows.renderScale[2] = 0;
        // Color (0x20) starts set and Reverse (0x10) clear. The lowest bit belongs to neither
        // check and has to survive both.
        Settings().display.options = 0x21;
        m_panel = std::make_unique<CPanel3DRender>(Doc());
        m_panel->Widget().resize(180, 320);
        m_panel->Widget().show();
        m_panel->OnUpdate(Hint::Everything, {});
    }
    WindowDriver Panel() const { return WindowDriver{m_panel->Widget()}; }

    std::unique_ptr<CPanel3DRender> m_panel;
};

TEST_F(RenderPanel, TheAnglesAndTheScalingAreTheSettings) {
    EXPECT_EQ(Settings().windows.renderScale[2], 1) << "no scaling is taken as 1";
    EXPECT_EQ(Panel().TextOf(Phrase{"A"}), "30");
    Panel().Type(Phrase{"A"}, "45");
    EXPECT_EQ(Settings().windows.renderAngle[0], 45);
    auto* c = qobject_cast<QAbstractSpinBox*>(Panel().Find(Phrase{"C"}));
    ASSERT_NE(c, nullptr);
    // One step up from 360 gives 0, not 361 or 1.
    c->stepUp();
    EXPECT_EQ(Settings().windows.renderAngle[2], 0) << "the arrows go round";
    auto* scaling = qobject_cast<QSlider*>(Panel().Find(Id::Scaling));
    ASSERT_NE(scaling, nullptr);
    EXPECT_EQ(scaling->value(), 1);
    EXPECT_EQ(scaling->minimum(), -10);
    scaling->setValue(-4);
    // In Qt, setValue does not emit actionTriggered, the signal that goes with a user's move of
    // the slider, so the action is triggered as well.
    scaling->triggerAction(QAbstractSlider::SliderMove);
    EXPECT_EQ(Settings().windows.renderScale[2], -4);
    EXPECT_EQ(LayoutFaults(m_panel->Widget()), std::vector<std::string>{});
    Panel().Screenshot("render_panel");
}

TEST_F(RenderPanel, TheChecksSetTheirOwnBitAndTheRotateMode) {
    EXPECT_TRUE(Panel().IsChecked(Id::Color));
    EXPECT_FALSE(Panel().IsChecked(Id::Reverse));
    Panel().SetChecked(Id::Reverse, true);
    // 0x21 with 0x10 added is 0x31; taking 0x20 away afterwards leaves 0x11.
    EXPECT_EQ(Settings().display.options, 0x31);
    Panel().SetChecked(Id::Color, false);
    EXPECT_EQ(Settings().display.options, 0x11);
    Panel().SetChecked(Id::Rotate, true);
    // Rotate is kept as a mode of the document, so it is read there and not from the option bits.
    EXPECT_TRUE(Doc().IsRotateMode());
    Panel().SetChecked(Id::Rotate, false);
    EXPECT_FALSE(Doc().IsRotateMode());
}

/// The panel where the operator meets it: beside the part graphics on the render page.
class RenderPage : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 3000, .simulated = true});
        App().MainFrame().ShowPage(Page::Render3D);
        graphics = Doc().FindView<CKEView>();
        CPanel3DRender* panel = Doc().FindView<CPanel3DRender>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use both
        // pointers without checking them again.
        ASSERT_TRUE(graphics && panel);
        ASSERT_TRUE(
            ServeUntil([&] { return panel->Widget().isVisible() && graphics->isVisible(); }));
        Window().Screenshot("render_page");
        // It is as narrow as its place, and nothing in it is cut off.
        EXPECT_EQ(LayoutFaults(*App().MainFrame().GetFrame(Pane::RenderPanel)),
                  std::vector<std::string>{});
        driver.emplace(panel->Widget());
    }

    Size GraphicsSize() const { return {graphics->width(), graphics->height()}; }

    CKEView* graphics = nullptr;
    // Empty until SetUp has found the panel, since the driver needs a widget to work on.
    std::optional<WindowDriver> driver;
};

TEST_F(RenderPage, CopiesAndSavesTheWholePictureOfThePartGraphics) {
    EXPECT_EQ(driver->TextOf(Id::Copy), "Copy");
    driver->Click(Id::Copy);
    const std::shared_ptr<const Picture> copied = desktop.ClipboardPicture();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetSize(), GraphicsSize());

    const std::filesystem::path file = home / "render.bmp";
    // The file is named before the click, because the click itself asks for it.
    desktop.WillChoose(file);
    driver->Click(TextId::Save);
    // The file is read back from disk, so the size compared is that of the picture really written.
    CLeadImage saved;
    ASSERT_TRUE(saved.Open(file));
    EXPECT_EQ(saved.GetSize(), GraphicsSize());
}

}  // namespace
}  // namespace kep
