// The drawers without OpenGL, on a canvas in the measure record's mapping, and their hit tests.
#include <cmath>
#include <functional>
#include <numbers>

#include "app/graphics/drawers/drawer_kinds.h"
#include "app/graphics/drawers/drawer_table.h"
#include "engine/core/handlers/feature.h"
#include "engine/core/records/buffer_entries.h"
#include "engine/core/records/item.h"
#include "engine/engine.h"
#include "engine/geometry/frame.h"
#include "engine/geometry/item_geometry.h"
#include "engine/tools/finders/tool.h"
#include "platform/drawing/canvas.h"
#include "platform/drawing/surface.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

// Draws figures through the drawer table onto an in-memory surface and reads single pixels back,
// then puts picks to individual drawers and checks which ones hit. The fixture points the
// document's measure record at its own canvas, so the record carries the mapping and the canvas
// from the tests to the drawers. Two tables of cases cover the plain figures. The other tests
// change the record or feed in measured data, and depend on the fixture's setup having run first.
constexpr Color kPaper = kWhite;
constexpr Color kInk = kRed;
constexpr double kPixelsPerInch = 10;
constexpr Point kOrigin{50, 150};  // the pixel of the drawing's (0, 0)

// Takes the point number counted from 1, as the tests write it, and stores it at the index one
// lower.
void SetPoint(CDraw& figure, int n, CDPoint p) {
    figure.SetPoint(static_cast<std::size_t>(n - 1), p.x, p.y, p.z);
}

/// Where a drawing point lands: 10 pixels an inch from (50, 150), y upwards.
Point PixelAt(double x, double y) {
    // The casts cut towards zero, which is exact for the whole inches used here: (2, 3) gives
    // pixel (70, 120).
    return {kOrigin.x + static_cast<int>(x * kPixelsPerInch),
            kOrigin.y - static_cast<int>(y * kPixelsPerInch)};
}

class FigureGdi : public ProgramTest {
protected:
    void SetUp() override {
        Start();
        VIEWPORT_STRUCT& record = Doc().GetMeasViewport();
        record.frame = -1;
        record.origin = kOrigin;
        record.offset = {};
        // This scale and unitsPerPixel must agree: 10 pixels an inch makes a pixel 0.1 long, the
        // figure behind the reach of the 3D hit tests.
        record.spanPerPixel = {kPixelsPerInch, kPixelsPerInch};
        record.unitsPerPixel = 1 / kPixelsPerInch;
        record.rect = {0, 0, 200, 200};
        record.pointType = 1;
        // The record only borrows the fixture's canvas, so TearDown has to take the pointer out
        // again before the fixture's members are destroyed.
        record.canvas = &canvas;
        canvas.SetPen(Pen{kInk});
        canvas.SetBrush(Brush{kInk});
        table.SetDefaultMode(DrawerMode::Measure);
        table.Build(Doc());
    }
    void TearDown() override { Doc().GetMeasViewport().canvas = nullptr; }

    // Tests one exact pixel. Blank points use this strict form, because a tolerant one would also
    // catch ink that rightly lies next to them.
    bool Inked(Point p) const { return surface.GetPixel(p) == kInk; }
    /// Outlines are checked to within a pixel.
    bool InkNear(Point p) const {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (Inked({p.x + dx, p.y + dy}))
                    return true;
        return false;
    }

    // The surface must be declared before the canvas: members are built in this order, and the
    // canvas is constructed on the surface.
    Surface surface{{200, 200}, kPaper};
    Canvas canvas{surface};
    CDrawerTable table;
};

// One figure with the pixels it must and must not leave inked. Points in inked pass with ink up to
// one pixel away, while those in blank must still be paper themselves.
struct GdiCase {
    const char* name;
    EntityType type;
    std::function<void(CDraw&)> make;
    std::vector<Point> inked;
    std::vector<Point> blank;
};

