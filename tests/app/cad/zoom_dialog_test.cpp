// The drawing's zoom slider, driven with the keyboard as an operator would.
#include "app/cad/zoom_dialog.h"

#include <QLabel>
#include <QSlider>
#include <QTest>
#include <vector>

#include "tests/kit/ui/ui_test.h"

namespace kep {
namespace {

using ZoomDialog = UiTest;

/// Whether a label of the window reads `text`: the zoom is shown beside the slider.
bool ShowsText(const QWidget& window, const QString& text) {
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (label->isVisible() && label->text() == text)
            return true;
    }
    return false;
}

TEST_F(ZoomDialog, AnArrowKeyMovesTheZoomByATenthAndTheZoomIsKept) {
    std::vector<double> applied;
    {
        CZoomDlg dialog{[&applied](double zoom) { applied.push_back(zoom); }};
        dialogs.Expect([](WindowDriver& window) {
            EXPECT_EQ(window.Title(), "Zoom");
            auto* slider = window.Window().findChild<QSlider*>();
            ASSERT_NE(slider, nullptr);
            // Nothing set yet: the slider rests at its lowest stop while the zoom reads 0.
            EXPECT_EQ(slider->value(), 50);
            EXPECT_TRUE(ShowsText(window.Window(), "0.00"));
            slider->setFocus();
            QTest::keyClick(slider, Qt::Key_Right);
            EXPECT_TRUE(ShowsText(window.Window(), "0.60"));
            QTest::keyClick(slider, Qt::Key_Right);
            QTest::keyClick(slider, Qt::Key_Left);
            window.Screenshot("zoom_dialog");
            window.Ok();
        });
        ASSERT_TRUE(dialog.DoModal());
    }
    ASSERT_EQ(applied.size(), 3U);
    EXPECT_DOUBLE_EQ(applied[0], 0.60);
    EXPECT_DOUBLE_EQ(applied[1], 0.70);
    EXPECT_DOUBLE_EQ(applied[2], 0.60);
    EXPECT_DOUBLE_EQ(CZoomDlg::Factor(), 0.60);

    // The next opening starts where the last one left off.
    CZoomDlg again{nullptr};
    dialogs.Expect([](WindowDriver& window) {
        auto* slider = window.Window().findChild<QSlider*>();
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->value(), 60);
        EXPECT_TRUE(ShowsText(window.Window(), "0.60"));
        window.Ok();
    });
    ASSERT_TRUE(again.DoModal());
}

}  // namespace
}  // namespace kep
