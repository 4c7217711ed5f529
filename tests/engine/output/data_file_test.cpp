/*
 * Feeds measured results to the engine and compares the files in the result folder byte by byte:
 * text file, exchange file and worksheet. Most tests set the shared control and fileFormat first,
 * add results, and let ProcessTurboResults write what has been added since the last pass; others
 * send single lines, values or block ends directly. InitOutput marks the start of a run, at which
 * folders are looked up and failures may be reported again. An exchange block grows in qctemp.spc
 * and appears in qccalc.spc when it is ended. Failures reach the operator as desktop messages,
 * which the tests take and compare.
 */
#include <cerrno>
#include <cstring>
#include <numbers>

#include "devbase/util/text_helpers.h"
#include "engine/output/statistics/stat_collect.h"
#include "output_fixture.h"
#include "platform/files/files.h"
#include "platform/text/text.h"
#include "tests/kit/platform/size_limit.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;
using enum OutputColumn;

// Angles are handed to the engine in radians; this factor lets the tests state them in degrees.
constexpr double kDegree = std::numbers::pi / 180;

class DataFiles : public OutputFixture {
protected:
    /// A hole that passes, a coordinate below 0 that fails, and an angle just below 0.
    void MeasurePart() {
        // 0.505 against 0.5 is off by 0.005, inside the tolerance of 0.010. P1 is off by -0.020
        // and so lies 0.010 beyond its lower limit.
        engine.AddResult(Measured("HOLE1", "Diameter", 0.505, 0.5));
        engine.AddResult(Measured("P1", "X", -1.27, -1.25));
        CResult angle = Measured("A1", "Angle", -0.5 * kDegree, -0.25 * kDegree, ResultUnit::Angle);
        // Half a degree replaces the tolerance that the result came with, so CalTolerance has to
        // follow: the deviation of -0.25 degrees is then judged against the new limits and passes.
        angle.m_dPlus = angle.m_dMinus = 0.5 * kDegree;
        engine.CalTolerance(angle);
        engine.AddResult(angle);
        engine.ProcessTurboResults();
    }

    /// The message names the file and why it took nothing.
    std::string Refusal(const std::string& name, std::string_view cause) const {
        return fmt::format("Fail to open file: {}: {}", (engine.GetResultFolder() / name).string(),
                           cause);
    }
};

TEST_F(DataFiles, TheTextFileHoldsTheseBytesInInchesAndMillimetres) {
    control.outputFile = kTextFile;
    fileFormat.m_wItemTitle = 1;
    // The columns appear in the file in the order of this list.
    fileFormat.m_arrOutput = {Name, Type,  Unit,      Actual,         Nominal,
                              Plus, Minus, Deviation, OutOfTolerance, PassFail};
    MeasurePart();
    // The measured values stay the same inch figures; the unit is applied on writing, so 0.505
    // becomes 0.505 * 25.4 = 12.827. The change of unit starts neither a new section nor a new
    // title line.
    control.SetUnit(LengthUnit::Millimetre);
    control.angleUnit = AngleUnit::DegreesMinutesSeconds;
    MeasurePart();

    // The sign must survive when the whole degrees are 0: -0.5 degrees is written as -0 degrees 30
    // minutes. The degree sign is the single byte \260, as in Latin-1, not the two bytes of UTF-8.
    EXPECT_EQ(Written("Result.txt"),
              "----- New Section -----\r\n\r\n"
              "Name,Type,Unit,Actual,Nominal,Tol+,Tol-,Dev.,Out,P/F\r\n"
              "*HOLE1,Diameter,in,0.505,0.500,0.010,0.010,0.005,0.000,PASS\r\n"
              "*P1,X,in,-1.270,-1.250,0.010,0.010,-0.020,-0.010,FAIL\r\n"
              "*A1,Angle,Degree,-0.500,-0.250,0.500,0.500,-0.250,0.000,PASS\r\n"
              "*HOLE1,Diameter,mm,12.827,12.700,0.254,0.254,0.127,0.000,PASS\r\n"
              "*P1,X,mm,-32.258,-31.750,0.254,0.254,-0.508,-0.254,FAIL\r\n"
              "*A1,Angle,Degree,-0\260"
              "30'0\",-0\260"
              "15'0\",0\260"
              "30'0\",0\260"
              "30'0\","
              "-0\260"
              "15'0\",0\260"
              "0'0\",PASS\r\n");
}