const GdiCase kGdiCases[] = {
    {"point: a plus sign that leaves out the ends of its strokes",
     EntityType::Point,
     [](CDraw& f) {
         // The centre falls on (70, 120) and each arm reaches 3 pixels, so ink at 67 and 73 is
         // expected but 74 must stay blank.
         SetPoint(f, 1, {2, 3, 0});
     },
     {{67, 120}, {73, 120}, {70, 117}, {70, 123}},
     {{74, 120}, {70, 124}, {71, 121}}},
    {"circle",
     EntityType::Circle,
     [](CDraw& f) {
         SetPoint(f, 1, {5, 5, 0});
         // Point 2 carries the radius in x: 3 inches are 30 pixels about (100, 100). The 45 degree
         // rim point is 30 * 0.707 = 21 pixels off each way, at (121, 79). Blank pixels halfway
         // out show that the circle isn't filled, although the canvas has an ink-coloured brush.
         SetPoint(f, 2, {3, 0, 0});
     },
     {{130, 100}, {100, 70}, {70, 100}, {100, 130}, {121, 79}, {100, 100}},
     {{115, 100}, {110, 90}}},
    {"line",
     EntityType::Line,
     [](CDraw& f) {
         // A line keeps its ends in points 2 and 3, not 1 and 2. Its last pixel, at (11, 1), stays
         // unpainted.
         SetPoint(f, 2, {1, 1, 0});
         SetPoint(f, 3, {11, 1, 0});
     },
     {PixelAt(1, 1), PixelAt(6, 1)},
     {PixelAt(6, 2), PixelAt(11, 1)}},
    {"arc: the quarter from 0 to 90 degrees",
     EntityType::Arc,
     [](CDraw& f) {
         SetPoint(f, 1, {5, 5, 0});
         // Point 2 holds radius, start angle and end angle, in radians. Angles run from x towards
         // upward y, so the quarter lies at the upper right, where pixel y is smaller than the
         // centre's.
         SetPoint(f, 2, {3, 0, std::numbers::pi / 2});
     },
     {{121, 79}, {100, 100}},
     {{79, 121}, {79, 79}}},
    {"ellipse: the long axis along x",
     EntityType::Ellipse,
     [](CDraw& f) {
         SetPoint(f, 1, {5, 5, 0});
         // The long half-axis is in y and the short one in x, with the turn in z. With no turn the
         // 4 inches lie along x, reaching from pixel 60 to 140.
         SetPoint(f, 2, {1, 4, 0});
     },
     {{140, 100}, {60, 100}, {100, 90}, {100, 110}},
     {{100, 60}, {120, 100}}},
    {"ellipse turned by a quarter",
     EntityType::Ellipse,
     [](CDraw& f) {
         SetPoint(f, 1, {5, 5, 0});
         SetPoint(f, 2, {1, 4, std::numbers::pi / 2});
     },
     {{100, 60}, {100, 140}},
     {{140, 100}}},
    {"angle: its legs alone",
     EntityType::Angle,
     [](CDraw& f) {
         // Points 1 and 2 make one leg, 3 and 4 the other. The blank point (3, 3) is midway
         // between the inner ends (4, 2) and (2, 4), so a stroke joining the legs would be caught.
         SetPoint(f, 1, {10, 2, 0});
         SetPoint(f, 2, {4, 2, 0});
         SetPoint(f, 3, {2, 4, 0});
         SetPoint(f, 4, {2, 10, 0});
     },
     {PixelAt(7, 2), PixelAt(2, 7)},
     {PixelAt(3, 3)}},
    {"distance",
     EntityType::Distance,
     [](CDraw& f) {
         SetPoint(f, 1, {0, 0, 0});
         SetPoint(f, 2, {10, 0, 0});
     },
     {PixelAt(5, 0)},
     {PixelAt(5, 1)}},
    {"radius: a round dot at the centre for point type 1",
     EntityType::Radius,
     [](CDraw& f) {
         SetPoint(f, 1, {5, 5, 0});
         // No arm of a plus sign would come within a pixel of (98, 98), so that point tells the
         // round dot from a plus. The blank pixel halfway to the rim rules out a drawn radius
         // line.
         SetPoint(f, 2, {3, 0, 0});
     },
     {{130, 100}, {98, 98}, {102, 101}},
     {{115, 100}}},
    {"slot: its corners joined, and marked in their middle",
     EntityType::Slot,
     [](CDraw& f) {
         SetPoint(f, 1, {0, 0, 0});
         SetPoint(f, 2, {10, 0, 0});
         SetPoint(f, 3, {10, 6, 0});
         // The corners average to (5, 3), which is pixel (100, 120). The expected (102, 120) lies
         // on the mark there, far from every side.
         SetPoint(f, 4, {0, 6, 0});
     },
     {PixelAt(5, 0), PixelAt(10, 3), PixelAt(5, 6), PixelAt(0, 3), {102, 120}},
     {PixelAt(2, 2)}},
    {"sphere: the circle of its radius",
     EntityType::Sphere,
     [](CDraw& f) {
         SetPoint(f, 1, {5, 5, 0});
         SetPoint(f, 2, {3, 0, 0});
     },
     {{130, 100}, {100, 70}},
     {{115, 100}}},
};

