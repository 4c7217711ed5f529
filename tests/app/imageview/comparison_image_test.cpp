#include <QSlider>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "app/document/document.h"
#include "app/frames/view_modes.h"
#include "app/imageview/image_view.h"
#include "app/imaging/enlarge_dialog.h"
#include "app/shell/system_settings.h"
#include "platform/drawing/view_window.h"
#include "support/picture/dib_image.h"
#include "support/picture/lead_image.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/ui/mouse_drag.h"
#include "tests/kit/ui/window_driver.h"

namespace kep {
namespace {

constexpr Color kCamera = Color::Grey(90);
constexpr Color kMark{0, 160, 0};

Picture Filled(Size size, Color color) {
    Picture picture{size, 24};
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            picture.SetColor(x, y, color);
    return picture;
}

/// A grey still picture, with a green square from (10, 10) to (19, 19), under a red comparison
/// picture of the same size.
class ComparisonImages : public ProgramTest {
protected:
    void SetUp() override {
        const auto path = home / "part.bmp";
        Picture still = Filled({640, 480}, kCamera);
        for (int y = 10; y < 20; ++y)
            for (int x = 10; x < 20; ++x)
                still.SetColor(x, y, kMark);
        ASSERT_TRUE(CLeadImage{still}.Save(path));
        Start({.model = 30, .options = {.splash = false, .image = path}});
        Doc().GetComparisonImage().SetPicture(Filled({640, 480}, kRed));
    }

