#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/control.h"
#include "engine/engine.h"
#include "engine/output/links/automation_link.h"
#include "tests/kit/platform/formfit_server.h"
#include "tests/kit/platform/private_bus.h"
#include "tests/kit/platform/scripted_desktop.h"
#include "tests/kit/platform/temp_installation.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Automation : public testing::Test {
protected:
    void SetUp() override {
        if (!bus)
            GTEST_SKIP() << "no bus daemon";
        ASSERT_TRUE(engine.DDEInit());
    }

    // Members are destroyed in reverse order, so the engine goes before the bus that it talks
    // over.
    PrivateBus bus;
    TempInstallation installation;
    ScriptedDesktop desktop;
    CEngine engine;
};

TEST_F(Automation, SendsEachCommandAsItsCallsOfTheRunningServer) {
    FormFitServer formFit;
    EXPECT_FALSE(engine.AutomationExecCommand(10, "", 0));
    EXPECT_EQ(engine.AutomationCommandTotal(), 0);
    // Command names can be read before the link is started, while the total is still 0. Once it is
    // started the total is 14, so 13 is the last name and 14 gives an empty string.
    EXPECT_EQ(engine.AutomationCommandSring(13), "Update All");
    ASSERT_TRUE(engine.AutomationInit(0));
    ASSERT_TRUE(engine.AutomationInit(0));
    EXPECT_TRUE(engine.AutomationIfActive());
    EXPECT_EQ(engine.AutomationCommandTotal(), 14);
    EXPECT_EQ(engine.AutomationCommandSring(14), "");

    engine.GetControl().SetUnit(LengthUnit::Micrometre);
    for (const int command : {0, 1, 3, 6, 7, 8, 13})
        EXPECT_TRUE(engine.AutomationExecCommand(command, "part.igs", 2.5)) << command;
    EXPECT_TRUE(engine.AutomationExecCommand(1.0, -2.0, 0.5));
    // With the server answering false, command 1 sends call 8 with the file name after call 7. In
    // the loop above the answer was true and call 7 stood alone. The command succeeds either way.
    formFit.answer = false;
    EXPECT_TRUE(engine.AutomationExecCommand(1, "cloud", 0));
    EXPECT_THAT(formFit.TakeCalls(),
                ElementsAre("19", "4 part.igs", "7", "23 UM", "22 part.igs false", "13 2.5", "5",
                            "12 1 -2 0.5", "7", "8 cloud"));
    EXPECT_THAT(desktop.TakeMessages(), IsEmpty());
}

// The unit is named by its code; a program in inches sends "IN".
TEST_F(Automation, SendsTheUnitOfTheProgram) {
    FormFitServer formFit;
    ASSERT_TRUE(engine.AutomationInit(0));
    formFit.TakeCalls();
    for (const LengthUnit unit :
         {LengthUnit::Inch, LengthUnit::Millimetre, LengthUnit::Mil, LengthUnit::Micrometre}) {
        engine.GetControl().SetUnit(unit);
        EXPECT_TRUE(engine.AutomationExecCommand(3, "", 0));
    }
    EXPECT_THAT(formFit.TakeCalls(), ElementsAre("23 IN", "23 MM", "23 MIL", "23 UM"));
}

TEST_F(Automation, StaysWhileTheServerDeclinesToClose) {
    FormFitServer formFit;
    ASSERT_TRUE(engine.AutomationInit(0));
    formFit.answer = false;
    EXPECT_FALSE(engine.AutomationTerminate());
    EXPECT_TRUE(engine.AutomationIfActive());
    formFit.answer = true;
    EXPECT_TRUE(engine.AutomationTerminate());
    EXPECT_FALSE(engine.AutomationIfActive());
    // Closing a link that is already closed succeeds without asking the server: three successful
    // or refused attempts leave two calls.
    EXPECT_TRUE(engine.AutomationTerminate());
    EXPECT_THAT(formFit.TakeCalls(), ElementsAre("2", "2"));
}

TEST_F(Automation, SaysSoWhenThereIsNoServer) {
    EXPECT_FALSE(engine.AutomationInit(0));
    EXPECT_FALSE(engine.AutomationIfActive());
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre("Unable to create FormFit.CommObject"));
    EXPECT_FALSE(engine.AutomationExecCommand(1.0, 2.0, 3.0));
}

}  // namespace
}  // namespace kep
