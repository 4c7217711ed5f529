/*
 * Runs the commands that save, print, clear and copy results, and those that write the SPC record,
 * then checks what reaches the desktop, the engine and the files under home. Results are put
 * straight into the engine, so no test here has to run a program first. Whether a command is
 * enabled is checked apart from what it does. Files under home outlive Exit, and the test that
 * spans two sessions depends on that.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "app/ui/language/phrase.h"
#include "platform/files/files.h"
#include "platform/text/text.h"
#include "tests/kit/app/plain_steps.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

using testing::HasSubstr;
using testing::StartsWith;

class ResultCommands : public ProgramTest {
protected:
    // Numbering restarts at D1 on every call, so a second call in one session would add the same
    // names again.
    static void AddResults(int count) {
        for (int i = 0; i < count; ++i) {
            CResult result{ResultType::PlusMinus, ResultUnit::Length, 0, 1.0, 1.0, 0.01, 0.01};
            result.m_strName = "D" + std::to_string(i + 1);
            Engine().AddResult(std::move(result));
        }
    }

    // A file that can't be read and an empty one both give an empty string, so a comparison with
    // "" holds for either.
    std::string Spc(const char* name) const {
        const auto text = ReadFile(home / "Result" / name);
        return text ? std::string{text->begin(), text->end()} : std::string{};
    }
};

TEST_F(ResultCommands, SaveResultsProposesTheProgramsNameWithAnRBeforeItsFirstPointOnTypeOne) {
    struct Case {
        int typeCode;
        const char* program;
        const char* proposed;
    };
    // The R goes in before the first point, not the last: part.v2.prg gives partR.v2.prg. A name
    // with no point, or with its only point in front, is proposed unchanged. Type 7 ignores the
    // program's name and offers a pattern in the result folder.
    for (const Case& c :
         {Case{1, "AB.CD", "ABR.CD"}, Case{1, "part.v2.prg", "partR.v2.prg"}, Case{1, "AB", "AB"},
          Case{1, ".prg", ".prg"}, Case{7, "AB.CD", "*.txt"}}) {
        SCOPED_TRACE(c.program);
        // The type code is given to Start, so each case needs a session of its own, closed at the
        // end of the loop.
        Start({.typeCode = c.typeCode});
        AddResults(1);
        Doc().SetPathName(home / "Program" / c.program);
        ASSERT_TRUE(IsEnabled(CommandId::SaveResults));
        Command(CommandId::SaveResults);
        EXPECT_EQ(desktop.LastName(), c.proposed);
        EXPECT_EQ(desktop.LastFolder(),
                  c.typeCode == 1 ? home / "Program" : Engine().GetResultFolder());
        Exit();
    }
}

TEST_F(ResultCommands, NeedResultsOrWithFeatureResultsListedSteps) {
    Start();
    Settings().result.resultFeatures = false;
    for (const CommandId id : {CommandId::PrintResults, CommandId::SaveResults,
                               CommandId::ClearResults, CommandId::SendResultsToClipboard})
        EXPECT_FALSE(IsEnabled(id)) << Phrase{id}.Name();
    AddPlainStep("P1");
    EXPECT_FALSE(IsEnabled(CommandId::PrintResults)) << "steps are not results";
    EXPECT_TRUE(IsEnabled(CommandId::SendResultsToClipboard));
    // With the setting on, the listed step is enough for printing and saving. Clearing stays
    // disabled until the engine holds a result.
    Settings().result.resultFeatures = true;
    EXPECT_TRUE(IsEnabled(CommandId::PrintResults));
    EXPECT_TRUE(IsEnabled(CommandId::SaveResults));
    EXPECT_FALSE(IsEnabled(CommandId::ClearResults));

    AddResults(2);
    EXPECT_TRUE(IsEnabled(CommandId::ClearResults));
    Command(CommandId::ClearResults);
    EXPECT_EQ(Engine().GetResultTotal(), 0);
}

TEST_F(ResultCommands, AnSpcRecordIsWrittenBetweenStartAndEnd) {
    Start();
    Command(CommandId::StartSpcRecord);
    // An open record stands in qctemp.spc. Ending it moves the text to qccalc.spc, which stays
    // empty until then.
    EXPECT_THAT(Spc("qctemp.spc"), StartsWith("START,"));
    EXPECT_EQ(Spc("qccalc.spc"), "");
    Command(CommandId::EndSpcRecord);
    EXPECT_EQ(Spc("qctemp.spc"), "");
    EXPECT_THAT(Spc("qccalc.spc"), StartsWith("START,"));
    EXPECT_THAT(Spc("qccalc.spc"), HasSubstr("END,"));
}

// The statistics program takes only a finished record. One still open when kep closes is ended
// then, with the runs it holds, and the next session's record is a block of its own.
TEST_F(ResultCommands, AnSpcRecordStillOpenWhenKepClosesIsEndedAndHandedOver) {
    const std::filesystem::path program = home / "Program" / "bracket.prg";
    Start();
    Doc().SetPathName(program);
    Command(CommandId::StartSpcRecord);
    AddResults(1);
    Engine().ProcessTurboResults();
    // Asked for before Exit, while the session that wrote the record is still running.
    const std::filesystem::path results = Engine().GetResultFolder();
    Exit();
    EXPECT_EQ(Spc("qctemp.spc"), "");
    const std::vector<std::string> first = SplitLines(Spc("qccalc.spc"));
    ASSERT_EQ(first.size(), 3u);
    // The program's name whole in the field of 20, and where this system keeps its results.
    EXPECT_THAT(first[0], StartsWith("START,bracket.prg         ," +
                                     (results / "bracket.prg").lexically_normal().string() + ", "));
    EXPECT_THAT(first[1], StartsWith("DATA,D1 "));
    EXPECT_THAT(first[2], StartsWith("END,"));

    Start();
    EXPECT_FALSE(Engine().IsSpcRecordOpen());
    Doc().SetPathName(program);
    Command(CommandId::StartSpcRecord);
    Command(CommandId::EndSpcRecord);
    const std::vector<std::string> both = SplitLines(Spc("qccalc.spc"));
    // Three lines from the first session, then a START and an END: the second record was given no
    // results and so has no DATA line.
    ASSERT_EQ(both.size(), 5u);
    // Compared only up to the first comma followed by a space, which takes in the program's name
    // and the result path but not the rest of the line.
    EXPECT_EQ(both[3].substr(0, first[0].find(", ")), first[0].substr(0, first[0].find(", ")));
    EXPECT_THAT(both[4], StartsWith("END,"));
    // The handler has to be in place before the command that opens the dialog.
    dialogs.Expect([&](WindowDriver& record) {
        record.Screenshot("spc_record_after_closing");
        EXPECT_EQ(record.EntriesOf(Id::Record), both);
        record.Ok();
    });
    Command(CommandId::ViewSpcRecord);
}

TEST_F(ResultCommands, ResultsGoToTheClipboard) {
    Start();
    AddResults(1);
    Command(CommandId::SendResultsToClipboard);
    EXPECT_THAT(desktop.ClipboardText(), HasSubstr("D1"));
}

}  // namespace
}  // namespace kep
