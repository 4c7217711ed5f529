/*
 * Checks what the engine sends to a spreadsheet and which cells it goes to. The fixture puts a
 * fake spreadsheet on a private message bus under the name the engine connects to; a test sets the
 * format, starts the position with InitDDESetPos, sends results and compares the cells that
 * arrived. The Sheet record walks from cell to cell, while the General record gets each result as
 * one line in a fixed cell. Take gives the cells sorted by name, TakePokes the single pokes as
 * they came. The CellNames tests at the end work on names and positions alone, without a bus.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/control.h"
#include "engine/core/program/run_header.h"
#include "engine/core/records/format.h"
#include "engine/core/records/result.h"
#include "engine/engine.h"
#include "engine/output/link_settings.h"
#include "platform/links/conversation.h"
#include "platform/text/text.h"
#include "tests/kit/platform/fake_spreadsheet.h"
#include "tests/kit/platform/private_bus.h"
#include "tests/kit/platform/scripted_desktop.h"
#include "tests/kit/platform/temp_installation.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::Pair;
using Cells = std::map<std::string, std::string>;

using Spreadsheet = FakeSpreadsheet;

// The setup connects the Sheet record only. A test that expects lines in Sheet9 has to connect the
// General record itself.
class SheetTest : public testing::Test {
protected:
    void SetUp() override {
        // Without a daemon the test counts as skipped: SetUp returns here and the body does not
        // run.
        if (!bus)
            GTEST_SKIP() << "no bus daemon";
        // The spreadsheet must be on offer before the engine connects, or DDEConnection at the end
        // finds no partner.
        program = ConversationBus::Open();
        ASSERT_TRUE(program && program->Offer("Excel", spreadsheet));
        ASSERT_TRUE(engine.DDEInit());

        control.displayDigits = 3;
        control.resultScope = ResultScope::Measurements;
        // Three columns padded to ten characters: a result takes three cells, and a name such as
        // P1 arrives with eight blanks after it.
        format.m_arrOutput = {OutputColumn::Name, OutputColumn::Actual, OutputColumn::PassFail};
        format.m_wDelimiter = Delimiter::Comma;
        format.m_wFixedLength = 1;
        format.m_wColumnWidth = 10;
        // Program, sheet, first cell for results, first cell for the header, data, and the style
        // in which cells are named. Results therefore start at A5.
        engine.GetDDEConv(Conversation::Sheet) = {"Excel", "Sheet1", "A5",
                                                  "A1",    "",       CellStyle::LetterNumber};
        engine.GetDDEConv(Conversation::General) = {"Excel", "Sheet9", "R1C1", "", ""};
        ASSERT_TRUE(engine.DDEConnection(Conversation::Sheet));
    }

    // The nominal is 1.0 with 0.01 allowed on either side. The verdict is set by hand and not
    // worked out, so it says PASS for whatever actual is given.
    static CResult Passing(std::string name, double actual) {
        CResult result{ResultType::PlusMinus, ResultUnit::Length, 0, actual, 1.0, 0.01, 0.01};
        result.m_strName = std::move(name);
        result.SetPassed(true);
        return result;
    }

    // The order matters, as members are destroyed from last to first: the engine goes before the
    // program and the spreadsheet it talks to, and the bus goes last. The references at the end
    // are taken from the engine and must follow it.
    PrivateBus bus;
    TempInstallation installation;
    ScriptedDesktop desktop;
    Spreadsheet spreadsheet;
    std::unique_ptr<ConversationBus> program;
    CEngine engine;
    CONTROL_STRUCT& control = engine.GetControl();
    CFormat& format = engine.GetFormat(FormatTarget::Dde);
    SheetSettings& sheet = engine.GetSheetSettings();
};

// The flag says whether the row ends after this result. P1 is sent with false, so P2 goes on
// beside it in D5 to F5; P2 ends the row, and P3 starts at A6. Each result overwrites the same
// cell of the general link, which is left with the line of P3, a comma after every field.
TEST_F(SheetTest, ResultsFillARowEachAndTheGeneralLinkGetsTheLine) {
    ASSERT_TRUE(engine.DDEConnection(Conversation::General));
    engine.InitDDESetPos(SheetRestart::Always);
    ASSERT_TRUE(engine.OutDDEStep(false, Passing("P1", 1.002)));
    ASSERT_TRUE(engine.OutDDEStep(true, Passing("P2", 0.998)));
    ASSERT_TRUE(engine.OutDDEStep(true, Passing("P3", 1.0)));
    EXPECT_THAT(spreadsheet.Take(),
                ElementsAre(Pair("Sheet1!A5", "P1        "), Pair("Sheet1!A6", "P3        "),
                            Pair("Sheet1!B5", "1.002     "), Pair("Sheet1!B6", "1.000     "),
                            Pair("Sheet1!C5", "PASS      "), Pair("Sheet1!C6", "PASS      "),
                            Pair("Sheet1!D5", "P2        "), Pair("Sheet1!E5", "0.998     "),
                            Pair("Sheet1!F5", "PASS      "),
                            Pair("Sheet9!R1C1", "P3        ,1.000     ,PASS      ,")));
    EXPECT_EQ(engine.GetDDEConv(Conversation::Sheet).item, "A7") << "where the next start goes on";
}

TEST_F(SheetTest, ResultsFillAColumnEachWhenTheRecordRunsDown) {
    // The fields of a result now go down, A5 to A7, and the next result starts at the top of
    // column B.
    sheet.format = 1;
    // With this delimiter the fields are still parted by commas, but the line ends in a line feed
    // instead of a last comma.
    format.m_wDelimiter = Delimiter{3};
    ASSERT_TRUE(engine.DDEConnection(Conversation::General));
    engine.InitDDESetPos(SheetRestart::Always);
    ASSERT_TRUE(engine.OutDDEStep(true, Passing("P1", 1.002)));
    ASSERT_TRUE(engine.OutDDEStep(true, Passing("P2", 0.998)));
    EXPECT_THAT(spreadsheet.Take(),
                ElementsAre(Pair("Sheet1!A5", "P1        "), Pair("Sheet1!A6", "1.002     "),
                            Pair("Sheet1!A7", "PASS      "), Pair("Sheet1!B5", "P2        "),
                            Pair("Sheet1!B6", "0.998     "), Pair("Sheet1!B7", "PASS      "),
                            Pair("Sheet9!R1C1", "P2        ,0.998     ,PASS      \n")));
}

TEST_F(SheetTest, DeviationAndExcessAreTakenFromTheRoundedValues) {
    // Column 12 comes out empty here, yet keeps its cell in C and its comma in the line. With the
    // fixed length off, texts are sent without padding.
    format.m_arrOutput = {OutputColumn::Deviation, OutputColumn::OutOfTolerance, OutputColumn{12}};
    format.m_wFixedLength = 0;
    ASSERT_TRUE(engine.DDEConnection(Conversation::General));
    engine.InitDDESetPos(SheetRestart::Always);
    // With nominal 10 and 0.01 allowed, 10.013 deviates by 0.013 and exceeds by 0.003; 9.985 gives
    // -0.015 and -0.005, the sign kept. 10.010 lies on the limit and exceeds by nothing.
    for (const double actual : {10.013, 9.985, 10.010}) {
        CResult result = Passing("P1", actual);
        result.m_dNominal = 10;
        ASSERT_TRUE(engine.OutDDEStep(true, result));
    }
    // At two digits 1.006 counts as 1.01, so against 1.00 the deviation is 0.01 and the excess
    // 0.00.
    control.displayDigits = 2;
    ASSERT_TRUE(engine.OutDDEStep(true, Passing("P1", 1.006)));
    EXPECT_THAT(spreadsheet.Take(),
                ElementsAre(Pair("Sheet1!A5", "0.013"), Pair("Sheet1!A6", "-0.015"),
                            Pair("Sheet1!A7", "0.010"), Pair("Sheet1!A8", "0.01"),
                            Pair("Sheet1!B5", "0.003"), Pair("Sheet1!B6", "-0.005"),
                            Pair("Sheet1!B7", "0.000"), Pair("Sheet1!B8", "0.00"),
                            Pair("Sheet1!C5", ""), Pair("Sheet1!C6", ""), Pair("Sheet1!C7", ""),
                            Pair("Sheet1!C8", ""), Pair("Sheet9!R1C1", "0.01,0.00,,")));
}

// The padding cells of the feature are poked empty, so that a sheet used again shows no old values.
TEST_F(SheetTest, FeaturesGivePositionAndSizesAndPadToTheMeasurements) {
    control.resultScope = ResultScope::Both;
    engine.InitDDESetPos(SheetRestart::Always);
    CResult circle{ResultType::FeatureOneValue, ResultUnit::Length, 0, 0.5, 0, 0, 0};
    circle.m_strName = "C1";
    circle.m_dPos[0] = 1.25;
    circle.m_dPos[1] = -2.0;
    // A measurement is no feature: the call returns false, sends nothing and does not move the
    // position, so the circle still gets A5.
    EXPECT_FALSE(engine.OutFeatureDDEStep(true, Passing("P1", 1.0)));
    ASSERT_TRUE(engine.OutFeatureDDEStep(true, circle));
    // The measurement is spread out to line up with the feature row above: its actual goes in D6
    // under the size in D5 and its verdict in F6. The cells between get ten blanks, the column
    // width.
    ASSERT_TRUE(engine.OutDDEStep(true, Passing("P1", 1.0)));
    EXPECT_THAT(spreadsheet.Take(),
                ElementsAre(Pair("Sheet1!A5", "C1"), Pair("Sheet1!A6", "P1        "),
                            Pair("Sheet1!B5", "1.250"), Pair("Sheet1!B6", "          "),
                            Pair("Sheet1!C5", "-2.000"), Pair("Sheet1!C6", "          "),
                            Pair("Sheet1!D5", "0.500"), Pair("Sheet1!D6", "1.000     "),
                            Pair("Sheet1!E5", ""), Pair("Sheet1!E6", "          "),
                            Pair("Sheet1!F6", "PASS      ")));
}

// A sheet used before keeps nothing of the old header where this one has an empty label.
TEST_F(SheetTest, TheHeaderClearsTheCellsOfEmptyLabels) {
    // Given in small letters on purpose: the last check expects the record to hold B3 once the
    // header is out.
    engine.GetDDEConv(Conversation::Sheet).item2 = "b3";
    format.m_wFileProperties = static_cast<std::uint16_t>(DdeProperties::Header);
    format.m_arrHeader = {HeaderItem::Date, HeaderItem::FileName};
    engine.SetFileName("a.prg");
    std::vector<std::string> labels = {"Operator", "Part Number"};
    // Twenty labels from B reach U. The eighteen after the first two are empty and have to be sent
    // all the same; the old texts put in D3 and U3 below are at the first and the last of them.
    labels.resize(20);
    engine.GetRunHeader().names = labels;
    engine.GetRunHeader().values = {"Al", "X-12"};
    spreadsheet.cells["Sheet1!D3"] = "Lot";
    spreadsheet.cells["Sheet1!U3"] = "Shift";
    ASSERT_TRUE(engine.OutDDEHeader());
    Cells cells = spreadsheet.Take();
    EXPECT_EQ(cells["Sheet1!B3"], "Operator");
    EXPECT_EQ(cells["Sheet1!C3"], "Part Number");
    EXPECT_EQ(cells["Sheet1!B4"], "Al");
    EXPECT_EQ(cells["Sheet1!C4"], "X-12");
    // Uses at and not the brackets, which would add a missing cell as an empty one and so hide
    // that it was never sent.
    for (const char letter : std::string_view{"DEFGHIJKLMNOPQRSTU"})
        EXPECT_EQ(cells.at(fmt::format("Sheet1!{}3", letter)), "") << letter;
    EXPECT_FALSE(cells.contains("Sheet1!V3")) << "twenty labels, no more";
    // The header items follow below the values, one under the other. The date is that of the run,
    // so only its form can be checked.
    EXPECT_THAT(cells["Sheet1!B5"], testing::MatchesRegex("[0-9]+/[0-9]+/[0-9]{4}"));
    EXPECT_EQ(cells["Sheet1!B6"], "a.prg");
    EXPECT_EQ(engine.GetDDEConv(Conversation::Sheet).item2, "B3");
}

// The record's own data is sent only when there is some; only a named cell is cleared.
TEST_F(SheetTest, AnEmptyTextClearsACellButIsNoLinePoke) {
    ASSERT_TRUE(engine.DDEConnection(Conversation::General));
    engine.GetDDEConv(Conversation::Sheet).data.clear();
    EXPECT_FALSE(engine.DDEPoke(Conversation::Sheet));
    EXPECT_FALSE(engine.DDEPoke(Conversation::Sheet, ""));
    // Naming a cell is not enough on the general link, where an empty text is refused. On the
    // sheet link the same call, two lines down, clears the cell, and it is the only poke to
    // arrive.
    EXPECT_FALSE(engine.DDEPoke(Conversation::General, "R2C2", ""));
    EXPECT_TRUE(engine.DDEPoke(Conversation::Sheet, "B2", ""));
    EXPECT_THAT(spreadsheet.TakePokes(), ElementsAre(Pair("Sheet1!B2", "")));
}

TEST_F(SheetTest, TheWholeListGoesInOnePassOrOnlyWhatIsSelected) {
    format.m_arrOutput = {OutputColumn::Name};
    engine.InitDDESetPos(SheetRestart::Always);
    engine.AddResult(Passing("P1", 1.0));
    engine.AddResult(Passing("P2", 1.0));
    // A text is no measurement, so under the scope set up by the fixture neither pass sends it.
    CResult note{ResultType::Text, ResultUnit::Length, 0, 0, 0, 0, 0};
    note.m_strName = "Note";
    engine.AddResult(note);
    ASSERT_TRUE(engine.SendResultExcel());
    // Results count from 0, so this selects P2. The second pass sends that one alone and starts
    // again at the first row, one column on from the first pass, in B5.
    engine.AddSelection1(1);
    ASSERT_TRUE(engine.SendResultExcel());
    EXPECT_THAT(spreadsheet.Take(),
                ElementsAre(Pair("Sheet1!A5", "P1        "), Pair("Sheet1!A6", "P2        "),
                            Pair("Sheet1!B5", "P2        ")));
}

// A check reads the record's item into its data; a record without an item needs no partner.
TEST_F(SheetTest, ACheckReadsTheItemOfAConnectedRecord) {
    CONV_STRUCT& general = engine.GetDDEConv(Conversation::General);
    general.data = "before";
    EXPECT_FALSE(engine.DDECheck(Conversation::General)) << "not connected";
    ASSERT_TRUE(engine.DDEConnection(Conversation::General));
    // An empty answer counts as a failed check and must not wipe the data the record already has.
    spreadsheet.cells["Sheet9!R1C1"] = "";
    EXPECT_FALSE(engine.DDECheck(Conversation::General)) << "an empty answer";
    EXPECT_EQ(general.data, "before");
    spreadsheet.cells["Sheet9!R1C1"] = "42";
    EXPECT_TRUE(engine.DDECheck(Conversation::General));
    EXPECT_EQ(general.data, "42");
    engine.DDEDisconnection(Conversation::General);
    EXPECT_FALSE(engine.IfDDEConnected(Conversation::General));
    // With no item there is nothing to ask for, so the check succeeds although the link has just
    // been closed.
    general.item.clear();
    EXPECT_TRUE(engine.DDECheck(Conversation::General));
}

// In the multiple-line layout the titles of the results of the first block go in a block of their
// own: the label over the actual, "DEV" over the deviation, nothing over the rest.
TEST_F(SheetTest, TheMultipleLineLayoutTitlesItsFirstBlockOnce) {
    sheet.multipleLine = true;
    // A block is four cells deep and each result takes two, the actual and the deviation. So L1
    // and L2 fill the first block, and L3 falls in the second and gets no title.
    sheet.multipleCount = 4;
    format.m_arrOutput = {OutputColumn::Actual, OutputColumn::Deviation};
    format.m_wFixedLength = 0;
    engine.InitDDESetPos(SheetRestart::Always);
    // Switched on after the start, because InitDDESetPos moves the first row down when it finds
    // titles on, as AStartCarriesOnUnlessForced shows with 5 and 6.
    format.m_wItemTitle = 1;
    for (const char* const label : {"L1", "L2", "L3"}) {
        CResult result = Passing("P", 1.0);
        result.m_strTitle = label;
        engine.AddResult(result);
    }
    ASSERT_TRUE(engine.SendResultExcel());
    // The order of the pokes is needed here, to see that the titles go out before any value.
    const FakeSpreadsheet::Pokes pokes = spreadsheet.TakePokes();
    // Ends the test when there are fewer than four pokes, as begin() + 4 below would then run past
    // the end.
    ASSERT_GE(pokes.size(), 4u);
    EXPECT_THAT(std::vector(pokes.begin(), pokes.begin() + 4),
                ElementsAre(Pair("Sheet1!A5", "L1"), Pair("Sheet1!A6", "DEV"),
                            Pair("Sheet1!A7", "L2"), Pair("Sheet1!A8", "DEV")));
    EXPECT_THAT(pokes, testing::Not(testing::Contains(Pair(testing::_, "L3"))))
        << "only the results of the first block are titled";
    EXPECT_EQ(format.m_wItemTitle, 1) << "the switch is given back";
}

TEST_F(SheetTest, TheSelectionBecomesTheFirstCellOnce) {
    sheet.mode = SheetSettings::kSelectionMode;
    engine.GetDDEConv(Conversation::Sheet).cellStyle = CellStyle::RowColumn;
    engine.InitDDESetPos(SheetRestart::Always);
    ASSERT_TRUE(engine.FindDDESelect());
    // A reference, so the checks further down see each move of the engine without asking again.
    const SheetPosition& position = engine.GetSheetPosition();
    EXPECT_EQ(position.row, 3);
    EXPECT_EQ(position.column, 2);
    // Writes to R3C2 and, with true, steps one column on, to 3. Finding the same selection again
    // must not set it back to 2, or the next value would overwrite this one.
    engine.DDEPokeCurCell("x", true);
    ASSERT_TRUE(engine.FindDDESelect());
    EXPECT_EQ(position.column, 3) << "the same selection leaves the output where it got to";

    // A new selection moves both the cell and the sheet: the book in brackets is dropped, Sheet2
    // becomes the topic, and the next poke goes there.
    spreadsheet.selection = "[Book1]Sheet2!R9C1";
    ASSERT_TRUE(engine.FindDDESelect());
    EXPECT_EQ(engine.GetDDEConv(Conversation::Sheet).topic, "Sheet2");
    engine.DDEPokeCurCell("y", false);
    EXPECT_THAT(spreadsheet.Take(),
                ElementsAre(Pair("Sheet1!R3C2", "x"), Pair("Sheet2!R9C1", "y")));
    // Without a book in brackets in front, the text is not accepted as a selection.
    spreadsheet.selection = "Sheet1!R1C1";
    EXPECT_FALSE(engine.FindDDESelect());
}

TEST_F(SheetTest, AStartCarriesOnUnlessForced) {
    engine.InitDDESetPos(SheetRestart::Always);
    // Row 9 stands for output that has got past its first row. Never keeps it, and so does
    // ForNewProgram, as no other program is loaded in between; Always goes back to row 5, taken
    // from the item A5.
    engine.GetSheetPosition().runDone = true;
    engine.GetSheetPosition().row = 9;
    engine.InitDDESetPos(SheetRestart::Never);
    EXPECT_EQ(engine.GetSheetPosition().row, 9);
    engine.InitDDESetPos(SheetRestart::ForNewProgram);
    EXPECT_EQ(engine.GetSheetPosition().row, 9);
    engine.InitDDESetPos(SheetRestart::Always);
    EXPECT_EQ(engine.GetSheetPosition().row, 5);
    format.m_wItemTitle = 1;
    engine.InitDDESetPos(SheetRestart::Always);
    EXPECT_EQ(engine.GetSheetPosition().row, 6) << "room for the titles";
}

// Names and references need no spreadsheet.
class CellNames : public testing::Test {
protected:
    TempInstallation installation;
    ScriptedDesktop desktop;
    CEngine engine;
    SheetSettings& sheet = engine.GetSheetSettings();
    CONV_STRUCT& link = engine.GetDDEConv(Conversation::Sheet);
};

// The column is passed first, though the row comes first in the text: 3 and 7 give R7C3. Of the
// words set for row and column only the first letter is used, so Zeile gives Z.
TEST_F(CellNames, AreWrittenInEitherStyle) {
    EXPECT_EQ(engine.SetDDEColRow(3, 7), "R7C3");
    sheet.rowLetter = "Zeile";
    sheet.columnLetter = "S";
    EXPECT_EQ(engine.SetDDEColRow(3, 7), "Z7S3");
    link.cellStyle = CellStyle::LetterNumber;
    // Letters count from 1 to 26 with no zero, so the edges are where a letter is added or turns
    // over: 26 is Z, 27 is AA, 53 = 2 * 26 + 1 is BA, and 702 = 26 * 26 + 26 is ZZ.
    for (const auto& [column, name] : std::vector<std::pair<int, std::string>>{
             {1, "A5"}, {26, "Z5"}, {27, "AA5"}, {52, "AZ5"}, {53, "BA5"}, {702, "ZZ5"}})
        EXPECT_EQ(engine.SetDDEColRow(column, 5), name);
}

TEST_F(CellNames, AreReadAsTheSettingsSay) {
    using Cell = std::optional<std::pair<int, int>>;
    // Turns the cell into a pair with the column first, so that AB12 reads as 28 (1 * 26 + 2) and
    // 12.
    const auto read = [&](std::string_view reference) -> Cell {
        if (const std::optional<SheetCell> cell = engine.GetDDEColRow(reference))
            return std::pair{cell->column, cell->row};
        return std::nullopt;
    };
    EXPECT_EQ(read("AB12"), Cell(std::pair{28, 12}));
    EXPECT_EQ(read("ab12"), Cell(std::pair{28, 12}));
    // Two letters are the most a column can have. With three the row is still read, but the column
    // becomes 1; a reference lacking its letters or its number gives no cell at all.
    EXPECT_EQ(read("ABC3"), Cell(std::pair{1, 3}));
    EXPECT_EQ(read("12"), std::nullopt);
    EXPECT_EQ(read("A"), std::nullopt);
    // With this setting references are read as row and column numbers. B7 does not fit that form
    // and gives the first cell, not an empty result.
    sheet.cellInput = 1;
    EXPECT_EQ(read("R3C2"), Cell(std::pair{2, 3}));
    EXPECT_EQ(read("B7"), Cell(std::pair{1, 1}));

    // The conversion tells the two styles apart by itself, whatever cellInput says, and leaves a
    // row and column name as it is. Text in neither form gives an empty name, and three letters
    // give column 0, where GetDDEColRow gives 1.
    EXPECT_EQ(engine.ConvertDDEColRow("B7"), "R7C2");
    EXPECT_EQ(engine.ConvertDDEColRow("R7C2"), "R7C2");
    EXPECT_EQ(engine.ConvertDDEColRow("7B"), "");
    EXPECT_EQ(engine.ConvertDDEColRow("ABC4"), "R4C0");
}

TEST_F(CellNames, TheMultipleLineLayoutFillsBlocksAcross) {
    CFormat& format = engine.GetFormat(FormatTarget::Dde);
    format.m_arrOutput = {OutputColumn::Actual};
    sheet.multipleLine = true;
    SheetPosition& position = engine.GetSheetPosition();
    position.row = 5;
    position.column = 1;
    std::vector<std::pair<int, int>> cells;
    // With one output column each pass stands for one result. The block is three cells deep here:
    // after rows 5, 6 and 7 the position returns to row 5, one column on. The loop counts
    // blockCount up itself after each move.
    for (int n = 0; n < 7; ++n) {
        cells.emplace_back(position.row, position.column);
        engine.NextDDECellPos();
        ++position.blockCount;
    }
    EXPECT_THAT(cells, ElementsAre(Pair(5, 1), Pair(6, 1), Pair(7, 1), Pair(5, 2), Pair(6, 2),
                                   Pair(7, 2), Pair(5, 3)));
}

}  // namespace
}  // namespace kep
