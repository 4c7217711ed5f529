/*
 * Checks how results are collected into statistics and runs into a history, and how both are kept
 * in files. Files built by hand show that reading and saving keep every byte, and files cut short
 * show that a failed read leaves the earlier contents alone. Tests that go through the engine set
 * `control.doStat`: with 2 the statistics follow the program into a file, with 1 they are
 * collected without one.
 */
#include "engine/output/statistics/history.h"
#include "engine/output/statistics/stat_collect.h"
#include "output_fixture.h"
#include "platform/files/files.h"
#include "tests/kit/platform/hand_bytes.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Statistics = OutputFixture;
using History = OutputFixture;

/// Run 7, in which "Hole D" measured 150 and 160, and failed with the second.
Bytes HandStatistics(const std::string& savedAs) {
    // Classes and objects of the archive share one numbering: CStatLog is 1 and its object 2,
    // CStatList 3 and 4, CStat 5. The second value therefore refers back to its class as 5. The
    // path is part of the contents, so a test that expects the same bytes from a save passes the
    // file's real path.
    HandBytes file;
    file.U16(0).Str("STAT").U16(7).Str(savedAs).I32(2).I32(1);
    file.U16(1).NewClass("CStatLog", 1).U16(7).Str("3/7/2024").Str("14:05:09").Str("");
    file.U16(1).NewClass("CStatList", 1).U16(0).Str("Hole").Str("D").U16(0).U16(2);
    file.F64(150).F64(1).F64(2).U16(1).U16(1);
    file.U16(2).NewClass("CStat", 1).U16(0).F64(150).KnownClass(5).U16(7).F64(160);
    return file.bytes;
}

TEST_F(Statistics, AFileOpensIsSummarisedAndSavesBackByteForByte) {
    const auto file = installation / "a.sta";
    const Bytes bytes = HandStatistics(file.string());
    ASSERT_TRUE(SaveFile(file, bytes));
    CStatCollect collection;
    ASSERT_TRUE(collection.Open(file));
    // Opening it again on the filled collection fails, and the figures below show that what was
    // loaded stays.
    EXPECT_FALSE(collection.Open(file));

    // Width 9, 3 decimals, factor 2. Values 150 and 160 have mean 155, printed as 310.000, and
    // deviation sqrt((25 + 25) / 1) = 7.071, printed as 14.142.
    EXPECT_EQ(collection.GetResultString(0, 9, 3, 2),
              "Hole     310.000  300.000  320.000  20.000   14.142   0.000    ");
    collection.GenerateString();
    EXPECT_EQ(collection.GetString(1), "AVG:       155.00             RANGE:      10.00");
    EXPECT_EQ(collection.GetString(3), "SIGMA:       7.07             CPK  :       0.00");

    // With the file gone, the bytes read next can only come from `Save`, which remembers the path
    // given to `Open`.
    RemoveFile(file);
    ASSERT_TRUE(collection.Save());
    EXPECT_EQ(ReadFile(file), bytes);
    // The index carries on from the file: run 7 was loaded, so the new run is 8.
    collection.InitRun();
    EXPECT_EQ(collection.GetRunIndex(), 8);
}

TEST_F(Statistics, ThePrintedLineKeepsWideValuesApart) {
    // Printed 8 wide with 4 decimals: in millimetres a value of 100 or more takes 8 or 9.
    CStatCollect collection;
    collection.AddResult({.name = "Bore Diameter",
                          .minimum = 5.0,
                          .maximum = 5.5,
                          .mean = 5.25,
                          .range = 0.5,
                          .sigma = 0.01});
    // 5.25 * 25.4 = 133.3500 fills all 8 places, so one blank is added to keep it from the next
    // value. 12.7000 is simply padded to 8. The long name is neither cut nor joined to the first
    // figure.
    EXPECT_EQ(collection.GetResultString(0, 8, 4, 25.4),
              "Bore Diameter 133.3500 127.0000 139.7000 12.7000 0.2540  0.0000  ");
    collection.AddResult(
        {.name = "Hole", .minimum = 0.1, .maximum = 0.2, .mean = 0.15, .range = 0.1});
    EXPECT_EQ(collection.GetResultString(1, 8, 3, 1),
              "Hole    0.150   0.100   0.200   0.100   0.000   0.000   ");
}

TEST_F(Statistics, AFileCutAtAnyByteChangesNothing) {
    CStatCollect collection;
    collection.AddStat(Measured("Kept", "D", 1, 1));
    const Bytes bytes = HandStatistics("a.sta");
    // Tries every shorter length, from the empty file to one byte missing. Reading has to succeed
    // to the end before it may replace the collection, or "Kept" would be lost.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        EXPECT_FALSE(
            collection.Open(installation.Write("a.sta", AsCharacters(bytes).substr(0, size))));
        ASSERT_EQ(collection.GetLists().front().name, "Kept");
    }
}

