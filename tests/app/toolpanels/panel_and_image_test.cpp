// What is typed in a panel is what the image view paints.

#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/imageview/image_view.h"
#include "devbase/util/constants.h"
#include "devbase/zoom/zoom.h"
#include "engine/core/control.h"
#include "panel_test.h"
#include "platform/drawing/view_window.h"
#include "support/picture/lead_image.h"
#include "tests/kit/ui/mouse_drag.h"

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

    static void Drag(Point from, Point to) {
        DragWithLeftButton(View().Client(), from, to, 6);
        QApplication::processEvents();
    }

    /// A black disc of radius 50 in the middle of a white 640 x 480 picture, opened in the view.
    std::filesystem::path OpenDisc() const {
        Picture disc{{640, 480}, 24};
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                disc.SetColor(x, y, std::hypot(x - 320, y - 240) < 50 ? kBlack : kWhite);
        const auto path = home / "disc.bmp";
        EXPECT_TRUE(CLeadImage{disc}.Save(path));
        EXPECT_TRUE(Doc().OpenImageFile(path));
        return path;
    }

    /// A ring from radius 20 to 80 about the image's centre, run once; gives its panel.
    WindowDriver TestCircleToolOnTheDisc() {
        Activate(ToolType::Circle);
        WindowDriver panel = Driver();
        panel.Type(Id::CenterX, "0");
        panel.Type(Id::CenterY, "0");
        panel.Type("R", "80");
        panel.Type("r", "20");
        Command(CommandId::TestTool);
        QApplication::processEvents();
        EXPECT_GT(std::stoi(panel.TextOf(Id::Points)), 20);
        return panel;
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

// At every zoom and scroll, what is typed and what is dragged end up alike in the engine, the
// panel and the painted outline.
TEST_F(PanelAndImage, PanelOutlineAndEngineAgreeAtEveryZoomAndScroll) {
    struct Setting {
        const char* name;
        int zoomIns;
        bool fit;
        Point scrolled;
    };
    const Setting settings[] = {
        {"zoom 1", 0, false, {0, 0}},
        {"zoom 1, scrolled", 0, false, {150, 120}},
        {"zoom 2, scrolled", 2, false, {700, 500}},
        {"fit", 0, true, {0, 0}},
    };
    Activate(ToolType::Circle);
    WindowDriver panel = Driver();
    for (const Setting& setting : settings) {
        SCOPED_TRACE(setting.name);
        for (int i = 0; i < setting.zoomIns; ++i)
            Command(CommandId::ImageZoomIn);
        if (setting.fit)
            Command(CommandId::ImageZoomFit);
        QApplication::processEvents();
        View().ScrollImageTo(setting.scrolled);
        const double zoom = View().Layout().zoom;
        const auto text = [](int value) { return std::to_string(value); };

        // Typed: the middle of what the view shows, counted from the image centre.
        const Point origin = View().GetViewOrigin();
        const int x = static_cast<int>((origin.x + View().Client().width() / 2) / zoom) - 640;
        const int y = 512 - static_cast<int>((origin.y + View().Client().height() / 2) / zoom);
        panel.Type(Id::CenterX, text(x));
        panel.Type(Id::CenterY, text(y));
        panel.Type("R", "50");
        panel.Type("r", "30");
        EXPECT_EQ(Engine().GetToolPos0(), (Point{x, y}));
        EXPECT_EQ(Engine().GetToolSize(), (ToolSize{30, 50}));
        const auto typed = RedBox();
        ASSERT_TRUE(typed);
        EXPECT_NEAR(Middle(*typed).x, ToolOnClient().x, 1.5);
        EXPECT_NEAR(Middle(*typed).y, ToolOnClient().y, 1.5);
        // The outer ring at the zoom, with handles of a fixed size on the screen round it.
        EXPECT_GE(typed->Width(), 100 * zoom - 2);
        EXPECT_LE(typed->Width(), 100 * zoom + 24);

        // Dragged: the panel shows where the engine has the tool, and the outline is there.
        const Point grip = ToolOnClient();
        Drag(grip, grip + Point{40, -30});
        const Point moved = Engine().GetToolPos0();
        EXPECT_NEAR(moved.x - x, 40 / zoom, 1.5);
        EXPECT_NEAR(moved.y - y, 30 / zoom, 1.5);
        EXPECT_EQ(panel.TextOf(Id::CenterX), text(moved.x));
        EXPECT_EQ(panel.TextOf(Id::CenterY), text(moved.y));
        const auto dragged = RedBox();
        ASSERT_TRUE(dragged);
        EXPECT_NEAR(Middle(*dragged).x, ToolOnClient().x, 1.5);
        EXPECT_NEAR(Middle(*dragged).y, ToolOnClient().y, 1.5);
        EXPECT_EQ(panel.TextOf("R"), text(Engine().GetToolSize().y));
    }
}

/// A centre that would put part of the ring off the picture is refused: the tool stays, the edit
/// keeps what is being typed, and once it is left it shows the centre that was taken.
TEST_F(PanelAndImage, ACentreTypedBeyondThePictureIsRefused) {
    Activate(ToolType::Circle);
    WindowDriver panel = Driver();
    panel.Type("R", "60");
    panel.Type(Id::CenterX, "100");
    QApplication::processEvents();
    ASSERT_EQ(Engine().GetToolPos0().x, 100);
    // The picture reaches 640 pixels right of its centre.
    panel.TypeMore(Id::CenterX, "1");
    QApplication::processEvents();
    EXPECT_EQ(Engine().GetToolPos0().x, 100);
    EXPECT_EQ(panel.TextOf(Id::CenterX), "1001");
    panel.Press(Id::CenterX, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Engine().GetToolPos0().x, 100);
    EXPECT_EQ(panel.TextOf(Id::CenterX), "100");
}

/// The points found belong to the picture they were found in.
TEST_F(PanelAndImage, AnotherPictureLeavesNoPointsOfTheLastOne) {
    const auto path = OpenDisc();
    WindowDriver panel = TestCircleToolOnTheDisc();
    ASSERT_NE(panel.TextOf("X"), "");

    ASSERT_TRUE(Doc().OpenImageFile(path));
    QApplication::processEvents();
    EXPECT_EQ(panel.TextOf(Id::Points), "0");
    EXPECT_EQ(panel.TextOf("X"), "");
    EXPECT_EQ(panel.TextOf("Y"), "");
}

/// What a run found describes the tool where it ran. Moved, resized or turned since, by the panel
/// or by a drag in the picture, the tool has found nothing yet: the panel shows no count, place or
/// diameter until it runs again. Typing back what the tool already holds leaves the figures.
TEST_F(PanelAndImage, AToolMovedOrResizedSinceItsRunShowsNoPoints) {
    OpenDisc();
    struct Change {
        const char* name;
        std::function<void(WindowDriver&)> make;
        bool keepsFigures;
    };
    const Change changes[] = {
        {"centre typed", [](WindowDriver& panel) { panel.Type(Id::CenterX, "4"); }, false},
        {"outer radius typed", [](WindowDriver& panel) { panel.Type("R", "75"); }, false},
        {"inner radius typed", [](WindowDriver& panel) { panel.Type("r", "25"); }, false},
        {"dragged in the picture",
         [](WindowDriver&) {
             const Point grip = ToolOnClient();
             Drag(grip, grip + Point{12, 8});
         },
         false},
        {"the same centre typed", [](WindowDriver& panel) { panel.Type(Id::CenterX, "0"); }, true},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        WindowDriver panel = TestCircleToolOnTheDisc();
        const std::string found = panel.TextOf(Id::Points);
        ASSERT_NE(panel.TextOf(EngineText::Diameter), "");
        change.make(panel);
        QApplication::processEvents();
        if (change.keepsFigures) {
            EXPECT_EQ(panel.TextOf(Id::Points), found);
            EXPECT_NE(panel.TextOf("X"), "");
            EXPECT_NE(panel.TextOf(EngineText::Diameter), "");
            continue;
        }
        EXPECT_EQ(panel.TextOf(Id::Points), "0");
        EXPECT_EQ(panel.TextOf("X"), "");
        EXPECT_EQ(panel.TextOf("Y"), "");
        EXPECT_EQ(panel.TextOf(EngineText::Diameter), "");
    }
}

/// A tool chosen after another has run has found nothing yet: its panel shows no count, place or
/// size of the other's points until it finds points of its own.
TEST_F(PanelAndImage, AToolChosenAfterAnotherRanShowsOnlyWhatItFoundItself) {
    OpenDisc();
    const std::string circlePoints = TestCircleToolOnTheDisc().TextOf(Id::Points);
    struct Chosen {
        CommandId command;
        ToolType type;
        std::vector<Phrase> sizes;
    };
    const Chosen chosen[] = {
        {CommandId::EdgeTool, ToolType::Edge, {}},
        {CommandId::LinewidthTool, ToolType::Linewidth, {EngineText::Linewidth}},
        {CommandId::EllipseTool, ToolType::Ellipse, {EngineText::Major, EngineText::Minor}},
        {CommandId::ArcTool, ToolType::Arc, {EngineText::Diameter}},
        {CommandId::LineTool, ToolType::Scan, {}},
        {CommandId::CircleTool, ToolType::Circle, {EngineText::Diameter}},
    };
    for (const Chosen& tool : chosen) {
        SCOPED_TRACE(static_cast<int>(tool.type));
        Command(tool.command);
        QApplication::processEvents();
        ASSERT_EQ(Engine().GetToolID(), tool.type);
        WindowDriver panel = Driver();
        EXPECT_EQ(panel.TextOf(Id::Points), "0");
        EXPECT_EQ(panel.TextOf("X"), "");
        EXPECT_EQ(panel.TextOf("Y"), "");
        for (const Phrase& size : tool.sizes)
            EXPECT_EQ(panel.TextOf(size), "");
    }

    // An edge tool across the disc's right side finds that side, 50 pixels right of the centre.
    Command(CommandId::EdgeTool);
    QApplication::processEvents();
    WindowDriver edge = Driver();
    edge.Type(Id::CenterX, "50");
    edge.Type(Id::CenterY, "0");
    edge.Type(Id::Length, "60");
    edge.Type(Id::Width, "20");
    edge.Type(EngineText::Angle, "0");
    Command(CommandId::TestTool);
    QApplication::processEvents();
    EXPECT_GT(std::stoi(edge.TextOf(Id::Points)), 0);
    EXPECT_NE(edge.TextOf(Id::Points), circlePoints);
    const CONTROL_STRUCT& control = Engine().GetControl();
    const double pixel = control.pixelX * control.unitFactor;
    EXPECT_NEAR(std::stod(edge.TextOf("X")), 50 * pixel, 1.5 * pixel);
    EXPECT_NEAR(std::stod(edge.TextOf("Y")), 0, 10 * pixel);
}

/// A disc in the middle of the picture lies at the stage's position plus the lens's offset, here
/// (0.3, -0.2) mm; the found centre is shown to within a tenth of a pixel of it.
TEST_F(PanelAndImage, TheFoundCentreIsShownThroughTheLensOffsetAsItIsMeasured) {
    OpenDisc();
    Elsewhere([](CEngine& e) {
        auto zoom = std::make_unique<CZoom>();
        zoom->SetOffset(0, kAxisX, 0.3 / kMmPerInch);
        zoom->SetOffset(0, kAxisY, -0.2 / kMmPerInch);
        e.AssignZoom(std::move(zoom));
        e.GetControl().zoomOffset = true;
        e.GetControl().SetUnit(LengthUnit::Millimetre);
        e.GetControl().displayDigits = 3;
    });
    WindowDriver panel = TestCircleToolOnTheDisc();
    const double tenthOfAPixel = 0.1 * Engine().GetControl().pixelX * kMmPerInch;
    EXPECT_NEAR(std::stod(panel.TextOf("X")), 0.3, tenthOfAPixel);
    EXPECT_NEAR(std::stod(panel.TextOf("Y")), -0.2, tenthOfAPixel);
}

}  // namespace
}  // namespace kep
