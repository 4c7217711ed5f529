#include "platform/drawing/surface.h"
#include "platform/drawing/view_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <thread>
#include <vector>

namespace kep {
namespace {

using Points = std::vector<Point>;
using Shape = std::function<void(Surface&)>;

bool SamePixels(const Surface& one, const Surface& other) {
    const Picture a = one.ToPicture();
    const Picture b = other.ToPicture();
    return std::ranges::equal(a.Bytes(), b.Bytes());
}

/// Shapes that cross each other, so that the order in which they are drawn shows.
std::vector<Shape> CrossingShapes() {
    const Points ring = [] {
        Points points;
        for (int x = 4; x < 36; ++x)
            points.push_back({x, 6 + (x * x) % 23});
        return points;
    }();
    return {
        [ring](Surface& s) { s.StrokePolyline(ring, Pen{kRed}); },
        [](Surface& s) {
            s.StrokePolyline(Points{{0, 0}, {39, 29}}, Pen{kGreen});
        },
        [](Surface& s) {
            s.StrokePolyline(Points{{2, 28}, {38, 1}}, Pen{kBlue, 1, PenStyle::Dashed});
        },
        [](Surface& s) {
            s.StrokePolyline(Points{{3, 3}, {30, 25}, {5, 20}}, Pen{kYellow, 3});
        },
        [](Surface& s) {
            s.FillRect({8, 8, 20, 14}, kWhite);
        },
        [](Surface& s) {
            s.FillPolygon(Points{{10, 2}, {25, 12}, {12, 26}}, kCyan);
        },
        [](Surface& s) {
            s.SetPixels(Points{{9, 9}, {15, 10}, {21, 13}}, kMagenta);
        },
        [](Surface& s) {
            s.InvertRect({5, 5, 25, 20});
        },
        [](Surface& s) {
            s.DrawText({6, 4}, "Circle1", Font{}, kYellow);
        },
    };
}

// A figure drawn again leaves the surface as drawing it would: whether it is drawn whole, in part,
// after another, over other shapes, or begins as the last one did and then goes its own way. Every
// pixel is held against the same shapes drawn plainly, one after another.
TEST(SurfaceFigure, LeavesEveryPixelAsThePlainDrawingWould) {
    const std::vector<Shape> shapes = CrossingShapes();
    std::mt19937 draw{20270102};
    std::uniform_int_distribution<std::size_t> anyShape{0, shapes.size() - 1};
    std::uniform_int_distribution<int> anyLength{0, 5};
    std::vector<std::vector<std::size_t>> figures;
    for (int figure = 0; figure < 6; ++figure) {
        std::vector<std::size_t> picked(1 + anyLength(draw));
        std::ranges::generate(picked, [&] { return anyShape(draw); });
        figures.push_back(picked);
    }
    // Text and inversion depend on what lies beneath; these figures have neither.
    figures.push_back({0, 1, 3, 4});
    figures.push_back({0, 1, 3});
    figures.push_back({0, 1, 5, 4});
    std::uniform_int_distribution<std::size_t> anyFigure{0, figures.size() - 1};

    Surface plain{{40, 30}};
    Surface framed{{40, 30}};
    for (int turn = 0; turn < 3'000; ++turn) {
        const int what = anyLength(draw);
        // The last figure, again, is the usual case.
        const std::size_t figure =
            what < 3 ? figures.size() - 3 + anyLength(draw) % 3 : anyFigure(draw);
        if (what == 5) {
            const std::size_t shape = anyShape(draw);
            shapes[shape](plain);
            shapes[shape](framed);
        } else if (what == 4 && anyLength(draw) == 0) {
            plain.Clear(Color{128, 128, 128});
            framed.Clear(Color{128, 128, 128});
        } else {
            const Surface::Figure bracket{framed};
            for (const std::size_t shape : figures[figure]) {
                shapes[shape](plain);
                shapes[shape](framed);
                if (what == 4) {
                    // One figure inside another is part of it.
                    const Surface::Figure inner{framed};
                    shapes[1](plain);
                    shapes[1](framed);
                }
            }
        }
        ASSERT_TRUE(SamePixels(plain, framed)) << "turn " << turn;
    }
}

// A tool drawn again at every tick over the picture it was drawn on changes no pixel, and so asks
// for no showing; drawn over anything else, or after the window's content was asked for anew, it
// is drawn.
TEST(SurfaceFigure, IsNotDrawnAgainOverItself) {
    const std::vector<Shape> shapes = CrossingShapes();
    int shown = 0;
    ViewWindow window{{40, 30}, {.show = [&] { ++shown; }, .redraw = [] {}}};
    Surface& surface = window.Client();
    const auto tool = [&](std::initializer_list<std::size_t> parts) {
        const Surface::Figure bracket{surface};
        for (const std::size_t part : parts)
            shapes[part](surface);
    };
    const auto asksToShow = [&](const std::function<void()>& drawing) {
        window.Show([](const PictureView&) {});
        shown = 0;
        drawing();
        return shown > 0;
    };

    EXPECT_TRUE(asksToShow([&] { tool({0, 1, 3}); }));
    EXPECT_FALSE(asksToShow([&] { tool({0, 1, 3}); }));
    EXPECT_FALSE(asksToShow([&] { tool({0, 1, 3}); }));
    EXPECT_TRUE(asksToShow([&] { tool({0, 1}); }));
    EXPECT_TRUE(asksToShow([&] { tool({0, 1, 3}); }));
    EXPECT_TRUE(asksToShow([&] { shapes[4](surface); }));
    EXPECT_TRUE(asksToShow([&] { tool({0, 1, 3}); }));
    EXPECT_FALSE(asksToShow([&] { tool({0, 1, 3}); }));
    EXPECT_TRUE(asksToShow([&] {
        window.Invalidate();
        tool({0, 1, 3});
    }));
    // A figure that depends on what lies beneath is drawn each time.
    EXPECT_TRUE(asksToShow([&] { tool({0, 8}); }));
    EXPECT_TRUE(asksToShow([&] { tool({0, 8}); }));
    EXPECT_TRUE(asksToShow([&] { tool({7}); }));
    EXPECT_TRUE(asksToShow([&] { tool({7}); }));
}

// Another thread that draws while a figure is open draws over it: the figure then no longer stands
// as drawn, and the same figure after it is drawn again, in the order the drawings came.
TEST(SurfaceFigure, AnotherThreadsDrawingInTheMiddleCounts) {
    const std::vector<Shape> shapes = CrossingShapes();
    Surface plain{{40, 30}};
    Surface framed{{40, 30}};
    for (Surface* surface : {&plain, &framed}) {
        const Surface::Figure bracket{*surface};
        shapes[0](*surface);
        shapes[3](*surface);
    }
    {
        const Surface::Figure bracket{framed};
        shapes[0](plain);
        shapes[0](framed);
        std::thread{[&] {
            const Surface::Figure notItsOwn{framed};
            shapes[4](plain);
            shapes[4](framed);
        }}.join();
        shapes[3](plain);
        shapes[3](framed);
    }
    EXPECT_TRUE(SamePixels(plain, framed));
    {
        const Surface::Figure bracket{framed};
        shapes[0](plain);
        shapes[0](framed);
        shapes[3](plain);
        shapes[3](framed);
    }
    EXPECT_TRUE(SamePixels(plain, framed));
}

}  // namespace
}  // namespace kep
