// A board's program made from its placement file, on a board system's Import CAD File.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "app/document/commands/cad_commands.h"
#include "app/document/document.h"
#include "app/shell/system_settings.h"
#include "engine/core/records/item.h"
#include "engine/engine.h"
#include "engine/output/draw_list.h"
#include "sim/literals.h"
#include "sim/sim_stage.h"
#include "tests/kit/app/plain_steps.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Millimetres in an inch: placement files are in millimetres, while the points made from them are
// in inches.
constexpr double kInch = 25.4;

class BoardSteps : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 3000, .simulated = true});
        Settings().typeCode = 1;
    }

    void WriteBoard(const std::string& name, std::string_view text) {
        // Binary mode writes the line ends just as the test spells them, on any platform.
        std::ofstream{Doc().GetProgramFolder() / name, std::ios::binary} << text;
    }

    /// Answers the board dialog with `board` on `side`.
    void WillAskFor(std::string board, int side) {
        // The board and side are captured by value, since the handler runs after this method has
        // returned and its parameters are gone.
        dialogs.Expect([board, side](WindowDriver& ask) {
            EXPECT_EQ(ask.Title(), "Enter board #");
            ask.Type(Id::Value, board);
            ask.Choose(Id::Selection, side);
            ask.Ok();
        });
    }

    std::vector<std::string> StepNames() {
        std::vector<std::string> names;
        for (int line = 0; line < Engine().GetTotal(); ++line)
            names.push_back(Engine().GetItem(line)->m_strName);
        return names;
    }
};

TEST_F(BoardSteps, EachPlacementBecomesAPointAtTheStagesHeight) {
    // The placement rows carry no height, so the points take theirs from the stage, which must
    // stand at 1.5 mm before the import.
    Stage().JumpTo({0.0, 0.0, 1.5_mm});
    // Found by its name in capitals: side B of board 17.
    WriteBoard("17-b.txt",
               "Board 17 header\n"
               "1,\"A1\",x,\"B2\",x,\"C3\",x,x,1000,2000\n"
               "2, 'R5' ,x,'Q',x,U7,x,x,-12.7,25.4mm\n"
               "3,\"A1\",x,,x,\"C3\",x,x,1,2\n"        // a field left empty
               "4,\"A1\",x,\"B2\",x,\"C3\",x,x,1\n");  // too few fields
    Doc().SetBoardList("Board 16");

    WillAskFor("17", 2);
    Command(CommandId::ImportCad);

    const CDrawList& points = Doc().GetDrawList();
    // Two of the four rows survive. A usable row has ten fields: the second, fourth and sixth make
    // the name, and the ninth and tenth are X and Y.
    ASSERT_EQ(points.size(), 2U);
    // The first two parts lose their quotes and blanks, but the third is taken as written, so "C3"
    // keeps its quotes.
    EXPECT_EQ(points[0].m_strName, "A1-B2-\"C3\"");
    EXPECT_EQ(points[0].m_wType, EntityType::Point);
    EXPECT_NEAR(points[0].m_fValue[0], 1000 / kInch, 1e-4);
    EXPECT_NEAR(points[0].m_fValue[1], 2000 / kInch, 1e-4);
    EXPECT_NEAR(points[0].m_fValue[2], 1.5_mm, 1e-6);
    EXPECT_EQ(points[1].m_strName, "R5-Q-U7");
    // -12.7 / 25.4 gives -0.5, and "25.4mm" reads as 25.4 and gives 1.0.
    EXPECT_NEAR(points[1].m_fValue[0], -0.5, 1e-6);
    EXPECT_NEAR(points[1].m_fValue[1], 1.0, 1e-6) << "read up to what is not part of the number";

    EXPECT_THAT(StepNames(), ElementsAre("A1-B2-\"C3\"", "R5-Q-U7"));
    EXPECT_FALSE(Engine().IfOffline());
    // The first line of the file goes in front of the boards already listed.
    EXPECT_EQ(Doc().GetBoardList(), "Board 17 header, Board 16");
    EXPECT_EQ(std::filesystem::path{Doc().GetBoardFile()}.filename(), "17-b.txt");
    EXPECT_EQ(Doc().GetBoardSide(), 2);
    EXPECT_THAT(desktop.TakeMessages(), IsEmpty());
}

TEST_F(BoardSteps, AMissingBoardLeavesANewEmptyProgram) {
    // This file lacks the side in its name, so it does not count as side A of board 17.
    WriteBoard("17.TXT", "header\n1,\"A\",x,\"B\",x,C,x,x,1,2\n");
    AddPlainStep("Before");
    // The flag is set so that the last check can tell a program that was really renewed from one
    // that was never changed.
    Doc().SetModifiedFlag(true);

    WillAskFor("17", 1);  // looks for 17-A.TXT
    GenerateBoardSteps(Doc());

    EXPECT_THAT(desktop.TakeMessages(), ElementsAre("Fail to find the file!"));
    // The old program is cleared even though the file is not found: after OK, the step "Before"
    // does not come back.
    EXPECT_EQ(Engine().GetTotal(), 0);
    EXPECT_FALSE(Doc().IsModified());
}

TEST_F(BoardSteps, CancelKeepsTheProgram) {
    AddPlainStep("Before");
    // Unlike a missing file, Cancel leaves before anything is cleared.
    dialogs.Expect([](WindowDriver& ask) { ask.Cancel(); });
    GenerateBoardSteps(Doc());
    EXPECT_THAT(StepNames(), ElementsAre("Before"));
}

}  // namespace
}  // namespace kep
