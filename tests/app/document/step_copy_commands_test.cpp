/*
 * Drives the step commands of the document as a user would, with scripted answers to their dialogs
 * and message boxes, and checks the program that results. Answers are queued before the command
 * that needs them, because the dialogs open while the command runs. One test copies a step, the
 * other writes the tool on the image into the stored tool of a step.
 */
#include <gmock/gmock.h>

#include "engine/core/records/item.h"
#include "engine/tools/finders/tool.h"
#include "engine/tools/finders/tool_array.h"
#include "tests/kit/app/plain_steps.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

using testing::ElementsAre;

class StepCopyCommands : public ProgramTest {
protected:
    void SetUp() override { Start({.model = 3000, .simulated = true}); }

    // Lists the steps in program order, so one comparison checks both the names and their places.
    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (int line = 0; line < Engine().GetTotal(); ++line)
            names.push_back(Engine().GetItem(line)->m_strName);
        return names;
    }

    // Queues replies for the two dialogs of one copy, in the order they open. A null name cancels
    // the second dialog. The handlers keep the bare pointers and run later, so pass string
    // literals or text that outlives the command.
    void Answer(const char* line, const char* name) {
        dialogs.Expect([line](WindowDriver& input) {
            EXPECT_EQ(input.Title(), "New Line Number");
            input.Type(Id::Value, line);
            input.Ok();
        });
        dialogs.Expect([name](WindowDriver& input) {
            EXPECT_EQ(input.Title(), "New Item Name");
            if (!name) {
                input.Cancel();
                return;
            }
            input.Type(Id::Value, name);
            input.Ok();
        });
    }
};

TEST_F(StepCopyCommands, CopyPutsACopyOfTheCurrentStepUnderItsNewNameAtTheLineGiven) {
    AddPlainStep("A").m_dA = 1.5;
    AddPlainStep("B");
    Engine().SetActiveLine(0);
    // Adding the steps may have marked the program as changed; cleared here, the flag shows
    // whether the two refused copies touch it.
    Doc().SetModifiedFlag(false);
    Answer("0", nullptr);
    Command(CommandId::CopyStep);
    EXPECT_THAT(Names(), ElementsAre("A", "B")) << "the name was not given";
    Answer("1", "A");
    Command(CommandId::CopyStep);
    EXPECT_THAT(Names(), ElementsAre("A", "B")) << "the name is taken";
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre("The name already exist"));
    EXPECT_FALSE(Doc().IsModified());

    Answer("2", "C");
    Command(CommandId::CopyStep);
    EXPECT_THAT(Names(), ElementsAre("A", "B", "C"));
    EXPECT_EQ(Engine().GetItem(2)->m_dA, 1.5);
    // The copy is a change to the program: New asks whether to save it.
    desktop.WillAnswer(Answer::Cancel);
    Command(CommandId::New);
    EXPECT_THAT(desktop.TakeMessages(),
                ElementsAre("Part program has been changed. Do you want to save it?"));
    EXPECT_THAT(Names(), ElementsAre("A", "B", "C"));
}

TEST_F(StepCopyCommands, UpdateGivesTheStepTheToolOnTheImageAndItsPrompt) {
    CItem& step = AddPlainStep("A");
    constexpr std::uint32_t kStored = 7;
    step.m_dwTool = kStored;
    // A copy by value, so moving its centre to 10 leaves the tool on the image alone.
    CTool stored = *Engine().GetTool();
    stored.m_dCenterX = 10;
    Engine().GetProgramTools().SetAt(kStored, stored);
    Engine().GetTool()->m_dCenterX = 123;
    Engine().SetActiveLine(0);

    Settings().tool.warnUpdate = true;
    // Before a double colon only types and namespaces are looked up, so this is the kit's
    // enumeration and not the fixture's method of the same name.
    desktop.WillAnswer(Answer::No);
    Command(CommandId::UpdateTool);
    // After No, the stored tool keeps its 10 although the image tool stands at 123; after Yes,
    // below, it takes the 123.
    EXPECT_EQ(Engine().GetTool(kStored)->m_dCenterX, 10);
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre("Do you want to update tool?"));

    Doc().SetModifiedFlag(false);
    desktop.WillAnswer(Answer::Yes);
    Command(CommandId::UpdateTool);
    EXPECT_EQ(Engine().GetTool(kStored)->m_dCenterX, 123);
    EXPECT_EQ(Engine().GetItem(0)->m_strText, Engine().GetToolPromptString());
    EXPECT_TRUE(Doc().IsModified());
}

}  // namespace
}  // namespace kep
