#include <gmock/gmock.h>

#include <QTabWidget>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "app/setup/camera_mapping_dialogs.h"
#include "app/setup/camera_mapping_page.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/devices/light_map.h"
#include "engine/devices/video_map.h"
#include "engine/tools/base/placement.h"
#include "engine/tools/finders/tool_types.h"
#include "sim/literals.h"
#include "sim/sim_camera.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

class CameraMapping : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 3000, .simulated = true});
        Map().Clear(-1);
    }

    static CVMap& Map() { return Engine().GetVideoMapping(); }

    /// Where a walk of `side` by `side` nodes from a tool at (100, 80) puts the tool.
    static std::vector<Point> NodesOfTheWalk(int side) {
        std::vector<Point> nodes;
        for (int row = 0; row < side; ++row)
            for (int column = 0; column < side; ++column)
                nodes.push_back({100 + 440 / (side - 1) * column, 80 + 320 / (side - 1) * row});
        return nodes;
    }

    /// Dots under those nodes, save the `missing` ones, as a true lens would show them with the
    /// stage standing at kStand.
    static Part DotsOfTheWalk(int side, const std::vector<int>& missing = {}) {
        Part dots;
        const std::vector<Point> nodes = NodesOfTheWalk(side);
        for (int index = 0; index < static_cast<int>(nodes.size()); ++index) {
            if (std::ranges::find(missing, index) != missing.end())
                continue;
            const Point at = nodes[static_cast<std::size_t>(index)];
            dots = dots.Disc({kStand.x + (at.x - 320) * kPixel, kStand.y + (240 - at.y) * kPixel},
                             kDot);
        }
        return dots;
    }

    /// Starts again with the dots under the camera and a Circle tool on the first.
    void StartOverDots(Part dots, double bend = 0) {
        Exit();
        Start({.model = 3000,
               .simulated = true,
               .part = std::move(dots),
               .optics = {.pixelWidth = kPixel, .pixelHeight = kPixel, .radialDistortion = bend}});
        Map().Clear(-1);
        Stage().JumpTo({kStand.x, kStand.y, 0, 0});
        ASSERT_TRUE(Engine().EditTool(ToolType::Circle));
        ASSERT_TRUE(Engine().PlaceTool({{100, 80}, {15, 45}, 0.0}));
    }

    static constexpr double kPixel = 0.01_mm;
    static constexpr PartPoint kStand{3.0_mm, -2.0_mm};
    static constexpr double kDot = 0.6_mm;

    /// The page alone in a sheet, as the system set-up holds it.
    static bool RunPage(int model, std::unique_ptr<CSysVideoMapPage>* kept = nullptr) {
        CKESheet sheet{Id::VideoMapping};
        auto page = AddCameraMappingPage(sheet, Engine(), MachineModel{model, Edition::Video});
        const bool accepted = sheet.DoModal();
        if (kept)
            *kept = std::move(page);
        return accepted;
    }
};

TEST_F(CameraMapping, DataMakesAGridOnTheImageToEditAndOkStoresTheAngle) {
    ASSERT_EQ(Engine().GetCameraImageSize(), (Size{640, 480}));
    dialogs.Expect([this](WindowDriver& page) {
        page.Type(Id::AngleCorrection, "90");
        dialogs.Expect([](WindowDriver& data) {
            EXPECT_EQ(data.Title(), "Data");
            EXPECT_FALSE(data.IsShown(Id::IndexZ));
            EXPECT_FALSE(data.IsShown(Id::Change));
            data.Type(Id::IndexX, "3");
            data.Type(Id::IndexY, "2");
            EXPECT_EQ(data.TextOf(Id::NominalX), "590.00000000");
            EXPECT_EQ(data.TextOf(Id::NominalY), "240.00000000");
            data.Type(Id::ActualX, "592.5");
            data.Ok();
        });
        page.Click(Id::Data);
        page.Ok();
    });
    EXPECT_TRUE(RunPage(3000));
    ASSERT_EQ(Map().GetColumnCount(), 3);
    ASSERT_EQ(Map().GetRowCount(), 3);
    EXPECT_EQ(Map().GetNode(0, 0)->gridX, 50);
    EXPECT_EQ(Map().GetNode(1, 2)->gridY, 430);
    EXPECT_EQ(Map().GetNode(2, 1)->targetX, 592.5);
    EXPECT_DOUBLE_EQ(Map().GetAngle(), std::numbers::pi / 2);
}