TEST_F(DataFiles, TheExchangeFileHoldsTheseBytesInInchesAndMillimetres) {
    control.outputSpc = 1;
    // The START line names the program, so the name has to be set before the block is written.
    engine.SetFileName("/parts/plate/a.prg");
    MeasurePart();
    engine.SetFileName("/parts/plate/a rather long name.prg");
    control.SetUnit(LengthUnit::Millimetre);
    MeasurePart();

    // The name field takes the program's name, never the start of its folder, and the path
    // after it is one that this system can open.
    const std::string results = engine.GetResultFolder().lexically_normal().string();
    // The name field is 20 characters wide: a short name is padded with blanks, a longer one is
    // cut, here after ".p", while the path behind it keeps the full name. The lower tolerance
    // carries a minus sign here, unlike in the text file.
    EXPECT_EQ(
        Written("qccalc.spc"),
        "START,a.prg               ," + results +
            "/a.prg, NOW\r\n"
            "DATA,HOLE1 Diameter                  ,0.505000,0.500000,0.010000,-0.010000,1, 6\r\n"
            "DATA,P1 X                            ,-1.270000,-1.250000,0.010000,-0.010000,1, 6\r\n"
            "DATA,A1 Angle                        ,-0.008727,-0.004363,0.008727,-0.008727,1, 6\r\n"
            "END,NOW\r\n"
            "START,a rather long name.p," +
            results +
            "/a rather long name.prg, NOW\r\n"
            "DATA,HOLE1 Diameter                  ,12.827000,12.700000,0.254000,-0.254000,1, 6\r\n"
            "DATA,P1 X                            ,-32.258000,-31.750000,0.254000,-0.254000,1, "
            "6\r\n"
            "DATA,A1 Angle                        ,-0.221657,-0.110828,0.221657,-0.221657,1, 6\r\n"
            "END,NOW\r\n");
    EXPECT_EQ(Written("qctemp.spc"), "");
}

TEST_F(DataFiles, TheExchangeFileNamesAProgramWhateverItsPathLooksLike) {
    const std::string results = engine.GetResultFolder().lexically_normal().string();
    // Of a path with a drive and backslashes the last part remains, placed in the result folder.
    // Without a program the name field is 20 blanks and the path ends at the folder's slash.
    for (const auto& [program, start] :
         {std::pair{"C:\\P\\a.prg", "START,a.prg               ," + results + "/a.prg, NOW"},
          {"", "START,                    ," + results + "/, NOW"}}) {
        SCOPED_TRACE(program);
        // Blocks are appended to the file, so the one from the previous case has to go first.
        std::filesystem::remove(engine.GetResultFolder() / "qccalc.spc");
        engine.SetFileName(program);
        // With no results between start and end the block is just its two outer lines, which
        // leaves the START line to be compared alone.
        engine.OutStart(OutputChannel::Exchange, ExchangeFile::Common);
        engine.OutEnd(OutputChannel::Exchange, ExchangeFile::Common);
        EXPECT_EQ(Written("qccalc.spc"), start + "\r\nEND,NOW\r\n");
    }
}