    static CImageView& View() { return *Doc().FindView<CImageView>(); }
    static Point Client(Point image) {
        return {View().ImageToClientX(image.x), View().ImageToClientY(image.y)};
    }
    static void Drag(Point from, Point to, int steps) {
        DragWithLeftButton(View().Client(), Client(from), Client(to), steps);
    }
    /// What the client shows where image pixel `image` of the comparison picture lands.
    static Color Shown(Point image) {
        View().Invalidate();
        return Painted(image);
    }
    /// The same, as the view last drew it.
    static Color Painted(Point image) {
        QApplication::processEvents();
        View().Client().repaint();
        const Picture shown = View().Window().Client().ToPicture();
        const double zoom = View().Layout().zoom;
        const Point corner = View().Layout().offset - View().GetViewOrigin();
        return shown.ColorAt(corner.x + static_cast<int>(std::floor(image.x * zoom + 0.5)),
                             corner.y + static_cast<int>(std::floor(image.y * zoom + 0.5)));
    }
};

TEST_F(ComparisonImages, TheOverlayLevelChoosesTheGridOfPixelsDrawn) {
    Doc().SetImageMode(ImageMode::OverlayImage);
    struct Case {
        int level;
        std::vector<Point> red, grey;
    };
    const Case cases[] = {
        {0, {{100, 100}, {101, 101}, {102, 100}}, {}},
        {1, {{100, 100}, {102, 102}}, {{101, 100}, {100, 101}, {101, 101}}},
        // Two drawn and one left out, across and down: 99 and 100 of each run of three.
        {-1, {{99, 99}, {100, 100}, {99, 100}}, {{101, 100}, {100, 101}, {101, 101}}},
        {3, {{100, 100}, {104, 104}}, {{102, 100}, {100, 102}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Doc().SetOverlayLevel(c.level);
        for (const Point at : c.red)
            EXPECT_EQ(Shown(at), kRed) << at.x << "," << at.y;
        for (const Point at : c.grey)
            EXPECT_EQ(Shown(at), kCamera) << at.x << "," << at.y;
    }
    Doc().SetOverlayLevel(1);
    WindowDriver{View().Client()}.Screenshot("overlay_image");

    // The reference shift moves the grid: its first pixel now lies at (3, 2).
    Settings().vision.referenceShift = {3, 2};
    EXPECT_EQ(Shown({3, 2}), kRed);
    EXPECT_EQ(Shown({2, 2}), kCamera);
    EXPECT_EQ(Shown({4, 2}), kCamera);
}

TEST_F(ComparisonImages, TheOverlayStaysOnTheCamerasPicture) {
    // Larger than the camera's and shifted up and left, so that it reaches past every edge of the
    // camera's picture into the margins of the view around it.
    Doc().GetComparisonImage().SetPicture(Filled({700, 520}, kRed));
    Doc().SetOverlayLevel(0);
    Doc().SetImageMode(ImageMode::OverlayImage);
    Settings().vision.referenceShift = {-3, -2};
    const Color margin = Shown({-2, 100});
    ASSERT_GT(View().Layout().offset.x, 3);
    ASSERT_GT(View().Layout().offset.y, 2);
    EXPECT_NE(margin, kRed);
    EXPECT_EQ(Shown({0, 0}), kRed);
    EXPECT_EQ(Shown({639, 479}), kRed);
    EXPECT_EQ(Shown({100, -1}), margin);
    EXPECT_EQ(Shown({640, 100}), margin);
    EXPECT_EQ(Shown({100, 480}), margin);
}

QWidget* OffsetWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowTitle() == "Offset")
            return window;
    }
    return nullptr;
}

TEST_F(ComparisonImages, TheOffsetWindowShiftsTheOverlayAtOnceAndTheDifferenceOnApply) {
    Settings().vision.shiftReference = true;
    Settings().vision.subtractType = 0;
    Doc().SetReferenceSelected(true);
    Doc().SetOverlayLevel(0);
    Doc().GetComparisonImage().SetPicture(Filled({8, 4}, kRed));
    Command(CommandId::OverlayImage);
    QWidget* window = OffsetWindow();
    ASSERT_NE(window, nullptr);
    const QList<QSlider*> sliders = window->findChildren<QSlider*>();
    ASSERT_EQ(sliders.size(), 2);
    EXPECT_EQ(sliders[0]->value(), 50) << "no shift yet";
    EXPECT_EQ(Shown({3, 2}), kRed);

    sliders[0]->setFocus();
    QTest::keyClick(sliders[0], Qt::Key_End);
    EXPECT_EQ(Settings().vision.referenceShift, (Point{50, 0}));
    EXPECT_EQ(Painted({3, 2}), kCamera);
    EXPECT_EQ(Painted({53, 2}), kRed);
    WindowDriver{*window}.Screenshot("overlay_offset_window");
    Command(CommandId::OverlayImage);
    EXPECT_EQ(OffsetWindow(), nullptr);

    // The still picture less itself is black; shifted by 50, the first 50 columns keep the
    // picture, and the green square falls on grey 50 columns to the right of itself.
    Settings().vision.referenceShift = {};
    Doc().GetComparisonImage().SetPicture(App().StillImage().GetImage().GetPicture());
    Command(CommandId::SubtractImage);
    ASSERT_EQ(Doc().GetImageMode(), ImageMode::Subtract);
    window = OffsetWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->findChildren<QSlider*>()[0]->value(), 50) << "the shift is read again";
    const Picture& difference = Doc().GetDifferenceImage().GetPicture();
    EXPECT_EQ(difference.ColorAt(5, 100), kBlack);
    EXPECT_EQ(difference.ColorAt(65, 15), kBlack);

    QTest::keyClick(window->findChildren<QSlider*>()[0], Qt::Key_End);
    EXPECT_EQ(Doc().GetDifferenceImage().GetPicture().ColorAt(5, 100), kBlack)
        << "not before Apply";
    WindowDriver{*window}.Click(TextId::Apply);
    EXPECT_TRUE(OffsetWindow() != nullptr) << "Apply keeps the window";
    const Picture& shifted = Doc().GetDifferenceImage().GetPicture();
    EXPECT_EQ(shifted.ColorAt(5, 100), kCamera);
    EXPECT_EQ(shifted.ColorAt(15, 15), kMark);
    EXPECT_EQ(shifted.ColorAt(65, 15), (Color{90, 70, 90}));
    EXPECT_EQ(shifted.ColorAt(100, 100), kBlack);
    EXPECT_EQ(Shown({65, 15}), (Color{90, 70, 90}));
    Command(CommandId::SubtractImage);
    EXPECT_EQ(OffsetWindow(), nullptr);
}