TEST_F(FigureGdi, DrawsEachKindInTheRecordsMapping) {
    for (const GdiCase& c : kGdiCases) {
        SCOPED_TRACE(c.name);
        // Without a fresh surface, ink left by one case could satisfy or fail the checks of the
        // next.
        surface.Clear(kPaper);
        Doc().GetMeasViewport().pointType = 1;
        CDraw figure;
        figure.m_wType = c.type;
        c.make(figure);
        table.DrawGDI(figure);
        for (const Point p : c.inked)
            EXPECT_TRUE(InkNear(p)) << p.x << ", " << p.y;
        for (const Point p : c.blank)
            EXPECT_FALSE(Inked(p)) << p.x << ", " << p.y;
    }
}

TEST_F(FigureGdi, DrawsAMeasuredEllipseOverItsEdgePoints) {
    // Semi-axes 6 and 3 about (10, 8), the long one turned by 0.5 from x towards y.
    constexpr double kTurn = 0.5;
    // Gives the rim point for parameter t: first on an unturned ellipse about zero, then turned by
    // kTurn and moved to the centre.
    const auto onRim = [&](double t) {
        const double x = 6 * std::cos(t);
        const double y = 3 * std::sin(t);
        return CDPoint{10 + x * std::cos(kTurn) - y * std::sin(kTurn),
                       8 + x * std::sin(kTurn) + y * std::cos(kTurn), 0};
    };
    CEngine& engine = Engine();
    CItem step;
    step.m_wKind = StepKind::MeasureEllipse;
    step.m_strName = "Ellipse1";
    step.m_arrResult.resize(1);
    // The rim is split over two point steps of 12 points each. The first covers t from 0 to 165
    // degrees and the second from 180 to 345, so together they go round in even steps of 15
    // degrees without a repeat.
    for (const int half : {0, 1}) {
        CItem rim;
        rim.m_wKind = StepKind::Point;
        rim.m_strName = "Rim" + std::to_string(half);
        rim.Set(KindBit::PointBuffer);
        // The point step stores its buffer's number in m_wLight[0], and the points added below go
        // to that buffer.
        rim.m_wLight[0] = static_cast<std::uint16_t>(engine.CreatePointBuffer());
        for (int i = 0; i < 12; ++i) {
            CBufferPoint entry;
            onRim(std::numbers::pi * (half + i / 12.0)).SetPoint(entry);
            engine.AddPointBuffer(entry, rim.m_wLight[0], false);
        }
        // The ellipse step refers to its inputs by name. The name is copied before the move on the
        // next line, after which rim's contents can't be relied on.
        step.m_arrName.push_back(rim.m_strName);
        engine.AddItem(std::move(rim));
    }
    CFeature& handler = *engine.GetFeature(step.m_wKind);
    ASSERT_TRUE(handler.Calculation(step, false));
    // Draw runs after a successful Calculation and fills step.m_Draw, the figure handed to the
    // table below.
    handler.Draw(step);

    // At 10 pixels an inch the ellipse would reach about x = 204, past the rectangle's 200. At 5
    // its centre is pixel (100, 110) and its half-axes are 30 and 15 pixels.
    Doc().GetMeasViewport().spanPerPixel = {5, 5};  // the whole ellipse within the rectangle
    const auto pixel = [](const CDPoint& p) {
        return Point{kOrigin.x + static_cast<int>(p.x * 5), kOrigin.y - static_cast<int>(p.y * 5)};
    };
    table.DrawGDI(step.m_Draw);
    // These points are 22.5 degrees apart, so every second one falls between the measured ones and
    // checks the curve itself.
    for (int i = 0; i < 16; ++i) {
        const CDPoint p = onRim(std::numbers::pi * i / 8);
        EXPECT_TRUE(InkNear(pixel(p))) << p.x << ", " << p.y;
    }
    // The same ellipse turned the other way, or with the axes in full, is not drawn.
    const CDPoint mirrored{10 + 6 * std::cos(kTurn), 8 - 6 * std::sin(kTurn), 0};
    // The true tip of the long axis is near pixel (126, 96). The mirrored one would be near (126,
    // 125) and the doubled one near (152, 82), both well clear of the one-pixel tolerance.
    const CDPoint twice{10 + 12 * std::cos(kTurn), 8 + 12 * std::sin(kTurn), 0};
    EXPECT_FALSE(InkNear(pixel(mirrored)));
    EXPECT_FALSE(InkNear(pixel(twice)));
}

