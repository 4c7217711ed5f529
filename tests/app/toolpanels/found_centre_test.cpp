// The circle panel's Points read-out on the simulated machine: the centre is where the tool found
// it, wherever the stage has gone since.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <string>

#include "engine/core/control.h"
#include "engine/tools/base/image_tool.h"
#include "panel_test.h"
#include "sim/literals.h"
#include "tests/kit/app/teaching.h"

namespace kep {
namespace {

// Two holes, each in a field of view of its own, away from the origin.
constexpr PartPoint kLeft{8.0_mm, 6.0_mm};
constexpr PartPoint kRight{26.0_mm, -4.0_mm};

class FoundCentre : public PanelTest {
protected:
    void SetUp() override {
        Start({.model = 3000,
               .simulated = true,
               .part = Part{}.Hole(kLeft, 2.0_mm).Hole(kRight, 2.0_mm)});
        Engine().GetControl().SetUnit(LengthUnit::Millimetre);
        Engine().GetControl().displayDigits = 4;
    }

    /// What the panel must show for a length, in millimetres to the panel's digits.
    static std::string Shown(double inches) { return fmt::format("{:.4f}", inches / 1.0_mm); }

    /// The operator's hand on the joystick: the stage stands elsewhere and the views hear of it.
    static void MoveByHand(PartPoint to) {
        Stage().JumpTo({to.x, to.y, 0});
        Engine().UpdateFlyMoveThreadPos();
        Doc().UpdateAllViews(Hint::Overlay);
        QApplication::processEvents();
    }

    /// With the program list's step buttons, which bring the step's tool with it.
    void MakeCurrent(CommandId button) {
        Command(button);
        QApplication::processEvents();
    }

