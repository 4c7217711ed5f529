#include <gtest/gtest.h>

#include <numbers>

#include <QApplication>

#include "app/frames/main_frame.h"
#include "engine/core/engine_text.h"
#include "engine/core/control.h"
#include "engine/tools/base/image_tool.h"
#include "engine/tools/finders/tool_types.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

constexpr double kHole = 2.0_mm;
constexpr PartPoint kLeftHole{-1.5_mm, 0.5_mm};

/// Two dark holes in a bright plate that fills the picture, 6.4 by 4.8 mm.
class ThresholdAreas : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 3000,
               .simulated = true,
               .part = Part{}
                           .Plate({0, 0}, 20.0_mm, 20.0_mm)
                           .Hole(kLeftHole, kHole)
                           .Hole({1.5_mm, -0.5_mm}, kHole)});
    }
    static double SquareUnits() {
        const double factor = Engine().GetControl().unitFactor;
        return factor * factor;
    }
    static double HoleArea() { return std::numbers::pi * kHole * kHole / 4 * SquareUnits(); }
};

TEST_F(ThresholdAreas, TheDarkPixelsOfTheWholePictureAreTheHoles) {
    Doc().ComputeThresholdArea(true, 0, 124);
    const ThresholdArea& result = Doc().GetThresholdAreaResult();
    EXPECT_NEAR(result.total / (6.4_mm * 4.8_mm * SquareUnits()), 1.0, 1e-9);
    EXPECT_NEAR(result.area / (2 * HoleArea()), 1.0, 0.01);
    EXPECT_NEAR(result.ratio, result.area / result.total, 1e-12);

    Doc().ComputeThresholdArea(false, 0, 124);
    EXPECT_EQ(Doc().GetThresholdAreaResult().area, 0.0) << "only the area tool measures itself";
}

TEST_F(ThresholdAreas, TheAreaToolCountsInsideItsRectangleAtTheGivenLevels) {
    Engine().EditTool(ToolType::Area);
    CImageToolFeature& tool = *Engine().GetToolFeature(ToolType::Area);
    // Around the left hole: 150 pixels left of the middle and 50 up, 160 by 160 pixels.
    tool.SetPlacement({{320 - 150, 240 - 50}, {80, 80}, 1.0});
    Doc().ComputeThresholdArea(true, 0, 124);
    const ThresholdArea& result = Doc().GetThresholdAreaResult();
    EXPECT_NEAR(result.total / (1.6_mm * 1.6_mm * SquareUnits()), 1.0, 1e-9);
    EXPECT_NEAR(result.area / HoleArea(), 1.0, 0.01);
    EXPECT_EQ(Engine().GetToolFixThreshold(), 0);
    EXPECT_EQ(Engine().GetToolRelThreshold(), 124);
}

TEST_F(ThresholdAreas, TheHistogramCommandShowsTheAreaAndItsShare) {
    Settings().vision.lowThreshold = 0;
    Settings().vision.highThreshold = 124;
    ASSERT_TRUE(IsEnabled(CommandId::Histogram));
    Command(CommandId::Histogram);
    ASSERT_TRUE(App().MainFrame().IsHistogramVisible());
    QWidget* shown = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowTitle() == "Histogram")
            shown = window;
    }
    ASSERT_NE(shown, nullptr);
    const WindowDriver dialog{*shown};
    const ThresholdArea& result = Doc().GetThresholdAreaResult();
    EXPECT_EQ(dialog.TextOf(Id::Percent), fmt::format("{:.2f}", result.ratio * 100));
    EXPECT_EQ(dialog.TextOf(EngineText::Area),
              fmt::format("{:.{}f}", result.area, 2 * Engine().GetControl().displayDigits));
    dialog.Screenshot("histogram_area");
    Command(CommandId::Histogram);
    EXPECT_FALSE(App().MainFrame().IsHistogramVisible());
}

}  // namespace
}  // namespace kep
