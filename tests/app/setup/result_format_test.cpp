/*
 * Drives the result format sheet and compares the control record and the format records before and
 * after. Each test starts the program with a model number, since the model decides which pages and
 * output names there are. Edit queues a turn, presses OK and sends the command; tests that cancel,
 * or check the sheet without Edit, queue their own turn. Settings a turn did not touch must come
 * back unchanged, apart from a bit in outputSpc that OK sets.
 */
#include <gmock/gmock.h>

#include "engine/core/records/format.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

using testing::ElementsAre;

class ResultFormat : public ProgramTest {
protected:
    // Control and Format return references to the engine's own records, so a test can set them
    // before the sheet opens and see there what OK wrote.
    static CONTROL_STRUCT& Control() { return Engine().GetControl(); }
    static CFormat& Format(FormatTarget target) { return Engine().GetFormat(target); }

    void Edit(std::function<void(WindowDriver&)> turn) {
        dialogs.Expect([turn](WindowDriver& sheet) {
            turn(sheet);
            sheet.Ok();
        });
        Command(CommandId::ResultFormat);
    }
};

TEST_F(ResultFormat, SwitchesTheDataFileOnAndKeepsTheRest) {
    Start({.model = 30});
    Control().outputSpc = 1;
    Control().outputFile = 1;
    // A copy, not a reference, so that it still holds the formats from before the sheet.
    const CFormatArray formats = Engine().GetFormats();

    Edit([](WindowDriver& sheet) {
        sheet.OpenPage(Id::Output);
        sheet.Screenshot("result_output_page");
        sheet.SetChecked(Id::File);
    });

    // The switch is the bit 256, and the low bits hold the file format, so 1 becomes 257 instead
    // of being overwritten.
    EXPECT_EQ(Control().outputFile, 256 + 1) << "on, and still in the second file format";
    // OK adds the bit 2 and leaves the bit 1 that was set before: 1 + 2 = 3.
    EXPECT_EQ(Control().outputSpc, 1 + 2);
    EXPECT_EQ(Engine().GetFormats(), formats);
    ASSERT_TRUE(Engine().OpenFormat()) << "the formats were saved";
}

TEST_F(ResultFormat, OkNamesTheFormatFileThatCannotBeWrittenAndWhy) {
    Start({.model = 30});
    const std::filesystem::path file = Engine().FormatFile();
    std::filesystem::remove(file);
    // A directory with something in it takes the place of the format file, so opening that path
    // for writing fails and the system's reason can be checked in the message.
    ASSERT_TRUE(std::filesystem::create_directories(file / "inside"));
    Edit([](WindowDriver&) {});
    EXPECT_THAT(desktop.TakeMessages(),
                ElementsAre("Fail to save: " + file.string() + ": Is a directory"));
}

TEST_F(ResultFormat, ABareOkChangesNothingButTheSpcExchangeFile) {
    Start({.model = 30});
    CONTROL_STRUCT& control = Control();
    control.outputPrint = 2;
    control.outputComport = 1;
    control.outputComportNumber = 0;
    control.fileNaming = 1;
    control.resultFileName = "Bores";
    Format(FormatTarget::File).m_wFileProperties = 0x12;
    Format(FormatTarget::Dde).m_wDelimiter = Delimiter::Tab;
    // The reference above follows the engine's record through the dialog, while this copy keeps
    // the values from before it.
    const CONTROL_STRUCT before = control;
    const CFormatArray formats = Engine().GetFormats();

    Edit([](WindowDriver&) {});

    // Even a bare OK sets the bit 2, here with no other bit beside it.
    EXPECT_EQ(control.outputSpc, 2);
    control.outputSpc = before.outputSpc;
    EXPECT_EQ(control.outputPrint, 2);
    EXPECT_EQ(control.outputComport, 1);
    EXPECT_EQ(control.outputComportNumber, 0);
    EXPECT_EQ(control.fileNaming, 1);
    EXPECT_EQ(control.resultFileName, "Bores");
    EXPECT_EQ(control.outputFile, before.outputFile);
    EXPECT_EQ(Engine().GetFormats(), formats);
}

TEST_F(ResultFormat, CancelWritesNothing) {
    Start({.model = 30});
    const int spc = Control().outputSpc;
    const CFormatArray formats = Engine().GetFormats();
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.OpenPage(Id::Output);
        sheet.SetChecked(Id::File);
        sheet.Cancel();
    });
    Command(CommandId::ResultFormat);
    EXPECT_EQ(Control().outputSpc, spc);
    // The File switch was checked before Cancel, so its bit 256 would be set here if the page
    // wrote straight into the record.
    EXPECT_EQ(Control().outputFile & 256, 0);
    EXPECT_EQ(Engine().GetFormats(), formats);
}