    static void ExpectShowsCentreOf(const std::string& name) {
        const CItem& step = *Engine().GetItem(name);
        WindowDriver panel = Driver();
        EXPECT_NE(panel.TextOf(Id::Points), "0");
        EXPECT_EQ(panel.TextOf("X"), Shown(step.m_dPoint[kAxisX])) << name;
        EXPECT_EQ(panel.TextOf("Y"), Shown(step.m_dPoint[kAxisY])) << name;
    }
};

TEST_F(FoundCentre, StaysWhereTheToolFoundItWhenTheStageMoves) {
    TeachCircleToolAt(kLeft);
    TeachCircleToolAt(kRight);
    const std::string first = Engine().GetItem(0)->m_strName;
    const std::string second = Engine().GetItem(1)->m_strName;
    Doc().ShowToolPanel();
    ExpectShowsCentreOf(second);

    MoveByHand({-3.0_mm, 5.0_mm});
    ExpectShowsCentreOf(second);

    // The run ends with the stage over the second hole, and on the first line.
    ASSERT_TRUE(RunProgram());
    MakeCurrent(CommandId::LastStep);
    ExpectShowsCentreOf(second);
    MoveByHand({40.0_mm, 12.0_mm});
    ExpectShowsCentreOf(second);
    MakeCurrent(CommandId::FirstStep);
    ExpectShowsCentreOf(first);
}

// A run that stops where its tool found nothing, and is cancelled there, leaves that step's tool in
// the panel with nothing found: not the hole that the last part had in that place.
TEST_F(FoundCentre, IsEmptyWhereTheLastRunFoundNothing) {
    TeachCircleToolAt(kLeft);
    TeachCircleToolAt(kRight);
    ASSERT_TRUE(RunProgram());
    Camera().Place(Part{}.Hole(kLeft, 2.0_mm));
    ASSERT_TRUE(RunProgram());
    ASSERT_EQ(Engine().GetMode(), WorkMode::Run);
    ASSERT_EQ(Engine().GetRunLine(), 1);
    Strip().Click(TextId::Cancel);
    QApplication::processEvents();
    ASSERT_EQ(Engine().GetMode(), WorkMode::Idle);

    const auto expectNothingFound = [] {
        ASSERT_EQ(Engine().GetActiveLine(), 1);
        WindowDriver panel = Driver();
        EXPECT_EQ(panel.TextOf(Id::Points), "0");
        EXPECT_EQ(panel.TextOf("X"), "");
        EXPECT_EQ(panel.TextOf("Y"), "");
        EXPECT_EQ(panel.TextOf(EngineText::Diameter), "");
    };
    expectNothingFound();
    // Nor does the step bring it back when it is made current again.
    MakeCurrent(CommandId::FirstStep);
    ExpectShowsCentreOf(Engine().GetItem(0)->m_strName);
    MakeCurrent(CommandId::LastStep);
    expectNothingFound();
}

// The count beside X and Y is of the points that found that centre, not of the tool that ran last.
TEST_F(FoundCentre, CountsThePointsOfTheStepMadeCurrent) {
    TeachCircleToolAt(kLeft);
    // Rays twice as far apart as the second's: the two tools find different counts.
    Engine().GetTool(Engine().GetItem(0)->m_dwTool)->m_wInterval *= 2;
    TeachCircleToolAt(kRight);
    const std::string first = Engine().GetItem(0)->m_strName;
    ASSERT_TRUE(RunProgram());
    Doc().ShowToolPanel();
    MakeCurrent(CommandId::LastStep);
    const std::string second = Driver().TextOf(Id::Points);

    MakeCurrent(CommandId::FirstStep);
    ExpectShowsCentreOf(first);
    const std::string shown = Driver().TextOf(Id::Points);
    EXPECT_NE(shown, second);
    // Testing the step finds its points again, as many as the run did.
    Command(CommandId::TestStep);
    QApplication::processEvents();
    EXPECT_EQ(Driver().TextOf(Id::Points), shown);
    MakeCurrent(CommandId::LastStep);
    EXPECT_EQ(Driver().TextOf(Id::Points), second);
}

// The area panel's centre is that of the bright pixels, the corner panel's that of its edge points
// on the hole: both on the machine, not in pixels, and both stay when the stage moves.
TEST_F(FoundCentre, AreaAndCornerPanelsShowTheirCentreOnTheMachine) {
    struct Case {
        ToolType type;
        double withinMm;
    };
    for (const auto [type, withinMm] : {Case{ToolType::Area, 0.002}, Case{ToolType::Corner, 1.0}}) {
        SCOPED_TRACE(type == ToolType::Area ? "area" : "corner");
        // The hole lies off the picture's centre, inside a tool that stands there.
        MoveByHand({kLeft.x + 0.5_mm, kLeft.y + 0.3_mm});
        Activate(type);
        Engine().GetToolFeature(type)->SetPlacement({{320, 240}, {150, 150}});
        if (type == ToolType::Area) {
            Engine().SetToolFixThreshold(150);
            Engine().SetToolRelThreshold(255);
            Engine().SetToolPolarity(Polarity::Any);
        }
        Command(CommandId::TestTool);
        QApplication::processEvents();
        WindowDriver panel = Driver();
        const std::string x = panel.TextOf("X");
        const std::string y = panel.TextOf("Y");
        ASSERT_FALSE(x.empty());
        EXPECT_NEAR(std::stod(x), kLeft.x / 1.0_mm, withinMm);
        EXPECT_NEAR(std::stod(y), kLeft.y / 1.0_mm, withinMm);

        MoveByHand({-3.0_mm, 5.0_mm});
        EXPECT_EQ(panel.TextOf("X"), x);
        EXPECT_EQ(panel.TextOf("Y"), y);
    }
}

// A tool that has found nothing shows no centre: not the machine position of the picture's corner,
// where an unsearched record's centre lies, nor that of a search that failed. The stage stands off
// its zero, so that a position shown would not read as zero.
TEST_F(FoundCentre, IsEmptyUntilTheToolHasFoundSomething) {
    for (const ToolType type :
         {ToolType::Circle, ToolType::Edge, ToolType::Area, ToolType::Corner}) {
        SCOPED_TRACE(static_cast<int>(type));
        MoveByHand(kLeft);
        Activate(type);
        WindowDriver panel = Driver();
        EXPECT_EQ(panel.TextOf("X"), "");
        EXPECT_EQ(panel.TextOf("Y"), "");
        if (type == ToolType::Area) {
            EXPECT_EQ(panel.TextOf(EngineText::Area), "");
        }

        // Over bare glass, away from both holes, an edge search finds nothing; the area finds the
        // glass.
        if (type == ToolType::Area)
            continue;
        MoveByHand({-20.0_mm, 15.0_mm});
        Command(CommandId::TestTool);
        QApplication::processEvents();
        EXPECT_EQ(panel.TextOf("X"), "");
        EXPECT_EQ(panel.TextOf("Y"), "");
    }
}

// A new program forgets what the tools found for the one before: their steps are gone, and so are
// the places where the tools stood when they found it. The tools themselves stay where they are.
TEST_F(FoundCentre, ANewProgramLeavesNoFoundCentre) {
    for (const ToolType type : {ToolType::Circle, ToolType::Area}) {
        SCOPED_TRACE(static_cast<int>(type));
        if (type == ToolType::Circle) {
            TeachCircleToolAt(kLeft);
            Doc().ShowToolPanel();
        } else {
            MoveByHand({kLeft.x + 0.5_mm, kLeft.y + 0.3_mm});
            Activate(type);
            Engine().GetToolFeature(type)->SetPlacement({{320, 240}, {150, 150}});
            Command(CommandId::TestTool);
        }
        QApplication::processEvents();
        const Point place = Engine().GetToolPos0();
        WindowDriver panel = Driver();
        ASSERT_NE(panel.TextOf("X"), "");

        desktop.WillAnswer(Answer::No);  // to saving the step taught
        Command(CommandId::New);
        QApplication::processEvents();
        ASSERT_EQ(Engine().GetTotal(), 0);
        EXPECT_EQ(panel.TextOf("X"), "");
        EXPECT_EQ(panel.TextOf("Y"), "");
        if (type == ToolType::Circle) {
            EXPECT_EQ(panel.TextOf(Id::Points), "0");
            EXPECT_EQ(panel.TextOf(EngineText::Diameter), "");
        } else {
            EXPECT_EQ(panel.TextOf(EngineText::Area), "");
        }
        EXPECT_EQ(Engine().GetToolPos0(), place);
    }
}

}  // namespace
}  // namespace kep