TEST_F(CameraMapping, MapOnASmallModelClosesTheSheetForTheManualWalk) {
    StartOverDots(DotsOfTheWalk(3));
    std::unique_ptr<CSysVideoMapPage> page;
    dialogs.Expect([](WindowDriver& sheet) { sheet.Click(Id::Map); });
    EXPECT_TRUE(RunPage(500, &page));
    ASSERT_TRUE(page->AsksForManualMapping());

    // The tool stands at (100, 80); the walk goes to its mirror across the image centre, in
    // steps of 220 and 160 pixels.
    Engine().MoveTool({100, 80});
    ASSERT_EQ(Engine().GetToolPos(), (Point{100, 80}));
    dialogs.Expect([&](WindowDriver& manual) {
        EXPECT_TRUE(manual.IsEnabled(Id::Start));
        EXPECT_FALSE(manual.IsEnabled(Id::Map));
        EXPECT_FALSE(manual.IsEnabled(TextId::Ok));
        manual.Click(Id::Start);
        manual.Screenshot("manual_camera_mapping");
        for (int node = 0; node < 9; ++node) {
            ASSERT_TRUE(manual.IsEnabled(Id::Map)) << node;
            // Half way round, OK would build a map of nodes nobody measured.
            ASSERT_FALSE(manual.IsEnabled(TextId::Ok)) << node;
            ASSERT_FALSE(manual.IsEnabled(Id::Start)) << node;
            manual.Click(Id::Map);
        }
        EXPECT_FALSE(manual.IsEnabled(Id::Map));
        EXPECT_TRUE(manual.IsEnabled(Id::Start));
        EXPECT_EQ(Engine().GetToolPos(), (Point{100, 80}));
        manual.Ok();
    });
    FinishCameraMapping(*page, Doc());
    ASSERT_EQ(Map().GetColumnCount(), 3);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(Map().GetNode(k, 0)->gridX, 100 + 220 * k) << k;
        EXPECT_EQ(Map().GetNode(0, k)->gridY, 80 + 160 * k) << k;
    }
    const CVNod& centre = *Map().GetNode(1, 1);
    EXPECT_DOUBLE_EQ(centre.targetX, centre.gridX);
    EXPECT_DOUBLE_EQ(centre.targetY, centre.gridY);
}

TEST_F(CameraMapping, AFiveByFiveWalkTakesTwentyFiveNodesAndCancelKeepsTheMap) {
    StartOverDots(DotsOfTheWalk(5));
    std::unique_ptr<CSysVideoMapPage> page;
    dialogs.Expect([](WindowDriver& sheet) { sheet.Click(Id::Map); });
    EXPECT_TRUE(RunPage(500, &page));
    Engine().MoveTool({100, 80});

    // Cancelled half way round, the walk leaves the map as it was.
    dialogs.Expect([](WindowDriver& manual) {
        manual.Click(Id::FiveByFive);
        manual.Click(Id::Start);
        for (int node = 0; node < 12; ++node)
            manual.Click(Id::Map);
        manual.Cancel();
    });
    FinishCameraMapping(*page, Doc());
    EXPECT_EQ(Map().GetColumnCount(), 0);

    Engine().MoveTool({100, 80});
    int presses = 0;
    dialogs.Expect([&presses](WindowDriver& manual) {
        manual.Click(Id::FiveByFive);
        manual.Click(Id::Start);
        while (manual.IsEnabled(Id::Map) && presses < 30) {
            ++presses;
            manual.Click(Id::Map);
        }
        manual.Ok();
    });
    FinishCameraMapping(*page, Doc());
    EXPECT_EQ(presses, 25);
    ASSERT_EQ(Map().GetColumnCount(), 5);
    ASSERT_EQ(Map().GetRowCount(), 5);
    // Steps of (640 - 200) / 4 = 110 and (480 - 160) / 4 = 80 pixels.
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(Map().GetNode(k, 1)->gridX, 100 + 110 * k) << k;
        EXPECT_EQ(Map().GetNode(3, k)->gridY, 80 + 80 * k) << k;
    }
    const CVNod& centre = *Map().GetNode(2, 2);
    EXPECT_DOUBLE_EQ(centre.targetX, centre.gridX);
    EXPECT_DOUBLE_EQ(centre.targetY, centre.gridY);
}

