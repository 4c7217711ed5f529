/*
 * Checks the pixel size dialog in each of its three modes without a running program. A test sets
 * the dialog's text members, queues a turn with dialogs.Expect and then calls DoModal, which runs
 * that turn against the open window. What the turn typed or chose is read back from the same
 * members afterwards. The modes differ in which fields are shown and which are enabled.
 */
#include <gmock/gmock.h>

#include "app/setup/pixel_size_dialog.h"
#include "tests/kit/ui/ui_test.h"

namespace kep {
namespace {

using testing::ElementsAre;

class PixelSizeDialog : public UiTest {};

TEST_F(PixelSizeDialog, ShowsOnlyTheSizesAndGivesBackWhatItWasGiven) {
    CPixelSizeDlg dialog{CPixelSizeDlg::Mode::PixelSize};
    // Old and new sizes start equal, so an unchanged new size shows that OK gives back the text as
    // it was, down to the trailing zeros.
    dialog.m_oldX = dialog.m_newX = "0.012700";
    dialog.m_oldY = dialog.m_newY = "0.012500";
    dialog.m_imageWidth = "1280";
    dialog.m_imageHeight = "1024";
    dialogs.Expect([](WindowDriver& window) {
        window.Screenshot("pixel_size");
        EXPECT_EQ(window.TextOf(Id::OldPixelX), "0.012700");
        EXPECT_FALSE(window.IsShown(Id::Scaling));
        EXPECT_FALSE(window.IsShown(Id::CircleOnly));
        EXPECT_FALSE(window.IsShown(Id::Auto));
        window.Ok();
    });
    ASSERT_TRUE(dialog.DoModal());
    EXPECT_EQ(dialog.m_newX, "0.012700");
    EXPECT_EQ(dialog.m_newY, "0.012500");
    EXPECT_EQ(dialog.m_imageWidth, "1280");
    EXPECT_EQ(dialog.m_imageHeight, "1024");
}

TEST_F(PixelSizeDialog, TypedSizesComeBackAsTyped) {
    CPixelSizeDlg dialog{CPixelSizeDlg::Mode::PixelSize};
    dialogs.Expect([](WindowDriver& window) {
        window.Type(Id::NewPixelX, "0.0254");
        window.Ok();
    });
    ASSERT_TRUE(dialog.DoModal());
    EXPECT_EQ(dialog.m_newX, "0.0254");
}

TEST_F(PixelSizeDialog, ImportingScalesOnlyCircles) {
    CPixelSizeDlg dialog{CPixelSizeDlg::Mode::ImportDrawing};
    dialogs.Expect([](WindowDriver& window) {
        window.Screenshot("pixel_size_import");
        EXPECT_EQ(window.Title(), "Pixel Size");
        EXPECT_THAT(window.EntriesOf(TextId::Unit), ElementsAre("IN", "MM", "MIL", "UM"));
        EXPECT_EQ(window.TextOf(TextId::Unit), "IN");
        EXPECT_THAT(window.EntriesOf(Id::Sorting), ElementsAre("None", "Group"));
        // Both scaling fields wait for the circle switch: they are disabled at first and enabled
        // as soon as it is checked.
        EXPECT_FALSE(window.IsEnabled(Id::ScalingField));
        EXPECT_FALSE(window.IsEnabled(Id::SecondScaling));
        window.SetChecked(Id::CircleOnly);
        EXPECT_TRUE(window.IsEnabled(Id::ScalingField));
        EXPECT_TRUE(window.IsEnabled(Id::SecondScaling));
        window.Choose(TextId::Unit, "MM");
        window.Click(Id::Manual);
        window.Ok();
    });
    ASSERT_TRUE(dialog.DoModal());
    // The unit comes back as its place in the list, counted from 0: IN is 0 and MM is 1.
    EXPECT_EQ(dialog.m_unit, 1);
    EXPECT_EQ(dialog.m_conversion, 1);
    EXPECT_TRUE(dialog.m_circleOnly);
    EXPECT_EQ(dialog.m_secondScaling, "1.000");
}

TEST_F(PixelSizeDialog, AScaledImageShowsOneScalingField) {
    CPixelSizeDlg dialog{CPixelSizeDlg::Mode::Scaled};
    dialogs.Expect([](WindowDriver& window) {
        EXPECT_TRUE(window.IsEnabled(Id::ScalingField));
        EXPECT_FALSE(window.IsShown(Id::SecondScaling));
        // Cancel makes DoModal return false, where the tests that press OK expect true.
        window.Cancel();
    });
    EXPECT_FALSE(dialog.DoModal());
}

}  // namespace
}  // namespace kep
