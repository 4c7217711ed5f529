/*
 * Checks the window that lists the edge points of tool steps and saves them to a text file. Tests
 * build steps with known points, queue a path for the file chooser, run the window and compare the
 * whole file, so spacing, blank lines and line ends are all fixed here. The cases cover adding
 * against replacing, one step against all of them, the length unit, and names that are refused or
 * cannot be written.
 */
#include <gmock/gmock.h>

#include "engine/core/control.h"
#include "engine/core/records/item.h"
#include "engine/engine.h"
#include "engine/tools/finders/tool.h"
#include "engine/tools/finders/tool_array.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/platform/scripted_desktop.h"
#include "tests/kit/ui/clipping.h"

namespace kep {
namespace {

using testing::ElementsAre;

class EdgePointsDialog : public ProgramTest {
protected:
    void SetUp() override { Start(); }

    // Builds a step and its edge tool as a pair. The item takes the next tool number and the tool
    // is stored under that same number, which is how the window gets from step to points. Empty
    // points make a step that the window leaves out.
    static void AddToolStep(std::string name, std::vector<EdgeStruct> points) {
        CItem item;
        item.m_wKind = StepKind::Tool;
        item.m_strName = std::move(name);
        item.m_dwTool = Engine().GetToolNumber();
        CTool tool;
        tool.m_wType = ToolType::Edge;
        tool.m_pEdge = std::move(points);
        Engine().GetProgramTools().SetAt(item.m_dwTool, tool);
        Engine().AddItem(std::move(item));
    }

    // Queue the file chooser's answer before calling this, since the click on Save asks for a
    // path. The feature is an index into the window's list, not into the program: with Left, Bare
    // and Top added, 1 means Top, because Bare has no points and is not listed.
    void Save(bool overwrite, bool all, int feature = 0) {
        dialogs.Expect([=](WindowDriver& dialog) {
            dialog.Choose(TextId::Feature, feature);
            dialog.SetChecked(Id::Overwrite, overwrite);
            dialog.SetChecked(Id::OutputAll, all);
            dialog.Click(TextId::Save);
            dialog.Ok();
        });
        Command(CommandId::EdgePoints);
    }
};

TEST_F(EdgePointsDialog, ListsTheStepsWithPointsAndSavesOrAddsTheirPoints) {
    AddToolStep("Left", {{1.0, 2.0}, {1.5, -0.25}});
    AddToolStep("Bare", {});
    AddToolStep("Top", {{3.0, 4.0}});
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_THAT(dialog.EntriesOf(TextId::Feature), ElementsAre("Left", "Top"));
        // The columns are 12 and 15 characters wide with six decimals, so a minus sign takes the
        // place of one space.
        EXPECT_THAT(dialog.EntriesOf(Id::Points),
                    ElementsAre("    1.000000       2.000000", "    1.500000      -0.250000"));
        EXPECT_EQ(dialog.TextOf("Count"), "2");
        EXPECT_FALSE(dialog.IsEnabled(TextId::Dde)) << "no spreadsheet is connected";
        dialog.Screenshot("edge_points");
        EXPECT_THAT(LayoutFaults(dialog.Window()), testing::IsEmpty());
        dialog.Ok();
    });
    Command(CommandId::EdgePoints);

    const auto file = home / "points.txt";
    // Earlier content shows whether a save adds to the file or replaces it.
    home.Write("points.txt", "kept\r\n");
    desktop.WillChoose(file);
    Save(false, false, 1);
    const std::string top = "Top\r\n\r\n    3.000000       4.000000\r\n\r\n";
    EXPECT_EQ(home.Read("points.txt"), "kept\r\n" + top) << "added while Over Write is clear";
    desktop.WillChoose(file);
    Save(true, true);
    // With all steps saved, Top follows directly on Left's last point, and a blank line comes only
    // after the last step. "kept" and the first Top are gone, since this save overwrites.
    const std::string both =
        "Left\r\n\r\n    1.000000       2.000000\r\n    1.500000      -0.250000\r\n"
        "Top\r\n\r\n    3.000000       4.000000\r\n\r\n";
    EXPECT_EQ(home.Read("points.txt"), both) << "replaced while it is ticked";
    desktop.WillChoose(file);
    Save(false, false, 1);
    EXPECT_EQ(home.Read("points.txt"), both + top) << "added";
}

TEST_F(EdgePointsDialog, ABlankFileNameIsRefusedAndWithoutPointsNothingIsOffered) {
    // No step exists yet, so there is nothing to save or print, but the window still opens.
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_FALSE(dialog.IsEnabled(TextId::Save));
        EXPECT_FALSE(dialog.IsEnabled(TextId::Print));
        dialog.Ok();
    });
    Command(CommandId::EdgePoints);

    AddToolStep("Left", {{1.0, 2.0}});
    // A name made only of spaces counts as blank. The window stays open after the message, so the
    // OK in Save's script still has a window to act on.
    desktop.WillChoose("   ");
    Save(false, false);
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre("Invalid file name"));
}

// In millimetres, and refused where the file cannot be written.
TEST_F(EdgePointsDialog, ThePointsAreInTheLengthUnitAndAFailedSaveIsReported) {
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    AddToolStep("Left", {{1.0, -0.5}});
    desktop.WillChoose(home / "mm.txt");
    Save(false, false);
    // 1.0 inch is 25.4 mm and -0.5 inch is -12.7 mm; the column widths stay the same as in inches.
    EXPECT_EQ(home.Read("mm.txt"), "Left\r\n\r\n   25.400000     -12.700000\r\n\r\n");
    const std::filesystem::path unwritable = home / "missing" / "points.txt";
    desktop.WillChoose(unwritable);
    Save(false, false);
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre("Fail to save: " + unwritable.string() +
                                                    ": No such file or directory"));
}

/// Notes whether the file dialog lets the operator name a file that is not there yet.
class NamingDesktop : public ScriptedDesktop {
public:
    std::optional<std::filesystem::path> ChooseFile(const FileRequest& request) override {
        // Noted before the base class answers, so the request is recorded whatever path was
        // queued.
        takesNewNames = request.purpose == FileRequest::Purpose::Save;
        return ScriptedDesktop::ChooseFile(request);
    }
    bool takesNewNames = false;
};

TEST_F(EdgePointsDialog, ThePointsCanBeSavedToAFileNotThereYet) {
    AddToolStep("Left", {{1.0, 2.0}});
    // The path is queued on this object and not on the fixture's desktop, because once constructed
    // it is the one that the program asks.
    NamingDesktop naming;
    naming.WillChoose(home / "new.txt");
    Save(false, false);
    EXPECT_TRUE(naming.takesNewNames);
    EXPECT_EQ(home.Read("new.txt"), "Left\r\n\r\n    1.000000       2.000000\r\n\r\n");
}

}  // namespace
}  // namespace kep
