#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/control.h"
#include "engine/core/records/result.h"
#include "engine/core/run_struct.h"
#include "engine/steps/messages/user_ext_features.h"
#include "tests/kit/engine/handler_fixture.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class UserSteps : public HandlerFixture {
protected:
    CItem& Last() { return *ws.engine.GetItem(ws.engine.GetTotal() - 1); }

    bool RunLine(CItem& item) {
        RUN_STRUCT run;
        return ws.engine.GetFeature(item)->Run(item, run);
    }
};

TEST_F(UserSteps, AGetUserCommandCallsItsFunctionWhenInsertedAndRun) {
    ASSERT_EQ(ws.engine.Edit(StepKind::GetUserCommand, 1), TeachResult::Accepted);
    EXPECT_THAT(ws.desktop.TakeMessages(), ElementsAre("Get your command here"));
    CItem& item = Last();
    EXPECT_EQ(UserFunctionStep{item}.Number(), 1);
    CFeature& handler = *ws.engine.GetFeature(item);
    EXPECT_FALSE(handler.CanSetup(item));
    ASSERT_TRUE(handler.GetSetup(item, 0));
    EXPECT_THAT(SetupLines(), ElementsAre("Get User Command", "User Get Command2"));
    ws.Control().lineDetail = false;
    EXPECT_EQ(handler.GetString(1, item), "Get User Command (User Get Command2)");

    item.SetSucceeded(false);
    EXPECT_TRUE(RunLine(item));
    EXPECT_TRUE(item.Succeeded());
    EXPECT_THAT(ws.desktop.TakeMessages(), ElementsAre("Get your command here"));

    ASSERT_EQ(ws.engine.Edit(StepKind::UserOutput, 0), TeachResult::Accepted);
    EXPECT_EQ(ws.engine.GetFeature(Last())->GetString(0, Last()), "User Output (Output)");
    EXPECT_THAT(ws.desktop.TakeMessages(), IsEmpty());
}

TEST_F(UserSteps, ASendUserCommandKeepsTheNumberItWasTaughtWith) {
    AddStep("Math1", {KindBit::Math});
    ws.engine.SetMode(WorkMode::Teach);
    ASSERT_EQ(ws.engine.Teach(StepKind::SendUserCommand, 1), TeachResult::Continuing);
    ASSERT_TRUE(ws.engine.AddActiveToTeach("Math1"));
    ASSERT_TRUE(ws.engine.TeachDone());
    EXPECT_THAT(ws.desktop.TakeMessages(), ElementsAre("Send your command here"));
    CItem& item = Last();
    EXPECT_EQ(UserFunctionStep{item}.Number(), 1);
    EXPECT_EQ(item.m_arrName, std::vector<std::string>{"Math1"});
}

class SendData : public UserSteps {
protected:
    SendData() {
        ws.engine.onSetup = [this](CItem& item) {
            SendDataStep step{item};
            step.SetSends(SendDataOutput::File, true);
            step.SetSends(SendDataOutput::Append, append);
            step.SetSends(SendDataOutput::Overwrite, overwrite);
            step.SetBaseName(base);
            return true;
        };
        CResult result;
        result.m_strName = "D1";
        result.m_dActual = 1.25;
        result.SetOutput(OutputFlag::Shown);
        ws.engine.AddResult(result);
        folder = ws.engine.GetResultFolder();
        std::filesystem::create_directories(folder);
    }

    CItem& Insert() {
        EXPECT_EQ(ws.engine.Edit(StepKind::SendData), TeachResult::Accepted);
        return Last();
    }

    static void Touch(const std::filesystem::path& file, std::string_view text = "old") {
        std::ofstream{file} << text;
    }
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in{file};
        return {std::istreambuf_iterator<char>{in}, {}};
    }

    std::string base = "Result";
    bool append = false;
    bool overwrite = false;
    std::filesystem::path folder;
};

TEST_F(SendData, WritesTheFirstFreeNumberedFile) {
    for (int n = 1; n <= 3; ++n)
        Touch(folder / fmt::format("Result{}.txt", n));
    CItem& item = Insert();
    EXPECT_EQ(ws.engine.GetFeature(item)->GetString(0, item), item.m_strName + " (File, Result)");
    EXPECT_TRUE(RunLine(item));
    EXPECT_TRUE(std::filesystem::exists(folder / "Result4.txt"));
    EXPECT_EQ(Read(folder / "Result3.txt"), "old");
    EXPECT_THAT(ws.desktop.TakeMessages(), IsEmpty());
}

