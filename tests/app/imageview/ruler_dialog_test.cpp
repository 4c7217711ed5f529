/*
 * Drives the ruler dialog through the program's own command and checks what it shows and what it
 * writes to the display settings. Each test first queues a handler with `dialogs.Expect`, then
 * issues the command, which opens the dialog for that handler to fill in and close. The settings
 * are read back afterwards. Lengths are typed and shown in millimetres but stored in inches, so
 * the expected values differ by a factor of 25.4.
 */
#include <QGroupBox>

#include "app/shell/system_settings.h"
#include "engine/core/control.h"
#include "engine/engine.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

class RulerDialog : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 30});
        Engine().GetControl().SetUnit(LengthUnit::Millimetre);
        // The two pixel sizes differ, so the refusal test can type an interval that lies below one
        // of them but not the other.
        Engine().GetControl().pixelX = 0.001;
        Engine().GetControl().pixelY = 0.0012;
        DisplaySettings& display = Settings().display;
        display.rulerType = 1;
        display.ruler = 0;
        display.rulerLine = 2;
        display.rulerXCount = 7;
        display.rulerYCount = 6;
        // Has more digits than the dialog shows. Reading the shown 0.3136 back would store about
        // 0.0123465, which the exact comparison in `ExpectUnchanged` would catch.
        display.rulerInc = 0.0123456789;
        display.rulerColor = 0x00FF00;
    }

    static void ExpectUnchanged() {
        const DisplaySettings& display = Settings().display;
        EXPECT_EQ(display.rulerType, 1);
        EXPECT_EQ(display.ruler, 0);
        EXPECT_EQ(display.rulerLine, 2);
        EXPECT_EQ(display.rulerXCount, 7);
        EXPECT_EQ(display.rulerYCount, 6);
        EXPECT_EQ(display.rulerInc, 0.0123456789);
        EXPECT_EQ(display.rulerColor, 0x00FF00u);
    }
};

/// Whether the group of the line counts is shown, empty or not.
bool LinesShown(WindowDriver& dialog) {
    // `isVisible` is true only while the parents are visible too, so this has to be called while
    // the dialog is open.
    for (const QGroupBox* group : dialog.Window().findChildren<QGroupBox*>()) {
        if (group->title() == "Lines")
            return group->isVisible();
    }
    return false;
}

TEST_F(RulerDialog, ABareOkOrACancelKeepsEverySetting) {
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_EQ(dialog.Title(), "Ruler");
        EXPECT_EQ(dialog.TextOf(Id::Interval), "0.3136");  // in millimetres
        EXPECT_EQ(dialog.TextOf(Id::IntervalTooSmall),
                  "Interval had to be larger than pixel size: 0.0254");
        dialog.Screenshot("ruler");
        dialog.Ok();
    });
    Command(CommandId::Ruler);
    ExpectUnchanged();

    // Both edits differ from the stored values, so a Cancel that kept either would be noticed.
    dialogs.Expect([](WindowDriver& dialog) {
        dialog.Type(Id::Interval, "1");
        dialog.Choose(Id::Type, 5);
        dialog.Cancel();
    });
    Command(CommandId::Ruler);
    ExpectUnchanged();
}

TEST_F(RulerDialog, ShowsWhatTheTypeNeedsAndStoresTheEdits) {
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_TRUE(dialog.IsShown(Id::CenterPlacement));
        EXPECT_FALSE(dialog.IsShown(Id::VerticalCount));
        dialog.Choose(Id::Type, 3);  // vertical lines
        EXPECT_TRUE(dialog.IsShown(Id::VerticalCount));
        EXPECT_FALSE(dialog.IsShown(Id::HorizontalCount));
        EXPECT_FALSE(dialog.IsShown(Id::Interval));
        dialog.Choose(Id::Type, 6);  // circles
        EXPECT_TRUE(dialog.IsShown(Id::Interval));
        EXPECT_FALSE(LinesShown(dialog)) << "circles take no counts";
        dialog.Choose(Id::Type, 5);  // grid
        EXPECT_TRUE(LinesShown(dialog));
        EXPECT_TRUE(dialog.IsShown(Id::VerticalCount));
        EXPECT_TRUE(dialog.IsShown(Id::HorizontalCount));
        EXPECT_FALSE(dialog.IsShown(Id::CenterPlacement));
        dialog.Type(Id::VerticalCount, "3");
        dialog.Type(Id::HorizontalCount, "4");
        dialog.Screenshot("ruler_grid");
        dialog.Ok();
    });
    Command(CommandId::Ruler);
    const DisplaySettings& display = Settings().display;
    // The number given to `Choose` is the one stored as the type.
    EXPECT_EQ(display.rulerType, 5);
    EXPECT_EQ(display.rulerXCount, 3);
    EXPECT_EQ(display.rulerYCount, 4);
    EXPECT_EQ(display.rulerLine, 2);
}

TEST_F(RulerDialog, ARulerNoFinerThanAPixelIsAskedAgain) {
    int opened = 0;
    // Makes a handler that types one interval and presses OK. It counts through a reference, so
    // `opened` must outlive the command.
    const auto type = [&opened](const char* interval) {
        return [&opened, interval](WindowDriver& dialog) {
            ++opened;
            dialog.Type(Id::Interval, interval);
            dialog.Ok();
        };
    };
    // Both handlers are queued before the single command, because the refused entry brings the
    // dialog up again within it. 0.0254 / 25.4 is 0.001, below the 0.0012 of `pixelY`.
    dialogs.Expect(type("0.0254"));  // 0.001 in, finer than the larger pixel size: refused
    dialogs.Expect(type("0.254"));   // 0.01 in
    Command(CommandId::Ruler);
    EXPECT_EQ(opened, 2);
    EXPECT_DOUBLE_EQ(Settings().display.rulerInc, 0.01);
}

}  // namespace
}  // namespace kep
