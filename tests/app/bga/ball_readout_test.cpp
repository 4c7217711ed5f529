// What the program view shows while balls are measured: the single ball's profile and sizes, or a
// line for each ball of a grid that failed.

#include <gmock/gmock.h>

#include <QApplication>
#include <QImage>
#include <algorithm>
#include <string>
#include <vector>

#include "app/document/document.h"
#include "app/views/ball_readout.h"
#include "app/views/program_view.h"
#include "ball_machine.h"
#include "engine/core/control.h"
#include "engine/core/machine/machine_model.h"
#include "engine/core/records/result.h"
#include "engine/engine.h"
#include "engine/toolkinds/ball/ball_grid.h"
#include "engine/tools/finders/tool.h"
#include "engine/tools/finders/tool_results.h"
#include "engine/tools/finders/tool_types.h"
#include "sim/literals.h"
#include "tests/kit/app/plain_steps.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

/// The view's width, and a letter of the view's font.
constexpr int kWidth = 400;
constexpr Size kLetter{7, 16};

class BallReadouts : public BallMachine {
protected:
    void SetUp() override {
        StartOver(Part{}, {0.0, 0.0});
        CONTROL_STRUCT& control = Engine().GetControl();
        control.SetUnit(LengthUnit::Millimetre);
        control.resultDigits = 3;
    }

    static BallReadout Readout(int model = 30) {
        return MakeBallReadout(Engine(), MachineModel{model, 10}, kWidth, kLetter);
    }

    /// A ball command chosen again ends the ball mode.
    static void Choose(CommandId command, ToolType tool) {
        if (Engine().GetMode() != WorkMode::BallTool || Engine().GetToolID() != tool)
            Window().Command(command);
        ASSERT_EQ(Engine().GetToolID(), tool);
    }

    static std::vector<std::string> Texts(const BallReadout& readout) {
        std::vector<std::string> texts;
        for (const ReadoutText& text : readout.texts)
            texts.push_back(text.text);
        return texts;
    }
    static std::vector<Point> Corners(const BallReadout& readout) {
        std::vector<Point> corners;
        for (const ReadoutText& text : readout.texts)
            corners.push_back(text.corner);
        return corners;
    }

    /// A ball of 0.76 mm measured at (320.4, 240.6) in the image, with half axes of 40 and 36
    /// pixels of 0.01 mm, whose edge points lie on its axes and which holds two void pixels after
    /// them.
    static CTool& MeasureSingleBall() {
        Choose(CommandId::MeasureBall, ToolType::SingleBall);
        Engine().GetControl().pixelX = 0.01_mm;
        CTool& tool = *Engine().GetTool();
        const double pixel = Engine().GetControl().pixelX;
        tool.SetCenter({320.4, 240.6});
        tool.m_pEdge = {{360.0, 241.0}, {320.0, 277.0}, {280.0, 241.0},
                        {320.0, 205.0}, {318.0, 239.0}, {322.0, 243.0}};
        BallToolResult ball{tool};
        ball.SetEdgePointCount(4);
        ball.SetDiameter(0.76_mm);
        ball.SetAxes(40 * pixel, 36 * pixel);
        ball.SetVoidRatio(0.1234);
        return tool;
    }

    /// Grid balls in the point array: a number among the failures, or passed.
    static void MeasureGrid(const std::vector<std::pair<int, bool>>& balls) {
        Choose(CommandId::MeasureBallGrid, ToolType::BallGrid);
        Engine().ClearPointArray();
        double diameter = 0.5_mm;
        for (const auto& [number, passed] : balls) {
            CResult result;
            GridBall ball{result};
            ball.SetDiameter(diameter);
            ball.SetVoidRatio(0.05);
            ball.SetPassed(passed);
            ball.SetFailureNumber(number);
            Engine().AddPointArray(result);
            diameter += 0.1_mm;
        }
    }
};

TEST_F(BallReadouts, TheSingleBallShowsItsSizesBelowCaptionsAndItsVoidsWhenSwitchedOn) {
    MeasureSingleBall();
    struct Case {
        int model;
        int voidSwitch;
        int firstCaption;
    };
    // The first caption stands below the profile on the smallest models, else at the top.
    for (const Case c : {Case{30, 1, 2 * 16}, Case{10, 3, 600 + 16}, Case{30, 0, 2 * 16}}) {
        Engine().GetControl().voidPercentageType = c.voidSwitch;
        const BallReadout readout = Readout(c.model);
        std::vector<std::string> texts{"Diameter", "0.760", "Major", "0.800", "Minor", "0.720"};
        if (c.voidSwitch > 0)
            texts.insert(texts.end(), {"Void Percentage", "12.34"});
        EXPECT_THAT(Texts(readout), ElementsAreArray(texts)) << c.model << " " << c.voidSwitch;

        std::vector<Point> corners;
        for (int y = c.firstCaption; corners.size() < texts.size(); y += 3 * 16)
            corners.insert(corners.end(), {{15, y}, {25, y + 16}});
        EXPECT_THAT(Corners(readout), ElementsAreArray(corners)) << c.model << " " << c.voidSwitch;
    }
}

// The profile is centred at (W / 2, W), its major axis across 0.8 W, and void pixels are no
// part of the edge.
TEST_F(BallReadouts, TheProfileSpansFourFifthsOfTheWidthAcrossTheMajorAxis) {
    MeasureSingleBall();
    // Scale 400 / (2.5 * 40) = 4 view pixels to an image pixel, about the centre (320, 241).
    for (const int model : {10, 30}) {
        EXPECT_THAT(Readout(model).profile,
                    ElementsAre(Point{200 + 160, 400}, Point{200, 400 + 144}, Point{200 - 160, 400},
                                Point{200, 400 - 144}))
            << model;
    }
}