TEST_F(DataFiles, AnOperatorsRecordTakesEveryRunUntilItIsEnded) {
    engine.SetFileName("/parts/a.prg");
    EXPECT_FALSE(engine.IsSpcRecordOpen());
    // Ending a record that was not started must write nothing, not even a lone END line.
    engine.EndSpcRecord();
    EXPECT_EQ(Written("qctemp.spc") + Written("qccalc.spc"), "") << "no record, nothing to end";

    engine.StartSpcRecord();
    EXPECT_TRUE(engine.IsSpcRecordOpen());
    // Each run's pass would otherwise close its own block; the open record gathers both, so the
    // file ends up with one START, two equal DATA lines and one END.
    for (int run = 0; run < 2; ++run) {
        engine.AddResult(Measured("HOLE1", "Diameter", 0.505, 0.5));
        engine.ProcessTurboResults();
    }
    EXPECT_EQ(Written("qccalc.spc"), "") << "the record stays open across runs";
    engine.EndSpcRecord();
    EXPECT_FALSE(engine.IsSpcRecordOpen());

    const std::string data =
        "DATA,HOLE1 Diameter                  ,0.505000,0.500000,0.010000,-0.010000,1, 6\r\n";
    EXPECT_EQ(Written("qccalc.spc"), "START,a.prg               ," +
                                         engine.GetResultFolder().lexically_normal().string() +
                                         "/a.prg, NOW\r\n" + data + data + "END,NOW\r\n");
    EXPECT_EQ(Written("qctemp.spc"), "");
}

TEST_F(DataFiles, AnOpenBlockIsHiddenAndNeverReplacesAnother) {
    // Stands for a block that the statistics program has not fetched yet.
    installation.Write("Result/qccalc.spc", "untaken\r\n");
    engine.OutStart(OutputChannel::Exchange, ExchangeFile::Common);
    // Starting a block takes the waiting file along under the temporary name, so a reader finds
    // nothing under the complete name while the block grows.
    EXPECT_EQ(Written("qccalc.spc"), "");

    // A second file turns up under the complete name while the block is open. Ending the block
    // must leave it alone, and the temporary file keeps both the earlier content and the new
    // block.
    installation.Write("Result/qccalc.spc", "another\r\n");
    engine.OutEnd(OutputChannel::Exchange, ExchangeFile::Common);
    EXPECT_EQ(Written("qccalc.spc"), "another\r\n");
    EXPECT_THAT(Written("qctemp.spc"), testing::StartsWith("untaken\r\nSTART,"));

    // The engine's own exchange file is written directly and independently of the common one. No
    // start was sent to it, so it holds the end line alone.
    engine.OutEnd(OutputChannel::Exchange, ExchangeFile::Own);
    EXPECT_EQ(Written("Result.spc"), "END,NOW\r\n");
}

TEST_F(DataFiles, EveryResultOfEveryRepeatArrivesOnceWhateverTheLimit) {
    control.outputFile = kTextFile;
    engine.SetMode(WorkMode::Run);
    // Both limits are smaller than the 600 results of one pass, so results have to reach the file
    // before they are trimmed from the list. Each limit writes to a file of its own, 500.txt and
    // 50.txt.
    for (const int limit : {500, 50}) {
        control.resultLimit = limit;
        control.currentResultFileName = std::to_string(limit);
        engine.ClearResults();
        std::string expected = "----- New Section -----\r\n";
        for (int n = 1; n <= 1800; ++n) {
            Add(std::to_string(n));
            expected += fmt::format("*{},D,1.000\r\n", n);
            if (n % 600 == 0)
                engine.ProcessTurboResults();
        }
        // The last pass ran at n = 1800, so this one finds nothing new and must not write any row
        // a second time.
        engine.ProcessTurboResults();
        EXPECT_EQ(Written(fmt::format("{}.txt", limit)), expected);
    }
}