TEST_F(FigureGdi, DrawsNoLineThatLeavesTheRecordsRectangle) {
    CDraw line;
    line.m_wType = EntityType::Line;
    SetPoint(line, 2, {1, 1, 0});
    // This end maps to x = 350 on a 200 pixel wide rectangle. The pixel checked, (100, 140), is
    // well inside, so the line is dropped whole rather than clipped.
    SetPoint(line, 3, {30, 1, 0});  // beyond the right edge
    table.DrawGDI(line);
    EXPECT_FALSE(Inked(PixelAt(5, 1)));
}

TEST_F(FigureGdi, DrawsADatumFrameAcrossTheRectangleOnlyInItsOwnRecord) {
    CFrame frame;
    frame.Create(CDPoint{3, 4, 0});
    frame.name = "D";
    Engine().AddFrame(frame);
    CDraw figure;
    figure.m_wType = EntityType::Frame;
    figure.m_strName = "D";
    SetPoint(figure, 1, {3, 4, 0});

    table.DrawGDI(figure);  // the record draws in the machine's coordinates, so in the last frame
    // The origin maps to (80, 110). Ink in columns 0 and 199 of that row shows a line over the
    // full width, and (80, 5) one running far up.
    EXPECT_TRUE(Inked({0, PixelAt(3, 4).y}));
    EXPECT_TRUE(Inked({199, PixelAt(3, 4).y}));
    EXPECT_TRUE(Inked({PixelAt(3, 4).x, 5}));

    surface.Clear(kPaper);
    Doc().GetMeasViewport().frame = 0;
    table.DrawGDI(figure);
    EXPECT_FALSE(Inked({0, PixelAt(3, 4).y}));
}

TEST_F(FigureGdi, ShowsNoNamesInTheMeasureRecord) {
    // Labels are switched on so that a missing name can't be put down to the setting.
    Doc().GetMeasViewport().showLabels = true;
    CDraw figure;
    figure.m_wType = EntityType::Point;
    figure.m_strName = "Circle12";
    SetPoint(figure, 1, {5, 5, 0});
    table.DrawGDI(figure);
    int inked = 0;
    for (int y = 60; y < 115; ++y)
        for (int x = 60; x < 160; ++x)
            inked += surface.GetPixel({x, y}) != kPaper;
    // Two strokes of 7 pixels share their centre: 7 + 7 - 1 = 13. Any pixel of a label inside the
    // counted area would raise the sum.
    EXPECT_EQ(inked, 13);  // the plus sign alone
}

