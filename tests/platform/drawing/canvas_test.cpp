/*
 * Draws on a surface of 60 by 50 pixels through a canvas, reads the lit pixels back and compares
 * them with points and boxes worked out by hand. BrightPixels gives its points row by row from the
 * top, so an expected list does not follow the direction in which a line was drawn. Rectangles are
 * left, top, right and bottom, with the right column and bottom row left out. The last tests take
 * the same canvas to a window, where drawing asks to be shown, and to a print job, where it lands
 * on pages.
 */
#include "platform/drawing/canvas.h"
#include "platform/drawing/pdf_printer.h"
#include "platform/drawing/view_window.h"
#include "tests/kit/platform/test_pictures.h"

#include <gmock/gmock.h>

#include <thread>
#include <tuple>

namespace kep {
namespace {

using testing::ElementsAre;
using Points = std::vector<Point>;

// A black surface with a white pen ready. The surface is declared before the canvas because
// members are built in that order and the canvas is built from it.
struct CanvasOnSurface : testing::Test {
    CanvasOnSurface() { canvas.SetPen(Pen{kWhite}); }

    Surface surface{{60, 50}};
    Canvas canvas{surface};
};

TEST_F(CanvasOnSurface, LinesLeaveOutTheirEndPoint) {
    canvas.Line({5, 2}, {2, 2});
    // Over three rows x moves by one, a third of a pixel a row: 10, 10.33 and 10.67 round to 10,
    // 10 and 11.
    canvas.Line({10, 4}, {11, 7});
    // A line that ends where it starts has nothing left once its end is taken away.
    canvas.Line({20, 20}, {20, 20});
    EXPECT_EQ(BrightPixels(surface), (Points{{3, 2}, {4, 2}, {5, 2}, {10, 4}, {10, 5}, {11, 6}}));
}

// A step that falls halfway between two pixels takes the one away from the line's start, so a
// line and its reverse differ there.
TEST_F(CanvasOnSurface, AStepHalfwayBetweenPixelsGoesAwayFromTheStart) {
    // At x = 2 the exact y is 0.5. Coming from y = 0 it becomes 1, coming from y = 1 it becomes 0.
    canvas.Line({0, 0}, {4, 1});
    EXPECT_EQ(BrightPixels(surface), (Points{{0, 0}, {1, 0}, {2, 1}, {3, 1}}));
    surface.Clear();
    canvas.Line({4, 1}, {0, 0});
    EXPECT_EQ(BrightPixels(surface), (Points{{1, 0}, {2, 0}, {3, 1}, {4, 1}}));
    surface.Clear();
    // The same rule on a steep line, where x is rounded: 10.5, 11.5 and 12.5 become 11, 12 and 13,
    // away from 10.
    canvas.Line({10, 20}, {13, 14});
    EXPECT_EQ(BrightPixels(surface),
              (Points{{13, 15}, {12, 16}, {12, 17}, {11, 18}, {11, 19}, {10, 20}}));
}

TEST_F(CanvasOnSurface, ALineFromFarOutsideCrossesTheWholeSurface) {
    // The ends lie 4,000,000,000 apart, more than a 32-bit int holds, so a length taken in that
    // type would overflow.
    canvas.Line({2'000'000'000, 7}, {-2'000'000'000, 7});
    EXPECT_EQ(BrightPixels(surface).size(), 60u);
    EXPECT_EQ(BoundsOf(BrightPixels(surface)), (Rect{0, 7, 60, 8}));
}

// A line along a row or a column covers its pixels from its start to before its end, in either
// direction, as far as they lie on the surface.
TEST_F(CanvasOnSurface, ALineAlongAnAxisCoversWhatLiesOnTheSurface) {
    // Each case is start, end and the box of pixels expected. Reversing a line moves the box by
    // the left-out end: from 50 to 70 it begins at column 50, from 70 to 50 at column 51.
    const std::tuple<Point, Point, Rect> cases[] = {
        {{-5, 3}, {10, 3}, {0, 3, 10, 4}},      {{10, 3}, {-5, 3}, {0, 3, 11, 4}},
        {{50, 9}, {70, 9}, {50, 9, 60, 10}},    {{70, 9}, {50, 9}, {51, 9, 60, 10}},
        {{4, -8}, {4, 20}, {4, 0, 5, 20}},      {{4, 20}, {4, -8}, {4, 0, 5, 21}},
        {{59, 40}, {59, 90}, {59, 40, 60, 50}}, {{59, 90}, {59, 40}, {59, 41, 60, 50}},
        {{-9, 0}, {99, 0}, {0, 0, 60, 1}},      {{0, 99}, {0, -9}, {0, 0, 1, 50}},
    };
    for (const auto& [from, to, covered] : cases) {
        surface.Clear();
        canvas.Line(from, to);
        const Points bright = BrightPixels(surface);
        // The boxes are one pixel thick, so the right count within the right bounds means that no
        // pixel is missing.
        EXPECT_EQ(bright.size(), static_cast<std::size_t>(covered.Width() * covered.Height()))
            << from.x << "," << from.y << " to " << to.x << "," << to.y;
        EXPECT_EQ(BoundsOf(bright), covered)
            << from.x << "," << from.y << " to " << to.x << "," << to.y;
    }
    // Beside the surface, in the row or column past either side, nothing is drawn.
    for (const auto& [from, to] :
         {std::pair{Point{-5, -1}, Point{70, -1}}, std::pair{Point{-5, 50}, Point{70, 50}},
          std::pair{Point{-1, -5}, Point{-1, 70}}, std::pair{Point{60, 70}, Point{60, -5}}}) {
        surface.Clear();
        canvas.Line(from, to);
        EXPECT_TRUE(BrightPixels(surface).empty());
    }
}

TEST_F(CanvasOnSurface, BrokenPensKeepTheirRhythmRoundCorners) {
    canvas.SetPen(Pen{kWhite, 1, PenStyle::Dotted});
    // The path has ten pixels, four along the row and six down the column. Three are lit, three
    // dark, three lit and one dark, and the dark run spans the corner at (4, 0) instead of
    // starting afresh there.
    canvas.Polyline(Points{{0, 0}, {4, 0}, {4, 6}});
    EXPECT_EQ(BrightPixels(surface), (Points{{0, 0}, {1, 0}, {2, 0}, {4, 2}, {4, 3}, {4, 4}}));

    surface.Clear();
    canvas.SetPen(Pen{kWhite, 1, PenStyle::Dashed});
    canvas.Line({0, 0}, {48, 0});
    EXPECT_EQ(BrightPixels(surface).size(), 36u);
}

TEST_F(CanvasOnSurface, ArcsRunCounterClockwiseBetweenTwoRays) {
    const Rect box{10, 10, 50, 30};
    // The two points only give directions from the centre of the box, (30, 20). From right to up
    // is the upper right quarter, from up round to the right is three quarters and touches all
    // four sides, and equal rays give the whole ellipse.
    const std::tuple<Point, Point, Rect> cases[] = {
        {{99, 20}, {30, 0}, {30, 10, 50, 20}},
        {{30, 0}, {0, 20}, {10, 10, 30, 20}},
        {{30, 0}, {99, 20}, box},
        {{99, 20}, {99, 20}, box},
    };
    for (const auto& [start, end, bounds] : cases) {
        surface.Clear();
        canvas.Arc(box, start, end);
        const Rect drawn = BoundsOf(BrightPixels(surface));
        // Rounding may shift an edge by one pixel either way: what is drawn must stay inside the
        // expected box grown by one and cover that box shrunk by one.
        EXPECT_EQ(drawn.Intersected(bounds.Inflated(1, 1)), drawn);
        EXPECT_EQ(drawn.Intersected(bounds.Inflated(-1, -1)), bounds.Inflated(-1, -1));
    }
}

// A tool's rings are drawn again at every pass. Each arc has the pixels it has when it is the
// first that a thread draws, whichever arcs of the same box, the same rays or another pen came
// before it.
TEST(Canvas, ArcsDrawnAgainKeepTheirPixels) {
    // Neighbouring cases differ in one or two of box, rays and pen, so a result reused on too weak
    // a match would show the wrong pixels.
    const std::tuple<Rect, Point, Point, PenStyle> cases[] = {
        {{10, 10, 50, 30}, {99, 20}, {30, 0}, PenStyle::Solid},
        {{10, 10, 50, 30}, {99, 20}, {30, 0}, PenStyle::Dotted},
        {{10, 10, 50, 30}, {30, 0}, {99, 20}, PenStyle::Solid},
        {{10, 10, 50, 30}, {99, 20}, {0, 20}, PenStyle::Solid},
        {{0, 5, 60, 35}, {99, 20}, {30, 0}, PenStyle::Solid},
        {{10, 10, 50, 30}, {30, 0}, {0, 20}, PenStyle::Solid},
        {{10, 10, 50, 31}, {99, 20}, {99, 20}, PenStyle::Solid},
        {{-20, -15, 45, 40}, {0, 99}, {99, 0}, PenStyle::Dashed},
        {{12, 11, 15, 14}, {0, 0}, {0, 0}, PenStyle::Solid},
    };
    const auto drawn = [](const auto& arc) {
        const auto& [box, start, end, style] = arc;
        Surface surface{{60, 50}};
        Canvas canvas{surface};
        canvas.SetPen(Pen{kWhite, 1, style});
        canvas.Arc(box, start, end);
        return BrightPixels(surface);
    };
    std::vector<Points> first;
    for (const auto& arc : cases) {
        // A new thread for each arc means that nothing kept per thread can come from an earlier
        // one. Joining at once lets the threads fill the list in turn without a lock.
        std::thread{[&] { first.push_back(drawn(arc)); }}.join();
        ASSERT_FALSE(first.back().empty());
    }

    // Now one thread draws them all, so from the second arc on there is something earlier to be
    // confused with, and from the second pass on the same arc has been drawn before.
    for (int pass = 0; pass < 3; ++pass) {
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(drawn(cases[i]), first[i]);
        }
    }
}

TEST_F(CanvasOnSurface, ShapesAreFilledAndOutlinedInsideTheirBox) {
    canvas.SetBrush(Brush{kRed});
    const Rect box{10, 10, 31, 21};
    // The ellipse must come last: the check of the corner after the loop holds for it, while a
    // rectangle would have a white pixel there.
    for (const auto shape : {&Canvas::Rectangle, &Canvas::Ellipse}) {
        surface.Clear();
        (canvas.*shape)(box);
        EXPECT_EQ(BoundsOf(BrightPixels(surface)), box);
        EXPECT_EQ(surface.GetPixel({20, 15}), kRed);
        EXPECT_EQ(surface.GetPixel({30, 15}), kWhite);
    }
    EXPECT_EQ(surface.GetPixel({10, 10}), kBlack);

    canvas.Invert({20, 15, 21, 16});
    EXPECT_EQ(surface.GetPixel({20, 15}), kCyan);
}

TEST_F(CanvasOnSurface, BlitsStretchUprightAndSkipTheKey) {
    // Ten by six pixels for a picture of five by three doubles each pixel. The mark in column 3
    // starts at -2 + 6 = 4, and its row 0 lands on rows 10 and 11; upside down it would be on 14
    // and 15.
    canvas.Blit(MarkedPicture({5, 3}, 24, {3, 0}).View(), {-2, 10, 8, 16}, Color::Grey(20));
    EXPECT_EQ(BrightPixels(surface), (Points{{4, 10}, {5, 10}, {4, 11}, {5, 11}}));
    EXPECT_EQ(surface.GetPixel({4, 10}), kMarkColor);
    EXPECT_EQ(surface.GetPixel({0, 10}), kBlack);
}

TEST_F(CanvasOnSurface, TextFillsTheExtentThatIsReported) {
    canvas.SetTextColor(kWhite);
    canvas.Text({5, 20}, "Hµg°");
    const Rect ink = BoundsOf(BrightPixels(surface));
    const Rect extent = Rect::At({5, 20}, canvas.TextExtent("Hµg°"));
    EXPECT_EQ(ink.Intersected(extent), ink);
    // Without lower limits an extent far too large would pass, since any ink fits inside it.
    EXPECT_GT(ink.Width(), extent.Width() * 3 / 4);
    EXPECT_GT(ink.Height(), extent.Height() / 2);
}

TEST(ViewWindow, AsksOnceToBeShownAndDrawsOnlyTheNewestPosting) {
    int requests = 0;
    ViewWindow window{{4, 4}, {.show = [&] { ++requests; }}};
    window.Post([](Surface&) { ADD_FAILURE() << "superseded"; });
    window.Post([](Surface& client) { client.Clear(kGreen); });
    window.Show([](const PictureView& pixels) { EXPECT_EQ(pixels.ColorAt(1, 1), kGreen); });
    EXPECT_EQ(requests, 1);

    // Show has met the earlier request, so drawing straight on the client surface has to raise a
    // new one.
    Canvas{window.Client()}.Line({0, 0}, {3, 0});
    EXPECT_EQ(requests, 2);
}

TEST(PdfPrinter, PrintsFinishedJobsInHundredthsOfAnInch) {
    EXPECT_EQ(StartPrintJob("no printer"), nullptr);
    PdfPrinter printer;
    const ScopedPrinter installed{printer};
    // The job is destroyed at the end of this statement without Finish, and the count of documents
    // below shows that it leaves none.
    StartPrintJob("abandoned")->StartPage();

    const auto job = StartPrintJob("report");
    Canvas canvas{*job};
    canvas.SetMapping(Mapping::Paper);
    for (const char* text : {"first", "second"}) {
        ASSERT_TRUE(job->StartPage());
        // Paper coordinates grow upwards, so positions down the page are negative. At six printer
        // dots to a hundredth of an inch, (150, -200) becomes the (900, 1200) expected below.
        canvas.Text({150, -200}, text);
        canvas.Blit(MarkedPicture({5, 3}, 8, {}).View(), {100, -300, 200, -400});
        ASSERT_TRUE(job->EndPage());
    }
    // Ten points are 10/72 of an inch, or about 13.9 hundredths, to which the leading is added.
    EXPECT_NEAR(canvas.Metrics().height, 16, 3) << "ten points and their leading";
    ASSERT_TRUE(job->Finish());

    ASSERT_EQ(printer.Documents().size(), 1u);
    const PdfPrinter::Document& document = printer.Documents().front();
    EXPECT_THAT(document.pdf, testing::StartsWith("%PDF-"));
    EXPECT_THAT(document.pdf, testing::HasSubstr("/Count 2"));
    EXPECT_THAT(document.pages.at(1),
                ElementsAre(testing::FieldsAre(Point{900, 1200}, "second", testing::_)));
}

}  // namespace
}  // namespace kep
