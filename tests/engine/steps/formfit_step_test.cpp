/*
 * Teaches and edits FormFit steps in a simulated workstation and checks what reaches a test server
 * on a private bus. The fixture starts the server once a bus exists, and each test links the
 * engine to it with Attach before expecting a step to be accepted. From then on the calls the
 * server recorded, the step's line text and its run result show what the step did.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/control.h"
#include "engine/core/item_bits.h"
#include "engine/core/run_struct.h"
#include "engine/output/links/automation_link.h"
#include "engine/steps/messages/formfit_feature.h"
#include "tests/kit/engine/workstation.h"
#include "tests/kit/platform/formfit_server.h"
#include "tests/kit/platform/private_bus.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class FormFitSteps : public testing::Test {
protected:
    void SetUp() override {
        if (!bus)
            GTEST_SKIP() << "no bus daemon";
        // Built here and not with the fixture, so a test skipped for want of a bus never starts
        // the server.
        formFit.emplace();
        ws.Control().lineDetail = true;
    }

    // Needs a program with at least one item: an empty one would ask for index -1.
    CItem& Last() { return *ws.engine.GetItem(ws.engine.GetTotal() - 1); }

    void Attach() {
        ASSERT_TRUE(ws.engine.DDEInit());
        ASSERT_TRUE(ws.engine.AutomationInit(0));
        // Drops whatever linking itself sent, so a test's next TakeCalls holds only its own calls.
        formFit->TakeCalls();
    }

    // Declared first and so destroyed last: the server and the workstation go before the bus.
    PrivateBus bus;
    Workstation ws;
    std::optional<FormFitServer> formFit;
};

TEST_F(FormFitSteps, AStepIsMadeOnlyWhenTheProgramTakesItsCommand) {
    ws.engine.onSetup = [](CItem&) { return false; };  // Fitting asks nothing.
    EXPECT_EQ(ws.engine.Edit(StepKind::FormFit, 10), TeachResult::Refused);
    EXPECT_EQ(ws.engine.GetTotal(), 0);

    Attach();
    ASSERT_EQ(ws.engine.Edit(StepKind::FormFit, 10), TeachResult::Accepted);
    EXPECT_THAT(formFit->TakeCalls(), ElementsAre("15"));
    CItem& fitting = Last();
    CFeature& handler = *ws.engine.GetFeature(fitting);
    EXPECT_EQ(handler.GetString(0, fitting), "FormFit (Fitting)");

    ws.engine.onSetup = [](CItem& item) {
        FormFitStep{item}.SetText("part.igs");
        return true;
    };
    ASSERT_EQ(ws.engine.Edit(StepKind::FormFit, 4), TeachResult::Accepted);
    CItem& model = Last();
    EXPECT_EQ(handler.GetString(0, model), "FormFit (Open Model File, part.igs)");
    ASSERT_TRUE(handler.GetSetup(model, 0));
    EXPECT_EQ(ws.engine.GetSetupString(2), "part.igs");
    ws.Control().lineDetail = false;
    EXPECT_EQ(handler.GetString(0, model), "FormFit (Open Model File)");

    RUN_STRUCT run;
    EXPECT_TRUE(handler.Run(model, run));
    EXPECT_TRUE(model.Succeeded());
    ASSERT_TRUE(ws.engine.AutomationTerminate());
    // Run returns true with or without the program; only Succeeded tells the two apart.
    EXPECT_TRUE(handler.Run(model, run));
    EXPECT_FALSE(model.Succeeded()) << "the program has gone";
}

TEST_F(FormFitSteps, AddPointsSendsThePicksPointsInTheDisplayUnit) {
    Attach();
    ws.Control().SetUnit(LengthUnit::Millimetre);
    for (const auto& [name, x] : {std::pair{"P1", 1.0}, std::pair{"P2", 2.0}}) {
        CItem point{.m_strName = name, .m_wKind = StepKind::Point};
        point.Set(KindBit::Point);
        point.SetValid(true);
        CDPoint{x, 0.5, 0.0}.SetPoint(point);
        ws.engine.AddItem(point);
    }
    ws.engine.SetMode(WorkMode::Teach);
    ASSERT_EQ(ws.engine.Teach(StepKind::FormFit, 7), TeachResult::Continuing);
    EXPECT_FALSE(ws.engine.CanFinishTeach());
    ASSERT_TRUE(ws.engine.AddActiveToTeach("P2"));
    ASSERT_TRUE(ws.engine.AddActiveToTeach("P1"));
    ASSERT_TRUE(ws.engine.TeachDone());
    // Calls follow the order of picking, not of the program: P2 at (2, 0.5, 0) goes first, times
    // 25.4, as 50.8 12.7 0.
    EXPECT_THAT(formFit->TakeCalls(), ElementsAre("12 50.8 12.7 0", "12 25.4 12.7 0"));
    EXPECT_EQ(FormFitStep{Last()}.Command(), FormFitCommand::AddPoints);
    EXPECT_THAT(ws.desktop.TakeMessages(), IsEmpty());
}

}  // namespace
}  // namespace kep