// Above the profile stand four sizes, down to 2 + 3 * 3 + 2 = 13 lines of 16 pixels. In a view of
// 250, the profile's half axis of 100 would reach up to 150, into them.
TEST_F(BallReadouts, InANarrowViewTheProfileStandsClearOfTheSizesAboveIt) {
    MeasureSingleBall();
    Engine().GetControl().voidPercentageType = 1;
    const auto narrow = MakeBallReadout(Engine(), MachineModel{30, 10}, 250, kLetter);
    // Centred a line and a half axis below the last value.
    constexpr int kMiddle = 13 * 16 + 16 + 100;
    EXPECT_THAT(narrow.profile, ElementsAre(Point{125 + 100, kMiddle}, Point{125, kMiddle + 90},
                                            Point{125 - 100, kMiddle}, Point{125, kMiddle - 90}));
    // Below the profile, as the small models list them, nothing is in the way.
    EXPECT_EQ(MakeBallReadout(Engine(), MachineModel{10, 10}, 250, kLetter).profile.front(),
              (Point{225, 250}));
}

TEST_F(BallReadouts, NothingIsShownWithoutAMeasuredBallOrForAnotherTool) {
    EXPECT_TRUE(Readout().IsEmpty()) << "not in the ball mode";
    MeasureSingleBall().m_pEdge.clear();
    EXPECT_TRUE(Readout().IsEmpty()) << "no points";

    MeasureSingleBall();
    ASSERT_FALSE(Readout().IsEmpty());
    Window().Command(CommandId::BallCalibration);
    ASSERT_EQ(Engine().GetMode(), WorkMode::BallTool);
    EXPECT_TRUE(Readout().IsEmpty()) << "the calibration ball";

    MeasureGrid({});
    EXPECT_TRUE(Readout().IsEmpty()) << "an empty grid";
    MeasureGrid({{0, true}, {0, true}});
    EXPECT_TRUE(Readout().IsEmpty()) << "every ball passed";
}

TEST_F(BallReadouts, EachFailedBallOfTheGridIsALineByItsNumber) {
    // Diameters 0.5, 0.6, ... mm in the array's order; the second ball passed.
    MeasureGrid({{7, false}, {0, true}, {10, false}, {99, false}, {100, false}, {123, false}});
    struct Case {
        int voidSwitch;
        std::vector<std::string> lines;
    };
    for (const Case& c :
         {Case{0, {"7  : 0.500", "10 : 0.700", "99 : 0.800", "100: 0.900", "123: 1.000"}},
          Case{-1, {"7  : 0.500", "10 : 0.700", "99 : 0.800", "100: 0.900", "123: 1.000"}},
          Case{2,
               {"7  : 0.500 (5.00)", "10 : 0.700 (5.00)", "99 : 0.800 (5.00)", "100: 0.900 (5.00)",
                "123: 1.000 (5.00)"}}}) {
        Engine().GetControl().voidPercentageType = c.voidSwitch;
        const BallReadout readout = Readout();
        EXPECT_THAT(Texts(readout), ElementsAreArray(c.lines)) << c.voidSwitch;
        EXPECT_THAT(Corners(readout), ElementsAre(Point{14, 32}, Point{14, 48}, Point{14, 64},
                                                  Point{14, 80}, Point{14, 96}));
        EXPECT_THAT(readout.profile, IsEmpty());
    }
}

/// The program view's pixels that are not white.
int Marks(CProgramView& view) {
    QApplication::processEvents();
    view.viewport()->repaint();
    const QImage shown = view.viewport()->grab().toImage();
    int marks = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x)
            marks += shown.pixelColor(x, y) != Qt::white;
    }
    return marks;
}

// The machine lists its program; while it measures balls the view shows them instead.
class BallReadoutFace : public BallMachine {
protected:
    void SetUp() override {
        StartOver(Part{}, {0.0, 0.0});
        for (const char* name : {"A", "B", "C"})
            AddPlainStep(name);
        Doc().UpdateAllViews(Hint::ProgramChanged);
    }
    CProgramView& View() { return *Doc().FindView<CProgramView>(); }
};

TEST_F(BallReadoutFace, TheViewShowsTheBallInPlaceOfTheProgramAndTheProgramAfter) {
    const int listed = Marks(View());
    ASSERT_GT(listed, 0) << "the program's lines";

    Window().Command(CommandId::MeasureBall);
    EXPECT_EQ(Marks(View()), 0) << "no ball yet, and no program";

    CTool& tool = *Engine().GetTool();
    tool.SetCenter({320.0, 240.0});
    tool.m_pEdge = {{360.0, 240.0}, {320.0, 280.0}, {280.0, 240.0}, {320.0, 200.0}};
    BallToolResult{tool}.SetAxes(40 * Engine().GetControl().pixelX,
                                 40 * Engine().GetControl().pixelX);
    BallToolResult{tool}.SetDiameter(0.8_mm);
    Doc().UpdateAllViews(Hint::ProgramChanged);
    EXPECT_GT(Marks(View()), 0) << "the ball's read-out";

    Window().Command(CommandId::MeasureBall);
    ASSERT_EQ(Engine().GetMode(), WorkMode::Idle);
    EXPECT_EQ(Marks(View()), listed) << "the program again, as it was";
}

}  // namespace
}  // namespace kep
