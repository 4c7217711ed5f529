// The edge points a tested tool found, as the screen shows them over a picture that the camera
// paints itself.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <cmath>
#include <numbers>
#include <string>

#include "app/imageview/image_view.h"
#include "engine/tools/finders/tool_types.h"
#include "sim/literals.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/engine/image_tools.h"

namespace kep {
namespace {

constexpr PartPoint kHole{9.0_mm, 4.0_mm};
constexpr double kDiameter = 2.0_mm;
constexpr double kDegree = std::numbers::pi / 180;

bool Near(QColor seen, QColor colour) {
    return std::abs(seen.red() - colour.red()) < 60 &&
           std::abs(seen.green() - colour.green()) < 60 &&
           std::abs(seen.blue() - colour.blue()) < 60;
}

class EdgePointColour : public ProgramTest {
protected:
    /// Starts with this profile, aims the Circle tool at the hole and presses Test Tool.
    QImage TestToolOnTheHole(const std::string& profile) {
        Start({.model = 3000,
               .simulated = true,
               .part = Part{}.Hole(kHole, kDiameter),
               .profile = profile});
        WindowDriver window = Window();
        window.Command(CommandId::CircleTool);
        AimToolAt(Engine(), Stage(), Camera(), ToolType::Circle, kHole);
        window.Command(CommandId::TestTool);
        auto* image = Doc().FindView<CImageView>();
        EXPECT_NE(image, nullptr);
        if (!image || !ServeUntil([&] { return image->isVisible(); }))
            return {};
        EXPECT_DOUBLE_EQ(image->Layout().zoom, 1.0);
        QApplication::processEvents();
        const Size camera = Engine().GetCameraImageSize();
        centre = {image->ImageToClientX(camera.width / 2),
                  image->ImageToClientY(camera.height / 2)};
        QWidget& client = image->Client();
        return window.Screenshot("edge_points_tested_circle")
            .copy(QRect{client.mapTo(client.window(), QPoint{0, 0}), client.size()});
    }

    /// Of twelve directions about the hole's centre, 30 degrees apart, those where a pixel of
    /// `colour` lies within two pixels of the hole's edge.
    int DirectionsMarked(const QImage& shown, QColor colour) const {
        const double radius = kDiameter / 2 / Engine().GetControl().pixelX;
        int marked = 0;
        for (int k = 0; k < 12; ++k) {
            bool found = false;
            // The tool takes every second ray and may drop a few: look a few degrees aside.
            for (double angle = (30 * k - 4) * kDegree; angle <= (30 * k + 4) * kDegree && !found;
                 angle += kDegree) {
                for (double along = -2; along <= 2 && !found; along += 0.5) {
                    const int x = static_cast<int>(
                        std::lround(centre.x + (radius + along) * std::cos(angle)));
                    const int y = static_cast<int>(
                        std::lround(centre.y - (radius + along) * std::sin(angle)));
                    found = shown.rect().contains(x, y) && Near(shown.pixelColor(x, y), colour);
                }
            }
            marked += found ? 1 : 0;
        }
        return marked;
    }

    /// The picture's middle, where the hole is seen, in the view's client.
    Point centre;
};

// The edge points take the colour set for them, red unless another is chosen; the tool's own
// marks keep theirs.
TEST_F(EdgePointColour, ATestedToolShowsItsEdgePointsInTheColourSetForThem) {
    const QColor orange{255, 128, 0};
    const struct {
        std::string profile;
        QColor colour;
    } cases[] = {
        {"", Qt::red},
        {"[Vision]\nShowEdgeColor=" + std::to_string(0x0080FF) + "\n", orange},
    };
    for (const auto& [profile, colour] : cases) {
        SCOPED_TRACE(colour.name().toStdString());
        const QImage shown = TestToolOnTheHole(profile);
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(DirectionsMarked(shown, colour), 12);
        EXPECT_EQ(DirectionsMarked(shown, Qt::cyan), 0);
    }
}

}  // namespace
}  // namespace kep
