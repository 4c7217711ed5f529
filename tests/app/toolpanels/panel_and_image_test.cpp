// What is typed in a panel is what the image view paints.

#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <optional>

#include "app/imageview/image_view.h"
#include "panel_test.h"
#include "platform/drawing/view_window.h"
#include "support/picture/lead_image.h"

namespace kep {
namespace {

class PanelAndImage : public PanelTest {
protected:
    void SetUp() override {
        // Grey, so that only the tool is red.
        Picture picture{{1280, 1024}, 24};
        for (int y = 0; y < 1024; ++y)
            for (int x = 0; x < 1280; ++x)
                picture.SetColor(x, y, Color::Grey(static_cast<std::uint8_t>(60 + (x + y) % 90)));
        const auto path = home / "part.bmp";
        ASSERT_TRUE(CLeadImage{picture}.Save(path));
        Start({.model = 30, .options = {.splash = false, .image = path}});
    }

    static CImageView& View() { return *Doc().FindView<CImageView>(); }

    /// The box round every red pixel of the image view.
    static std::optional<Rect> RedBox() {
        // Twice: a drawing that was waiting for the first paint may show a mark of the tool as it
        // was before the last edit.
        for (int pass = 0; pass < 2; ++pass) {
            View().Invalidate();
            QApplication::processEvents();
            View().Client().repaint();
        }
        const Picture shown = View().Window().Client().ToPicture();
        std::optional<Rect> box;
        for (int y = 0; y < shown.Height(); ++y)
            for (int x = 0; x < shown.Width(); ++x) {
                if (shown.ColorAt(x, y) != kRed)
                    continue;
                const Rect pixel{x, y, x + 1, y + 1};
                box = box ? Rect{std::min(box->left, x), std::min(box->top, y),
                                 std::max(box->right, x + 1), std::max(box->bottom, y + 1)}
                          : pixel;
            }
        return box;
    }

    static Point Middle(const Rect& box) {
        return {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    }

    /// Where the view shows the tool's centre.
    static Point ToolOnClient() {
        const Point at = Engine().GetToolPos();
        return {View().ImageToClientX(at.x), View().ImageToClientY(at.y)};
    }
};

TEST_F(PanelAndImage, TypingMovesSizesAndTurnsThePaintedOutline) {
    Activate(ToolType::Circle);
    WindowDriver panel = Driver();
    panel.Type("R", "60");
    panel.Type("r", "40");
    const double zoom = View().Layout().zoom;
    const auto before = RedBox();
    ASSERT_TRUE(before);
    EXPECT_NEAR(Middle(*before).x, ToolOnClient().x, 1);
    EXPECT_NEAR(Middle(*before).y, ToolOnClient().y, 1);

    // Right and up, as the panel counts from the image centre.
    panel.Type(Id::CenterX, "100");
    panel.Type(Id::CenterY, "50");
    const auto moved = RedBox();
    ASSERT_TRUE(moved);
    EXPECT_NEAR(Middle(*moved).x - Middle(*before).x, 100 * zoom, 1.5);
    EXPECT_NEAR(Middle(*moved).y - Middle(*before).y, -50 * zoom, 1.5);
    EXPECT_NEAR(Middle(*moved).x, ToolOnClient().x, 1);

    panel.Type("R", "90");
    const auto grown = RedBox();
    ASSERT_TRUE(grown);
    EXPECT_NEAR(grown->Width() - moved->Width(), 60 * zoom, 2);
    EXPECT_NEAR(grown->Height() - moved->Height(), 60 * zoom, 2);

    // A long, narrow edge tool, turned a quarter, stands up.
    Activate(ToolType::Edge);
    WindowDriver edge = Driver();
    edge.Type(Id::Length, "300");
    edge.Type(Id::Width, "40");
    edge.Type(EngineText::Angle, "0");
    const auto lying = RedBox();
    edge.Type(EngineText::Angle, "90");
    const auto standing = RedBox();
    ASSERT_TRUE(lying && standing);
    EXPECT_GT(lying->Width(), 2 * lying->Height());
    EXPECT_GT(standing->Height(), 2 * standing->Width());
    EXPECT_NEAR(Middle(*standing).x, Middle(*lying).x, 2);
    EXPECT_NEAR(Middle(*standing).y, Middle(*lying).y, 2);
    Window().Screenshot("panel_in_window_model30");
}

}  // namespace
}  // namespace kep