TEST_F(FigureGdi, DrawsNothingWithoutACanvas) {
    // Only the record's pointer is cleared. The fixture's canvas and surface live on, so the
    // surface can still be read for stray ink.
    Doc().GetMeasViewport().canvas = nullptr;
    CDraw figure;
    figure.m_wType = EntityType::Circle;
    SetPoint(figure, 1, {5, 5, 0});
    SetPoint(figure, 2, {3, 0, 0});
    table.DrawGDI(figure);
    EXPECT_FALSE(Inked({130, 100}));
}

TEST_F(FigureGdi, HitsTheFewPixelsAroundTheFirstPoint) {
    CPointDrawer point{Doc(), DrawerMode::Measure};
    CDistanceDrawer distance{Doc(), DrawerMode::Measure};
    CDraw figure;
    figure.m_wType = EntityType::Point;
    SetPoint(figure, 1, {2, 3, 0});
    const Point at = PixelAt(2, 3);
    // The corners 3 pixels off both ways also hit, so the reach is a square and not a circle. One
    // pixel further along either axis misses.
    for (const Point in : {at, Point{at.x - 3, at.y - 3}, Point{at.x + 3, at.y + 3}})
        EXPECT_TRUE(point.HitTest2D(in, figure));
    for (const Point out : {Point{at.x + 4, at.y}, Point{at.x, at.y - 4}})
        EXPECT_FALSE(point.HitTest2D(out, figure));
    EXPECT_FALSE(distance.HitTest2D(at, figure));
}

// A figure bound to its drawer, with picks in drawing units that must hit or miss. The document is
// passed in at the call because the table is built before any test has one.
struct HitCase {
    const char* name;
    std::function<bool(CKEDoc&, const CDPoint&)> hit;
    std::vector<CDPoint> hits;
    std::vector<CDPoint> misses;
};

CDraw Round(EntityType type, CDPoint centre, double r) {
    CDraw figure;
    figure.m_wType = type;
    SetPoint(figure, 1, centre);
    SetPoint(figure, 2, {r, 0, 0});
    return figure;
}

template <class Drawer>
std::function<bool(CKEDoc&, const CDPoint&)> Hit(CDraw figure) {
    // The figure is captured by copy, since the parameter is gone by the time a test calls the
    // function.
    return [figure](CKEDoc& doc, const CDPoint& pick) {
        Drawer drawer{doc, DrawerMode::Measure};
        return drawer.HitTest3D(pick, figure);
    };
}

CDraw Segment(EntityType type, CDPoint from, CDPoint to) {
    CDraw figure;
    figure.m_wType = type;
    SetPoint(figure, 2, from);
    SetPoint(figure, 3, to);
    return figure;
}

// A pixel is 0.1 long: the reach is 0.5 around a point and 0.2 beside a line or an outline.
const HitCase kHitCases[] = {
    {"circle, on its outline or at its centre",
     Hit<CCircleDrawer>(Round(EntityType::Circle, {5, 5, 0}, 3)),
     {{8.15, 5, 0}, {5, 2, 0}, {5.4, 5, 0}},
     {{8.3, 5, 0}, {6.5, 5, 0}}},
    {"level line, beside it but not beyond its ends",
     Hit<CLineDrawer>(Segment(EntityType::Line, {0, 0, 0}, {10, 0, 0})),
     {{5, 0.15, 0}, {5, -0.15, 0}, {10.1, 0, 0}},
     {{5, 0.3, 0}, {-1, 0, 0}, {11, 0, 0}}},
    {"sphere, on its shell in space",
     Hit<CSphereDrawer>(Round(EntityType::Sphere, {0, 0, 0}, 3)),
     {{0, 2.12, 2.12}, {3.1, 0, 0}, {0, 0, 4}},  // the last by its centre, seen from above
     {{0, 2.12, 0}, {1.5, 0, 0}}},
};

