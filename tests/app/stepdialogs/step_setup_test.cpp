#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "app/document/hooks/app_engine.h"
#include "app/measpages/measurement_edit.h"
#include "app/stepdialogs/step_setup.h"
#include "engine/core/handlers/feature.h"
#include "engine/core/program/step.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

using StepSetup = ProgramTest;

CItem& AddStep(StepKind kind, std::string name, const std::function<void(CItem&)>& fill = {}) {
    CItem item;
    item.m_wKind = kind;
    item.m_strName = std::move(name);
    if (fill)
        fill(item);
    return *App().Engine().GetItem(App().Engine().AddItem(std::move(item)));
}

/// The step's own set-up, on its line, as the "Setup" command runs it.
bool SetUpAtLine(CItem& item) {
    CAppEngine& engine = static_cast<CAppEngine&>(App().Engine());
    engine.SetActiveLine(engine.FindItem(item.m_strName));
    return engine.Setup();
}

struct DialogCase {
    const char* name;
    std::function<CItem&()> make;
};

// Values that no dialog shows exactly, so that any rounding on the way back would show.
const DialogCase kDialogCases[] = {
    {"GageBall",
     []() -> CItem& {
         return AddStep(StepKind::GageBall, "Ball", [](CItem& item) {
             item.m_dData = 0.123456789;
             item.SetState(1, 2);
         });
     }},
    {"GageDiameter",
     []() -> CItem& {
         return AddStep(StepKind::GageDiameter, "Gauge",
                        [](CItem& item) { item.m_dData = 1.0 / 3.0; });
     }},
    {"RotateFrame",
     []() -> CItem& {
         return AddStep(StepKind::RotateFrame, "Turned", [](CItem& item) { item.m_dData = 0.3; });
     }},
    {"Rotate",
     []() -> CItem& {
         return AddStep(StepKind::Rotate, "Spun", [](CItem& item) { item.m_dData = 1.0 / 7.0; });
     }},
    {"Goto",
     []() -> CItem& {
         AddStep(StepKind::Label, "Here");
         AddStep(StepKind::Label, "There");
         return AddStep(StepKind::Goto, "Jump", [](CItem& item) { item.m_strText = "There"; });
     }},
    {"Execute",
     []() -> CItem& {
         AddStep(StepKind::Section, "Sub");
         return AddStep(StepKind::Execute, "Call", [](CItem& item) { item.m_strText = "Sub"; });
     }},
};

TEST_F(StepSetup, BareOkAndCancelLeaveEveryStepAsItWas) {
    for (const DialogCase& dialog : kDialogCases) {
        SCOPED_TRACE(dialog.name);
        Start({.model = 3000});
        CItem& item = dialog.make();
        Engine().GetFeature(item)->Calculation(item, false);
        const CItem before = item;

        dialogs.Expect([&](WindowDriver& window) {
            window.Screenshot(std::string{"setup_"} + dialog.name);
            window.Ok();
        });
        SetUpAtLine(item);
        EXPECT_EQ(item, before) << "after OK";

        dialogs.Expect([](WindowDriver& window) { window.Cancel(); });
        EXPECT_FALSE(SetUpAtLine(item));
        EXPECT_EQ(item, before) << "after Cancel";
        Exit();
    }
}

TEST_F(StepSetup, StoresWhatTheOperatorTyped) {
    Start({.model = 3000});
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    CItem& turn = AddStep(StepKind::RotateFrame, "Turned");
    CItem& ball = AddStep(StepKind::GageBall, "Ball");
    CFeature& turning = *Engine().GetFeature(turn);

    dialogs.Expect([](WindowDriver& input) {
        input.Type(Id::Value, "90");
        input.Ok();
    });
    EXPECT_TRUE(Engine().DoSetup(SetupScope::OneStep, turning, turn));
    EXPECT_DOUBLE_EQ(turn.m_dData, std::numbers::pi / 2);

    dialogs.Expect([](WindowDriver& input) {
        input.Type(Id::Value, "12.7");
        input.Choose(Id::Selection, 3);
        input.Ok();
    });
    EXPECT_TRUE(Engine().DoSetup(SetupScope::OneStep, *Engine().GetFeature(ball), ball));
    EXPECT_DOUBLE_EQ(ball.m_dData, 0.5);
    EXPECT_EQ(ball.GetState(1), 3);
}