/// A lens that shows the corners too close to the centre, over dots that lie where the walk puts
/// the tool: each node pairs the dot's place with where the lens shows it, in image pixels.
TEST_F(CameraMapping, TheManualWalkPairsEachDotWithWhereTheLensShowsIt) {
    constexpr double kBend = 0.06;  // of the distance, at the image's corner
    constexpr double kCentreX = 320, kCentreY = 240;
    constexpr double kCorner2 = kCentreX * kCentreX + kCentreY * kCentreY;
    // The lens shows a point q from the centre at the d for which d (1 + kBend |d|^2 / corner^2)
    // is q.
    const auto shown = [&](double x, double y) {
        const double qx = x - kCentreX, qy = y - kCentreY;
        double shrink = 1;
        for (int round = 0; round < 50; ++round)
            shrink = 1 / (1 + kBend * shrink * shrink * (qx * qx + qy * qy) / kCorner2);
        return std::pair{kCentreX + qx * shrink, kCentreY + qy * shrink};
    };
    // A bent dot is no longer centred on where the lens shows its centre (by 0.13 px beside the
    // image's middle): the tool measures the centre of the outline it sees.
    const auto shownOutlineCentre = [&](double x, double y) {
        constexpr double kDotRadius = kDot / 2 / kPixel;
        double sumX = 0, sumY = 0;
        for (int degree = 0; degree < 360; ++degree) {
            const double angle = degree * std::numbers::pi / 180;
            const auto [outlineX, outlineY] =
                shown(x + kDotRadius * std::cos(angle), y + kDotRadius * std::sin(angle));
            sumX += outlineX;
            sumY += outlineY;
        }
        return std::pair{sumX / 360, sumY / 360};
    };
    StartOverDots(DotsOfTheWalk(3), kBend);

    std::unique_ptr<CSysVideoMapPage> page;
    dialogs.Expect([](WindowDriver& sheet) { sheet.Click(Id::Map); });
    EXPECT_TRUE(RunPage(500, &page));
    dialogs.Expect([](WindowDriver& manual) {
        manual.Click(Id::Start);
        for (int node = 0; node < 9; ++node)
            manual.Click(Id::Map);
        manual.Ok();
    });
    FinishCameraMapping(*page, Doc());
    ASSERT_EQ(Map().GetColumnCount(), 3);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            SCOPED_TRACE(testing::Message() << "node " << column << ", " << row);
            const CVNod& node = *Map().GetNode(column, row);
            EXPECT_EQ(node.gridX, 100 + 220 * column);
            EXPECT_EQ(node.gridY, 80 + 160 * row);
            const auto [x, y] = shownOutlineCentre(node.gridX, node.gridY);
            EXPECT_NEAR(node.targetX, x, 0.3);
            EXPECT_NEAR(node.targetY, y, 0.3);
        }
    }
}

/// A node whose dot is not found is not taken: the tool stays there until its dot is measured.
TEST_F(CameraMapping, TheWalkStaysAtANodeWhoseDotIsNotFound) {
    StartOverDots(DotsOfTheWalk(3, {5}));
    std::unique_ptr<CSysVideoMapPage> page;
    dialogs.Expect([](WindowDriver& sheet) { sheet.Click(Id::Map); });
    EXPECT_TRUE(RunPage(500, &page));
    dialogs.Expect([this](WindowDriver& manual) {
        manual.Click(Id::Start);
        for (int node = 0; node < 6; ++node)
            manual.Click(Id::Map);
        EXPECT_THAT(desktop.TakeMessages(), testing::ElementsAre(Tr(EngineText::ToolFailed)));
        EXPECT_EQ(Engine().GetToolPos(), (Point{540, 240}));
        EXPECT_TRUE(manual.IsEnabled(Id::Map));
        EXPECT_FALSE(manual.IsEnabled(TextId::Ok));

        Camera().Place(DotsOfTheWalk(3));
        for (int node = 5; node < 9; ++node)
            manual.Click(Id::Map);
        EXPECT_THAT(desktop.TakeMessages(), testing::IsEmpty());
        manual.Ok();
    });
    FinishCameraMapping(*page, Doc());
    ASSERT_EQ(Map().GetColumnCount(), 3);
    const CVNod& node = *Map().GetNode(2, 1);
    EXPECT_NEAR(node.targetX, 540, 0.3);
    EXPECT_NEAR(node.targetY, 240, 0.3);
}

