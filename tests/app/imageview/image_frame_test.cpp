/*
 * Checks which of the two tool bars, tools and drawing, an image frame has and which of them it
 * shows. A table feeds settings to two free functions, one for the bars that exist and one for the
 * bars visible on the current page, so these rules are tested without opening a window. A last
 * test starts the program and looks at the real frame round the image view.
 */
#include <QToolBar>

#include "app/imageview/image_frame.h"
#include "app/imageview/image_view.h"
#include "app/shell/system_settings.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

TEST(ImageFrame, HasTheBarsOfItsSystemAndShowsThemByPage) {
    struct Case {
        const char* what;
        int typeCode;
        int model;
        Page page;
        // A row that writes empty braces here value-initialises the field and does not get this
        // default; only a row that leaves the field out would.
        ScreenClass screen = ScreenClass::Standard1280;
        bool drawingBar = true;
        bool twoPictures = false;
        // Both pairs are in the order tools, drawing. The first is what the frame owns and the
        // second what is visible, so a bar can be owned and still hidden, as on the comparison
        // page.
        ImageFrameBars has;
        ImageFrameBars shown;
    };
    for (const Case& c : {
             // With type 7 the model decides: 10 and 100 lack the tools bar, 30 has both. The
             // other rows keep model 30 and vary the type, the page, the screen class, the drawing
             // bar switch or the two-picture switch.
             Case{"system 7, model 10",
                  7,
                  10,
                  Page::Measure,
                  {},
                  true,
                  false,
                  {false, true},
                  {false, true}},
             Case{"system 7, model 100",
                  7,
                  100,
                  Page::Measure,
                  {},
                  true,
                  false,
                  {false, true},
                  {false, true}},
             Case{"system 7, model 30",
                  7,
                  30,
                  Page::Measure,
                  {},
                  true,
                  false,
                  {true, true},
                  {true, true}},
             Case{"system 9, laser page, small screen",
                  9,
                  30,
                  Page::Laser,
                  ScreenClass::Standard1024,
                  true,
                  false,
                  {true, true},
                  {false, true}},
             Case{"system 9, laser page",
                  9,
                  30,
                  Page::Laser,
                  ScreenClass::Standard1280,
                  true,
                  false,
                  {true, true},
                  {true, true}},
             Case{"system 9, comparison page",
                  9,
                  30,
                  Page::Comparison,
                  {},
                  true,
                  false,
                  {true, true},
                  {false, true}},
             Case{"no drawing bar wanted",
                  12,
                  30,
                  Page::Program,
                  {},
                  false,
                  false,
                  {true, true},
                  {true, false}},
             Case{"two pictures, measuring page",
                  17,
                  30,
                  Page::Measure,
                  {},
                  true,
                  true,
                  {true, true},
                  {false, false}},
             Case{"two pictures, result page",
                  17,
                  30,
                  Page::Result,
                  {},
                  true,
                  true,
                  {true, true},
                  {true, true}},
             Case{"another system",
                  1,
                  30,
                  Page::Measure,
                  {},
                  true,
                  false,
                  {false, false},
                  {false, false}},
         }) {
        SCOPED_TRACE(c.what);
        // The constructor takes the model first and the type code second, the reverse of their
        // order in Case.
        CSystemSettings settings{c.model, c.typeCode};
        settings.system.page = c.page;
        settings.general.screenRes = c.screen;
        settings.system.drawingBar = c.drawingBar;
        settings.doubleImage = c.twoPictures;
        const ImageFrameBars has = ImageFrameBarsOf(settings);
        EXPECT_EQ(has.tools, c.has.tools);
        EXPECT_EQ(has.drawing, c.has.drawing);
        const ImageFrameBars shown = ShownImageFrameBars(settings);
        EXPECT_EQ(shown.tools, c.shown.tools);
        EXPECT_EQ(shown.drawing, c.shown.drawing);
    }
    // Model 30 of type 9 owns a tools bar, as the table shows, so its absence here comes from the
    // minimal mode alone.
    CSystemSettings minimal{30, 9};
    minimal.system.page = Page::Measure;
    minimal.general.mode = OperationMode::Minimal;
    EXPECT_FALSE(ShownImageFrameBars(minimal).tools);
}

class ImageFrameTest : public ProgramTest {};

TEST_F(ImageFrameTest, HoldsTheImageViewWithItsToolBars) {
    // The profile switches the drawing bar on, so that both bars are there to be counted.
    Start({.model = 30, .typeCode = 9, .profile = "[System]\nDrawingBar=1\n"});
    CImageView* view = Doc().FindView<CImageView>();
    ASSERT_NE(view, nullptr);
    auto* frame = dynamic_cast<CImageFrame*>(view->parentWidget());
    ASSERT_NE(frame, nullptr);
    const auto bars = frame->findChildren<QToolBar*>();
    ASSERT_EQ(bars.size(), 2);
    // Compared with the frame and not with true, because a child widget does not count as visible
    // while its parent is hidden.
    for (const QToolBar* bar : bars)
        EXPECT_EQ(bar->isVisible(), frame->isVisible());
}

}  // namespace
}  // namespace kep