// A folder removed by another program, or from a share that was cleaned, is made again.
TEST_F(DataFiles, AResultFolderThatHasGoneIsMadeAgainAndTheRunsRowsFiled) {
    control.outputFile = kTextFile;
    control.outputSpc = 1;
    engine.SetMode(WorkMode::Run);
    engine.InitOutput();
    MeasurePart();
    const std::string first = Written("Result.txt");
    ASSERT_NE(first, "");
    // The first run's files go with the folder, so whatever is read below was written by the
    // second run.
    std::filesystem::remove_all(engine.GetResultFolder());

    engine.InitOutput();
    MeasurePart();
    // Making the folder again is no failure, so the operator is not told of it.
    EXPECT_THAT(desktop.TakeMessages(), IsEmpty());
    EXPECT_THAT(Written("Result.txt"), testing::HasSubstr("HOLE1"));
    EXPECT_THAT(Written("qccalc.spc"), testing::StartsWith("START,"));
}

// Under a file no folder can be made; the operator hears of the folder once a run, not of each
// file in it.
TEST_F(DataFiles, AResultFolderThatCannotBeMadeIsReportedOnceARun) {
    control.outputFile = kTextFile;
    control.outputSpc = 1;
    // A plain file stands where the parent folder should be, so the system answers ENOTDIR, whose
    // text is expected in the message.
    const std::filesystem::path blocked = engine.GetPath() / "blocked";
    ASSERT_TRUE(SaveText(blocked, "a file, not a folder"));
    control.resultFolder = (blocked / "Result").string();
    const std::string refusal = fmt::format("Fail to open file: {}: {}",
                                            (blocked / "Result").string(), std::strerror(ENOTDIR));
    engine.SetMode(WorkMode::Run);
    // Two kinds of file fail in each of two passes, yet one message is expected for the run. The
    // second run expects it again, because InitOutput starts the count anew.
    for (int run = 0; run < 2; ++run) {
        engine.InitOutput();
        MeasurePart();
        // The pause shows that the silence holds for the whole run and does not merely suppress
        // messages that follow closely on one another.
        Sleep(1min);
        MeasurePart();
        EXPECT_THAT(desktop.TakeMessages(), ElementsAre(refusal));
    }

    engine.SetMode(WorkMode::Idle);
    Sleep(1min);
    // Outside a run each call still returns false, but two lines sent right after each other give
    // one message.
    EXPECT_FALSE(engine.OutFileString(true, "sent by hand"));
    EXPECT_FALSE(engine.OutFileString(true, "with a second line"));
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre(refusal));
}

TEST_F(DataFiles, APassThatMeetsAFullDiskLeavesNoneOfItsRowsAndIsReported) {
    control.outputFile = kTextFile;
    engine.SetMode(WorkMode::Run);
    engine.InitOutput();
    // Writes one pass of numbered rows and returns the text that it should add to the file, for
    // the caller to compare.
    const auto pass = [&](std::string_view part, int rows) {
        std::string expected;
        for (int n = 1; n <= rows; ++n) {
            Add(fmt::format("{}{}", part, n));
            expected += fmt::format("*{}{},D,1.000\r\n", part, n);
        }
        engine.ProcessTurboResults();
        return expected;
    };
    const std::string first = "----- New Section -----\r\n" + pass("A", 3);
    ASSERT_EQ(Written("Result.txt"), first);
    {
        // Room for a few rows of the next pass, not for all of them.
        const SizeLimit full{first.size() + 40};
        // A row such as "*B1,D,1.000" takes 13 bytes with its line end, so three rows fit into the
        // 40 bytes left. These too have to be taken back. The returned text is dropped, as none of
        // it may remain.
        pass("B", 200);
    }
    EXPECT_EQ(Written("Result.txt"), first);
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre(Refusal("Result.txt", "File too large")));

    const std::string third = pass("C", 2);
    // The rows of C follow directly on those of A: the failed pass is not made up for later.
    EXPECT_EQ(Written("Result.txt"), first + third);
}

