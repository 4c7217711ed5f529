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
    const int y = kChart.top + 50;
    const struct {
        Point at;
        int low, high;
        Marker taken;
    } cases[] = {
        {{kChart.left + 100, y}, 100, 200, Marker::Low},
        {{kChart.left + 90, y}, 100, 200, Marker::Low},
        {{kChart.left + 110, y}, 100, 200, Marker::None},  // the zone ends before 10 to the right
        {{kChart.left + 205, y}, 100, 200, Marker::High},
        {{kChart.left + 150, y}, 100, 200, Marker::None},
        {{kChart.left + 105, y}, 100, 110, Marker::High},  // midway between overlapping zones
        {{kChart.left + 104, y}, 100, 110, Marker::Low},
        // The zones are parts of the chart.
        {{kChart.left + 100, kChart.top}, 100, 200, Marker::Low},
        {{kChart.left + 100, kChart.top - 1}, 100, 200, Marker::None},
        {{kChart.left + 200, kChart.bottom}, 100, 200, Marker::None},
        {{kChart.left + 255, y}, 100, 250, Marker::High},
        {{kChart.right, y}, 100, 250, Marker::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CHistogramDlg::MarkerAt(c.at, c.low, c.high), c.taken)
            << c.at.x << ", " << c.at.y;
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

TEST_F(HistogramWindow, ThePointerTurnsToAResizeArrowOverEitherMarkersZone) {
    const int y = kChart.top + 50;
    const struct {
        QPoint at;
        Qt::CursorShape shape;
    } cases[] = {
        {{kChart.left + 89, y}, Qt::ArrowCursor},
        {{kChart.left + 90, y}, Qt::SizeHorCursor},
        {{kChart.left + 109, y}, Qt::SizeHorCursor},
        {{kChart.left + 110, y}, Qt::ArrowCursor},
        {{kChart.left + 150, y}, Qt::ArrowCursor},
        {{kChart.left + 190, y}, Qt::SizeHorCursor},
        {{kChart.left + 209, y}, Qt::SizeHorCursor},
        {{kChart.left + 210, y}, Qt::ArrowCursor},
        {{kChart.left + 100, kChart.top - 1}, Qt::ArrowCursor},
        {{kChart.left + 100, kChart.top}, Qt::SizeHorCursor},
        {{kChart.left + 200, kChart.bottom}, Qt::ArrowCursor},
    };
    for (const auto& c : cases) {
        Hover(c.at);
        EXPECT_EQ(Chart().cursor().shape(), c.shape)
            << "hovering at " << c.at.x() << ", " << c.at.y();
    }

    // Set on the press too, and on every move while the marker is dragged along.
    Hover({kChart.left + 150, y});
    QTest::mousePress(&Chart(), Qt::LeftButton, {}, {kChart.left + 95, y});
    EXPECT_EQ(Chart().cursor().shape(), Qt::SizeHorCursor);
    QTest::mouseMove(&Chart(), {kChart.left + 103, y});
    EXPECT_EQ(Settings().vision.lowThreshold, 108);
    EXPECT_EQ(Chart().cursor().shape(), Qt::SizeHorCursor);
    QTest::mouseMove(&Chart(), {kChart.left + 103, kChart.bottom + 2});
    EXPECT_EQ(Chart().cursor().shape(), Qt::ArrowCursor);
    QTest::mouseRelease(&Chart(), Qt::LeftButton, {}, {kChart.left + 103, kChart.bottom + 2});
    EXPECT_EQ(Chart().cursor().shape(), Qt::ArrowCursor);

    // A press beside the chart takes no marker, though it is level with one.
    Settings().vision.lowThreshold = 100;
    QTest::mousePress(&Chart(), Qt::LeftButton, {}, {kChart.left + 100, kChart.top - 2});
    EXPECT_EQ(Chart().cursor().shape(), Qt::ArrowCursor);
    QTest::mouseMove(&Chart(), {kChart.left + 130, kChart.top - 2});
    QTest::mouseRelease(&Chart(), Qt::LeftButton, {}, {kChart.left + 130, kChart.top - 2});
    EXPECT_EQ(Settings().vision.lowThreshold, 100);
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