TEST_F(Statistics, TheyCarryOnFromTheProgramsFile) {
    control.doStat = 2;
    const auto program = installation / "Program/a.prg";
    ASSERT_TRUE(engine.FileSave(program));
    for (const double actual : {-150.0, -160.0, -170.0}) {
        // Each value comes after a fresh start and a reopening of the program, so the three meet
        // in one list through the file that the pass before saved.
        engine.FileNew();
        ASSERT_TRUE(engine.FileOpen(program));
        engine.GetStatCollect().InitRun();
        engine.AddResult(Measured("P", "X", actual, -160));
        ASSERT_TRUE(engine.GetStatCollect().Save());
    }
    engine.CalculateStat();
    ASSERT_EQ(engine.GetStatSize(), 1);
    const CStatResult& figures = *engine.GetStat(0);
    // All values are negative, so a minimum or maximum that started from zero would show up here.
    // The deviation is sqrt((100 + 0 + 100) / 2) = 10.
    EXPECT_THAT((std::array{figures.minimum, figures.maximum, figures.mean, figures.sigma}),
                ElementsAre(-170, -150, -160, 10));
    // -160 equals its nominal and passes; the other two fail.
    EXPECT_EQ(engine.GetStatList(0)->failCount, 2);
    EXPECT_EQ(engine.GetStatCollect().GetRunIndex(), 3);
}

// What was collected before a program is saved under a new name is written there at once, so
// that neither a new program nor opening another drops it; a name whose file already holds
// statistics takes those up and leaves its file as it is.
TEST_F(Statistics, ASaveUnderANewNameWritesThemThereUnlessThatNameHoldsSome) {
    control.doStat = 2;
    engine.FileNew();
    for (const double actual : {-150.0, -170.0})
        engine.AddResult(Measured("P", "X", actual, -160));
    // The number of values in each list, in the order of the lists.
    const auto collected = [this] {
        std::vector<int> counts;
        for (const CStatList& list : engine.GetStatCollect().GetLists())
            counts.push_back(list.GetCount());
        return counts;
    };
    ASSERT_TRUE(engine.FileSave(installation / "Program/a.prg"));
    const auto own = engine.GetResultFolder() / "a.sta";
    // A separate collection reads the file, so the check covers what is on disk and not what the
    // engine holds in memory.
    CStatCollect written;
    ASSERT_TRUE(written.Open(own));
    ASSERT_EQ(written.GetLists().size(), 1u);
    EXPECT_EQ(written.GetLists().front().GetCount(), 2);
    EXPECT_EQ(engine.GetStatCollect().GetFileName(), own);

    const auto held = engine.GetResultFolder() / "b.sta";
    const Bytes bytes = HandStatistics(held.string());
    // The file must exist before the program is saved as b.prg, since its presence decides between
    // taking up and writing.
    ASSERT_TRUE(SaveFile(held, bytes));
    ASSERT_TRUE(engine.FileSave(installation / "Program/b.prg"));
    EXPECT_EQ(ReadFile(held), bytes);
    ASSERT_EQ(engine.GetStatCollectSize(), 1);
    EXPECT_EQ(engine.GetStatList(0)->name, "Hole") << "the file's statistics, taken up";
    // These are the file's 150 and 160. The list of P held two values as well, so only the name
    // checked above tells them apart.
    EXPECT_EQ(collected(), std::vector<int>{2});

    engine.FileNew();
    engine.AddResult(Measured("P", "X", -160, -160));
    control.doStat = 1;
    ASSERT_TRUE(engine.FileSave(installation / "Program/c.prg"));
    EXPECT_FALSE(std::filesystem::exists(engine.GetResultFolder() / "c.sta"))
        << "collected without files";
    EXPECT_THAT(desktop.TakeMessages(), testing::IsEmpty());
}

TEST_F(Statistics, AFileThatCannotBeReadIsReportedAndNeverOverwritten) {
    EXPECT_FALSE(engine.OpenStatistics(installation.Write("a.sta", "A\tB\r\n")));
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre(HasSubstr("a.sta")));
    // Saving is refused after the failed read; otherwise an empty collection would replace a file
    // that may still matter to somebody.
    EXPECT_FALSE(engine.GetStatCollect().Save());
}