TEST_F(CameraMapping, TheVideoMappingDialogLeavesTheMapAloneWithoutMap) {
    Map().SetDiameter(0.1);
    Engine().GetControl().mapPixel = false;
    dialogs.Expect([](WindowDriver& mapping) {
        EXPECT_EQ(mapping.Title(), "Video Mapping");
        mapping.Type(EngineText::Diameter, "9");
        mapping.Click(Id::Center);
        mapping.Ok();
    });
    Command(CommandId::VideoMapping);
    EXPECT_EQ(Map().GetDiameter(), 0.1);
    EXPECT_FALSE(Engine().GetControl().mapPixel);
}

/// Correct takes the lighting correction from the picture of a plain surface: under the ring light,
/// which is brightest below the lens, the corrected picture is as bright at the corner as in the
/// middle.
TEST_F(CameraMapping, TheLightingCorrectionEvensOutTheRingLight) {
    Start({.model = 3000,
           .simulated = true,
           .part = Part{}.Plate({0, 0}, 100_mm, 100_mm),
           .optics = {.pixelWidth = 40_um, .pixelHeight = 40_um}});
    Stage().SetLightBot(0);
    for (int quadrant = 0; quadrant < 4; ++quadrant)
        Stage().SetLightQuad(quadrant, 100);
    const Rect field{0, 0, Camera().GetImageWidth(), Camera().GetImageHeight()};
    const auto frame = [&] {
        Picture picture{field.GetSize(), 24};
        Camera().Snap();
        EXPECT_TRUE(Camera().FillBitmap(picture.Bytes(), field, 24));
        return picture;
    };
    // The green channel, which is what the tools measure.
    const auto grey = [](const Picture& picture, int x, int y) {
        return static_cast<int>(picture.Row(y)[(3 * static_cast<std::size_t>(x)) + 1]);
    };
    const Picture ringLit = frame();
    ASSERT_LT(grey(ringLit, 2, 2), grey(ringLit, 320, 240) - 20) << "the ring falls off";

    dialogs.Expect([](WindowDriver& sheet) {
        sheet.Click(Id::Correct);
        sheet.Ok();
    });
    EXPECT_TRUE(RunPage(3000));
    Picture corrected = frame();
    ASSERT_TRUE(Engine().GetLightMap().Map(field.Width(), field.Height(), 24, corrected.Bytes()));
    for (const auto& [x, y] : {std::pair{2, 2}, {637, 477}, {2, 240}, {320, 2}})
        EXPECT_NEAR(grey(corrected, x, y), grey(corrected, 320, 240), 2) << x << ", " << y;
}

TEST_F(CameraMapping, ABareOkKeepsTheMapsExactValues) {
    Map().SetDiameter(0.123456789123);
    Map().SetSpaceX(0.0101010101);
    Map().SetPixelX(0.000123456789123);
    Map().SetAngle(0.001);
    dialogs.Expect([](WindowDriver& sheet) { sheet.Ok(); });
    EXPECT_TRUE(RunPage(3000));
    EXPECT_EQ(Map().GetDiameter(), 0.123456789123);
    EXPECT_EQ(Map().GetSpaceX(), 0.0101010101);
    EXPECT_EQ(Map().GetPixelX(), 0.000123456789123);
    EXPECT_EQ(Map().GetAngle(), 0.001);
}

TEST_F(CameraMapping, MapInTheSystemSetupWalksByHandOnceTheSheetHasClosed) {
    Exit();
    Start({.model = 500, .simulated = true});
    bool walked = false;
    dialogs.Expect([&](WindowDriver& sheet) {
        auto* tabs = sheet.Window().findChild<QTabWidget*>();
        ASSERT_NE(tabs, nullptr);
        ASSERT_EQ(tabs->tabText(tabs->count() - 1).remove('&').toStdString(), "Video Mapping");
        tabs->setCurrentIndex(tabs->count() - 1);
        QApplication::processEvents();
        dialogs.Expect([&](WindowDriver& manual) {
            EXPECT_EQ(manual.Title(), "Video Mapping");
            EXPECT_TRUE(manual.IsEnabled(Id::Start));
            walked = true;
            manual.Cancel();
        });
        sheet.Click(Id::Map);
    });
    Command(CommandId::SystemSetup);
    EXPECT_TRUE(walked);
}

}  // namespace
}  // namespace kep
