/*
 * Checks the window that asks for the modifiable variables of a text program and writes the
 * answers back into its source. The fixture saves a short program and opens it in the engine,
 * AskModifiers shows the window to a queued script, and the test then compares the file and the
 * engine's modifier array. Confirming changes only the edited variables, while going back or
 * cancelling changes neither the file nor the array.
 */
#include <gmock/gmock.h>

#include "app/document/commands/text_program_dialogs.h"
#include "engine/core/control.h"
#include "engine/textprog/modifier.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

using testing::HasSubstr;
using testing::Not;

// One real, two integers and one switch, each assigned and then offered by a MODIFY.VARIABLE line.
// The order within a kind numbers the fields: RING is Integer 1 and SPARE is Integer 2. The line
// ends are part of the text, since whole files are compared with it.
constexpr std::string_view kProgram =
    "PROGRAM\r\n"
    "DIM WIDTH AS DOUBLE\r\n"
    "DIM RING AS INTEGER\r\n"
    "DIM SPARE AS INTEGER\r\n"
    "DIM BACK AS BOOLEAN\r\n"
    "WIDTH=0.5\r\n"
    "RING=125\r\n"
    "SPARE=0\r\n"
    "BACK=0\r\n"
    "MODIFY.VARIABLE WIDTH, Width\r\n"
    "MODIFY.VARIABLE RING, Ring width\r\n"
    "MODIFY.VARIABLE SPARE, Spare\r\n"
    "MODIFY.VARIABLE BACK, Back light\r\n"
    "END\r\n";

class ModifierDialog : public ProgramTest {
protected:
    void OpenProgram() {
        Start();
        // The file is written before it is opened, and finding four modifiers shows that each
        // MODIFY.VARIABLE line was taken up.
        ASSERT_TRUE(Engine().OpenTextProgram(home.Write("Program/plate.txt", kProgram)));
        ASSERT_EQ(Engine().GetModifierArraySize(), 4);
    }

    std::string Text() const { return home.Read("Program/plate.txt"); }
};

TEST_F(ModifierDialog, ShowsEachKindAndWritesOnlyWhatWasEdited) {
    OpenProgram();
    dialogs.Expect([](WindowDriver& window) {
        window.Screenshot("modifiers");
        EXPECT_EQ(window.Title(), "Properties (in)");
        EXPECT_EQ(window.TextOf("Real 1"), "0.5000");
        EXPECT_EQ(window.TextOf("Integer 1"), "125");
        EXPECT_EQ(window.TextOf("Integer 2"), "") << "a zero below the first shows as empty";
        EXPECT_FALSE(window.IsChecked("Switch 1"));
        EXPECT_FALSE(window.IsShown("Real 2"));
        EXPECT_FALSE(window.IsShown("Integer 3"));
        window.Ok();
    });
    EXPECT_EQ(AskModifiers(Doc()), ModifierAnswer::Confirmed);
    // Confirming without an edit must leave the file identical to the last character, with no
    // number rewritten in another form.
    EXPECT_EQ(Text(), kProgram);

    dialogs.Expect([](WindowDriver& window) {
        window.Type("Real 1", "0.75");
        window.Type("Integer 1", "140");
        window.SetChecked("Switch 1");
        window.Ok();
    });
    EXPECT_EQ(AskModifiers(Doc()), ModifierAnswer::Confirmed);
    EXPECT_THAT(Text(), HasSubstr("RING=140\r\n"));
    EXPECT_THAT(Text(), HasSubstr("SPARE=0\r\n"));
    EXPECT_THAT(Text(), HasSubstr("BACK=1\r\n"));
    EXPECT_THAT(Text(), HasSubstr("WIDTH=0.75"));
    // The engine's copy has to follow the file; index 0 is RING, the first integer.
    EXPECT_EQ(Engine().GetModifierArray().GetIntModifier(0)->flag, 140);
}

// A length is shown and typed in the installation's unit and kept in inches.
TEST_F(ModifierDialog, ARealValueIsShownAndTypedInMillimetres) {
    OpenProgram();
    // The program holds 0.5 inch, shown as 0.5 * 25.4 = 12.7000. Typing 25.4 is written back as
    // 1.0.
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    dialogs.Expect([](WindowDriver& window) {
        EXPECT_EQ(window.Title(), "Properties (mm)");
        EXPECT_EQ(window.TextOf("Real 1"), "12.7000");
        window.Type("Real 1", "25.4");
        window.Ok();
    });
    EXPECT_EQ(AskModifiers(Doc()), ModifierAnswer::Confirmed);
    EXPECT_THAT(Text(), HasSubstr("WIDTH=1.0"));
}

TEST_F(ModifierDialog, PartPropertiesAsksNothingOfAProgramWithoutModifiers) {
    Start();
    ASSERT_TRUE(Engine().OpenTextProgram(home.Write("Program/bare.txt", "PROGRAM\r\nEND\r\n")));
    EXPECT_FALSE(IsEnabled(CommandId::PartProperties)) << "nothing to ask";
}

TEST_F(ModifierDialog, GoBackAndCancelDiscardTheEdits) {
    OpenProgram();
    // Both buttons start from the same state, because the first round must leave the file and the
    // array untouched.
    for (const auto& [button, answer] :
         {std::pair{"Go Back", ModifierAnswer::Repeat}, {"Cancel", ModifierAnswer::Cancelled}}) {
        // The label is captured as a std::string, so the comparison with "Cancel" inside compares
        // text and not pointers.
        dialogs.Expect([button = std::string{button}](WindowDriver& window) {
            window.Type("Integer 1", "7");
            window.SetChecked("Switch 1");
            window.Click(button == "Cancel" ? Phrase{TextId::Cancel} : Phrase{button});
        });
        EXPECT_EQ(AskModifiers(Doc()), answer) << button;
        EXPECT_EQ(Text(), kProgram) << button;
        EXPECT_EQ(Engine().GetModifierArray().GetIntModifier(0)->flag, 125) << button;
    }
}

}  // namespace
}  // namespace kep
