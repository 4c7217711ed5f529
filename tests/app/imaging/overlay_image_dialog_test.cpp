/*
 * Drives the dialog that picks a second image, once for overlaying and once for subtracting, and
 * then the window that shifts the picture by two sliders. The first is modal and hands its choices
 * back in its members after OK. The second is shown without blocking, so the test sends it keys
 * directly and watches its own x and y change as the sliders move.
 */
#include "app/imaging/overlay_image_dialog.h"

#include <QSlider>
#include <QTest>

#include "tests/kit/ui/clipping.h"
#include "tests/kit/ui/ui_test.h"

namespace kep {
namespace {

using OverlayImageDialog = UiTest;

// Mode 0 overlays and mode 1 subtracts; the threshold and the colored display belong to
// subtracting alone.
TEST_F(OverlayImageDialog, OffersTheDifferenceOnlyWhenSubtracting) {
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        COverlayImageDlg dialog{mode};
        dialog.m_source = COverlayImageDlg::kLiveImage;
        dialog.m_density = 2;
        dialog.m_display = COverlayImageDlg::kOriginal;
        dialog.m_threshold = 50;
        dialogs.Expect([mode](WindowDriver& window) {
            EXPECT_EQ(window.Title(), "Select Image");
            EXPECT_EQ(window.IsShown(Id::Colored), mode != 0);
            EXPECT_EQ(window.IsShown(Id::Threshold), mode != 0);
            EXPECT_TRUE(window.IsChecked(Id::FromLiveImage));
            EXPECT_EQ(window.TextOf(Id::Density), "2");
            if (mode != 0) {
                // Original shows the difference as it is: there is no threshold to give.
                EXPECT_FALSE(window.IsEnabled(Id::Threshold));
                // Colored comes first because the threshold cannot be typed while Original is
                // selected.
                window.Click(Id::Colored);
                EXPECT_TRUE(window.IsEnabled(Id::Threshold));
                window.Type(Id::Threshold, "80");
            }
            EXPECT_TRUE(LayoutFaults(window.Window()).empty());
            window.Screenshot(mode != 0 ? "subtract_image_dialog" : "overlay_image_dialog");
            window.Click(Id::FromBitmapFile);
            window.SetChecked(Id::ChangeOffset);
            window.Ok();
        });
        ASSERT_TRUE(dialog.DoModal());
        EXPECT_EQ(dialog.m_source, COverlayImageDlg::kBitmapFile);
        EXPECT_TRUE(dialog.m_changeOffset);
        EXPECT_EQ(dialog.m_display,
                  mode != 0 ? COverlayImageDlg::kColored : COverlayImageDlg::kOriginal);
        // When overlaying, the hidden controls leave the values given before DoModal as they were,
        // hence 50 and Original.
        EXPECT_EQ(dialog.m_threshold, mode != 0 ? 80 : 50);
    }
}

TEST_F(OverlayImageDialog, TheOffsetSlidersShiftFromMinusToPlusFifty) {
    int x = 7;
    int y = -3;
    int applied = 0;
    // The dialog writes to x and y while it is open, so both must outlive it.
    COverlayOffsetDlg dialog{x, y, [&applied] { ++applied; }};
    dialog.Show();
    ASSERT_NE(dialog.Window(), nullptr);
    // The sliders are told apart only by their order among the window's children, X first and Y
    // second.
    const QList<QSlider*> sliders = dialog.Window()->findChildren<QSlider*>();
    ASSERT_EQ(sliders.size(), 2);
    // A slider counts from 0 to 100 with no shift at 50, so 7 stands at 57 and -3 at 47.
    EXPECT_EQ(sliders[0]->value(), 57);
    EXPECT_EQ(sliders[1]->value(), 47);

    // An arrow key shifts by 2 pixels, Page Up and Page Down by 5.
    sliders[0]->setFocus();
    QTest::keyClick(sliders[0], Qt::Key_Right);
    EXPECT_EQ(x, 9);
    QTest::keyClick(sliders[0], Qt::Key_PageUp);
    EXPECT_EQ(x, 14);
    QTest::keyClick(sliders[1], Qt::Key_Left);
    EXPECT_EQ(y, -5);
    QTest::keyClick(sliders[1], Qt::Key_PageDown);
    // The steps add up from the start value: -3 less 2 is -5, less 5 is -10.
    EXPECT_EQ(y, -10);

    sliders[0]->setFocus();
    QTest::keyClick(sliders[0], Qt::Key_Home);
    EXPECT_EQ(x, -50);
    QTest::keyClick(sliders[1], Qt::Key_End);
    EXPECT_EQ(y, 50);
    WindowDriver window{*dialog.Window()};
    EXPECT_EQ(window.Title(), "Offset");
    window.Screenshot("overlay_offset_dialog");

    // Apply takes the picture again and the dialog stays; closing only hides it.
    window.Click(TextId::Apply);
    // A count of one also shows that none of the slider moves above called the callback.
    EXPECT_EQ(applied, 1);
    EXPECT_TRUE(dialog.IsVisible());
    dialog.Window()->close();
    EXPECT_FALSE(dialog.IsVisible());
    // Closing does not undo the shift.
    EXPECT_EQ(x, -50);
}

}  // namespace
}  // namespace kep
