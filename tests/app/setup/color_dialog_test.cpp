// The two colours of the teach and run strip, picked in the colour dialog.

#include <gtest/gtest.h>

#include <QColorDialog>

#include "app/shell/system_settings.h"
#include "platform/drawing/color.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

// Starts with two known colours in the settings, so that a kept colour can be told from a picked
// one. A click on Color opens the picker, and WillPick queues what happens there.
class StripColors : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 3000});
        Settings().display.featureBkColor = kBackground.Stored();
        Settings().display.featureTextColor = kText.Stored();
    }
    /// The operator picks this colour, or cancels the picker without one.
    void WillPick(std::optional<Color> color) {
        dialogs.Expect([color](WindowDriver& picker) {
            // The cast to a reference throws if the window is not a colour picker, so a wrong
            // window cannot pass unnoticed.
            auto& dialog = dynamic_cast<QColorDialog&>(picker.Window());
            if (!color)
                return dialog.reject();
            dialog.setCurrentColor(QColor{color->red, color->green, color->blue});
            dialog.accept();
        });
    }

    static constexpr Color kBackground{10, 20, 30};
    static constexpr Color kText{200, 210, 220};
    static constexpr Color kPicked{0, 128, 255};
};

TEST_F(StripColors, APickedColourIsStoredOnOkAndACancelledPickKeepsItsOwn) {
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_EQ(dialog.EntriesOf("Entry"), (std::vector<std::string>{"Background", "Text"}));
        dialog.Click(Id::Color);
        dialog.Choose("Entry", "Text");
        dialog.Click(Id::Color);
        dialog.Screenshot("color_dialog");
        dialog.Ok();
    });
    // Queued steps are used in order: the dialog's own first, then one pick for each click on
    // Color. The first click therefore meets the cancelled picker, and the click after Text is
    // chosen gets kPicked.
    WillPick(std::nullopt);
    WillPick(kPicked);
    Command(CommandId::FeatureColor);
    EXPECT_EQ(Settings().display.featureTextColor, kPicked.Stored());
    EXPECT_EQ(Settings().display.featureBkColor, kBackground.Stored());
}

TEST_F(StripColors, CancelKeepsBothColoursWhateverWasPicked) {
    dialogs.Expect([](WindowDriver& dialog) {
        dialog.Click(Id::Color);
        dialog.Choose("Entry", "Text");
        dialog.Click(Id::Color);  // the picker is cancelled
        dialog.Cancel();
    });
    // This time the first picker is accepted, so the background checked below shows that Cancel
    // drops even a completed pick.
    WillPick(kPicked);
    WillPick(std::nullopt);
    Command(CommandId::FeatureColor);
    EXPECT_EQ(Settings().display.featureBkColor, kBackground.Stored());
    EXPECT_EQ(Settings().display.featureTextColor, kText.Stored());
}

}  // namespace
}  // namespace kep
