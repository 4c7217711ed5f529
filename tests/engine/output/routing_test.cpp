/*
 * Checks where the engine sends measured results: the text file, printer, clipboard, serial port,
 * DDE links and exchange file. A test sets the switches in `control` and the formats, gives the
 * engine results or calls one output method directly, then compares what the engine recorded in
 * `printed`, `poked` and `serial`, or the file on disk, with the expected text. The recordings
 * grow over a whole test, so a test that compares `poked` twice empties it with `std::exchange` in
 * between.
 */
#include "engine/core/program/run_header.h"
#include "engine/tools/finders/tool_array.h"
#include "output_fixture.h"

namespace kep {
namespace {

using testing::ElementsAre;
using Routing = OutputFixture;

TEST_F(Routing, TheSwitchesSendEveryResultAfterOneHeader) {
    control.outputClipboard = control.outputComport = control.outputDde = 1;
    // Printing depends on the outcome: A passes and stays off paper, B fails and is printed.
    control.outputPrint = static_cast<int>(PrintCondition::Failed);
    printFormat.m_arrHeader = {HeaderItem::Unit};
    fileFormat.m_strStartSection = "Head";
    engine.portOpen = true;
    // No result is waiting yet, so even an open port gets nothing: the header goes out with the
    // first result.
    engine.ProcessTurboResults();
    EXPECT_EQ(engine.serial, "");

    Add("A");
    engine.ProcessTurboResults();
    Add("B", 2);
    // The second pass sends B alone. Neither the header nor A may appear again.
    engine.ProcessTurboResults();
    EXPECT_EQ(engine.serial, "Head\r\nA,D,1.000\r\nB,D,2.000\r\n");
    EXPECT_THAT(engine.printed, ElementsAre("in", "B,D,2.000"));
    EXPECT_THAT(engine.poked, ElementsAre("A", "B"));
    EXPECT_EQ(engine.GetClipboardString(0), "Head");
    // Records on the clipboard start with "*", while the printed and serial lines of the same
    // result do not.
    EXPECT_EQ(engine.GetClipboardString(2), "*B,D,2.000");
}

TEST_F(Routing, ResultsThatChooseTheirChannelsOverrideTheSwitches) {
    // Both switches are on for everybody, yet only "File" may reach the text file and only "Sheet"
    // the spreadsheet, because each result names its own channel.
    control.outputType = control.outputDde = 1;
    fileFormat.m_strStartSection.clear();
    engine.portOpen = true;
    const std::pair<const char*, OutputFlag> choices[] = {{"File", OutputFlag::DataFile},
                                                          {"Sheet", OutputFlag::Dde},
                                                          {"Clip", OutputFlag::Clipboard},
                                                          {"Port", OutputFlag::SerialPort},
                                                          {"Exchange", OutputFlag::SpcFile}};
    for (const auto& [name, flag] : choices) {
        CResult result = Measured(name, "D", 1, 1);
        result.SetOutput(flag);
        // Every result measures 1 against 1 and so passes. The four that print on failure stay off
        // paper, and only "Sheet" is printed.
        result.m_wPrint = flag == OutputFlag::Dde ? PrintCondition::Passed : PrintCondition::Failed;
        engine.AddResult(result);
    }
    engine.ProcessTurboResults();

    EXPECT_EQ(Written("Result.txt"), "*File,D,1.000\r\n");
    EXPECT_THAT(engine.poked, ElementsAre("Sheet"));
    EXPECT_THAT(engine.printed, ElementsAre("Sheet,D,1.000"));
    EXPECT_EQ(engine.GetClipboardArraySize(), 1);
    EXPECT_EQ(engine.serial, "Port,D,1.000\r\n");
    // `[^\n]*` stops at the end of a line, so END has to follow the Exch record directly. A second
    // record before END would not match.
    EXPECT_THAT(Written("qccalc.spc"),
                testing::MatchesRegex("START[^\n]*\nDATA,Exch[^\n]*\nEND.*"));
}

TEST_F(Routing, TheStatisticsProgramGetsValuesNumberedWithinEachPart) {
    engine.connected = {Conversation::StatisticsData};
    control.SetUnit(LengthUnit::Millimetre);
    const CResult result = Measured("A", "D", 0.5, 0.5);
    // The run counter is the part number in the address. Values count 1, 2 within part 4 and start
    // at 1 again when the counter moves to 5. `valueFirst` swaps the two, giving (1,*,5) instead
    // of (5,*,1). The value is 0.5 * 25.4 = 12.700.
    engine.SetRunCounter(4);
    engine.OutSPCStep(ExchangeFile::Common, result);
    engine.OutSPCStep(ExchangeFile::Common, result);
    engine.SetRunCounter(5);
    engine.GetStatisticsLink().valueFirst = true;
    engine.OutSPCStep(ExchangeFile::Common, result);
    EXPECT_THAT(engine.poked, ElementsAre("VarData(4,*,1)=12.700", "VarData(4,*,2)=12.700",
                                          "VarData(1,*,5)=12.700"));
}

TEST_F(Routing, TheEdgePointsOfExportedToolsFollowTheResults) {
    engine.connected = {Conversation::RunEvents};
    control.SetUnit(LengthUnit::Millimetre);
    CTool tool;
    tool.m_pEdge = {{1, -0.5}};
    engine.GetProgramTools().SetAt(1, tool);
    // Both tools hold the same edge point, but only this one has the export flag, so one line is
    // sent: 1 * 25.4 and -0.5 * 25.4.
    engine.GetProgramTools().SetAt(7, tool).SetFlag(ToolFlag::Export, true);
    Add("A");
    engine.ProcessTurboResults();
    EXPECT_THAT(engine.poked, ElementsAre("QDATA=25.400000 -12.700000"));
}

TEST_F(Routing, AChannelThatIsOffGetsNoHeaderUnlessResultsChooseTheirChannels) {
    printFormat.m_arrHeader = {HeaderItem::Unit};
    fileFormat.m_wItemTitle = 1;
    fileFormat.m_strStartSection = "Head";
    const std::string header = "Head\r\n\r\nName,Type,Actual\r\n";
    control.currentResultFileName = "  ";
    // True does not mean that something was written: the printer and file headers succeed here
    // without output, while the port reports false. The blank file name is also left as it is.
    EXPECT_TRUE(engine.OutPrintHeader());
    EXPECT_TRUE(engine.OutFileHeader());
    EXPECT_FALSE(engine.OutComportHeader());
    EXPECT_THAT(engine.printed, testing::IsEmpty());
    EXPECT_EQ(control.currentResultFileName, "  ");

    // From here results may choose their channels, so any channel might be needed and headers go
    // out although no single switch is on.
    control.outputType = 1;
    engine.portOpen = true;
    EXPECT_TRUE(engine.OutPrintHeader());
    EXPECT_THAT(engine.printed, ElementsAre("in"));
    EXPECT_TRUE(engine.OutComportHeader());
    EXPECT_EQ(engine.serial, header);
    // With the channel in use the name is trimmed, and a name of blanks only becomes empty and
    // makes the header fail.
    EXPECT_FALSE(engine.OutFileHeader());
    EXPECT_EQ(control.currentResultFileName, "");

    control.currentResultFileName = " Lot7 ";
    EXPECT_TRUE(engine.OutFileHeader());
    // A worksheet takes no text header: the call succeeds, and Lot7.txt still holds the header
    // just once.
    control.outputFile = kWorksheetFile;
    EXPECT_TRUE(engine.OutFileHeader());
    EXPECT_EQ(Written("Lot7.txt"), header);
    control.outputFile = kTextFile;
    // In this result format the header goes to result.txt, although the current file name is still
    // set to Lot7.
    control.resultFormat = 1;
    EXPECT_TRUE(engine.OutFileHeader());
    EXPECT_EQ(Written("result.txt"), header);
}

TEST_F(Routing, TheSpreadsheetHeaderFillsTheCellsFromTheHeaderCellOn) {
    EXPECT_FALSE(engine.OutDDEHeader());
    engine.connected = {Conversation::Sheet};
    // "b3" is column 2, row 3, so the header starts at R3C2: names in row 3, their values in row
    // 4, then one row for each header item.
    engine.GetDDEConv(Conversation::Sheet).item2 = "b3";
    engine.GetRunHeader().names = {"Operator", "Part"};
    engine.GetRunHeader().values = {"Al", "X-12"};
    sheetFormat.m_wFileProperties = static_cast<int>(DdeProperties::Header);
    sheetFormat.m_arrHeader = {HeaderItem::Unit, HeaderItem::User};
    EXPECT_TRUE(engine.OutDDEHeader());
    EXPECT_THAT(
        std::exchange(engine.poked, {}),
        ElementsAre("R3C2=Operator", "R3C3=Part", "R4C2=Al", "R4C3=X-12", "R5C2=in", "R6C2=Al"));

    // This format ignores the header cell: it writes one title at R1C1 and sets the position to
    // row 3.
    control.resultFormat = 1;
    EXPECT_TRUE(engine.OutDDEHeader());
    EXPECT_THAT(engine.poked, ElementsAre("R1C1=Result"));
    EXPECT_EQ(engine.GetSheetPosition().row, 3);
}

TEST_F(Routing, SpreadsheetTitlesStandBesideTheFirstRecordOnly) {
    engine.GetSheetPosition().startRow = 5;
    engine.GetSheetPosition().startColumn = 2;
    engine.GetRunHeader().values = {"Al"};
    sheetFormat.m_wFileProperties = static_cast<int>(DdeProperties::AfterResults);
    // Titles belong to the record in the start row, 5. Row 6 is a later record and gets none.
    EXPECT_FALSE(engine.OutDDETitle(2, 6, {}));
    EXPECT_TRUE(engine.OutDDETitle(2, 5, {}));
    EXPECT_THAT(std::exchange(engine.poked, {}),
                ElementsAre("R4C2=Name", "R4C3=Type", "R4C4=Actual", "R4C5=Operator"));

    // Titles now run downwards in column 1, left of start column 2, beginning in row 5. With
    // `BeforeResults` the operator comes ahead of the name instead of after the last title.
    engine.GetSheetSettings().format = 1;
    control.resultScope = ResultScope::Both;
    sheetFormat.m_wFileProperties = static_cast<int>(DdeProperties::BeforeResults);
    EXPECT_TRUE(engine.OutDDETitle(2, 5, {}));
    EXPECT_THAT(engine.poked, ElementsAre("R5C1=Operator", "R6C1=Name", "R7C1=X", "R8C1=Y",
                                          "R9C1=Actual", "R10C1=Actual1", "R11C1=Type"));
}

}  // namespace
}  // namespace kep
