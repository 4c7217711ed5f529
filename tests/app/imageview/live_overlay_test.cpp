// A drawing laid over the live video by the image view, for a camera whose frames the program
// paints itself.

#include <gtest/gtest.h>

#include <QApplication>
#include <cmath>
#include <memory>

#include "app/document/commands/cad_commands.h"
#include "app/document/document.h"
#include "app/imageview/image_view.h"
#include "app/shell/devices.h"
#include "app/shell/system_settings.h"
#include "engine/core/control.h"
#include "engine/engine.h"
#include "engine/output/draw_list.h"
#include "platform/drawing/view_window.h"
#include "sim/sim_camera.h"
#include "sim/sim_stage.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

constexpr std::uint32_t kOverlayColor = 0x00FF8000;  // a blue that no grey video shows
constexpr double kPixel = 0.001;                     // inches
constexpr int kRadius = 100;                         // pixels

/// A camera whose frames the program copies to the screen: it never paints the window itself.
class CopiedCamera : public CSimCamera {
public:
    using CSimCamera::CSimCamera;
    int GetClearType() const override { return 20; }
    void SetWnd(ViewWindow*) override {}
};

class LiveOverlay : public ProgramTest {
protected:
    void SetUp() override {
        StartOptions options{.splash = false};
        options.devices = [] {
            auto stage = std::make_unique<SimStage>();
            auto camera = std::make_unique<CopiedCamera>(*stage);
            return Devices{.motion = std::move(stage), .camera = std::move(camera)};
        };
        Start({.model = 3000, .simulated = true, .options = std::move(options)});
        Settings().videoOverlayInUse = true;
        Settings().display.cadOverlayColor = kOverlayColor;
        Settings().tool.hide = true;
        Engine().ClearTool();
        Engine().GetControl().pixelX = Engine().GetControl().pixelY = kPixel;
        ASSERT_TRUE(Settings().IsLiveSource());

        // A circle about the middle of the picture.
        CDraw0 circle;
        circle.m_wType = EntityType::Circle;
        circle.m_fValue = {1.5F, -0.5F, 0, static_cast<float>(kRadius * kPixel)};
        drawing.Add(circle);
    }

    static CImageView& View() { return *Doc().FindView<CImageView>(); }

    /// How far each pixel of the overlay's colour lies from the picture's middle, in image
    /// pixels.
    static std::vector<double> OverlaidDistances() {
        View().Invalidate();
        QApplication::processEvents();
        View().Client().repaint();
        const Picture shown = View().Window().Client().ToPicture();
        const Size image = App().Camera().GetImageSize();
        const double zoom = View().Layout().zoom;
        const double middleX = View().ImageToClientX(image.width / 2);
        const double middleY = View().ImageToClientY(image.height / 2);
        std::vector<double> distances;
        for (int y = 0; y < shown.Height(); ++y) {
            for (int x = 0; x < shown.Width(); ++x) {
                if (shown.ColorAt(x, y) == Color::FromStored(kOverlayColor))
                    distances.push_back(std::hypot(x - middleX, y - middleY) / zoom);
            }
        }
        return distances;
    }

    CDrawList drawing;
};

TEST_F(LiveOverlay, ADrawingShowsOverTheVideoWhileItsLayerIsOn) {
    ASSERT_DOUBLE_EQ(View().Layout().zoom, 1.0);
    DrawOverlaySurfaceGraphics(Doc(), &drawing);
    EXPECT_TRUE(OverlaidDistances().empty()) << "the graphics layer starts off";

    SetOverlaySurfaceLayer(Doc(), CImageView::kGraphicsLayer, true);
    const std::vector<double> distances = OverlaidDistances();
    // The circle's outline, and the cross at its centre. A closed line of pixels that touch at
    // their corners takes about 4 sqrt(2) r of them.
    ASSERT_GT(distances.size(), 5 * kRadius);
    int onOutline = 0;
    for (const double distance : distances) {
        EXPECT_TRUE(distance <= 2 || std::abs(distance - kRadius) <= 1) << distance;
        onOutline += distance > 2 ? 1 : 0;
    }
    EXPECT_GT(onOutline, 5 * kRadius);

    SetOverlaySurfaceLayer(Doc(), CImageView::kGraphicsLayer, false);
    EXPECT_TRUE(OverlaidDistances().empty());
    EXPECT_EQ(View().OverlayLayers(), CImageView::kToolLayer) << "the tools stay";

    // Drawn again without a drawing, the layer is empty.
    SetOverlaySurfaceLayer(Doc(), CImageView::kGraphicsLayer, true);
    ASSERT_FALSE(OverlaidDistances().empty());
    DrawOverlaySurfaceGraphics(Doc(), nullptr);
    EXPECT_TRUE(OverlaidDistances().empty());
}

TEST_F(LiveOverlay, AStillPictureOrAViewWithoutTheOverlayShowsNoLayer) {
    DrawOverlaySurfaceGraphics(Doc(), &drawing);
    SetOverlaySurfaceLayer(Doc(), CImageView::kGraphicsLayer, true);
    ASSERT_FALSE(OverlaidDistances().empty());
    Settings().videoOverlayInUse = false;
    EXPECT_TRUE(OverlaidDistances().empty());
    Settings().videoOverlayInUse = true;
    Settings().system.imageSource = ImageSource::Captured;
    EXPECT_TRUE(OverlaidDistances().empty());
}

}  // namespace
}  // namespace kep
