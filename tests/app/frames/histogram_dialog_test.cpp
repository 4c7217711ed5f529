// The histogram window and its two threshold markers.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include "app/frames/main_frame.h"
#include "app/frames/windows/histogram_dialog.h"
#include "app/shell/system_settings.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/ui/clipping.h"

namespace kep {
namespace {

constexpr Rect kChart = CHistogramDlg::kChart;

TEST(HistogramMarkers, APressTakesTheNearerMarkerAndTheHighOneOnATie) {
    using Marker = CHistogramDlg::Marker;
    const struct {
        int x, low, high;
        Marker taken;
    } cases[] = {
        {kChart.left + 100, 100, 200, Marker::Low},  {kChart.left + 90, 100, 200, Marker::Low},
        {kChart.left + 110, 100, 200, Marker::None},  // the zone ends before 10 to the right
        {kChart.left + 205, 100, 200, Marker::High}, {kChart.left + 150, 100, 200, Marker::None},
        {kChart.left + 105, 100, 110, Marker::High},  // midway between overlapping zones
        {kChart.left + 104, 100, 110, Marker::Low},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CHistogramDlg::MarkerAt(c.x, c.low, c.high), c.taken) << c.x;
}

class HistogramWindow : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 3000, .simulated = true});
        Settings().vision.lowThreshold = 100;
        Settings().vision.highThreshold = 200;
        m_dialog = std::make_unique<CHistogramDlg>();
        m_dialog->Show();
        GreyCounts counts{};
        counts[0] = 10;
        counts[128] = 40;
        counts[255] = 50;
        m_dialog->ShowHistogram(counts);
    }
    QWidget& Chart() { return *WindowDriver{*m_dialog->Window()}.Find(Phrase{"Histogram"}); }
    void Drag(int fromLevel, int toLevel) {
        const int y = kChart.top + 50;
        QTest::mousePress(&Chart(), Qt::LeftButton, {}, {kChart.left + fromLevel, y});
        QTest::mouseMove(&Chart(), {kChart.left + toLevel, y});
        QTest::mouseRelease(&Chart(), Qt::LeftButton, {}, {kChart.left + toLevel, y});
    }

    /// With no button held, as the window hears it at once.
    void Hover(QPoint at) {
        QMouseEvent move{QEvent::MouseMove, at,           Chart().mapToGlobal(at),
                         Qt::NoButton,      Qt::NoButton, Qt::NoModifier};
        QApplication::sendEvent(&Chart(), &move);
    }

    std::unique_ptr<CHistogramDlg> m_dialog;
};

TEST_F(HistogramWindow, AMarkerIsDraggedNoFurtherThanOneLevelShortOfTheOther) {
    Drag(100, 240);
    EXPECT_EQ(Settings().vision.lowThreshold, 199);
    Drag(200, 20);
    EXPECT_EQ(Settings().vision.highThreshold, 200) << "low is at 199, so high stays above it";
    Drag(199, 50);
    EXPECT_EQ(Settings().vision.lowThreshold, 50);
    Drag(200, 300);
    EXPECT_EQ(Settings().vision.highThreshold, 255);
    EXPECT_EQ(WindowDriver{*m_dialog->Window()}.TextOf(Id::High), "255");
    WindowDriver{*m_dialog->Window()}.Screenshot("histogram_dragged");
}

TEST_F(HistogramWindow, ReadsTheGreyLevelAndItsShareUnderTheMouse) {
    const int y = kChart.top + 50;
    Hover({kChart.left, y});
    EXPECT_EQ(m_dialog->ReadoutText(), "Gray Scale: 0, 10.00 %");
    Hover({kChart.right - 1, y});
    EXPECT_EQ(m_dialog->ReadoutText(), "Gray Scale: 255, 50.00 %");
    Hover({kChart.right + 3, y});
    EXPECT_EQ(m_dialog->ReadoutText(), "");

    // And with the button held, away from both markers.
    QTest::mousePress(&Chart(), Qt::LeftButton, {}, {kChart.left + 128, y});
    EXPECT_EQ(m_dialog->ReadoutText(), "Gray Scale: 128, 40.00 %");
    QTest::mouseMove(&Chart(), {kChart.left, y});
    EXPECT_EQ(m_dialog->ReadoutText(), "Gray Scale: 0, 10.00 %");
    QTest::mouseRelease(&Chart(), Qt::LeftButton, {}, {kChart.left, y});
    EXPECT_EQ(Settings().vision.lowThreshold, 100);
    EXPECT_EQ(Settings().vision.highThreshold, 200);
}

TEST_F(HistogramWindow, ATypedThresholdIsKeptWithinTheGreyLevels) {
    WindowDriver window{*m_dialog->Window()};
    window.Type(Id::Low, "-40");
    EXPECT_EQ(Settings().vision.lowThreshold, 0);
    window.Type(Id::High, "900");
    EXPECT_EQ(Settings().vision.highThreshold, 255);
}

TEST_F(HistogramWindow, OpensFromTheMainWindowOnTheCameraImage) {
    App().MainFrame().ShowHistogramDialog(true);
    QWidget* shown = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowTitle() == "Histogram" &&
            window != m_dialog->Window())
            shown = window;
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(LayoutFaults(*shown), std::vector<std::string>{});
    WindowDriver{*shown}.Screenshot("histogram_dialog");
    App().MainFrame().ShowHistogramDialog(false);
}

}  // namespace
}  // namespace kep
