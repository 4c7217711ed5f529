// The colours, text and views of the part graphics, set in their two dialogs.

#include <gmock/gmock.h>

#include <QColorDialog>

#include "app/document/document.h"
#include "app/shell/system_settings.h"
#include "engine/core/control.h"
#include "platform/drawing/color.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

using ::testing::ElementsAre;

// Each test queues a handler with dialogs.Expect before it sends the command that opens the
// dialog. The handler works the dialog and closes it, and the test then checks what reached the
// settings.
class GraphicsDialogs : public ProgramTest {
protected:
    void SetUp() override { Start({.model = 3000}); }

    // Queues the answer to the next colour picker. It expects the picker to start at 40, 50, 60,
    // so the caller must have set the link colour to that.
    void WillPick(Color color) {
        dialogs.Expect([color](WindowDriver& picker) {
            auto& dialog = dynamic_cast<QColorDialog&>(picker.Window());
            EXPECT_EQ(dialog.currentColor(), (QColor{40, 50, 60})) << "starts at the link colour";
            dialog.setCurrentColor(QColor{color.red, color.green, color.blue});
            dialog.accept();
        });
    }

    // The live settings, indexed by view and then by angle, so tests both set up and check through
    // it.
    static auto& Angles() { return Settings().windows.viewAngles; }
};

TEST_F(GraphicsDialogs, PreferencePicksTheChosenColourAndShowsItInThePreview) {
    DisplaySettings& display = Settings().display;
    // The three colours differ, so that a pixel of the preview tells which of them drew it.
    display.partBkColor = Color{0, 0, 0}.Stored();
    display.partNormalColor = Color{255, 0, 0}.Stored();
    display.partLinkColor = Color{40, 50, 60}.Stored();
    display.partFontSize = 0;
    // A copy, since display refers to the settings that the dialog changes.
    const DisplaySettings before = display;
    constexpr Color kPicked{0, 200, 100};
    dialogs.Expect([this, kPicked](WindowDriver& dialog) {
        EXPECT_EQ(dialog.Title(), "Preference");
        EXPECT_THAT(dialog.EntriesOf("Slot"),
                    ElementsAre("Background", "Normal", "Highlight", "Move Over", "Link"));
        EXPECT_EQ(dialog.TextOf("Slot"), "Background");
        dialog.Choose("Slot", "Link");
        // The picker opens while this dialog is still up, so its handler has to be queued from in
        // here, before the click.
        WillPick(kPicked);
        dialog.Click(Id::Color);
        dialog.Choose(Id::Font, "Large");
        dialog.Screenshot("graphics_preference");
        // The largest circle, at the right, has the link colour on its rightmost point; the
        // smallest, at the left, the normal colour on its top.
        const QImage preview = dialog.Find("Preview")->grab().toImage();
        // The circle has radius 35 about (285, 140), so its last column is 285 + 35 - 1 = 319.
        EXPECT_EQ(QColor{preview.pixel(300 - 15 + 35 - 1, 140)}, (QColor{0, 200, 100}));
        // Radius 20 about (55, 40) puts the top at row 20.
        EXPECT_EQ(QColor{preview.pixel(70 - 15, 40 - 20)}, (QColor{255, 0, 0}));
        EXPECT_EQ(QColor{preview.pixel(5, 5)}, (QColor{0, 0, 0})) << "the background";
        dialog.Ok();
    });
    Command(CommandId::GraphicsPreference);
    EXPECT_EQ(display.partLinkColor, kPicked.Stored());
    // The size started at 0, and "Large" is stored as 2.
    EXPECT_EQ(display.partFontSize, 2);
    EXPECT_EQ(display.partBkColor, before.partBkColor);
    EXPECT_EQ(display.partHighLightColor, before.partHighLightColor);
}

TEST_F(GraphicsDialogs, SplitViewAnglesAreKeptPerViewAndStoredOnOk) {
    // Only two views are shown, yet a third row of angles is filled in below to see whether it is
    // checked as well.
    Settings().windows.multipleViewport = 2;
    Angles()[0] = {10, 20, 30};
    Angles()[1] = {1500, -90, 0};
    Angles()[2] = {-2000, 5, 6};
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_EQ(dialog.TextOf("SplitA"), "10");
        EXPECT_THAT(dialog.EntriesOf(Id::SplitterView), ElementsAre("1", "2"));
        dialog.Type("SplitA", "11");
        // A number chooses by position from 0, so 1 is the entry "2".
        dialog.Choose(Id::SplitterView, 1);
        EXPECT_EQ(dialog.TextOf("SplitA"), "0") << "beyond 1000 is taken as 0";
        dialog.Type("SplitB", "45");
        dialog.Choose(Id::SplitterView, 0);
        // The dialog holds typed angles while another view is chosen; they reach the settings only
        // on OK.
        EXPECT_EQ(dialog.TextOf("SplitA"), "11");
        dialog.Screenshot("graph_3d");
        dialog.Cancel();
    });
    Command(CommandId::Graph3D);
    EXPECT_EQ(Angles()[0], (std::array{10, 20, 30})) << "Cancel";
    EXPECT_EQ(Angles()[1], (std::array{0, -90, 0})) << "the reset stays";
    // The limit holds for negative angles too, and for a view beyond the chosen count: -2000 has
    // become 0.
    EXPECT_EQ(Angles()[2][0], 0);

    // This time both views are edited, and the one not on display at OK must be stored as well.
    dialogs.Expect([](WindowDriver& dialog) {
        dialog.Choose(Id::SplitterView, 1);
        dialog.Type("SplitB", "45");
        dialog.Choose(Id::SplitterView, 0);
        dialog.Type("SplitC", "-7");
        dialog.Ok();
    });
    Command(CommandId::Graph3D);
    EXPECT_EQ(Angles()[0], (std::array{10, 20, -7}));
    // The 0 in front comes from the reset in the first dialog, and 45 replaces -90.
    EXPECT_EQ(Angles()[1], (std::array{0, 45, 0}));
}