// For the circle, 8.15 is 0.15 outside the rim at 8 and hits, while 8.3 is 0.3 outside and misses;
// 5.4 hits through the centre. On the sphere, (0, 2.12, 2.12) is about 3 from the centre and so on
// the shell, but the same pick with z = 0 is 0.88 inside it.
TEST_F(FigureGdi, PicksFiguresWithinAFewPixels) {
    for (const HitCase& c : kHitCases) {
        SCOPED_TRACE(c.name);
        for (const CDPoint& p : c.hits)
            EXPECT_TRUE(c.hit(Doc(), p)) << p.x << ", " << p.y << ", " << p.z;
        for (const CDPoint& p : c.misses)
            EXPECT_FALSE(c.hit(Doc(), p)) << p.x << ", " << p.y << ", " << p.z;
    }
}

TEST_F(FigureGdi, PicksAnAngleByEitherLegAndASlotByItsMiddle) {
    CDraw angle;
    angle.m_wType = EntityType::Angle;
    SetPoint(angle, 1, {10, 0, 0});
    SetPoint(angle, 2, {2, 0, 0});
    SetPoint(angle, 3, {0, 2, 0});
    SetPoint(angle, 4, {0, 10, 0});
    CAngleDrawer angles{Doc(), DrawerMode::Measure};
    EXPECT_TRUE(angles.HitTest3D({6, 0.1, 0}, angle));
    EXPECT_TRUE(angles.HitTest3D({-0.1, 6, 0}, angle));
    // (1, 1) lies midway between the legs' inner ends, so the open corner can't be picked.
    EXPECT_FALSE(angles.HitTest3D({1, 1, 0}, angle));

    CDraw slot;
    slot.m_wType = EntityType::Slot;
    SetPoint(slot, 1, {0, 0, 0});
    SetPoint(slot, 2, {10, 0, 0});
    SetPoint(slot, 3, {10, 4, 0});
    SetPoint(slot, 4, {0, 4, 0});
    CSlotDrawer slots{Doc(), DrawerMode::Measure};
    // The middle is (5, 2) and the pick is 0.42 away, within the 0.5 reach of a point. A corner
    // isn't enough to pick the slot.
    EXPECT_TRUE(slots.HitTest3D({5.3, 2.3, 0}, slot));
    EXPECT_FALSE(slots.HitTest3D({10, 0, 0}, slot));
    CDistanceDrawer distance{Doc(), DrawerMode::Measure};
    EXPECT_FALSE(distance.HitTest3D({0, 0, 0}, angle));
}

TEST_F(FigureGdi, TakesAToolsFirstAndLastEdgePointIntoItsExtent) {
    CTool tool;
    tool.m_pEdge = {{.x = 4, .y = -1}, {.x = 9, .y = 7}, {.x = 2, .y = 3}};
    CToolDrawer drawer{Doc(), DrawerMode::Measure};
    // The box starts inside out, so the first point taken in sets both its lower and its upper
    // bounds.
    DrawExtent box{100, 100, -100, -100, 0, 0};
    drawer.GetToolExtents(tool, box);
    EXPECT_EQ(box.minX, 2);
    // The middle point (9, 7) would have made this 9, and maxY 7.
    EXPECT_EQ(box.maxX, 4);
    EXPECT_EQ(box.minY, -1);
    EXPECT_EQ(box.maxY, 3);

    const DrawExtent before = box;
    // A tool without edge points must leave the box as it was.
    drawer.GetToolExtents(CTool{}, box);
    EXPECT_EQ(box.minX, before.minX);
}

}  // namespace
}  // namespace kep
