/*
 * Saves a drawing through the menu command and reads it back into a fresh list, then saves into a
 * folder that does not exist and expects the error text. The file chooser's answer is queued
 * before the command runs, since the command asks for it while it is running.
 */
#include <gmock/gmock.h>

#include "engine/output/draw_list.h"
#include "platform/files/files.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

using testing::ElementsAre;

class DrawingFileCommands : public ProgramTest {
protected:
    void SetUp() override { Start({.model = 3000}); }
};

TEST_F(DrawingFileCommands, SaveDrawingWritesTheDrawingThatOpensBack) {
    CDraw line;
    line.SetPoint(0, 1, 2, 0);
    line.SetPoint(1, 3, 4, 0);
    Doc().GetDrawList().Add(line);
    const auto file = Doc().GetProgramFolder() / "board.apg";
    desktop.WillChoose(file);
    Command(CommandId::SaveDrawing);

    CDrawList read;
    ASSERT_TRUE(read.Open(file));
    // Must stop the test on failure, as read[0] needs an element.
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0], line);

    const std::filesystem::path unwritable = Doc().GetProgramFolder() / "missing" / "board.apg";
    desktop.WillChoose(unwritable);
    Command(CommandId::SaveDrawing);
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre("Fail to save: " + unwritable.string() +
                                                    ": No such file or directory"));
}

}  // namespace
}  // namespace kep