TEST_F(GraphicsDialogs, ChangingTheViewCountReloadsTheAngles) {
    Settings().windows.multipleViewport = 1;
    Angles()[0] = {10, 20, 30};
    dialogs.Expect([](WindowDriver& dialog) {
        dialog.Type("SplitA", "99");
        // A new count reads the angles from the settings again, so 99 gives way to the stored 10.
        dialog.Choose(Id::SplitterViewCount, "3");
        EXPECT_THAT(dialog.EntriesOf(Id::SplitterView), ElementsAre("1", "2", "3"));
        EXPECT_EQ(dialog.TextOf("SplitA"), "10") << "the typed angle is lost";
        // Without split views there is nothing to set an angle for, so the fields are disabled.
        dialog.Choose(Id::SplitterViewCount, "0");
        EXPECT_FALSE(dialog.IsEnabled("SplitA"));
        EXPECT_FALSE(dialog.IsEnabled(Id::SplitterView));
        dialog.Ok();
    });
    Command(CommandId::Graph3D);
    EXPECT_EQ(Settings().windows.multipleViewport, 0);
    EXPECT_EQ(Angles()[0], (std::array{10, 20, 30}));
}

TEST_F(GraphicsDialogs, Graph3DWritesTextOptionsDrawingAndAlignment) {
    CSystemSettings& settings = Settings();
    // 6 is 2 + 4. Clearing the switch for text in the large view takes away the 2, and the 4 must
    // survive.
    settings.display.options = 6;
    // 0x17 is 16 + 4 + 2 + 1. The dialog clears 2 for the feature and sets 8 for the edge point.
    // The 16 belongs to none of its switches and is dropped, which leaves 13.
    settings.display.drawFeature = 0x17;
    settings.display.flipGraphicsY = true;
    Engine().GetControl().partGraph = 0;
    // 12.4 shows as "12", so writing the untouched field back would be noticed as a lost decimal.
    App().Document().GetGraphViewport(0).angles = {12.4, -30, 0};
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_EQ(dialog.TextOf("MainA"), "12");
        EXPECT_FALSE(dialog.IsChecked(Id::AdjustTextPos));
        EXPECT_TRUE(dialog.IsChecked(Id::ShowTextInLargeView));
        EXPECT_TRUE(dialog.IsChecked(Id::FlipY));
        EXPECT_TRUE(dialog.IsChecked(TextId::Coordinate));
        EXPECT_FALSE(dialog.IsChecked(TextId::EdgePoint));
        dialog.SetChecked(Id::ShowTextInLargeView, false);
        dialog.SetChecked(TextId::EdgePoint);
        dialog.SetChecked(TextId::Feature, false);
        dialog.Type("MainB", "45.5");
        dialog.Click(Id::FrameName);
        dialog.Choose("ShowGraphics", "Quick");
        dialog.Ok();
    });
    Command(CommandId::Graph3D);
    EXPECT_EQ(settings.display.options, 4);
    EXPECT_EQ(settings.display.drawFeature, 1 | 4 | 8) << "the four switches only";
    EXPECT_EQ(Engine().GetControl().partGraph, 1);
    EXPECT_EQ(settings.windows.showGraphics, 2);
    EXPECT_EQ(App().Document().GetGraphViewport(0).angles, (std::array{12.4, 45.5, 0.0}))
        << "an angle left as shown keeps its decimals";
    EXPECT_EQ(App().Document().GetGraphZoomMode(), GraphZoom::All) << "realigned";
}

TEST_F(GraphicsDialogs, Graph3DHasNoEdgePointsForSomeSystems) {
    // SetUp has already started a program without this type code, so that one is ended first.
    Exit();
    Start({.model = 3000, .typeCode = 15});
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_FALSE(dialog.IsShown(TextId::EdgePoint));
        dialog.Cancel();
    });
    Command(CommandId::Graph3D);
}

}  // namespace
}  // namespace kep