TEST_F(ComparisonImages, BlinkAlternatesThePicturesUntilTheModeEnds) {
    Doc().GetComparisonImage().SetPicture(Filled({640, 480}, kBlue));
    Doc().SetImageMode(ImageMode::Blink);
    // A blink begins on the camera's picture. The interval is long here so that no tick can come
    // while the view is painted and read, however slowly.
    Doc().SetBlinkInterval(60);
    View().StartBlink();
    ASSERT_TRUE(View().IsBlinking());
    EXPECT_EQ(View().BlinkPhase(), 0);
    EXPECT_EQ(Shown({200, 200}), kCamera);
    WindowDriver{View().Client()}.Screenshot("blink_camera");

    Doc().SetBlinkInterval(0.05);
    View().StartBlink();
    ASSERT_TRUE(QTest::qWaitFor([] { return View().BlinkPhase() == 1; }, 2000));
    View().StopBlink();  // holds the phase, so that the picture can be read
    EXPECT_EQ(Shown({200, 200}), kBlue);
    WindowDriver{View().Client()}.Screenshot("blink_comparison");

    // A press in the blink mode resumes the blink, and a second one pauses it again.
    const QPoint middle = View().Client().rect().center();
    QTest::mouseClick(&View().Client(), Qt::LeftButton, {}, middle);
    EXPECT_TRUE(View().IsBlinking());
    QTest::mouseClick(&View().Client(), Qt::LeftButton, {}, middle);
    EXPECT_FALSE(View().IsBlinking());

    // Once the document has left the blink mode the next tick stops the timer.
    View().StartBlink();
    Doc().SetImageMode(ImageMode::None);
    EXPECT_TRUE(QTest::qWaitFor([] { return !View().IsBlinking(); }, 2000));
    EXPECT_EQ(View().BlinkPhase(), 0);
    EXPECT_EQ(Shown({200, 200}), kCamera);
}

TEST_F(ComparisonImages, TheMagnifierShowsWhatItsFrameCoversAndStaysInThePicture) {
    Doc().GetComparisonImage().Kill();
    Doc().SetEnlargeMode(true);
    Doc().UpdateAllViews(Hint::Overlay);
    CEnlargeDlg& magnifier = View().Magnifier();
    ASSERT_TRUE(magnifier.IsVisible());
    EXPECT_EQ(View().MagnifierFrame(), (Rect{0, 0, 100, 75}));
    EXPECT_EQ(Shown({50, 0}), kRed);  // the frame's outline
    EXPECT_EQ(magnifier.Image().ColorAt(15, 15), kMark);
    EXPECT_EQ(magnifier.Image().ColorAt(50, 50), kCamera);
    WindowDriver{*magnifier.Window()}.Screenshot("magnifier");

    Drag({50, 40}, {55, 44}, 1);
    EXPECT_EQ(View().MagnifierFrame(), (Rect{6, 4, 106, 79}));  // left at 5, moved off the odd
    Shown({0, 0});  // the magnifier is filled as the view paints
    EXPECT_EQ(magnifier.Image().ColorAt(4, 6), kMark);
    EXPECT_EQ(magnifier.Image().ColorAt(14, 16), kCamera);

    // A step that would take the right edge to the picture's width is left out.
    Drag({60, 40}, {600, 40}, 1);
    EXPECT_EQ(View().MagnifierFrame().left, 6);
    // In steps, each is measured from the last one taken: the seventh brings the corner to 477,
    // and the last, to 545, would reach beyond the picture.
    Drag({60, 40}, {600, 40}, 8);
    EXPECT_EQ(View().MagnifierFrame().left, 478);

    // Closing the window puts the magnifier away.
    magnifier.Window()->close();
    EXPECT_FALSE(Doc().IsEnlargeMode());
    EXPECT_FALSE(magnifier.IsVisible());
}

}  // namespace
}  // namespace kep
