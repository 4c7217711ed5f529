#include <QImage>
#include <QTest>
#include <cmath>
#include <functional>
#include <numbers>

#include "app/frames/main_frame.h"
#include "app/graphics/part_view.h"
#include "engine/core/records/item.h"
#include "engine/core/records/item_array.h"
#include "engine/geometry/frame.h"
#include "tests/kit/app/plain_steps.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

constexpr int kAllFigures = 15;

void SetPoint(CDraw& figure, int n, CDPoint p) {
    figure.SetPoint(static_cast<std::size_t>(n - 1), p.x, p.y, p.z);
}

/// Where a drawing point lands on the image, from the orthographic projection of the main viewport:
/// the larger span fills the shorter side of the window, at the viewport's scale.
struct Projection {
    QPointF Pixel(const CDPoint& p) const {
        return {width / 2.0 + (p.x + offset[0]) * perUnit,
                height / 2.0 - (p.y + offset[1]) * perUnit};
    }
    /// A length in drawing units that shows as that many pixels.
    double Units(double pixels) const { return pixels / perUnit; }

    int width;
    int height;
    std::array<double, 3> offset;
    double perUnit;
};

class PartView : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 3000, .simulated = true});
        Settings().display.drawFeature = kAllFigures;
        Settings().windows.viewLabel = false;
        Settings().windows.viewNumber = false;
        Settings().windows.viewValue = false;
        view = Doc().FindView<CKEView>();
        ASSERT_NE(view, nullptr);
        Window();
        // The page on which this machine shows the part graphics beside the picture.
        App().MainFrame().ShowPage(Page::Result);
        ASSERT_TRUE(ServeUntil([&] { return view->isVisible() && view->height() > 100; }));
        Grab();
    }

    QImage Grab() {
        QImage image = view->grabFramebuffer();
        const VIEWPORT_STRUCT& record = Doc().GetGraphViewport(0);
        const double a = std::max(record.span[0], record.span[1]) / 2;
        const int shorter = std::min(image.width(), image.height());
        projection = {image.width(), image.height(), record.offset,
                      shorter / (2 * a) * record.scale};
        background = image.pixel(1, image.height() - 2);
        return image;
    }

    /// Whether anything but the background and the origin's axes lies within a few pixels.
    bool InkNear(const QImage& image, const CDPoint& p, int reach = 2) const {
        return ColourNear(image, p, reach, [&](QRgb pixel) {
            const QRgb rgb = pixel & 0xFFFFFF;
            return pixel != background && rgb != 0xFF0000 && rgb != 0x00FF00 && rgb != 0x0000FF;
        });
    }

    bool ColourNear(const QImage& image, const CDPoint& p, QRgb colour) const {
        return ColourNear(image, p, 1, [&](QRgb pixel) { return (pixel & 0xFFFFFF) == colour; });
    }

    bool ColourNear(const QImage& image, const CDPoint& p, int reach,
                    const std::function<bool(QRgb)>& wanted) const {
        const QPointF at = projection.Pixel(p);
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) {
                const QPoint q(static_cast<int>(std::lround(at.x())) + dx,
                               static_cast<int>(std::lround(at.y())) + dy);
                if (image.valid(q) && wanted(image.pixel(q)))
                    return true;
            }
        }
        return false;
    }

    void Click(const CDPoint& p) {
        const QPoint at = projection.Pixel(p).toPoint();
        QTest::mouseMove(view, at);
        QApplication::processEvents();
        QTest::mouseClick(view, Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }

    /// Drawn in the normal colour: the active line, which is highlighted, is an empty step.
    CItem& AddFigure(const std::string& name, const CDraw& figure) {
        if (Engine().GetTotal() == 0)
            AddPlainStep("Blank");
        CItem& item = AddPlainStep(name);
        Engine().SetActiveLine(0);
        item.m_Draw = figure;
        item.m_Draw.m_strName = name;
        return item;
    }

    CKEView* view = nullptr;
    Projection projection{};
    QRgb background = 0;
};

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

TEST_F(PartView, AClickPicksTheStepForTheTeach) {
    const double d = projection.Units(120);
    Settings().windows.viewPointType = 1;
    CDraw point;
    point.m_wType = EntityType::Point;
    SetPoint(point, 1, {-d, 0, 0});
    AddFigure("A", point).Set(KindBit::Point);
    SetPoint(point, 1, {d, d / 2, 0});
    AddFigure("B", point).Set(KindBit::Point);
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

}  // namespace
}  // namespace kep
