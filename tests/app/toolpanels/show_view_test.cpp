/*
 * Checks where a camera picture lands in its pane, and what a view and its camera tell each other
 * from construction to destruction. The placement cases call ShowRect directly. The others install
 * a recording camera in the live slot, build a CShowView on the document and read the record
 * through a reference, because the engine has taken the camera over. The painting case also puts
 * the view in the main frame's pane and switches it between fitted and full size by command.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <memory>
#include <ranges>
#include <vector>

#include "app/frames/main_frame.h"
#include "app/toolpanels/show_view.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

TEST(ShowRect, ShowsThePictureWholeOrFittedWithItsProportions) {
    const Size picture{640, 480};
    EXPECT_EQ(ShowRect({400, 300}, picture, true, {}), (Rect{0, 0, 400, 300}));
    // Rect holds left, top, right and bottom. A width of 400 allows a height of 400 * 480 / 640 =
    // 300, and the 100 rows left over are split into 50 above and 50 below.
    EXPECT_EQ(ShowRect({400, 400}, picture, true, {}), (Rect{0, 50, 400, 350}));
    // Here the height is the limit: 300 rows allow 400 columns, which leaves 200 free on either
    // side.
    EXPECT_EQ(ShowRect({800, 300}, picture, true, {}), (Rect{200, 0, 600, 300}));
    // Fitting ignores the scroll position; full size follows it.
    EXPECT_EQ(ShowRect({800, 300}, picture, true, {30, 40}), (Rect{200, 0, 600, 300}));
    // At full size the pane's size plays no part. The picture moves back by the scroll position,
    // so its right edge is 1280 - 100 = 1180 and its bottom 1024 - 50 = 974.
    EXPECT_EQ(ShowRect({400, 300}, {1280, 1024}, false, {100, 50}), (Rect{-100, -50, 1180, 974}));
    // Nothing to measure by counts as square.
    EXPECT_EQ(ShowRect({0, 300}, picture, true, {}), (Rect{0, 150, 0, 150}));
}

/// A camera that paints a window of its own, and notes what it is asked.
class WindowedCamera : public CVision {
public:
    // The two scales differ on purpose, so a mix-up of the horizontal and vertical value shows in
    // a test.
    WindowedCamera(int kind, int format) : m_kind{kind} {
        SetFormat(format);
        m_imageSize = {1280, 1024};
        SetScale(0.002);
        SetRatio(0.003);
    }

    int GetClearType() const override { return m_kind; }
    // The call is noted before it goes on to the base class, so the record keeps the order of the
    // calls and the normal behaviour still runs.
    void SetAdjustment(CameraAdjustment what, int value) override {
        adjustments.push_back({what, value});
        CVision::SetAdjustment(what, value);
    }
    void SizeChanged(const Rect& view) override {
        shownIn.push_back(view);
        CVision::SizeChanged(view);
    }
    // Drawing and closing are only noted and do not reach the base class.
    void DisplayImage() override { ++displayed; }
    void Close() override { closed = true; }

    std::vector<std::pair<CameraAdjustment, int>> adjustments;
    std::vector<Rect> shownIn;
    int displayed = 0;
    bool closed = false;

private:
    int m_kind;
};

class ShowView : public ProgramTest {
protected:
    void SetUp() override { Start({.model = 30}); }

    // The reference is taken before the pointer is moved away. Moving the pointer leaves the
    // camera where it is, so the reference holds for as long as the new owner keeps the camera.
    static WindowedCamera& Second(int kind, int format) {
        auto camera = std::make_unique<WindowedCamera>(kind, format);
        WindowedCamera& held = *camera;
        Engine().AssignVision(CameraSlot::Live, std::move(camera));
        return held;
    }
};

TEST_F(ShowView, HandsItsWindowOnlyToACameraThatPaintsOne) {
    for (const int kind : {20, 100}) {
        WindowedCamera& camera = Second(kind, 0);
        // The view ends with each pass of the loop, before the next camera is installed.
        const CShowView view{Doc()};
        EXPECT_EQ(camera.GetWnd(), nullptr);
    }
    WindowedCamera& camera = Second(30, 100);
    CShowView view{Doc()};
    EXPECT_NE(camera.GetWnd(), nullptr);
    // The hand-over is bracketed, and the camera runs its own live picture.
    ASSERT_GE(camera.adjustments.size(), 2U);
    // The order matters: 1 opens the hand-over and 0 ends it.
    EXPECT_EQ(camera.adjustments[0], std::pair(CameraAdjustment::AttachingWindow, 1));
    EXPECT_EQ(camera.adjustments[1], std::pair(CameraAdjustment::AttachingWindow, 0));
    EXPECT_TRUE(camera.IsAlive());
    EXPECT_EQ(Engine().GetControl().pixelX, 0.002);
    EXPECT_EQ(Engine().GetControl().pixelY, 0.003);
}

TEST_F(ShowView, ShowsThePictureWholeOrFittedAsChosen) {
    WindowedCamera& camera = Second(30, 100);
    auto& view = dynamic_cast<CShowView&>(
        App().MainFrame().SetPaneView(Pane::Show, std::make_unique<CShowView>(Doc())));
    // Without a parent the view is a window of its own, so the size set next is not changed by the
    // frame's layout.
    view.setParent(nullptr);
    view.resize(400, 400);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // The camera is told where to draw when the view is painted.
    const auto paint = [&view] {
        // Pending events, such as a resize, are handled first; repaint then paints at once instead
        // of queueing a request.
        QApplication::processEvents();
        view.repaint();
    };
    // The image view tells the same camera where it is, so look for the show view's own place.
    const auto shownAt = [&camera](const Rect& place) {
        return std::ranges::count(camera.shownIn, place) > 0;
    };

    App().SendCommand(CommandId::PreviewFitWindow);
    paint();
    EXPECT_TRUE(view.IsFitted());
    const auto lastPreview = [&camera] {
        // The search runs from the newest record back, so it finds the latest choice. The -1 keeps
        // "never told" apart from the value 0.
        const auto found = std::ranges::find(camera.adjustments | std::views::reverse,
                                             CameraAdjustment::PreviewType,
                                             &std::pair<CameraAdjustment, int>::first);
        return found == camera.adjustments.rend() ? -1 : found->second;
    };
    EXPECT_EQ(lastPreview(), 1);
    // For this camera the fitted height is 400 * 1024 / 1280 = 320, so the picture stands from row
    // 40 to row 360.
    EXPECT_TRUE(shownAt(ShowRect({400, 400}, {1280, 1024}, true, {})));
    EXPECT_GT(camera.displayed, 0);

    App().SendCommand(CommandId::PreviewFullSize);
    paint();
    EXPECT_FALSE(view.IsFitted());
    EXPECT_EQ(lastPreview(), 0);
    EXPECT_EQ(view.GetExtent(), (Size{1280, 1024}));
    view.HorizontalBar().setValue(100);
    view.VerticalBar().setValue(50);
    paint();
    EXPECT_TRUE(shownAt({-100, -50, 1180, 974}));
}

TEST_F(ShowView, ClosesACameraThatGoesWithItsWindow) {
    WindowedCamera& camera = Second(30, 30);
    {
        const CShowView view{Doc()};
        EXPECT_FALSE(camera.closed);
    }
    // The view is gone at this point, but the engine still holds the camera, so its record can be
    // read.
    EXPECT_TRUE(camera.closed);
}

}  // namespace
}  // namespace kep
