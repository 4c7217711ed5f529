// The part graphics in the real window, with a way to tell where a drawing point shows.
#pragma once

#include <QImage>
#include <QTest>
#include <functional>

#include "app/frames/main_frame.h"
#include "app/graphics/part_view.h"
#include "engine/core/records/item.h"
#include "engine/geometry/frame.h"
#include "tests/kit/app/plain_steps.h"
#include "tests/kit/app/program_test.h"

namespace kep {

inline constexpr int kAllFigures = 15;

inline void SetPoint(CDraw& figure, int n, CDPoint p) {
    figure.SetPoint(static_cast<std::size_t>(n - 1), p.x, p.y, p.z);
}

/// The origin's axes are drawn in pure red, green and blue.
inline bool IsAxisColour(QRgb pixel) {
    const QRgb rgb = pixel & 0xFFFFFF;
    return rgb == 0xFF0000 || rgb == 0x00FF00 || rgb == 0x0000FF;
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
    /// A machine with a stage, whose graphics are beside the picture on the result page.
    virtual ProgramSpec Machine() const { return {.model = 3000, .simulated = true}; }
    virtual CKEView* FindGraphics() const { return Doc().FindView<CKEView>(); }
    /// The page on which this machine shows the part graphics beside the picture.
    virtual Page GraphicsPage() const { return Page::Result; }
    /// Half the side of the projection, from the larger span of the viewport.
    virtual double HalfSide(double span) const { return span / 2; }

    void SetUp() override {
        Start(Machine());
        Settings().display.drawFeature = kAllFigures;
        Settings().windows.viewLabel = false;
        Settings().windows.viewNumber = false;
        Settings().windows.viewValue = false;
        view = FindGraphics();
        ASSERT_NE(view, nullptr);
        Window();
        App().MainFrame().ShowPage(GraphicsPage());
        ASSERT_TRUE(ServeUntil([&] { return view->isVisible() && view->height() > 100; }));
        Grab();
    }

    QImage Grab() {
        QImage image = view->grabFramebuffer();
        const VIEWPORT_STRUCT& record = Doc().GetGraphViewport(0);
        const double a = HalfSide(std::max(record.span[0], record.span[1]));
        const int shorter = std::min(image.width(), image.height());
        projection = {image.width(), image.height(), record.offset,
                      shorter / (2 * a) * record.scale};
        background = image.pixel(1, image.height() - 2);
        return image;
    }

    /// Whether anything but the background and the origin's axes lies within a few pixels.
    bool InkNear(const QImage& image, const CDPoint& p, int reach = 2) const {
        return ColourNear(image, p, reach,
                          [&](QRgb pixel) { return pixel != background && !IsAxisColour(pixel); });
    }

    bool ColourNear(const QImage& image, const CDPoint& p, QRgb colour) const {
        return ColourNear(image, p, 1, [&](QRgb pixel) { return (pixel & 0xFFFFFF) == colour; });
    }

    QPoint PixelOf(const CDPoint& p) const { return projection.Pixel(p).toPoint(); }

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

    /// Drawn in the normal colour: the active line, which is highlighted, is an empty step. As in
    /// a taught program, the base frame lies where the stage stood at the first step.
    CItem& AddFigure(const std::string& name, const CDraw& figure) {
        if (Engine().GetFrameTotal() == 0) {
            CFrame base;
            base.name = kBaseFrameName;
            Engine().AddFrame(base);
        }
        if (Engine().GetTotal() == 0)
            AddPlainStep("Blank");
        CItem& item = AddPlainStep(name);
        Engine().SetActiveLine(0);
        item.m_Draw = figure;
        item.m_Draw.m_strName = name;
        return item;
    }

    /// A point step, marked by a plus sign.
    CItem& AddPoint(const std::string& name, const CDPoint& at) {
        Settings().windows.viewPointType = 1;
        CDraw point;
        point.m_wType = EntityType::Point;
        SetPoint(point, 1, at);
        return AddFigure(name, point);
    }

    CKEView* view = nullptr;
    Projection projection{};
    QRgb background = 0;
};

}  // namespace kep
