// The still picture in relief, and the turning caption of an empty program.
#include "part_view_fixture.h"
#include "platform/drawing/canvas.h"
#include "support/picture/dib_image.h"

namespace kep {
namespace {

// Makes an 8-bit picture that brightens from left to right, every row alike. In a picture 400
// pixels wide, column 200 has level 127 and the last column 254. Rows are indexed end to end, one
// byte a pixel.
CLeadImage Gradient(Size size) {
    CLeadImage image;
    image.Create(size, 8);
    std::span<std::uint8_t> bytes = image.AccessBitmap();
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            bytes[static_cast<std::size_t>(y * size.width + x)] =
                static_cast<std::uint8_t>(x * 255 / size.width);
    return image;
}

int CountPixels(const QImage& image, const std::function<bool(QColor)>& wanted) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += wanted(image.pixelColor(x, y));
    return count;
}

TEST(Relief, StandsAsHighAsTheGreyLevelByTheScale) {
    struct Case {
        int level, scale;
        bool reversed;
        int height;
    };
    // At scale 0 the height is a quarter of the level: 200 gives 50. Scale -2 halves that and -3
    // takes a third, cut to whole numbers, so 201 gives 50, then 16. Scale 3 gives four times as
    // much. Reversed, the quarter is taken from 64: 64 - 50 = 14.
    const Case cases[] = {
        {200, 0, false, 50},  {200, -2, false, 25}, {200, 3, false, 200},
        {201, -3, false, 16}, {200, 0, true, 14},   {0, 0, true, 64},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CGLView::ReliefHeight(c.level, c.scale, c.reversed), c.height)
            << c.level << " at " << c.scale << (c.reversed ? ", reversed" : "");
}

TEST_F(PartView, ReducesAPictureToItsReliefInWholeEights) {
    struct Case {
        Size picture, relief;
    };
    // Half of 1000 by 750 is 500 by 375, and the next lower multiples of eight are 496 and 368. A
    // quarter of 1001 gives 250, cut to 248. A width of exactly 1000 is still halved.
    const Case cases[] = {
        {{1000, 750}, {496, 368}},  // halved, then cut to eights
        {{1001, 800}, {248, 200}},  // quartered beyond 1000 pixels across
        {{640, 480}, {320, 240}},
    };
    // Outside painting, Qt does not make the context current by itself, so the test takes it
    // before the direct calls and releases it at the end.
    view->makeCurrent();
    for (const Case& c : cases) {
        const CLeadImage picture = Gradient(c.picture);
        view->LoadImage(&picture);
        EXPECT_EQ(view->GetRelief().GetSize(), c.relief) << c.picture.width;
        EXPECT_EQ(view->GetRelief().GetBits(), 8);
    }
    view->LoadImage(nullptr);
    EXPECT_EQ(view->GetRelief().GetSize(), (Size{320, 240}));
    view->doneCurrent();
}

TEST_F(PartView, ShowsTheStillPictureInReliefOnTheRenderPage) {
    CSystemSettings& settings = Settings();
    settings.system.imageSource = ImageSource::File;
    settings.system.page = Page::Render3D;
    settings.render3D = true;
    App().StillImage().GetImage() = Gradient({400, 300});
    view->RenderStillImage();
    settings.windows.renderAngle = {-40, 0, 20};
    const QImage grey = Grab();
    // The ground is dark blue, without red.
    const auto lit = [](QColor c) { return c.red() > 30; };
    // A grey has equal channels and so never counts as coloured; the ground is kept out by the
    // same red limit as above.
    const auto coloured = [](QColor c) {
        return c.red() > 30 &&
               (std::abs(c.red() - c.green()) > 40 || std::abs(c.red() - c.blue()) > 40);
    };
    EXPECT_GT(CountPixels(grey, lit), grey.width() * grey.height() / 10);
    EXPECT_EQ(CountPixels(grey, coloured), 0);

    // Bit 0x20 turns the colours on. Adding it with OR leaves the other options as they were.
    settings.display.options |= 0x20;
    const QImage inColour = Grab();
    EXPECT_GT(CountPixels(inColour, coloured), 100);

    settings.render3D = false;
    EXPECT_EQ(CountPixels(Grab(), lit), 0);
}

class Caption : public PartView {
protected:
    ProgramSpec Machine() const override {
        return {.model = 30, .profile = "[Windows]\nShow3DText=1\n"};
    }
};

TEST_F(Caption, TurnsInBlueWhileTheProgramIsEmpty) {
    Sleep(100ms);
    Grab();
    const QImage first = Grab();
    // White has as much red as blue and does not count, so a white ground cannot pass for the
    // caption.
    const auto blue = [](QColor c) { return c.blue() > c.red() + 60 && c.blue() > 130; };
    EXPECT_GT(CountPixels(first, blue), 300);
    const QImage second = Grab();
    EXPECT_NE(first, second);  // it has turned

    // One point is enough to make the program no longer empty, and the caption gives way to the
    // drawing.
    AddPoint("P", {});
    const QImage drawing = Grab();
    // The pixel is taken close to the lower left corner, and the mask strips the alpha byte before
    // comparing with white.
    EXPECT_EQ(drawing.pixel(1, drawing.height() - 2) & 0xFFFFFF, 0xFFFFFFU);  // the part's ground
    EXPECT_LT(CountPixels(drawing, blue), 100);
}

}  // namespace
}  // namespace kep