TEST_F(StepSetup, AsksNothingOfKindsWithoutADialogNorWhileOffline) {
    Start({.model = 3000});
    CItem& trace = AddStep(StepKind::Trace, "Trace1");
    EXPECT_TRUE(Engine().DoSetup(SetupScope::OneStep, *Engine().GetFeature(trace), trace));

    CItem& turn = AddStep(StepKind::RotateFrame, "Turned");
    Engine().EnableOffline(true);
    EXPECT_TRUE(Engine().DoSetup(SetupScope::OneStep, *Engine().GetFeature(turn), turn));
}

TEST_F(StepSetup, AnswersAsCancelledWhereTheDialogIsNotBuilt) {
    Start({.model = 3000});
    CItem& frame = AddStep(StepKind::Frame, "Frame1");
    if (FindSetupRow(StepKind::Frame))
        GTEST_SKIP() << "the frame dialog is built";
    EXPECT_FALSE(Engine().DoSetup(SetupScope::OneStep, *Engine().GetFeature(frame), frame));
}

TEST(SetupRows, PickTheBasicThenTheSelectionRoutine) {
    constexpr SetupRoutine full = [](CEngine&, CFeature&, CItem&) { return true; };
    constexpr SetupRoutine basic = [](CEngine&, CFeature&, CItem&) { return true; };
    constexpr SetupRoutine selected = [](CEngine&, CFeature&, CItem&) { return false; };
    const SetupRow position{StepKind::MeasurePosition, full, basic, selected};
    EXPECT_EQ(ChooseRoutine(position, SetupScope::OneStep, false), full);
    EXPECT_EQ(ChooseRoutine(position, SetupScope::SelectedSteps, false), selected);
    EXPECT_EQ(ChooseRoutine(position, SetupScope::SelectedSteps, true), basic);
    EXPECT_EQ(ChooseRoutine({StepKind::Rotate, full}, SetupScope::SelectedSteps, true), full);
    for (const StepKind kind : {StepKind::Tool, StepKind::None, StepKind::Trace,
                                StepKind::MeasureAutoBallGrid, StepKind::Label})
        EXPECT_FALSE(HasSetupDialog(kind));
}

/// Keeps no settings of its own, so that only the frame of the edit acts.
class PlainPage : public CTolerancePage {
public:
    PlainPage() { SetLayout(Form{Field(Id::Name, m_name)}); }
    void Load() override {}
    void StoreSettings() override {}
    void StoreRow(int) override {}
};

CItem& AddMeasurement(std::string name) {
    return AddStep(StepKind::MeasureDistance, std::move(name), [](CItem& item) {
        CResult result;
        result.m_strName = item.m_strName;
        result.m_strTitle = "Distance";
        result.m_dFactor = 1.00025;
        result.m_dOffset = 0.000123456;
        result.SetDigit(2);
        item.m_arrResult = {result, result};
    });
}

TEST_F(StepSetup, BareOkKeepsScaleAndOffsetExact) {
    Start({.model = 3000});
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    CItem& distance = AddMeasurement("Dist1");
    const CItem before = distance;
    PlainPage page;
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.Screenshot("measurement_sheet");
        sheet.Ok();
    });
    EXPECT_TRUE(EditMeasurement(Engine(), *Engine().GetFeature(distance), distance, page));
    EXPECT_EQ(distance.m_arrResult, before.m_arrResult);
}

TEST_F(StepSetup, RenamesTheEditedStepWhereverTheCurrentLineIs) {
    Start({.model = 3000});
    AddMeasurement("Dist1");
    CItem& edited = AddMeasurement("Dist2");
    Engine().SetActiveLine(0);
    PlainPage page;
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.Type(Id::Name, "Width");
        sheet.Ok();
    });
    EXPECT_TRUE(EditMeasurement(Engine(), *Engine().GetFeature(edited), edited, page));
    EXPECT_EQ(Engine().GetItem(0)->m_strName, "Dist1");
    EXPECT_EQ(Engine().GetItem(1)->m_strName, "Width");
    EXPECT_EQ(Engine().GetItem(1)->m_arrResult[1].m_strName, "Width");
    EXPECT_EQ(Engine().GetActiveLine(), 0);
}

}  // namespace
}  // namespace kep