TEST_F(DataFiles, AFullDiskIsCalledSo) {
    control.outputFile = kTextFile;
    engine.SetMode(WorkMode::Run);
    engine.InitOutput();
    // A device that answers every write as a full disk does.
    std::filesystem::create_symlink("/dev/full", engine.GetResultFolder() / "Result.txt");
    Add("A1");
    engine.ProcessTurboResults();
    // The device answers with ENOSPC, which is reported in the engine's own words; other causes,
    // such as the size limit above, keep the system's text.
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre(Refusal("Result.txt", "the disk is full")));
}

// The statistics program takes every block it finds under the complete name as whole.
TEST_F(DataFiles, AnExchangeBlockThatMeetsAFullDiskIsNotHandedOverInPart) {
    control.outputSpc = 1;
    engine.SetMode(WorkMode::Run);
    engine.InitOutput();
    MeasurePart();
    // The open block carries the earlier content with it, so the limit below is counted from the
    // size of the complete file.
    const std::filesystem::path complete = installation / "Result/qccalc.spc";
    const std::string first = Written("qccalc.spc");
    {
        // Room for the start and end lines, not for the data lines between them.
        const SizeLimit full{std::filesystem::file_size(complete) + 100};
        MeasurePart();
    }
    // The earlier block is back under the complete name and the unfinished one is gone from both
    // files.
    EXPECT_EQ(Written("qccalc.spc"), first);
    EXPECT_EQ(Written("qctemp.spc"), "");
    // Told by the name under which the operator knows the file, not the one it has for a moment.
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre(Refusal("qccalc.spc", "File too large")));

    MeasurePart();
    EXPECT_EQ(Written("qccalc.spc"), first + first);
}

TEST_F(DataFiles, TheFileIsNamedBySettingsProgramOrOperatorAndStaysInItsFolder) {
    // The first argument forces the output. With false the settings decide, and when they ask for
    // no text file, writing nothing counts as success.
    EXPECT_TRUE(engine.OutFileString(false, "switched off"));
    EXPECT_EQ(Written("Result.txt"), "");

    // Folder and extension are stripped from the name, whether written with backslashes, in
    // capitals or with "..", so all three lines land in part7.txt in the result folder.
    for (const char* name : {"part7", "C:\\Program\\part7.PRG", "../part7"}) {
        control.currentResultFileName = name;
        EXPECT_TRUE(engine.OutFileString(true, "x"));
    }
    EXPECT_EQ(Written("part7.txt"), "*x\r\n*x\r\n*x\r\n");

    // Without a name the operator is asked. No choice has been prepared for the dialog yet, so the
    // question counts as cancelled and the line is refused.
    control.currentResultFileName.clear();
    EXPECT_FALSE(engine.OutFileString(true, "cancelled"));
    desktop.WillChoose(installation / "Result/lot.out");
    engine.OutFileString(true, "first");
    engine.OutFileString(true, "second");
    EXPECT_EQ(Written("lot.out"), "*first\r\n");
    EXPECT_EQ(Written("lot.txt"), "*second\r\n");
}

// The folder is looked for in any letter case, once; a changed setting and a new run look again.
TEST_F(DataFiles, TheFileIsFoundAgainWhenItsFolderSettingChangesAndWhenARunStarts) {
    control.outputFile = kTextFile;
    engine.InitOutput();
    EXPECT_TRUE(engine.OutFileString(false, "first"));
    std::filesystem::create_directory(installation / "OTHER");
    // The backslash is read as a separator, and the lower-case name finds the folder OTHER. The
    // new setting takes effect at once, without InitOutput.
    control.resultFolder = "..\\other";
    EXPECT_TRUE(engine.OutFileString(false, "second"));
    EXPECT_EQ(installation.Read("Result/Result.txt"), "*first\r\n");
    EXPECT_EQ(installation.Read("OTHER/Result.txt"), "*second\r\n");

    // The setting stays the same while the folder's name changes, so it is InitOutput that has to
    // bring about the new search. The file moved with its folder, which is why the third line
    // follows the second.
    std::filesystem::rename(installation / "OTHER", installation / "Other");
    engine.InitOutput();
    EXPECT_TRUE(engine.OutFileString(false, "third"));
    EXPECT_EQ(installation.Read("Other/Result.txt"), "*second\r\n*third\r\n");
}

