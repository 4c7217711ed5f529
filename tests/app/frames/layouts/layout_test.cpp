/*
 * Checks the arithmetic that gives each pane of the main window its place, without opening a
 * window. A Situation describes screen, machine, camera and page; Arrange turns it into a
 * rectangle and a visibility for each pane. A table of named situations pins exact rectangles, and
 * a sweep over many combinations checks general rules: panes stay inside the window, keep a least
 * size and do not cover one another. The results have three states, true, false and no value,
 * where the last leaves a pane or toolbar as it is.
 */
#include "app/frames/layouts/layout.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

namespace kep {

// GoogleTest finds this printer through the namespace of Rect, so it has to stay outside the
// unnamed namespace below. Failures then show edges in the same order as the table.
void PrintTo(const Rect& r, std::ostream* out) {
    *out << '(' << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ')';
}

namespace {

using enum ScreenClass;

constexpr CameraFacts kCapture{.type = 22, .kind = 100};

// Describes one monitor, with the desktop as wide as the window. The wide flag comes from
// comparing enumerators, so it depends on ScreenClass listing its wide members from Wide1280 on.
// The camera's facts go into both camera and source; some rows later change source alone.
Situation Screen(Size client, ScreenClass screenClass, int model, CameraFacts camera = {}) {
    return {.client = client,
            .desktopWidth = client.width,
            .screenClass = screenClass,
            .wideScreen = screenClass >= Wide1280,
            .model = model,
            .camera = camera,
            .source = camera};
}

// The situation is taken by value and the changed copy returned, so a shared base such as k1024 is
// never altered by a row that varies it.
Situation With(Situation situation, const std::function<void(Situation&)>& change) {
    change(situation);
    return situation;
}

Situation OnPage(Situation situation, Page page) {
    situation.page = page;
    return situation;
}

// Panes in shown are checked for both rectangle and visibility, those in hidden for visibility
// alone. A pane in neither list is not checked, so a row need name only what matters to it.
struct Case {
    const char* name;
    Situation situation;
    std::vector<std::pair<Pane, Rect>> shown;
    std::vector<Pane> hidden;
};

// The bases must stand above the table, which copies them: constants in one source file are
// initialised from top to bottom.
const Situation k1024 = Screen({1024, 700}, Standard1024, 500);
const Situation k1600 = Screen({1600, 1150}, Standard1600, 500);
const Situation k1920 =
    With(Screen({1920, 1000}, Wide1920, 500, kCapture), [](auto& s) { s.drawingBar = true; });
const Situation kNoBars =
    With(Screen({1920, 1000}, Wide1920, 500), [](auto& s) { s.barMode = BarMode::NoBars; });

// Rectangles are left, top, right, bottom. Neighbouring rows often differ in one fact to pin a
// limit: at 1280 a camera image 720 wide gives a read-out ending at 285, and one pixel more gives
// 512.
const Case kCases[] = {
    {"1024",
     k1024,
     {{Pane::Image, {338, 35, 1024, 515}},
      {Pane::ReadOut, {0, 35, 337, 175}},
      {Pane::Measure, {0, 175, 337, 437}},
      {Pane::Program, {0, 437, 337, 695}},
      {Pane::ToolPanel, {338, 516, 713, 700}},
      {Pane::Graphics, {713, 516, 1024, 700}},
      {Pane::Tabs, {0, 0, 300, 35}},
      {Pane::Control, {300, 0, 1024, 35}}},
     {Pane::Results, Pane::Lighting}},
    {"1024, comparison",
     OnPage(k1024, Page::Comparison),
     {{Pane::Image, {0, 36, 646, 520}}},
     {Pane::ReadOut}},
    {"1024, maximised",
     With(k1024, [](auto& s) { s.imageMaximized = true; }),
     {{Pane::Image, {0, 35, 1024, 700}}, {Pane::Control, {0, 0, 1024, 35}}},
     {Pane::Tabs, Pane::Program}},
    {"1024, compare",
     With(k1024, [](auto& s) { s.imageMode = ImageMode::Compare; }),
     {{Pane::Image, {0, 0, 1024, 350}}, {Pane::SecondImage, {0, 350, 1024, 700}}},
     {Pane::Control}},
    {"1024, CAD",
     With(k1024,
          [](auto& s) {
              // The offset moves the CAD pane from the image's corner: 338 + 3 = 341 and 35 + 4 =
              // 39. Its size is 640 x 480, which gives 981 and 519.
              s.imageMode = ImageMode::CadOverlay;
              s.imageOffset = {3, 4};
          }),
     {{Pane::Cad, {341, 39, 981, 519}}},
     {Pane::Image}},
    {"1024, lens bar",
     With(k1024, [](auto& s) { s.barMode = BarMode::LensBar; }),
     {{Pane::Image, {338, 35, 1024, 515}}},
     {Pane::ToolPanel}},
    {"1280, 720 wide",
     Screen({1280, 950}, Standard1280, 500, {.image = {720, 480}}),
     {{Pane::ReadOut, {0, 40, 285, 180}}}},
    {"1280, 721 wide",
     Screen({1280, 950}, Standard1280, 500, {.image = {721, 480}}),
     {{Pane::ReadOut, {0, 35, 512, 175}}}},
    {"1280, capture",
     Screen({1280, 950}, Standard1280, 500, {.type = 22}),
     {{Pane::Image, {314, 35, 1280, 725}}}},
    {"1600",
     k1600,
     {{Pane::Image, {300, 35, 986, 515}},
      {Pane::ToolPanel, {300, 515, 660, 795}},
      {Pane::RunSettings, {300, 796, 660, 1150}},
      {Pane::Results, {660, 516, 1600, 796}},
      {Pane::Statistics, {660, 795, 1600, 1150}},
      {Pane::Graphics, {986, 35, 1600, 515}}}},
    {"1600, probe",
     OnPage(k1600, Page::Probe),
     {{Pane::Graphics, {300, 35, 1600, 779}},
      {Pane::Statistics, {300, 779, 950, 1150}},
      {Pane::Results, {950, 779, 1600, 1150}}}},
    {"1920", k1920, {{Pane::Image, {630, 35, 1920, 968}}, {Pane::ReadOut, {0, 35, 630, 175}}}},
    {"1920, maximised, within the window",
     With(k1920, [](auto& s) { s.imageMaximized = true; }),
     {{Pane::Image, {0, 35, 1920, 1000}}}},
    {"1920, results: the first column as wide as the widest tool panel",
     OnPage(k1920, Page::Result),
     {{Pane::Image, {897, 35, 1920, 768}},
      {Pane::ReadOut, {0, 35, 490, 175}},
      {Pane::Tabs, {0, 0, 490, 35}},
      {Pane::ToolPanel, {0, 525, 490, 1000}}}},
    {"1920, program beside the image",
     OnPage(k1920, Page::Program),
     {{Pane::Image, {630, 35, 1920, 968}},
      {Pane::ReadOut, {0, 35, 310, 175}},
      {Pane::Program, {310, 335, 629, 1000}}}},
    {"1920, statistics over the results",
     OnPage(k1920, Page::Statistics),
     {{Pane::Statistics, {897, 35, 1920, 768}}, {Pane::Results, {1357, 769, 1920, 1000}}}},
    {"1920, implausible shape",
     With(k1920,
          [](auto& s) {
              // At five to one this shape is not used for the layout: the image gets the same
              // rectangle as in the plain 1920 row.
              s.source.image = {2000, 400};
          }),
     {{Pane::Image, {630, 35, 1920, 968}}}},
    {"1920, compare, odd width",
     With(k1920,
          [](auto& s) {
              // 1921 does not halve evenly: the first image gets 960 pixels and the second the
              // remaining 961, so no column is left over at the right.
              s.imageMode = ImageMode::Compare;
              s.client.width = 1921;
          }),
     {{Pane::Image, {0, 0, 960, 720}}, {Pane::SecondImage, {960, 0, 1921, 720}}}},
    {"wide 1280",
     Screen({1280, 720}, Wide1280, 500),
     {{Pane::ToolPanel, {0, 495, 265, 720}}, {Pane::Graphics, {265, 495, 594, 720}}}},
    {"wide 1280, comparison",
     OnPage(Screen({1280, 720}, Wide1280, 500), Page::Comparison),
     {{Pane::Image, {0, 36, 646, 400}}}},
    {"no bars, comparison: no tab turns back from it, so the measuring page shows",
     With(kNoBars,
          [](auto& s) {
              s.page = Page::Comparison;
              s.drawingBar = true;
          }),
     {{Pane::Image, {1234, 35, 1920, 551}}},
     {Pane::SecondImage}},
    {"no bars, large camera",
     With(kNoBars,
          [](auto& s) {
              // The facts in camera keep their defaults here; the larger image is set in source
              // only, and it is enough to widen the image pane to 1920 - 1106 = 814.
              s.source.image = {1024, 768};
          }),
     {{Pane::Image, {1106, 35, 1920, 611}}}},
    {"lens bar, laser",
     With(k1920,
          [](auto& s) {
              // The read-out is 205 high here, 35 to 240, against 140 in the plain 1920 row.
              s.barMode = BarMode::LensBar;
              s.axes = 3;
              s.laserReadOut = true;
          }),
     {{Pane::ReadOut, {0, 35, 289, 240}}, {Pane::Image, {290, 35, 1920, 850}}}},
    {"small, wide",
     Screen({1920, 1000}, Wide1920, 100),
     {{Pane::ReadOut, {0, 35, 190, 140}},
      {Pane::Tabs, {0, 0, 290, 35}},
      {Pane::Results, {1476, 35, 1920, 1000}}}},
    {"two monitors",
     With(Screen({2048, 700}, Standard1024, 101),
          [](auto& s) { s.dualMonitor = s.drawingBar = true; }),
     {{Pane::Image, {1024, 0, 2048, 732}}, {Pane::Program, {315, 35, 630, 475}}}},
    {"type 1, comparison",
     With(k1024,
          [](auto& s) {
              // The image takes 640 x 480 at the left, and the program pane starts at the very
              // column where it ends, 640.
              s.typeCode = 1;
              s.page = Page::Comparison;
          }),
     {{Pane::Image, {0, 36, 640, 516}}, {Pane::Program, {640, 36, 1024, 700}}}},
    {"1920, camera of an early type",
     Screen({1920, 1000}, Wide1920, 500),
     {{Pane::Image, {588, 35, 1920, 1000}}}},
    {"type 1, no bars: the results end where the graphics view begins",
     With(kNoBars, [](auto& s) { s.typeCode = 1; }),
     {{Pane::Results, {290, 786, 665, 1000}}, {Pane::Graphics, {665, 786, 1920, 1000}}}},
    {"type 1, laser page: the results across the width",
     With(kNoBars,
          [](auto& s) {
              // Same base as the row above, but on the laser page the graphics pane goes and the
              // results grow from 665 to the full 1920.
              s.typeCode = 1;
              s.page = Page::Laser;
          }),
     {{Pane::Results, {290, 786, 1920, 1000}}},
     {Pane::Graphics}},
    {"type 10, 3-D",
     With(k1024,
          [](auto& s) {
              // Both numbers are set, as the base brings its own model, 500, with it.
              s.typeCode = s.model = 10;
              s.page = Page::Render3D;
          }),
     {{Pane::Graphics, {171, 35, 1024, 700}}, {Pane::ToolPanel, {0, 35, 171, 700}}},
     {Pane::Image, Pane::ReadOut}},
    {"type 14",
     With(k1024, [](auto& s) { s.typeCode = 14; }),
     {{Pane::Laser, {315, 35, 1024, 500}}, {Pane::Control, {315, 0, 1024, 35}}},
     {Pane::Image}},
    {"camera with its own window",
     Screen({1024, 700}, Standard1024, 500, {.kind = 30}),
     {{Pane::Show, {0, 0, 1024, 768}}},
     {Pane::Image, Pane::Tabs}},
};

TEST(Layout, PutsEachPaneWhereItBelongs) {
    for (const Case& c : kCases) {
        const Arrangement arrangement = Arrange(c.situation);
        for (const auto& [pane, rect] : c.shown) {
            // Both fields are optional. One without a value equals no rectangle and is not true,
            // so a pane that Arrange left undecided fails here rather than passing unnoticed.
            EXPECT_EQ(arrangement[pane].rect, rect)
                << c.name << ", pane " << static_cast<int>(pane);
            EXPECT_EQ(arrangement[pane].shown, true)
                << c.name << ", pane " << static_cast<int>(pane);
        }
        for (const Pane pane : c.hidden)
            EXPECT_EQ(arrangement[pane].shown, false)
                << c.name << ", pane " << static_cast<int>(pane);
    }
}

// Checks rules that hold for any arrangement, so no expected rectangles are needed. A fatal
// failure leaves only this function, and the caller's sweep goes on with its next combination.
void ExpectUsable(const Situation& situation) {
    const Arrangement arrangement = Arrange(situation);
    std::vector<Rect> taken;
    for (int pane = 0; pane < kPaneCount; ++pane) {
        const Placement& placement = arrangement.panes[pane];
        // Passes over hidden panes and also those without a decision, since neither has a place to
        // judge.
        if (placement.shown != true)
            continue;
        SCOPED_TRACE(testing::Message{} << "pane " << pane);
        // Has to be fatal: the rectangle is dereferenced on the next line.
        ASSERT_TRUE(placement.rect.has_value());
        // Clipping to the window and comparing with the original shows whether any part sticks
        // out.
        const Rect visible = placement.rect->Intersected(Rect::Of(situation.client));
        // What lies past the window's edge, such as a pane's drawing bar, cannot be reached.
        EXPECT_EQ(visible, *placement.rect);
        EXPECT_GE(visible.Width(), 85);
        EXPECT_GE(visible.Height(), 35);
        // Shrinking by a pixel on each side lets neighbours share an edge or overlap by one pixel.
        // In the 1600 row the results end at 796 while the statistics begin at 795: shrunk, the
        // latter begins at 796 and no longer meets them.
        for (const Rect& other : taken)
            EXPECT_EQ(visible.Inflated(-1, -1).Intersected(other), Rect{});
        // Added after the comparison, so that a pane is not tested against itself and each pair is
        // tested once.
        taken.push_back(visible);
    }
}

// Written out by hand, so a new page is swept only once it is added here.
constexpr Page kPages[] = {Page::Measure, Page::Result,     Page::Image,      Page::Laser,
                           Page::Program, Page::Statistics, Page::Comparison, Page::BallGrid,
                           Page::Report,  Page::Graphics,   Page::Probe,      Page::Render3D,
                           Page::BestFit};

TEST(Layout, LeavesEveryPaneUsableWhateverTheCamerasShape) {
    // Ranges from a camera with default facts to one of 1920 x 1080. With four screens, three
    // models and thirteen pages the sweep makes 4 x 3 x 4 x 13 = 624 arrangements.
    const CameraFacts cameras[] = {{}, {.image = {1280, 1024}}, kCapture, {22, 100, {1920, 1080}}};
    const std::pair<Size, ScreenClass> screens[] = {{{1920, 990}, Wide1920},
                                                    {{1680, 960}, Wide1680},
                                                    {{1600, 1110}, Standard1600},
                                                    {{1280, 934}, Standard1280}};
    for (const auto& [client, screenClass] : screens)
        for (const int model : {1, 30, 3000})
            for (const CameraFacts& camera : cameras)
                for (const Page page : kPages) {
                    // The loops share a single check, so the trace is what tells which combination
                    // a failure belongs to.
                    SCOPED_TRACE(testing::Message{} << client.width << ", model " << model
                                                    << ", camera " << camera.type << '/'
                                                    << camera.image.width << ", page "
                                                    << static_cast<int>(page));
                    // The same extras go into every combination, a third axis and the drawing bar
                    // among them, so that the rules are tested with these switched on.
                    ExpectUsable(With(Screen(client, screenClass, model, camera), [&](auto& s) {
                        s.page = page;
                        s.axes = 3;
                        s.lightType = 1;
                        s.drawingBar = true;
                    }));
                }
}

TEST(Layout, LeavesTheImageAloneOffLine) {
    const Arrangement arrangement = Arrange(With(k1024, [](auto& s) { s.offline = true; }));
    // No value differs from false here: the layout neither shows nor hides the image and gives its
    // view no size, while the CAD pane is shown outright.
    EXPECT_EQ(arrangement[Pane::Image].shown, std::nullopt);
    EXPECT_EQ(arrangement.imageViewSize, std::nullopt);
    EXPECT_EQ(arrangement[Pane::Cad].shown, true);
}

TEST(Layout, MaximisedGraphicsOutliveTheMeasuringPageOnlyOnSomeScreens) {
    // One change is applied to both bases, so the differing answers come from the screens and not
    // from the page or the request.
    const auto maximise = [](Situation& s) {
        s.graphicsMaximized = true;
        s.page = Page::Result;
    };
    EXPECT_TRUE(Arrange(With(k1600, maximise)).graphicsMaximized);
    EXPECT_FALSE(Arrange(With(k1920, maximise)).graphicsMaximized);
}

TEST(Layout, HidingTheMainToolbarLeavesTheLensToolbarAsItIs) {
    // Only the main toolbar gets an order to hide. A false for the lens toolbar would hide it as
    // well, so it must come back without a value.
    const Toolbars bars = ToolbarsFor(With(k1920, [](auto& s) { s.barMode = BarMode::NoMainBar; }));
    EXPECT_EQ(bars.main, false);
    EXPECT_EQ(bars.lens, std::nullopt);
}

}  // namespace
}  // namespace kep
