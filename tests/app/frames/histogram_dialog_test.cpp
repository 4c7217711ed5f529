// The histogram window and its two threshold markers.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include "app/frames/main_frame.h"
#include "app/frames/windows/histogram_dialog.h"
#include "app/shell/system_settings.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/ui/clipping.h"

namespace kep {
namespace {

// Grey level n stands in the pixel column kChart.left + n, which is how the positions below are
// written. The right and bottom edges lie just outside the chart.
constexpr Rect kChart = CHistogramDlg::kChart;

TEST(HistogramMarkers, APressTakesTheNearerMarkerAndTheHighOneOnATie) {
    using Marker = CHistogramDlg::Marker;
    const int y = kChart.top + 50;
    // A marker's zone runs from 10 pixels left of it up to, but not including, 10 pixels right: 90
    // to 109 for a marker at 100. With markers at 100 and 110, column 105 is 5 from both and goes
    // to High, while 104 is 4 from Low and 6 from High and goes to Low.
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
        // The thresholds are in place before the dialog is built, so that it opens with its
        // markers at 100 and 200.
        Settings().vision.lowThreshold = 100;
        Settings().vision.highThreshold = 200;
        m_dialog = std::make_unique<CHistogramDlg>();
        m_dialog->Show();
        // The counts add up to 100, so each one is also its level's share in percent. The tests
        // rely on this for the read-out and for the bar heights.
        GreyCounts counts{};
        counts[0] = 10;
        counts[128] = 40;
        counts[255] = 50;
        m_dialog->ShowHistogram(counts);
    }
    // The chart is looked up anew on each call. Mouse positions sent to it are in its own
    // coordinates, not the window's.
    QWidget& Chart() { return *WindowDriver{*m_dialog->Window()}.Find(Phrase{"Histogram"}); }
    // Takes grey levels and turns them into columns halfway down the chart, inside the zones'
    // height. The press decides which marker is taken; the move then carries it.
    void Drag(int fromLevel, int toLevel) {
        const int y = kChart.top + 50;
        QTest::mousePress(&Chart(), Qt::LeftButton, {}, {kChart.left + fromLevel, y});
        QTest::mouseMove(&Chart(), {kChart.left + toLevel, y});
        QTest::mouseRelease(&Chart(), Qt::LeftButton, {}, {kChart.left + toLevel, y});
    }

    /// With no button held, as the window hears it at once.
    void Hover(QPoint at) {
        // The event is built by hand so that its button state is plainly empty, and sendEvent
        // returns only once the widget has handled it. The cursor or read-out can therefore be
        // checked on the next line.
        QMouseEvent move{QEvent::MouseMove, at,           Chart().mapToGlobal(at),
                         Qt::NoButton,      Qt::NoButton, Qt::NoModifier};
        QApplication::sendEvent(&Chart(), &move);
    }