TEST_F(DataFiles, EachPartOfARepeatCanGetItsOwnHeaderAlsoAfterTrimming) {
    control.outputFile = kTextFile;
    // Two passes of four results exceed this limit, so the list is trimmed while the parts are
    // being counted.
    control.resultLimit = 5;
    fileFormat.m_wFileProperties = CFormat::kSeparateResults;
    fileFormat.m_strStartSection.clear();
    fileFormat.m_arrHeader = {HeaderItem::RunNumber};
    fileFormat.m_arrOutput = {Name};
    engine.SetMode(WorkMode::Run);
    for (int repeat = 0; repeat < 2; ++repeat) {
        for (const char* name : {"A", "B", "A", "B"})
            Add(name);
        engine.ProcessTurboResults();
    }
    // The header falls where the names begin again with A. The first part of the second pass
    // follows on without a header, and the count goes on to 3 for the part after it.
    EXPECT_THAT(SplitLines(Written("Result.txt")),
                ElementsAre("1", "*A", "*B", "2", "*A", "*B", "*A", "*B", "3", "*A", "*B"));
}

// With the results of the first run still in the list, a part of a later run is headed by the
// time at which it was measured.
TEST_F(DataFiles, APartsHeaderIsDatedByThePartNotByTheFirstRunInTheList) {
    control.outputFile = kTextFile;
    fileFormat.m_wFileProperties = CFormat::kSeparateResults;
    fileFormat.m_strStartSection.clear();
    fileFormat.m_arrHeader = {HeaderItem::RunNumber, HeaderItem::Time};
    fileFormat.m_arrOutput = {Name};
    engine.SetMode(WorkMode::Run);
    std::vector<std::string> times;
    for (int run = 0; run < 2; ++run) {
        for (int part = 0; part < 2; ++part) {
            // Noted just before the part's results are added. The two minutes after each part keep
            // the four times apart, so a header dated by the wrong part cannot match.
            times.push_back(get_time());
            Add("A");
            Add("B");
            ASSERT_TRUE(Sleep(2min));
        }
        engine.ProcessTurboResults();
    }
    // The raw file is read because the times themselves are compared here; the texts expected from
    // Written have NOW in their place.
    const std::string text = installation.Read("Result/Result.txt");
    EXPECT_THAT(SplitLines(text),
                ElementsAre("1\t " + times[0], "*A", "*B", "2\t " + times[1], "*A", "*B", "*A",
                            "*B", "3\t " + times[3], "*A", "*B"));
}

TEST_F(DataFiles, TheScopeChoosesBetweenMeasurementsAndFeatures) {
    control.outputFile = kTextFile;
    fileFormat.m_strStartSection.clear();
    // The hole is added once and written again in every pass whose scope includes features,
    // whereas a measurement is written once and so has to be added for each case.
    AddFeature("Hole", {KindBit::Circle}, -1, 2, 0.5);
    const std::pair<ResultScope, const char*> cases[] = {
        {ResultScope::Measurements, "*A,D,1.000\r\n"},
        {ResultScope::Features, "*Hole,-1.000,2.000,0.500\r\n"},
        {ResultScope::Both, "*A,,,1.000,,,D,\r\n*Hole,-1.000,2.000,0.500\r\n"},
    };
    for (const auto& [scope, expected] : cases) {
        // The flag must make no difference to the file, so both settings expect the same text.
        for (const bool listed : {false, true}) {
            control.resultScope = scope;
            control.addFeatureResults = listed;
            // Emptying the file lets each case be compared on its own.
            installation.Write("Result/Result.txt", "");
            Add("A");
            engine.ProcessTurboResults();
            EXPECT_EQ(Written("Result.txt"), expected);
        }
    }
}

