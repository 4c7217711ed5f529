/*
 * Checks the window of defect names in its two uses: editing the document's names through a
 * command, and picking names for a step, where each one becomes a text result. In both uses OK
 * commits the work and Cancel leaves names or results as they were.
 */
#include <gmock/gmock.h>

#include "app/rundialogs/defects_dialog.h"
#include "engine/core/records/item.h"
#include "engine/core/records/result.h"
#include "tests/kit/app/plain_steps.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

using testing::ElementsAre;

class Defects : public ProgramTest {};

TEST_F(Defects, EditingKeepsTwinsSortedAndCancelKeepsTheListAsItWas) {
    Start({.model = 3000});
    Doc().GetDefectNames() = {"Scratch", "Burr"};
    dialogs.Expect([](WindowDriver& dialog) {
        dialog.Screenshot("defects");
        EXPECT_THAT(dialog.EntriesOf(Id::Defects), ElementsAre("Burr", "Scratch"));
        // The window sorts its own copy, so index 0 is Burr, although Burr comes second in the
        // document. After Cancel both the deletion and the sorting are gone.
        dialog.Choose(Id::Defects, 0);
        dialog.Click(TextId::Delete);
        dialog.Cancel();
    });
    Command(CommandId::EditDefect);
    EXPECT_THAT(Doc().GetDefectNames(), ElementsAre("Scratch", "Burr"));

    dialogs.Expect([](WindowDriver& dialog) {
        dialog.Type(Id::Name, "Dent");
        dialog.Click(TextId::Add);
        // The typed name stays in its box after Add, so a second click adds a twin. Burr and
        // Scratch plus two Dents, less Scratch, leaves Burr, Dent, Dent.
        dialog.Click(TextId::Add);
        dialog.Choose(Id::Defects, "Scratch");
        dialog.Click(TextId::Delete);
        dialog.Ok();
    });
    Command(CommandId::EditDefect);
    EXPECT_THAT(Doc().GetDefectNames(), ElementsAre("Burr", "Dent", "Dent"));
    EXPECT_TRUE(Doc().AreAnnotationsChanged()) << "so that the names are kept";
}

TEST_F(Defects, EachPickedNameAndATypedOneBecomeADefectOfTheStep) {
    Start({.model = 3000});
    AddPlainStep("Point1");
    Doc().GetDefectNames() = {"Burr", "Dent", "Scratch"};
    dialogs.Expect([](WindowDriver& dialog) {
        // While picking, the list itself cannot be extended; a typed name only goes to the
        // results.
        EXPECT_FALSE(dialog.IsShown(TextId::Add));
        dialog.Type(Id::Name, "Chip");
        dialog.Choose(Id::Defects, "Scratch");
        dialog.Ok();
    });
    ASSERT_TRUE(SelectDefect(Doc(), 0));
    // Fatal on a mismatch, because the lines below index both results.
    ASSERT_EQ(Engine().GetResultTotal(), 2);
    for (int index = 0; index < 2; ++index) {
        EXPECT_EQ(Engine().GetResult(index)->m_strName, "Point1");
        EXPECT_EQ(Engine().GetResult(index)->m_wType, ResultType::Text);
    }
    EXPECT_EQ(Engine().GetResult(0)->m_strTitle, "Chip");
    EXPECT_EQ(Engine().GetResult(1)->m_strTitle, "Scratch");

    dialogs.Expect([](WindowDriver& dialog) { dialog.Cancel(); });
    // Cancel is told by the false return, and the two earlier results stay.
    EXPECT_FALSE(SelectDefect(Doc(), 0));
    EXPECT_EQ(Engine().GetResultTotal(), 2);
}

}  // namespace
}  // namespace kep