TEST_F(Statistics, ASmallSpreadOnALargeValueKeepsItsDigits) {
    // 500 values 0.125 above and 500 below: exact in binary, with a deviation of exactly 0.125.
    CStatList list;
    // One value alone has a deviation of 0, although n - 1 would be zero as a divisor.
    list.values = {{0, 1e9 + 0.5}};
    EXPECT_EQ(list.GetResult().sigma, 0);
    // The first value lies on the mean, so 1001 values give the divisor 1000: 1000 * 0.125² / 1000
    // has the root 0.125. Summing plain squares would fail, because doubles near 1e18 lie 128
    // apart and swallow such differences.
    for (int i = 0; i < 1000; ++i)
        list.values.push_back({0, 1e9 + (i % 2 ? 0.375 : 0.625)});
    EXPECT_EQ(list.GetResult().mean, 1e9 + 0.5);
    EXPECT_EQ(list.GetResult().sigma, 0.125);
}

TEST_F(Statistics, ModelAndSettingsDecideWhatIsCollectedAndHowItIsGrouped) {
    struct Case {
        int model, doStat, statMode, lists;
    };
    // Models 5 and 100 collect even with `doStat` 0, while 50 and 10 need it. Only model 50 in
    // mode 0 keeps a list for each name, A and B; the other cases that collect put everything into
    // one.
    for (const Case& c : {Case{50, 0, 0, 0}, Case{50, 1, 0, 2}, Case{50, 1, 1, 1}, Case{5, 0, 0, 1},
                          Case{10, 0, 0, 0}, Case{10, 1, 0, 1}, Case{100, 0, 0, 1}}) {
        engine.ClearStat();
        engine.SetSystem(c.model);
        control.doStat = c.doStat;
        control.statMode = c.statMode;
        for (const char* name : {"A", "B", "A"})
            Add(name);
        // A text has no value to collect. In the case with a list for each name it would otherwise
        // add a third.
        CResult text;
        text.m_wType = ResultType::Text;
        engine.AddResult(text);
        EXPECT_EQ(engine.GetStatCollectSize(), c.lists) << "model " << c.model;
    }
}

TEST_F(History, RunsAreGroupedByProgramAndTimed) {
    CTotalHistory history;
    // No run has been started, so there is nothing to end, and no entry may appear.
    history.SetEnd(1, 1);
    // Names are compared with their case: "a.prg" gets two runs and "A.prg" a group of its own.
    for (const char* file : {"a.prg", "A.prg", "a.prg"}) {
        history.AddHistory(file);
        Sleep(1500ms);
        // The count is held at 65,535, the most 16 bits can take; wrapping would leave 70,000 -
        // 65,536 = 4,464. The second call finds the run already ended and changes nothing.
        history.SetEnd(70'000, 2);
        history.SetEnd(0, 0);
    }
    ASSERT_EQ(history.GetFiles().size(), 2u);
    EXPECT_EQ(history.GetFileHistory("a.prg")->GetDaysCount(0), 2);
    const CHistory& run = *history.GetFileHistory("a.prg")->GetDaysHistory(0, 1);
    EXPECT_EQ(run.runTime, 1500u);
    EXPECT_EQ(run.results, 65'535);
    EXPECT_EQ(run.fails, 2);
}

TEST_F(History, AFileOpensAndSavesBackByteForByte) {
    HandBytes hand;
    hand.U16(0).U16(2).NewClass("CFileHistory", 1).U16(0).Str("a.prg").U16(0).U16(1);
    hand.NewClass("CHistory", 1).U16(0).Str("a.prg").Str("3/7/2024").Str("14:05:09").Str("");
    hand.U16(12).U16(3).U32(4500).U16(0);
    // A second entry with the same name and no runs, which refers back to CFileHistory as class 1.
    // It has to stay separate for the bytes to match on saving.
    hand.KnownClass(1).U16(0).Str("a.prg").U16(0).U16(0);
    ASSERT_TRUE(SaveFile(installation / "in.pst", hand.bytes));

    CTotalHistory history;
    ASSERT_TRUE(history.Open(installation / "in.pst"));
    // The cut file is refused, and the run read below is still the one loaded before.
    EXPECT_FALSE(
        history.Open(installation.Write("cut.pst", AsCharacters(hand.bytes).substr(0, 30))));
    const CHistory& run = history.GetFiles().front().runs.at(0);
    EXPECT_EQ(std::tie(run.time, run.results, run.fails, run.runTime),
              std::tuple("14:05:09", 12, 3, 4500u));
    history.Process();
    EXPECT_EQ(history.GetFileRunCount(0), 2);
    // An entry without runs and an index below the range both count 0.
    EXPECT_EQ(history.GetFileRunCount(1), 0);
    EXPECT_EQ(history.GetFileRunCount(-1), 0);

    // Saved after `Process`, so equal bytes also show that processing adds nothing to what is
    // stored.
    ASSERT_TRUE(history.Save(installation / "out.pst"));
    EXPECT_EQ(ReadFile(installation / "out.pst"), hand.bytes);
}

}  // namespace
}  // namespace kep