TEST_F(DataFiles, ATextProgramsTableGetsARowAPartInEachResultsOwnUnit) {
    control.outputFile = kTextFile;
    control.resultFormat = 1;
    control.SetUnit(LengthUnit::Millimetre);
    MeasurePart();
    engine.ClearResults();
    // The next run's results extend the table by a row; date and heading are not written again.
    // Each column is 10 characters wide, and the angle stays in degrees while the lengths are in
    // millimetres.
    engine.SetRunCounter(2);
    MeasurePart();
    EXPECT_EQ(Written("result.txt"),
              "NOW\r\nHOLE1     P1        A1        \r\n"
              "12.827    -32.258   -0.500    \r\n"
              "12.827    -32.258   -0.500    \r\n");
}

TEST_F(DataFiles, TheWorksheetGetsOneCaseARepeat) {
    control.outputFile = kWorksheetFile;
    control.SetUnit(LengthUnit::Millimetre);
    MeasurePart();
    // MeasurePart has already written its results, so this pass must not add a case.
    engine.ProcessTurboResults();
    // The value 2 is in inches and appears as 50.8. RADIUS_LEFT is cut to eight characters and
    // becomes a new last column, which leaves an empty cell in the case written before it.
    for (const char* name : {"HOLE1", "P1", "A1", "RADIUS_LEFT"})
        Add(name, 2);
    engine.ProcessTurboResults();
    EXPECT_EQ(Written("Result.sta"),
              "HOLE1\tP1\tA1\tRADIUS_L\r\n"
              "12.827\t-32.258\t-0.5\t\r\n"
              "50.8\t50.8\t50.8\t50.8\r\n");
}

TEST_F(DataFiles, SingleValuesFindTheirVariablesAndTheFirstOpensACase) {
    control.outputFile = kWorksheetFile;
    // The values are 1 to 5 in this order. "a" is the variable A again, so 3 opens the second case
    // and the heading takes the later spelling. The tab in "C\tD" becomes a blank, since tabs
    // separate the columns.
    for (double value = 0; const char* name : {"A", "B", "a", "C\tD", "B"}) {
        ++value;
        EXPECT_TRUE(engine.OutFileStep(false, Measured(name, "D", value, 1)));
    }
    EXPECT_EQ(Written("Result.sta"), "a\tB\tC D\r\n1\t2\t\r\n3\t5\t4\r\n");
}

TEST_F(DataFiles, TheWorksheetOverwritesNeitherStatisticsNorWhatItCannotRead) {
    control.outputFile = kWorksheetFile;
    // Result.sta now belongs to the statistics, so the worksheet has to move to Result_data.sta,
    // and does so without a message.
    ASSERT_TRUE(engine.GetStatCollect().Save(engine.GetResultFolder() / "Result.sta"));
    const std::string statistics = installation.Read("Result/Result.sta");
    Add("A");
    engine.ProcessTurboResults();
    EXPECT_EQ(Written("Result_data.sta"), "A\r\n1\r\n");
    EXPECT_THAT(desktop.TakeMessages(), IsEmpty());

    // With the statistics no longer tied to a file name, Result.sta is judged by its content
    // alone: neither saved statistics nor a column holding a word can be read as numbers.
    engine.GetStatCollect().SetFileName({});
    for (const std::string& foreign : {statistics, std::string{"A\r\nword\r\n"}}) {
        installation.Write("Result/Result.sta", foreign);
        engine.InitOutput();
        MeasurePart();
        EXPECT_EQ(installation.Read("Result/Result.sta"), foreign);
        EXPECT_THAT(desktop.TakeMessages(),
                    ElementsAre(Refusal("Result.sta", "the file is not a table of values")));
    }
}

}  // namespace
}  // namespace kep