    // Built in SetUp, once the program is running. As a member of the derived fixture it is
    // destroyed before the ProgramTest base.
    std::unique_ptr<CHistogramDlg> m_dialog;
};

TEST_F(HistogramWindow, TheChartStandsWhiteOnTheWindowsGreyTenPixelsFromItsCorner) {
    QWidget& window = *m_dialog->Window();
    const QImage client = window.grab().toImage();
    const QColor grey = window.palette().color(QPalette::Window);
    // Were the window's own colour white, the cases below could not tell the chart from its
    // surroundings.
    ASSERT_NE(grey, QColor{Qt::white});
    // Bars are scaled so that the largest count, 50, is 99 pixels high. Level 128 with 40 comes to
    // 40 x 99 / 50 = 79 whole pixels, rows 21 to 99 of the chart: row 15 is still white and row 25
    // black.
    const struct {
        QPoint at;
        QColor color;
    } cases[] = {
        {{10, 10}, Qt::white},             // the chart's top left pixel
        {{10 + 150, 10 + 20}, Qt::white},  // a level with no pixels, and no marker
        {{10 + 128, 10 + 15}, Qt::white},  // above level 128, 79 pixels high
        {{10, 10 + 99}, Qt::black},        // level 0, rising from the chart's last row
        {{10 + 128, 10 + 25}, Qt::black},
        {{10 + 255, 10 + 1}, Qt::black},  // level 255, the largest count: 99 pixels high
        {{10 + 255, 10}, Qt::white},      // and no higher
        {{10 + 100, 10 + 50}, Qt::red},   // the low marker
        {{10 + 100, 10 + 99}, Qt::red},   // from one pixel above the chart's bottom
        {{10 + 100, 10 + 1}, Qt::red},    // to one pixel below its top
        {{10 + 100, 10}, Qt::white},
        {{10 + 200, 10 + 1}, Qt::red},  // the high marker
        {{0, 0}, grey},                 // no frame round the drawing
        {{9, 9}, grey},
        {{9, 10}, grey},
        {{10, 9}, grey},
        {{10 + 256, 10 + 50}, grey},
        {{10 + 256 + 10, 10 + 50}, grey},  // where the white box once reached
        {{10, 10 + 100}, grey},
        {{10 + 50, 10 + 110}, grey},
    };
    // Colours are compared by their "#rrggbb" names, which read well in a failure message and
    // leave out how the colour was specified.
    for (const auto& c : cases)
        EXPECT_EQ(client.pixelColor(c.at).name().toStdString(), c.color.name().toStdString())
            << c.at.x() << ", " << c.at.y();
}

TEST_F(HistogramWindow, AnEmptyHistogramIsABlankChartThatLeavesTheFiguresStanding) {
    // The band 0 to 255 takes in every grey level, so the share is 100 percent whatever the image
    // holds.
    Doc().ComputeThresholdArea(true, 0, 255);
    m_dialog->ShowThresholdArea();
    ASSERT_EQ(m_dialog->PercentText(), "100.00");
    const std::string area = m_dialog->AreaText();

    m_dialog->ShowHistogram(GreyCounts{});
    Doc().ComputeThresholdArea(true, 256, 256);  // a band that no grey level reaches
    // Proves that the document's result did change to zero, so the old figures still seen below
    // are the dialog's doing and not a stale result.
    ASSERT_EQ(Doc().GetThresholdAreaResult().ratio, 0.0);
    m_dialog->ShowThresholdArea();
    EXPECT_EQ(m_dialog->PercentText(), "100.00");
    EXPECT_EQ(m_dialog->AreaText(), area);
    // With no pixels counted the markers are left out too, although both thresholds still have
    // their values.
    const QImage client = m_dialog->Window()->grab().toImage();
    // Where level 0, 128 and both markers stood.
    for (const QPoint at : {QPoint{10, 109}, QPoint{138, 100}, QPoint{110, 60}, QPoint{210, 60}})
        EXPECT_EQ(client.pixelColor(at).name().toStdString(), "#ffffff")
            << at.x() << ", " << at.y();
}

// The chart stands in the window's corner; everything else keeps the margin and spacing of any
// other window, where it stood beside the chart's box of old.
TEST_F(HistogramWindow, TheOtherControlsKeepTheWindowsMargin) {
    QWidget& window = *m_dialog->Window();
    // Lets pending layout work finish; before that the controls might not have their final places.
    QApplication::processEvents();
    // Gives a control's corner in window coordinates, followed by its size, as a single string so
    // that a mismatch shows all four numbers at once.
    const auto place = [&window](const QWidget& control) {
        const QPoint at = control.mapTo(&window, QPoint{0, 0});
        return fmt::format("{}, {} {} x {}", at.x(), at.y(), control.width(), control.height());
    };
    EXPECT_EQ(place(window), "0, 0 300 x 347");
    // The places follow from a margin of 12: each control ends at 288 in a window 300 wide, such
    // as 97 + 191, and Close ends at 312 + 23 = 335 in a height of 347.
    const struct {
        const char* name;
        const char* place;
    } cases[] = {
        {"Low", "97, 159 191 x 24"},          {"High", "97, 189 191 x 24"},
        {"EngineText79", "67, 219 221 x 23"}, {"Percent", "67, 248 221 x 23"},
        {"Refresh", "12, 277 276 x 23"},      {"Close", "208, 312 80 x 23"},
    };
    for (const auto& c : cases) {
        const QWidget* control = window.findChild<QWidget*>(c.name);
        ASSERT_NE(control, nullptr) << c.name;
        EXPECT_EQ(place(*control), c.place) << c.name;
    }
    // The read-out under the chart, one gap below where the chart's box ended.
    Hover({kChart.left + 128, kChart.top + 50});
    QApplication::processEvents();
    const QLabel* readout = nullptr;
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (label->text().startsWith("Gray Scale"))
            readout = label;
    ASSERT_NE(readout, nullptr);
    EXPECT_EQ(place(*readout), "12, 138 276 x 15");
}

TEST_F(HistogramWindow, AMarkerIsDraggedNoFurtherThanOneLevelShortOfTheOther) {
    // These drags build on each other. High is at 200, so Low stops at 199 on its way to 240.
    Drag(100, 240);
    EXPECT_EQ(Settings().vision.lowThreshold, 199);
    Drag(200, 20);
    EXPECT_EQ(Settings().vision.highThreshold, 200) << "low is at 199, so high stays above it";
    // The markers now stand side by side at 199 and 200 and their zones overlap. The press at 199
    // is 0 from Low and 1 from High, so Low is the one that moves.
    Drag(199, 50);
    EXPECT_EQ(Settings().vision.lowThreshold, 50);
    // Level 300 is beyond the chart's last column; the value stops at 255, and the text field
    // follows it.
    Drag(200, 300);
    EXPECT_EQ(Settings().vision.highThreshold, 255);
    EXPECT_EQ(WindowDriver{*m_dialog->Window()}.TextOf(Id::High), "255");
    WindowDriver{*m_dialog->Window()}.Screenshot("histogram_dragged");
}

TEST_F(HistogramWindow, ThePointerTurnsToAResizeArrowOverEitherMarkersZone) {
    const int y = kChart.top + 50;
    // The columns on both sides of each zone's ends: 90 to 109 for the marker at 100 and 190 to
    // 209 for the one at 200. The top row belongs to a zone and the bottom edge does not.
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
    // The press is 5 left of the marker, and that distance is kept during the drag: moving to
    // column 103 puts the threshold at 103 + 5 = 108, not at 103.
    QTest::mousePress(&Chart(), Qt::LeftButton, {}, {kChart.left + 95, y});
    EXPECT_EQ(Chart().cursor().shape(), Qt::SizeHorCursor);
    QTest::mouseMove(&Chart(), {kChart.left + 103, y});
    EXPECT_EQ(Settings().vision.lowThreshold, 108);
    EXPECT_EQ(Chart().cursor().shape(), Qt::SizeHorCursor);
    // Below the chart the arrow comes back even while the button is still down.
    QTest::mouseMove(&Chart(), {kChart.left + 103, kChart.bottom + 2});
    EXPECT_EQ(Chart().cursor().shape(), Qt::ArrowCursor);
    QTest::mouseRelease(&Chart(), Qt::LeftButton, {}, {kChart.left + 103, kChart.bottom + 2});
    EXPECT_EQ(Chart().cursor().shape(), Qt::ArrowCursor);

    // A press beside the chart takes no marker, though it is level with one.
    Settings().vision.lowThreshold = 100;
    // The threshold went back to 100 first, because the drag had left it elsewhere. This press is
    // in the marker's column but two rows above the chart, so the move of 30 columns must change
    // nothing.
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
    // Off the chart there is no level to name, so the read-out empties rather than keeping the
    // last one.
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
    // Typed values beyond either end are brought to the nearest level, 0 or 255, and the setting
    // gets the corrected number.
    window.Type(Id::Low, "-40");
    EXPECT_EQ(Settings().vision.lowThreshold, 0);
    window.Type(Id::High, "900");
    EXPECT_EQ(Settings().vision.highThreshold, 255);
}

TEST_F(HistogramWindow, OpensFromTheMainWindowOnTheCameraImage) {
    App().MainFrame().ShowHistogramDialog(true);
    QWidget* shown = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // The fixture's own dialog has the same title and is visible too, so it has to be excluded
        // or the search might return the wrong window.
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