TEST_F(ResultFormat, ProgramOutputGreysTheSwitches) {
    Start({.model = 30});
    Control().outputType = 1;
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.OpenPage(Id::Output);
        EXPECT_FALSE(sheet.IsEnabled(Id::File));
        EXPECT_FALSE(sheet.IsEnabled(Id::Spc));
        // Choosing the global output lifts the lock within the open sheet, before OK is pressed.
        sheet.Click(Id::Global);
        EXPECT_TRUE(sheet.IsEnabled(Id::File));
        sheet.Cancel();
    });
    Command(CommandId::ResultFormat);
}

TEST_F(ResultFormat, TheFilePageRebuildsTheListsInOrder) {
    Start({.model = 30});
    CFormat& file = Format(FormatTarget::File);
    file.m_arrHeader = {HeaderItem::Date, HeaderItem::Time};
    file.m_arrOutput = {OutputColumn::Name};
    file.m_wFileProperties = CFormat::kPropertiesHeader | CFormat::kSeparateResults;

    Edit([](WindowDriver& sheet) {
        // The page lies two levels deep, so its path joins the two names with a slash.
        sheet.OpenPage(Phrase(Id::File) + "/" + Id::Clipboard);
        sheet.Screenshot("file_format_page");
        sheet.Choose(Id::Header, 0);
        sheet.Click(Id::RemoveHeaderItem);
        // Index 0 again: with the date removed, the time has moved up to the first place.
        sheet.Choose(Id::Header, 0);
        sheet.Click(Id::RemoveHeaderItem);
        sheet.Choose(Id::OutputNames, "Deviation");
        sheet.Click(Id::AddOutputItem);
        // A second click adds the same column once more, as the list allows duplicates.
        sheet.Click(Id::AddOutputItem);
        sheet.SetChecked(Id::SeparateResults, false);
    });

    EXPECT_TRUE(file.m_arrHeader.empty());
    EXPECT_THAT(file.m_arrOutput,
                ElementsAre(OutputColumn::Name, OutputColumn::Deviation, OutputColumn::Deviation));
    // Unchecking the switch clears its own bit and leaves the header bit set.
    EXPECT_EQ(file.m_wFileProperties, CFormat::kPropertiesHeader);

    // Opened again, the page shows what was kept.
    Edit([](WindowDriver& sheet) {
        sheet.OpenPage(Phrase(Id::File) + "/" + Id::Clipboard);
        EXPECT_FALSE(sheet.IsChecked(Id::SeparateResults));
        EXPECT_THAT(sheet.EntriesOf(Id::Header), testing::IsEmpty());
        EXPECT_THAT(sheet.EntriesOf(Id::Output), ElementsAre("Name", "Deviation", "Deviation"));
    });
    EXPECT_EQ(file.m_wFileProperties, CFormat::kPropertiesHeader);
}

TEST_F(ResultFormat, TheViewPageInsertsBeforeTheSelection) {
    Start({.model = 30});
    CFormat& screen = Format(FormatTarget::Screen);
    screen.m_arrOutput = {OutputColumn::Name, OutputColumn::Actual};

    Edit([](WindowDriver& sheet) {
        sheet.OpenPage(TextId::View);
        sheet.Choose(Id::OutputNames, "Nominal");
        // Insert puts the new column before index 1, so Nominal lands between Name and Actual. The
        // name to insert and the place for it are chosen in two separate lists.
        sheet.Choose(Id::Output, 1);
        sheet.Click(Id::Insert);
    });

    EXPECT_THAT(screen.m_arrOutput,
                ElementsAre(OutputColumn::Name, OutputColumn::Nominal, OutputColumn::Actual));
}

TEST_F(ResultFormat, SmallModelsGetTheShortSheet) {
    Start({.model = 1});
    CFormat& dde = Format(FormatTarget::Dde);
    // The small model does not offer this column among its output names. A format that already
    // holds it must still show it and keep it through OK.
    dde.m_arrOutput = {OutputColumn::PassFail};
    dialogs.Expect([](WindowDriver& sheet) {
        EXPECT_FALSE(sheet.IsShown(Id::Global));
        sheet.OpenPage(Id::Excel);
        EXPECT_THAT(sheet.EntriesOf(Id::OutputNames),
                    ElementsAre("Name", "Measure", "Unit", "Actual"));
        EXPECT_THAT(sheet.EntriesOf(Id::Output), ElementsAre("P/F"));
        sheet.Ok();
    });
    Command(CommandId::ResultFormat);
    EXPECT_THAT(dde.m_arrOutput, ElementsAre(OutputColumn::PassFail));
}

}  // namespace
}  // namespace kep