TEST_F(SendData, OverwritesOrAppendsItsOwnFile) {
    overwrite = true;
    Touch(folder / "Result.txt", "OLDTEXT");
    EXPECT_TRUE(RunLine(Insert()));
    const std::string written = Read(folder / "Result.txt");
    EXPECT_EQ(written.find("OLDTEXT"), std::string::npos);
    EXPECT_FALSE(written.empty());

    overwrite = false;
    append = true;
    Touch(folder / "Result.txt", "OLDTEXT");
    EXPECT_TRUE(RunLine(Insert()));
    EXPECT_TRUE(Read(folder / "Result.txt").starts_with("OLDTEXT"));
}

TEST_F(SendData, ANameLeadingOutOfTheResultFolderTouchesNoFile) {
    overwrite = true;
    const std::filesystem::path outside = folder.parent_path() / "precious.txt";
    Touch(outside, "keep");
    const std::string absolute = (outside.parent_path() / "precious").string();
    for (const std::string& name :
         {std::string{"../precious"}, std::string{"a/../../precious"}, absolute}) {
        base = name;
        EXPECT_TRUE(RunLine(Insert())) << name;
        EXPECT_THAT(ws.desktop.TakeMessages(), ElementsAre("Fail to save Data")) << name;
    }
    EXPECT_EQ(Read(outside), "keep");
}

TEST_F(SendData, AFileThatCannotBeWrittenIsReported) {
    base = "missing/Result";
    append = true;
    EXPECT_TRUE(RunLine(Insert()));
    EXPECT_THAT(ws.desktop.TakeMessages(), ElementsAre("Fail to save Data"));
}

TEST_F(SendData, AClipboardThatTakesNothingIsReported) {
    class WithoutClipboard : public ScriptedDesktop {
        bool SetClipboardText(std::string_view) override { return false; }
    } desktop;
    ws.engine.onSetup = [](CItem& item) {
        SendDataStep{item}.SetSends(SendDataOutput::Clipboard, true);
        return true;
    };
    EXPECT_TRUE(RunLine(Insert()));
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre("Fail to save Data"));
}

TEST_F(SendData, WithEveryNumberedFileTakenWritesNoneAndStillSendsToTheClipboard) {
    for (int n = 1; n <= 1000; ++n)
        Touch(folder / fmt::format("Result{}.txt", n), "");
    ws.engine.onSetup = [](CItem& item) {
        SendDataStep{item}.SetSends(SendDataOutput::Clipboard, true);
        return true;
    };
    EXPECT_TRUE(RunLine(Insert()));
    EXPECT_THAT(ws.desktop.TakeMessages(), ElementsAre("Fail to save Data"));
    EXPECT_FALSE(std::filesystem::exists(folder / "Result1001.txt"));
    EXPECT_EQ(Read(folder / "Result1000.txt"), "");
    EXPECT_THAT(ws.desktop.ClipboardText(), testing::HasSubstr("D1"));
}

TEST_F(SendData, SendsOnlyTheMarkedResultsOfItsMeasurementsInTheirOrder) {
    class RecordingClipboard : public ScriptedDesktop {
    public:
        bool SetClipboardText(std::string_view text) override {
            texts.emplace_back(text);
            return true;
        }
        std::vector<std::string> texts;
    } desktop;
    for (const char* name : {"M1", "M2"}) {
        CItem& measurement = AddStep(name, {KindBit::Measurement});
        for (const bool marked : {true, false, true}) {
            CResult result;
            result.m_strName = fmt::format("{}{}{}", marked ? "Sent" : "Kept", name,
                                           measurement.m_arrResult.size());
            result.SetOutput(OutputFlag::Shown, marked);
            measurement.m_arrResult.push_back(result);
        }
    }
    ws.engine.onSetup = [](CItem& item) {
        SendDataStep step{item};
        step.SetSends(SendDataOutput::File, false);
        step.SetSends(SendDataOutput::Clipboard, true);
        return true;
    };
    CItem& item = Insert();
    item.m_arrName = {"M2", "Gone", "M1"};
    EXPECT_TRUE(RunLine(item));
    ASSERT_EQ(desktop.texts.size(), 4);
    const char* expected[] = {"SentM20", "SentM22", "SentM10", "SentM12"};
    for (std::size_t i = 0; i < desktop.texts.size(); ++i)
        EXPECT_THAT(desktop.texts[i], testing::HasSubstr(expected[i])) << i;
}

TEST_F(SendData, ListsItsOutputs) {
    CItem& item = Insert();
    SendDataStep step{item};
    step.SetSends(SendDataOutput::File, false);
    step.SetSends(SendDataOutput::Sheet, true);
    step.SetSends(SendDataOutput::Clipboard, true);
    EXPECT_EQ(ws.engine.GetFeature(item)->GetString(0, item),
              item.m_strName + " (Excel,Clipboard)");
    step.SetSends(SendDataOutput::Sheet, false);
    step.SetSends(SendDataOutput::File, true);
    EXPECT_EQ(ws.engine.GetFeature(item)->GetString(0, item),
              item.m_strName + " (File,Clipboard, Result)");
}

}  // namespace
}  // namespace kep
