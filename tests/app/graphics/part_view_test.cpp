#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <random>
#include <vector>

#include "app/graphics/drawers/drawer_table.h"
#include "app/views/dro_view.h"
#include "devbase/motion/motion.h"
#include "engine/core/handlers/feature.h"
#include "engine/core/records/buffer_entries.h"
#include "engine/core/records/item_array.h"
#include "engine/geometry/frame.h"
#include "part_view_fixture.h"
#include "sim/sim_stage.h"

namespace kep {
namespace {

struct FigureCase {
    const char* name;
    EntityType type;
    int pointMark;
    /// Makes the figure from a length that shows as about 100 pixels, and says where it must
    /// show ink.
    std::function<CDPoint(CDraw&, double)> make;
};

const FigureCase kFigures[] = {
    {"tool mark", EntityType::Tool, 1,
     [](CDraw& f, double d) {
         SetPoint(f, 1, {d, -d, 0});
         return CDPoint{d + d / 20, -d, 0};
     }},
    {"point", EntityType::Point, 1,
     [](CDraw& f, double d) {
         SetPoint(f, 1, {-d, d / 2, 0});
         return CDPoint{-d, d / 2 + d / 20, 0};
     }},
    {"line", EntityType::Line, 3,
     [](CDraw& f, double d) {
         SetPoint(f, 2, {-d, -d, 0});
         SetPoint(f, 3, {d, 0, 0});
         return CDPoint{0, -d / 2, 0};
     }},
    {"arc", EntityType::Arc, 3,
     [](CDraw& f, double d) {
         SetPoint(f, 1, {d / 2, 0, 0});
         SetPoint(f, 2, {d, 0, std::numbers::pi / 2});
         return CDPoint{d / 2 + d * std::cos(0.7), d * std::sin(0.7), 0};
     }},
    {"circle", EntityType::Circle, 3,
     [](CDraw& f, double d) {
         SetPoint(f, 1, {-d / 2, d / 3, 0});
         SetPoint(f, 2, {d, 0, 0});
         return CDPoint{-d / 2 + d * std::cos(2.5), d / 3 + d * std::sin(2.5), 0};
     }},
    {"ellipse", EntityType::Ellipse, 3,
     [](CDraw& f, double d) {
         // Turned by a quarter, its long axis runs up the screen.
         SetPoint(f, 1, {d / 4, 0, 0});
         SetPoint(f, 2, {d / 3, d, std::numbers::pi / 2});
         return CDPoint{d / 4, d, 0};
     }},
    {"angle", EntityType::Angle, 3,
     [](CDraw& f, double d) {
         SetPoint(f, 1, {d, 0, 0});
         SetPoint(f, 2, {d / 5, 0, 0});
         SetPoint(f, 3, {0, d / 5, 0});
         SetPoint(f, 4, {0, d, 0});
         return CDPoint{d / 2, 0, 0};
     }},
    {"distance", EntityType::Distance, 3,
     [](CDraw& f, double d) {
         SetPoint(f, 1, {-d, -d / 2, 0});
         SetPoint(f, 2, {d, -d / 2, 0});
         return CDPoint{d, -d / 2, 0};  // the arrow's tip
     }},
    {"radius", EntityType::Radius, 3,
     [](CDraw& f, double d) {
         SetPoint(f, 1, {0, 0, 0});
         SetPoint(f, 2, {d, 0, 0});
         return CDPoint{d * std::cos(1.0), d * std::sin(1.0), 0};
     }},
    {"diameter", EntityType::Diameter, 3,
     [](CDraw& f, double d) {
         SetPoint(f, 1, {0, 0, 0});
         SetPoint(f, 2, {d, 0, 0});
         return CDPoint{d * std::cos(std::numbers::pi - 0.5), d * std::sin(std::numbers::pi - 0.5),
                        0};
     }},
    {"slot", EntityType::Slot, 3,
     [](CDraw& f, double d) {
         SetPoint(f, 1, {-d, -d / 2, 0});
         SetPoint(f, 2, {d, -d / 2, 0});
         SetPoint(f, 3, {d, d / 2, 0});
         SetPoint(f, 4, {-d, d / 2, 0});
         return CDPoint{d, 0, 0};
     }},
    {"plane", EntityType::Plane, 3,
     [](CDraw& f, double d) {
         SetPoint(f, 1, {-d, -d / 2, 0});
         SetPoint(f, 2, {d, -d / 2, 0});
         SetPoint(f, 3, {d, d / 2, 0});
         SetPoint(f, 4, {-d, d / 2, 0});
         return CDPoint{d / 2, -d / 4, 0};  // on a diagonal
     }},
    {"sphere", EntityType::Sphere, 3,
     [](CDraw& f, double d) {
         SetPoint(f, 1, {-d, 0, 0});
         SetPoint(f, 2, {d / 2, 0, 0});
         return CDPoint{-d, d / 2, 0};
     }},
    {"cylinder", EntityType::Cylinder, 3,
     [](CDraw& f, double d) {
         SetPoint(f, 1, {d, 0, 0});
         SetPoint(f, 2, {d / 2, 0, 0});
         f.m_fResult = static_cast<float>(d / 4);
         return CDPoint{d, d / 2, 0};
     }},
    {"cone", EntityType::Cone, 3,
     [](CDraw& f, double d) {
         SetPoint(f, 1, {0, d / 2, 0});
         SetPoint(f, 2, {d / 2, 0, 0});
         f.m_fResult = static_cast<float>(d / 4);
         return CDPoint{0, d, 0};
     }},
};

TEST_F(PartView, DrawsEachFigureWhereItsGeometryLies) {
    for (const FigureCase& figureCase : kFigures) {
        SCOPED_TRACE(figureCase.name);
        Engine().GetProgramItems().RemoveAll();
        Settings().windows.viewPointType = figureCase.pointMark;
        CDraw figure;
        figure.m_wType = figureCase.type;
        const CDPoint ink = figureCase.make(figure, projection.Units(100));
        CDraw moved = figure;
        AddFigure("F", figure);
        QImage image = Grab();
        EXPECT_TRUE(InkNear(image, ink));

        // The same figure elsewhere leaves that place blank, so the ink was the figure's.
        Engine().GetProgramItems().RemoveAll();
        for (std::size_t i = 0; i < moved.m_fValue.size(); i += 3)
            moved.m_fValue[i + 1] += static_cast<float>(projection.Units(300));
        if (figureCase.type == EntityType::Arc || figureCase.type == EntityType::Ellipse ||
            figureCase.type == EntityType::Circle || figureCase.type == EntityType::Radius ||
            figureCase.type == EntityType::Diameter || figureCase.type == EntityType::Sphere ||
            figureCase.type == EntityType::Cylinder || figureCase.type == EntityType::Cone)
            moved.m_fValue[4] = figure.m_fValue[4];  // radii and angles stay
        AddFigure("F", moved);
        image = Grab();
        EXPECT_FALSE(InkNear(image, ink, 1));
    }
}

TEST_F(PartView, TurnsACylinderOrAConeAboutItsOwnCentre) {
    // Turned a quarter about y, both lie along the stage's X, away from the origin.
    const double d = projection.Units(100);
    const CDPoint at{d, d / 2, 0};
    for (const EntityType type : {EntityType::Cylinder, EntityType::Cone}) {
        SCOPED_TRACE(static_cast<int>(type));
        Engine().GetProgramItems().RemoveAll();
        CDraw figure;
        figure.m_wType = type;
        SetPoint(figure, 1, at);
        SetPoint(figure, 2, {d / 10, 0, 0});
        SetPoint(figure, 3, {0, 90, 0});
        figure.m_fResult = static_cast<float>(d);
        AddFigure("F", figure);
        const QImage image = Grab();
        // The cylinder reaches half its height either way, the cone its height back from the apex.
        const double back = type == EntityType::Cylinder ? 0.4 * d : 0.8 * d;
        EXPECT_TRUE(InkNear(image, at - CDPoint{back, 0, 0}));
        EXPECT_FALSE(InkNear(image, at + CDPoint{0, 0.4 * d, 0}, 1)) << "not upright";
        EXPECT_FALSE(InkNear(image, at - CDPoint{1.3 * d, 0, 0}, 1)) << "not off its centre";
    }
}

TEST_F(PartView, DrawsToolMarksOnlyWhenAskedTo) {
    CDraw mark;
    mark.m_wType = EntityType::Tool;
    Settings().windows.viewPointType = 1;
    const CDPoint at{projection.Units(150), projection.Units(80), 0};
    SetPoint(mark, 1, at);
    AddFigure("T", mark);
    const CDPoint onCross = at + CDPoint{projection.Units(6), 0, 0};

    Settings().display.drawFeature = 7;
    EXPECT_FALSE(InkNear(Grab(), onCross, 1));
    Settings().display.drawFeature = kAllFigures;
    EXPECT_TRUE(InkNear(Grab(), onCross, 1));
}

TEST_F(PartView, DrawsTheOriginsAxesInRedAndGreen) {
    const QImage image = Grab();
    const VIEWPORT_STRUCT& record = Doc().GetGraphViewport(0);
    const double length = record.span[0] / (3 * record.scale);
    EXPECT_TRUE(ColourNear(image, {length / 2, 0, 0}, 0xFF0000));
    EXPECT_TRUE(ColourNear(image, {0, length / 2, 0}, 0x00FF00));
    EXPECT_FALSE(ColourNear(image, {-length / 2, 0, 0}, 0xFF0000));
}

TEST_F(PartView, DrawsTheDatumFrameOfTheViewport) {
    CFrame frame;
    const double d = projection.Units(100);
    frame.Create(CDPoint{d, d, 0});
    frame.name = "D";
    CDraw figure;
    figure.m_wType = EntityType::Frame;
    AddFigure("D", figure);
    Engine().AddFrame(frame);
    Doc().GetGraphViewport(0).frame = 1;

    Grab();  // the view now keeps its fit
    const QImage image = Grab();
    const VIEWPORT_STRUCT& record = Doc().GetGraphViewport(0);
    const double length = record.span[0] / (3 * record.scale);
    // Its axes start at its origin on the machine, and turn with it.
    EXPECT_TRUE(ColourNear(image, {d + length / 2, d, 0}, 0xFF0000));
    EXPECT_TRUE(ColourNear(image, {d, d + length / 2, 0}, 0x00FF00));

    // A viewport that draws in another frame leaves it out.
    Doc().GetGraphViewport(0).frame = 0;
    EXPECT_FALSE(ColourNear(Grab(), {d + length / 2, d, 0}, 0xFF0000));
}

TEST_F(PartView, DrawsCentreMarksTenPixelsAcrossAtAnyZoom) {
    const CDPoint at{projection.Units(-50), projection.Units(30), 0};
    AddPoint("P", at);
    Grab();
    Doc().GetGraphViewport(0).scale *= 4;
    const QImage image = Grab();
    EXPECT_TRUE(InkNear(image, at + CDPoint{projection.Units(8), 0, 0}, 0));
    EXPECT_FALSE(InkNear(image, at + CDPoint{projection.Units(14), 0, 0}, 1));
}

TEST_F(PartView, ZoomsAllAboutTheStageWhileTheProgramIsEmpty) {
    const CDPoint stage{projection.Units(70), projection.Units(-40), 0};
    Stage().JumpTo({stage.x, stage.y, 0});
    Sleep(200ms);  // the move thread reads the stage every 100 ms
    const double scale = Doc().GetGraphViewport(0).scale;
    Doc().SetGraphZoomMode(GraphZoom::All);
    Grab();
    const VIEWPORT_STRUCT& record = Doc().GetGraphViewport(0);
    EXPECT_NEAR(record.offset[0], -stage.x, 1e-9);
    EXPECT_NEAR(record.offset[1], -stage.y, 1e-9);
    EXPECT_EQ(record.scale, scale);
    ASSERT_TRUE(view->StageMarkAt());
    EXPECT_NEAR(view->StageMarkAt()->x, view->width() / 2, 1);
    EXPECT_NEAR(view->StageMarkAt()->y, view->height() / 2, 1);
}

/// Without a watch thread the read-out's timer is what makes the mark follow the stage.
TEST_F(PartView, TheStageMarkFollowsTheReadOutsTimer) {
    ASSERT_FALSE(Settings().watchThread);
    Sleep(3s);  // the mark stays away while the window settles
    Stage().JumpTo({projection.Units(60), projection.Units(-30), 0});
    Sleep(200ms);
    const CDPoint stage = StagePoint();
    Doc().FindView<CDroView>()->Poll();
    const QPoint wanted = PixelOf(stage);
    EXPECT_TRUE(ServeUntil([&] {
        const std::optional<Point> mark = view->StageMarkAt();
        return mark && std::abs(mark->x - wanted.x()) <= 1 && std::abs(mark->y - wanted.y()) <= 1;
    }));
}

TEST_F(PartView, ZoomsAllToTheProgramWithinTheStage) {
    CDraw line;
    line.m_wType = EntityType::Line;
    SetPoint(line, 2, {0, 0, 0});
    SetPoint(line, 3, {10, 5, 0});
    AddFigure("L", line);
    Doc().SetGraphZoomMode(GraphZoom::All);
    Grab();
    const double travelX = App().Motion().GetAxisConfig(kAxisX).size;
    const double travelY = App().Motion().GetAxisConfig(kAxisY).size;
    const VIEWPORT_STRUCT& record = Doc().GetGraphViewport(0);
    EXPECT_DOUBLE_EQ(record.scale, 0.9 * std::min(travelY / 5, travelX / 10));
    EXPECT_DOUBLE_EQ(record.offset[0], -5);
    EXPECT_DOUBLE_EQ(record.offset[1], -2.5);
    EXPECT_EQ(Doc().GetGraphZoomMode(), GraphZoom::Window);
    // The fit lasts: later paints keep it.
    Grab();
    EXPECT_DOUBLE_EQ(Doc().GetGraphViewport(0).offset[0], -5);
}

TEST_F(PartView, AClickPicksTheStepForTheTeach) {
    const double d = projection.Units(120);
    AddPoint("A", {-d, 0, 0}).Set(KindBit::Point);
    AddPoint("B", {d, d / 2, 0}).Set(KindBit::Point);
    Grab();

    Engine().SetMode(WorkMode::Teach);
    ASSERT_EQ(Engine().Teach(StepKind::Line), TeachResult::Continuing);
    Click({d, d / 2, 0});
    EXPECT_EQ(Engine().GetItemLine(), 2);
    ASSERT_EQ(Engine().GetPickedNames(), std::vector<std::string>{"B"});

    // After a rename the click still finds the step it shows.
    Engine().TeachCancel();
    Engine().SetMode(WorkMode::Idle);
    ASSERT_TRUE(Engine().DoRename("Far"));
    Engine().ChangeActiveTo(0);
    Grab();
    Click({d, d / 2, 0});
    EXPECT_EQ(Engine().GetItemLine(), 2);
}

// A step inserted before a line is worked before it on the next part, so a click on that line's
// figure, or on a later one, picks nothing for it.
TEST_F(PartView, AClickPicksNoStepFromTheInsertLineOn) {
    const double d = projection.Units(120);
    AddPoint("A", {-d, 0, 0}).Set(KindBit::Point);
    AddPoint("B", {d, d / 2, 0}).Set(KindBit::Point);
    Engine().ChangeActiveTo(2);
    Window().Command(CommandId::InsertStep);
    ASSERT_EQ(Engine().GetEditLine(), 2);
    Engine().SetMode(WorkMode::Teach);
    ASSERT_EQ(Engine().Teach(StepKind::Line), TeachResult::Continuing);
    Grab();

    Click({-d, 0, 0});
    EXPECT_EQ(Engine().GetItemLine(), 1);
    EXPECT_EQ(Engine().GetPickedNames(), std::vector<std::string>{"A"});
    Click({d, d / 2, 0});
    EXPECT_EQ(Engine().GetItemLine(), 2);
    EXPECT_EQ(Engine().GetPickedNames(), std::vector<std::string>{"A"})
        << "B lies below the insert";
}

/// A step measured by its own handler from edge points, as a taught program holds it.
CDraw Measured(CEngine& engine, StepKind kind, const std::vector<std::vector<CDPoint>>& sources) {
    CItem step;
    step.m_wKind = kind;
    step.m_strName = "Measured";
    step.m_arrResult.resize(1);
    for (std::size_t n = 0; n < sources.size(); ++n) {
        CItem source;
        source.m_wKind = StepKind::Point;
        source.m_strName = "Edge" + std::to_string(n);
        source.Set(KindBit::PointBuffer);
        source.m_wLight[0] = static_cast<std::uint16_t>(engine.CreatePointBuffer());
        for (const CDPoint& p : sources[n]) {
            CBufferPoint entry;
            p.SetPoint(entry);
            engine.AddPointBuffer(entry, source.m_wLight[0], false);
        }
        step.m_arrName.push_back(source.m_strName);
        engine.AddItem(std::move(source));
    }
    CFeature& handler = *engine.GetFeature(kind);
    EXPECT_TRUE(handler.Calculation(step, false));
    handler.Draw(step);
    engine.GetProgramItems().RemoveAll();
    return step.m_Draw;
}

/// Points on a circle about c of radius r, from angle a to angle b in n even steps.
std::vector<CDPoint> Rim(CDPoint c, double r, double a, double b, int n) {
    std::vector<CDPoint> points;
    for (int i = 0; i < n; ++i) {
        const double t = a + (b - a) * i / (n - 1);
        points.push_back(c + CDPoint{r * std::cos(t), r * std::sin(t), 0});
    }
    return points;
}

TEST_F(PartView, DrawsAMeasuredCircleAsWideAsItsDiameter) {
    Settings().windows.viewPointType = 3;
    const double r = projection.Units(90);
    const CDPoint c{projection.Units(40), projection.Units(-20), 0};
    AddFigure("C", Measured(Engine(), StepKind::Circle,
                            {Rim(c, r, 0, std::numbers::pi, 12),
                             Rim(c, r, std::numbers::pi, 2 * std::numbers::pi, 12)}));
    const QImage image = Grab();
    for (int i = 0; i < 16; ++i) {
        const double t = std::numbers::pi * i / 8;
        EXPECT_TRUE(InkNear(image, c + CDPoint{r * std::cos(t), r * std::sin(t), 0})) << t;
        EXPECT_FALSE(InkNear(image, c + CDPoint{0.8 * r * std::cos(t), 0.8 * r * std::sin(t), 0}))
            << t;
    }
    // Across its centre the ink spans the diameter, to a pixel either side.
    const QPoint centre = PixelOf(c);
    int left = image.width();
    int right = -1;
    for (int x = 0; x < image.width(); ++x) {
        const QRgb pixel = image.pixel(x, centre.y());
        if (pixel != background && (pixel & 0xFFFFFF) != 0xFF0000) {
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    EXPECT_NEAR(right - left, 2 * r * projection.perUnit, 2);
}

TEST_F(PartView, DrawsAMeasuredLineAtItsAngleAndAnArcOverItsSweepEitherWay) {
    Settings().windows.viewPointType = 3;
    const double d = projection.Units(100);
    const double turn = 0.5;  // rad, up from x
    const auto along = [&](double s) { return CDPoint{s * std::cos(turn), s * std::sin(turn), 0}; };
    std::vector<CDPoint> edge;
    for (int i = 0; i <= 10; ++i)
        edge.push_back(along(-d + 0.2 * d * i));
    AddFigure("L", Measured(Engine(), StepKind::Line, {edge}));
    QImage image = Grab();
    for (const double s : {-0.9 * d, -0.4 * d, 0.3 * d, 0.9 * d})
        EXPECT_TRUE(InkNear(image, along(s))) << s;
    // Not mirrored: the line at minus its angle shows nothing away from the origin.
    EXPECT_FALSE(InkNear(image, {0.8 * d * std::cos(turn), -0.8 * d * std::sin(turn), 0}));

    // An arc from 0.3 to 2.0 rad, its points given anticlockwise or clockwise, shows only that
    // sweep, not the rest of its circle.
    const CDPoint c{0, 0, 0};
    for (const bool clockwise : {false, true}) {
        SCOPED_TRACE(clockwise ? "clockwise" : "anticlockwise");
        Engine().GetProgramItems().RemoveAll();
        std::vector<CDPoint> rim = Rim(c, d, 0.3, 2.0, 12);
        if (clockwise)
            std::ranges::reverse(rim);
        AddFigure("A", Measured(Engine(), StepKind::Arc, {rim}));
        image = Grab();
        for (const double t : {0.4, 1.15, 1.9})
            EXPECT_TRUE(InkNear(image, c + CDPoint{d * std::cos(t), d * std::sin(t), 0})) << t;
        for (const double t : {-0.5, 2.6, 1.15 + std::numbers::pi})
            EXPECT_FALSE(InkNear(image, c + CDPoint{d * std::cos(t), d * std::sin(t), 0})) << t;
    }
}

// An arc's name stands by the middle of what the arc covers, counter-clockwise from its start to
// its end, also where the arc runs through 0 degrees.
TEST_F(PartView, NamesAnArcByTheMiddleOfWhatItCovers) {
    Settings().windows.viewTextPos = 1;
    Settings().display.options = 0;
    Settings().windows.viewPointType = 0;
    const double r = projection.Units(100);
    const CDPoint c{projection.Units(-40), projection.Units(-20), 0};
    const struct {
        double start, end, middle;  // degrees
    } arcs[] = {
        {300, 60, 0},
        {200, 20, 290},
        {30, 150, 90},
    };
    for (const auto& arc : arcs) {
        SCOPED_TRACE(fmt::format("{} to {}", arc.start, arc.end));
        Engine().GetProgramItems().RemoveAll();
        const double toRadians = std::numbers::pi / 180;
        CDraw figure;
        figure.m_wType = EntityType::Arc;
        SetPoint(figure, 1, c);
        SetPoint(figure, 2, {r, arc.start * toRadians, arc.end * toRadians});
        AddFigure("Arc1", figure);
        Settings().windows.viewLabel = false;
        const QImage bare = Grab();
        Settings().windows.viewLabel = true;
        const QImage named = Grab();
        // The middle of the pixels that the name changes.
        QPointF sum;
        int ink = 0;
        for (int y = 0; y < named.height(); ++y)
            for (int x = 0; x < named.width(); ++x)
                if (named.pixel(x, y) != bare.pixel(x, y)) {
                    sum += QPointF(x, y);
                    ++ink;
                }
        EXPECT_GT(ink, 10) << "no name in the view";
        if (ink == 0)
            continue;
        const QPointF name = sum / ink;
        const double middleAngle = arc.middle * toRadians;
        const QPointF middle =
            projection.Pixel(c + CDPoint{r * std::cos(middleAngle), r * std::sin(middleAngle), 0});
        EXPECT_LT(QLineF(name, middle).length(), 40)
            << "name at " << name.x() << ", " << name.y() << "; middle at " << middle.x() << ", "
            << middle.y();
    }
}

TEST_F(PartView, DrawsAMeasuredEllipseOnItsEdgeNotMirrored) {
    Settings().windows.viewPointType = 3;
    const double a = projection.Units(110);
    const double b = projection.Units(50);
    const double turn = 0.5;
    const auto onRim = [&](double t) {
        const double x = a * std::cos(t);
        const double y = b * std::sin(t);
        return CDPoint{x * std::cos(turn) - y * std::sin(turn),
                       x * std::sin(turn) + y * std::cos(turn), 0};
    };
    std::vector<std::vector<CDPoint>> halves(2);
    for (int half = 0; half < 2; ++half)
        for (int i = 0; i < 12; ++i)
            halves[half].push_back(onRim(std::numbers::pi * (half + i / 12.0)));
    AddFigure("E", Measured(Engine(), StepKind::MeasureEllipse, halves));
    const QImage image = Grab();
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(InkNear(image, onRim(std::numbers::pi * i / 8))) << i;
    EXPECT_FALSE(InkNear(image, {a * std::cos(turn), -a * std::sin(turn), 0}));
    EXPECT_FALSE(InkNear(image, {1.5 * a * std::cos(turn), 1.5 * a * std::sin(turn), 0}));
}

TEST_F(PartView, RaisesALabelThatWouldFallOnAnotherByOneTextHeight) {
    Settings().windows.viewLabel = true;
    Settings().windows.viewTextPos = 1;
    const CDPoint at{projection.Units(-80), projection.Units(-40), 0};
    // The top of the ink right of the point's plus sign, where the names are written, short of
    // the origin's axes.
    const auto topOfNames = [&](const QImage& image) {
        const QPoint p = PixelOf(at);
        for (int y = 0; y < image.height(); ++y)
            for (int x = p.x() + 14; x < p.x() + 40; ++x)
                if (image.pixel(x, y) != background)
                    return y;
        return -1;
    };
    const int installed = Settings().display.options;
    const struct {
        const char* what;
        int options;
        int raised;
    } cases[] = {
        {"placed once", 1, 12},
        {"written where asked", 0, 0},
        // Named only in a large view, as installed: a pile of names at one spot is unreadable.
        {"as installed, in the large view", installed, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Settings().display.options = c.options;
        if (c.options == installed) {
            Command(CommandId::MaximumView);
            ASSERT_TRUE(ServeUntil([&] { return view->height() >= 400; }));
        }
        Engine().GetProgramItems().RemoveAll();
        AddPoint("Hole", at);
        const int alone = topOfNames(Grab());
        ASSERT_GE(alone, 0);
        AddPoint("Slot", at);
        const int both = topOfNames(Grab());
        EXPECT_NEAR(alone - both, c.raised, 1);
    }
}

// Names are stacked by a text height on the screen, so a zoom in either direction must neither
// pile them on one another nor spread them apart.
TEST_F(PartView, LabelsStayOneTextHeightApartWhateverTheZoom) {
    Settings().windows.viewLabel = true;
    Settings().windows.viewTextPos = 1;
    Settings().display.options = 1;
    const CDPoint at{projection.Units(-120), projection.Units(-60), 0};
    AddPoint("Hole", at);
    AddPoint("Slot", at);
    // The rows right of the point's plus sign that hold the names' ink, top to bottom, well
    // short of the origin's axes and the stage mark.
    const auto inkedRows = [&](const QImage& image) {
        const QPoint p = PixelOf(at);
        std::vector<int> rows;
        for (int y = std::max(p.y() - 60, 0); y < std::min(p.y() + 20, image.height()); ++y)
            for (int x = p.x() + 10; x < p.x() + 28; ++x)
                if (const QRgb pixel = image.pixel(x, y);
                    pixel != background && !IsAxisColour(pixel)) {
                    rows.push_back(y);
                    break;
                }
        return rows;
    };
    const auto spread = [&] {
        const std::vector<int> rows = inkedRows(Grab());
        return rows.empty() ? -1 : rows.back() - rows.front();
    };
    const int placed = spread();
    ASSERT_GT(placed, 12);
    // Out to half the scale, then in to one and a half.
    for (const double zoom : {0.5, 3.0}) {
        SCOPED_TRACE(zoom);
        Doc().GetGraphViewport(0).scale *= zoom;
        const QImage image = Grab();  // takes the new scale into the projection
        ASSERT_TRUE(image.rect().contains(PixelOf(at)));
        EXPECT_NEAR(spread(), placed, 1);
    }
}

// A name at a point by the pane's edge is drawn whole, within the pane, as it is in the middle.
TEST_F(PartView, KeepsANameByThePanesEdgeWhole) {
    Settings().windows.viewTextPos = 1;
    Settings().display.options = 0;
    CDraw& point = AddPoint("Straight1", {}).m_Draw;
    Settings().windows.viewPointType = 0;  // a dot, which the name cannot hide
    Grab();
    // The pixels that the name changes, against the same picture drawn without names.
    const auto nameInk = [&](const CDPoint& at) {
        SetPoint(point, 1, at);
        Settings().windows.viewLabel = false;
        const QImage bare = Grab();
        Settings().windows.viewLabel = true;
        const QImage named = Grab();
        int ink = 0;
        for (int y = 0; y < named.height(); ++y)
            for (int x = 0; x < named.width(); ++x)
                ink += named.pixel(x, y) != bare.pixel(x, y);
        return ink;
    };
    // Where a pixel of the pane lies in the drawing.
    const auto drawn = [&](double x, double y) {
        return CDPoint{projection.Units(x - projection.width / 2.0) - projection.offset[0],
                       projection.Units(projection.height / 2.0 - y) - projection.offset[1], 0};
    };
    const int whole = nameInk(drawn(60, projection.height / 2.0));
    ASSERT_GT(whole, 30);
    const struct {
        const char* edge;
        CDPoint at;
    } cases[] = {
        {"right", drawn(projection.width - 12, projection.height / 2.0)},
        {"top", drawn(60, 3)},
        {"top right", drawn(projection.width - 12, 3)},
    };
    for (const auto& [edge, at] : cases) {
        SCOPED_TRACE(edge);
        ASSERT_TRUE(QRect(0, 0, projection.width, projection.height).contains(PixelOf(at)));
        EXPECT_NEAR(nameInk(at), whole, 2);
    }
}

/// Where the label cache puts a new label among those placed before it, with text one unit high
/// and characters 0.8 units wide: raised over each one whose text it would run into, from
/// either side, and left where it falls clear.
TEST(LabelPlaces, ALabelIsRaisedOverEveryLabelItWouldRunIntoFromEitherSide) {
    struct Label {
        double x, y;
        int length;
    };
    const struct {
        const char* what;
        std::vector<Label> before;
        Label added;
        double y;
    } cases[] = {
        {"starting within the one before", {{0, 0, 7}}, {2, 0, 7}, 1},
        {"starting left of it and running into it", {{2, 0, 7}}, {0, 0, 7}, 1},
        {"ending short of it", {{6, 0, 7}}, {0, 0, 7}, 0},
        {"starting past its end", {{0, 0, 5}}, {4.5, 0, 7}, 0},
        {"two rows above it", {{0, 0, 7}}, {1, 2, 7}, 2},
        {"a third over both", {{0, 0, 7}, {1, 0, 7}}, {0.5, 0, 7}, 2},
        {"three names at one spot, the last between", {{-1, 0, 7}, {1, 0, 7}}, {0, 0, 5}, 2},
    };
    for (const auto& c : cases) {
        CDrawerTable table;
        int line = 0;
        for (const Label& label : c.before) {
            table.SetCurrentLine(line++);
            ASSERT_TRUE(table.GetLabelSlot(label.x, label.y, 1.0, label.length));
        }
        table.SetCurrentLine(line);
        const CLabelSlot* placed = table.GetLabelSlot(c.added.x, c.added.y, 1.0, c.added.length);
        ASSERT_TRUE(placed) << c.what;
        EXPECT_DOUBLE_EQ(placed->y, c.y) << c.what;
        EXPECT_DOUBLE_EQ(placed->x, c.added.x) << c.what;
    }
}

/// Lines that draw no name leave nothing on the picture, so a name at the part's origin after
/// them stays beside its figure.
TEST(LabelPlaces, NoLabelIsRaisedOverTheLinesThatDrawNone) {
    for (const double x : {0.0, -2.0}) {
        CDrawerTable table;
        table.SetCurrentLine(1);
        ASSERT_TRUE(table.GetLabelSlot(5, 5, 1.0, 7));
        table.SetCurrentLine(2);
        const CLabelSlot* placed = table.GetLabelSlot(x, 0, 1.0, 7);
        ASSERT_TRUE(placed);
        EXPECT_DOUBLE_EQ(placed->y, 0) << "at " << x;
        table.SetCurrentLine(0);
        const CLabelSlot* blank = table.GetLabelSlot(5, 5, 1.0, 7);
        ASSERT_TRUE(blank);
        EXPECT_EQ(blank->stacked, 0);
    }
}

/// The rule of the label cache as the operator sees it, walked the plain way: a new label goes
/// down the labels placed before it, the last first, and each one its text runs into from where
/// it stands now raises it one text height over that label's stack. The lines without a name
/// before it keep an empty place, which raises nothing.
std::vector<CLabelSlot> PlacedOneByOne(const std::vector<std::optional<CLabelSlot>>& asked,
                                       const std::vector<double>& heights) {
    std::vector<CLabelSlot> placed;
    for (std::size_t line = 0; line < asked.size(); ++line) {
        if (!asked[line])
            continue;
        CLabelSlot slot = *asked[line];
        const double h = heights[line];
        const auto width = [h](const CLabelSlot& label) { return 0.8 * h * label.textLength; };
        CLabelSlot* below = nullptr;
        for (auto other = placed.rbegin(); other != placed.rend(); ++other) {
            if (*other == CLabelSlot{} || other->x > slot.x + width(slot) ||
                slot.x > other->x + width(*other) || other->y - 1.5 * h > slot.y ||
                slot.y > other->y + 0.5 * h)
                continue;
            if (below)
                --below->stacked;
            ++other->stacked;
            slot.y = other->y + other->stacked * h;
            below = &*other;
        }
        placed.resize(line);
        placed.push_back(slot);
    }
    return placed;
}

/// However many names there are, each lands where the plain walk puts it: names crowded
/// together, piled at one spot, on the borders of the grid's cells, around the origin between
/// lines that draw none, far from it, while the text height changes a little from one name to
/// the next, and placed again after a zoom.
TEST(LabelPlaces, EveryLabelLandsWhereTheWalkOverAllEarlierOnesPutsIt) {
    std::mt19937 random{7};
    std::uniform_real_distribution<double> crowd{-20.0, 20.0};
    std::uniform_int_distribution<int> length{1, 14};
    const struct {
        const char* what;
        std::function<std::optional<CLabelSlot>(int line)> ask;
        double heightSpread;
        bool zoomed = false;
    } cases[] = {
        {"crowded", [&](int) { return CLabelSlot{.x = crowd(random), .y = crowd(random)}; }, 0},
        {"piled at one spot", [](int) { return CLabelSlot{.x = 3, .y = -2}; }, 0},
        {"on the cells' borders",
         [&](int) {
             return CLabelSlot{.x = 8.0 * std::floor(crowd(random) / 4),
                               .y = std::floor(crowd(random) / 2)};
         },
         0},
        {"about the origin, every third line without a name",
         [&](int line) -> std::optional<CLabelSlot> {
             if (line % 3 == 1)
                 return std::nullopt;
             return CLabelSlot{.x = crowd(random) / 8, .y = crowd(random) / 8};
         },
         0},
        {"far out", [&](int) { return CLabelSlot{.x = 1e7 + crowd(random), .y = -1e7}; }, 0},
        {"beyond the grid's outermost cells",
         [&](int) { return CLabelSlot{.x = -1e12 + crowd(random), .y = 1e12 + crowd(random)}; }, 0},
        {"as the text height changes",
         [&](int) { return CLabelSlot{.x = crowd(random), .y = crowd(random)}; }, 0.05},
        {"placed again after a zoom",
         [&](int) { return CLabelSlot{.x = crowd(random), .y = crowd(random)}; }, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::uniform_real_distribution<double> height{1.0 - c.heightSpread, 1.0 + c.heightSpread};
        std::vector<std::optional<CLabelSlot>> asked;
        std::vector<double> heights;
        for (int line = 0; line < 1500; ++line) {
            std::optional<CLabelSlot> slot = c.ask(line);
            if (slot) {
                slot->requestedX = slot->x;
                slot->requestedY = slot->y;
                slot->textLength = length(random);
            }
            asked.push_back(slot);
            heights.push_back(height(random));
        }
        CDrawerTable table;
        const auto placeAll = [&](double zoom) {
            for (std::size_t line = 0; line < asked.size(); ++line) {
                if (!asked[line])
                    continue;
                table.SetCurrentLine(static_cast<int>(line));
                ASSERT_TRUE(table.GetLabelSlot(asked[line]->x, asked[line]->y, zoom * heights[line],
                                               asked[line]->textLength));
            }
        };
        if (c.zoomed) {
            // At twice the text height first; the zoom then forgets those places.
            placeAll(2);
            table.SetScale(1.5);
        }
        placeAll(1);
        const std::vector<CLabelSlot> expected = PlacedOneByOne(asked, heights);
        int wrong = 0;
        for (std::size_t line = 0; line < expected.size(); ++line) {
            table.SetCurrentLine(static_cast<int>(line));
            const CLabelSlot* placed = table.GetLabelSlot(0, 0, 1, 0);
            ASSERT_TRUE(placed);
            wrong += *placed != expected[line];
        }
        EXPECT_EQ(wrong, 0);
    }
}

}  // namespace
}  // namespace kep
