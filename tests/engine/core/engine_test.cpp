/*
 * Checks the engine as a whole: its defaults, starting and stopping, its cameras, what the model
 * number decides, what one session leaves for the next, waiting and cell names. Some tests build a
 * bare `CEngine` and give it only the devices they need, while others use a `Workstation`, which
 * brings a simulated stage. Whatever starting depends on, such as the path, the model, the devices
 * and the control values, is set before `Start`. Tests about lasting data run two sessions with
 * separate engines over one installation, so only files can link them.
 */
#include "engine/engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/control.h"
#include "engine/core/machine/camera_settings.h"
#include "engine/core/program/run_header.h"
#include "engine/output/link_settings.h"
#include "engine/output/statistics/history.h"
#include "tests/kit/engine/workstation.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Adjustments = std::vector<std::pair<int, int>>;

// Records what the engine asks of a camera. The engine owns the object and destroys it, so the
// count of closings is kept in a variable of the test, which outlives both; without a pointer
// nothing is counted.
class ListeningCamera : public CVision {
public:
    explicit ListeningCamera(int type = 0, int* closeCount = nullptr)
        : m_type{type}, m_closeCount{closeCount} {}

    int GetType() const override { return m_type; }
    void Close() override {
        if (m_closeCount)
            ++*m_closeCount;
    }
    void SetAdjustment(CameraAdjustment what, int value) override {
        adjustments.emplace_back(static_cast<int>(what), value);
    }
    void DrawCircle(int x, int y, int radiusX, int radiusY, double start, double end) override {
        circle = {1.0 * x, 1.0 * y, 1.0 * radiusX, 1.0 * radiusY, start, end};
    }

    Adjustments adjustments;
    std::vector<double> circle;

private:
    int m_type;
    int* m_closeCount;
};

// The engine takes ownership, so the returned reference is good only while the camera stays in its
// slot. The cast holds because this very object was just put there.
ListeningCamera& Assign(CEngine& engine, CameraSlot slot, int type = 0, int* closeCount = nullptr) {
    engine.AssignVision(slot, std::make_unique<ListeningCamera>(type, closeCount));
    return static_cast<ListeningCamera&>(*engine.Vision(slot));
}

TEST(Engine, AFreshEngineHoldsItsDefaults) {
    CEngine engine;
    EXPECT_EQ(engine.GetEditLine(), kNoLine);
    EXPECT_EQ(engine.GetBreakLine(), kNoLine);
    EXPECT_EQ(engine.GetRepeatTotal(), 1);
    EXPECT_EQ(engine.GetRepeatCur(), 1);
    EXPECT_EQ(engine.GetFileVersion(), 3);
    // Every entry that a language file may fill, and the texts added after them.
    EXPECT_GE(engine.GetTextStringTotal(), 336);
    for (const AccessLevel level :
         {AccessLevel::Operator, AccessLevel::Programmer, AccessLevel::Administrator}) {
        // No passwords are set, and an empty one lets every level pass.
        EXPECT_TRUE(engine.IfPass(level));
        EXPECT_EQ(engine.GetPass(level), "");
    }
    EXPECT_EQ(engine.GetLens(0).name, "1");
    EXPECT_EQ(engine.GetLens(9).name, "10");
    EXPECT_EQ(engine.GetLens(0).pixelX, 0.01);
    EXPECT_EQ(engine.GetLens(0).pixelY, 0.0086);
    // Index 10 is one past the ten named lenses and gives an empty name.
    EXPECT_EQ(engine.GetLens(10).name, "");
    EXPECT_EQ(engine.GetControl().unitText, "in");
    EXPECT_EQ(engine.GetControl().unitFactor, 1.0);
    EXPECT_EQ(engine.GetControl().displayDigits, 5);
    EXPECT_EQ(engine.GetControl().activeFrame, 0);

    const std::vector<std::string>& names = engine.GetRunHeader().names;
    // Fatal, because the checks below step nine names into the list. Nine named entries and eleven
    // empty ones make the 20.
    ASSERT_EQ(names.size(), 20U);
    EXPECT_THAT(std::vector(names.begin(), names.begin() + 9),
                ElementsAre("Operator", "Part Number", "Lot Number", "Serial Number", "For", "By",
                            "Commant1", "Comment2", "Comment3"));
    EXPECT_EQ(std::count(names.begin() + 9, names.end(), ""), 11);
}

TEST(Engine, StartsAndStopsWithoutDevicesAndWithoutAWord) {
    TempInstallation installation;
    ScriptedDesktop desktop;
    CEngine engine;
    engine.SetPath(installation->SettingsFolder());
    // A bare engine has no step handlers, so looking one up gives null.
    EXPECT_EQ(engine.GetFeature(StepKind::Point), nullptr);

    engine.GetControl().persistentTools = true;
    EXPECT_FALSE(engine.WriteToolSetting());
    engine.GetControl().persistentTools = false;
    engine.Start();
    EXPECT_TRUE(engine.IfStarted());
    // Without a stage a move counts as done, so nothing that waits for one can hang.
    EXPECT_TRUE(engine.IfMoveDone());
    // With no camera in any slot, drawing has to pass without effect.
    engine.ToolDrawDot(1, 1);
    engine.Stop();
    EXPECT_THAT(desktop.TakeMessages(), IsEmpty());
}

TEST(Engine, SwitchesBetweenItsCamerasAndClosesThemAll) {
    int closed = 0;
    {
        CEngine engine;
        EXPECT_FALSE(engine.RestoreVision());
        ListeningCamera& still = Assign(engine, CameraSlot::Still, 0, &closed);
        ListeningCamera& live = Assign(engine, CameraSlot::Live, 0, &closed);
        EXPECT_FALSE(engine.ChangeVision(CameraSlot::Line));
        // The refused change to an empty slot leaves the live camera current.
        EXPECT_EQ(engine.Vision(), &live);

        // Each call goes to the other camera: from live to still here, and back to live below. A
        // dot is drawn on the current camera as a full circle of radius 3.
        EXPECT_TRUE(engine.RestoreVision());
        engine.ToolDrawDot(10, 20);
        EXPECT_THAT(still.circle, ElementsAre(10, 20, 3, 3, 0, 360));
        EXPECT_TRUE(engine.RestoreVision());
        EXPECT_EQ(engine.Vision(), &live);
    }
    // The engine is destroyed at the end of the block, and each of its two cameras was closed
    // exactly once.
    EXPECT_EQ(closed, 2);
}

TEST(Engine, GivesTheLiveCameraItsRememberedSettings) {
    const Adjustments digital{{1, 3},  {3, 9},  {4, 10},  {5, 11},  {6, 8},  {30, 6},
                              {0, 7},  {62, 0}, {63, 1},  {64, 12}, {67, 1}, {68, 0},
                              {66, 0}, {85, 1}, {129, 1}, {73, 13}};
    Adjustments extended = digital;
    extended.emplace_back(60, 1);
    // Bit 0 of `remember` decides: with 0b100 none of the remembered settings are sent, with 0b101
    // they are. Which settings go out, in which order and how long it takes depends on the camera
    // type.
    const struct {
        int type;
        std::uint16_t remember;
        Adjustments expected;
        Milliseconds takes;
    } cases[] = {
        {22, 0b100, {}, 0ms},
        {5, 0b101, {{0, 4}, {1, 3}, {2, 1}, {3, 2}, {6, 5}}, 0ms},
        {22, 0b101, digital, 300ms},
        {25, 0b101, extended, 300ms},
    };
    // Taken by value, because `expected` is extended below.
    for (auto [type, remember, expected, takes] : cases) {
        const TempInstallation installation;
        const VirtualClock clock;
        CEngine engine;
        // Mostly distinct numbers, so that a wrong value in the list points to the member it was
        // taken from.
        engine.GetVideo() = {0, 0, 0,  1,  2,        3,  4,       5,  6, 7,
                             8, 9, 10, 11, remember, 12, 0b11010, 13, 14};
        engine.GetControl().overlayType = 3;
        const ListeningCamera& camera = Assign(engine, CameraSlot::Live, type);
        engine.Start();

        // These two come last for every camera, even when nothing is remembered.
        expected.insert(expected.end(), {{121, 14}, {505, 2}});
        EXPECT_EQ(camera.adjustments, expected) << type;
        // The pauses pass on the virtual clock, so the time can be compared exactly.
        EXPECT_EQ(clock.Elapsed(), takes);
    }
}

TEST(Engine, TheModelDecidesAxesAndTextResults) {
    const std::tuple<int, int, bool> cases[] = {{15, 2, true},   {50, 2, false},  {150, 3, true},
                                                {250, 3, false}, {1500, 3, true}, {2500, 3, false}};
    for (const auto& [model, axes, textResults] : cases) {
        Workstation ws{{}, {.model = model}};
        EXPECT_EQ(ws.engine.GetAxes(), axes) << model;
        // Model 50 has no text results, yet models 15, 150 and 1500 keep theirs after the switch.
        // The answer is settled at the start and does not follow a later `SetSystem`.
        ws.engine.SetSystem(50);
        EXPECT_EQ(ws.engine.IfTextResults(), textResults) << model;
    }
}

TEST(Engine, TheStageFindsItsSavedConfigurationAtTheNextStart) {
    const TempInstallation installation;
    // The stage is assigned before `Start`, which reads the saved configuration, and `Stop` is
    // what writes it.
    const auto session = [&](const std::function<void(CEngine&)>& work) {
        CEngine engine;
        engine.SetPath(Installation::Current().SettingsFolder());
        engine.SetSystem(3000);
        engine.AssignMotion(std::make_unique<CMotion>());
        engine.Start();
        work(engine);
        engine.Stop();
    };
    session([](CEngine& engine) {
        engine.Motion()->SetSetting(MotionSetting::AxisCount, 2);
        engine.Motion()->GetAxisConfig(kAxisY).size = 17.5;
    });
    ASSERT_TRUE(std::filesystem::exists(installation / "Settings/manual.cfg"));
    // This session has a new engine and a new `CMotion`, so 17.5 and the two axes can come only
    // from the file.
    session([](CEngine& engine) {
        EXPECT_EQ(engine.Motion()->GetStageSize(kAxisY), 17.5);
        EXPECT_EQ(engine.GetAxes(), 2);
    });
}

TEST(Engine, KeepsTheRunHistoryFromOneStartToTheNextOnlyAbove3000) {
    // Both sides of the limit: 3000 itself keeps nothing, 3001 does. Each model gets a fresh
    // installation, so neither finds the other's file.
    for (const int model : {3000, 3001}) {
        SCOPED_TRACE(model);
        TempInstallation installation;
        const std::filesystem::path history = installation / "Result/history.pst";
        const auto session = [&](const std::function<void(CEngine&)>& work) {
            CEngine engine;
            engine.SetPath(installation->SettingsFolder());
            engine.GetControl().resultFolder = history.parent_path().string();
            engine.SetSystem(model);
            engine.Start();
            work(engine);
            engine.Stop();
        };
        session([](CEngine& engine) { engine.GetHistory().AddHistory("part.prg"); });
        EXPECT_EQ(std::filesystem::exists(history), model == 3001);
        session([&](CEngine& engine) {
            EXPECT_EQ(engine.GetHistory().GetFiles().size(), model == 3001 ? 1U : 0U);
        });
    }
}

TEST(Engine, AResultPortThatCannotBeOpenedIsReportedAndGivenUp) {
    // The port is opened during the start, so its number has to be set by the hook that runs
    // before it. After the failure the number is 0.
    Workstation ws{
        {}, {.beforeStart = [](CEngine& engine) { engine.GetControl().outputComportNumber = 3; }}};
    EXPECT_THAT(ws.desktop.TakeMessages(), ElementsAre("Fail yo init COM3 for data output!"));
    EXPECT_EQ(ws.Control().outputComportNumber, 0);
}

TEST(Engine, StoppingPutsOutEveryLamp) {
    constexpr int kWarningLine = 4;
    Workstation ws;
    ws.engine.SetLight(kTopLight, 40);
    ws.engine.SetLight(kBottomLight, 60);
    ws.engine.EnableWarning(kWarningLamp, 0, true);
    // The lamps are checked while lit, so that the zeros after stopping mean something. The
    // warning lamp is seen on the stage as digital output 4.
    ASSERT_EQ(ws.Stage().Lighting().bottom, 60);
    ASSERT_TRUE(ws.Stage().DigitalOutput(kWarningLine));

    ws.engine.Stop();
    EXPECT_EQ(ws.Stage().Lighting().top, 0);
    EXPECT_EQ(ws.Stage().Lighting().bottom, 0);
    EXPECT_FALSE(ws.Stage().DigitalOutput(kWarningLine));
}

TEST(Engine, AWaitEndsWhenItsTimeIsUp) {
    const VirtualClock clock;
    CEngine engine;
    engine.EnableWaitTime(true);
    engine.SetWaitTime(500ms);
    // The limit is inclusive: at 499 ms the wait goes on, at exactly 500 ms it is over.
    Sleep(499ms);
    EXPECT_FALSE(engine.IfWaitTimeDone());
    Sleep(1ms);
    EXPECT_TRUE(engine.IfWaitTimeDone());
    // Waiting was not enabled again, so setting a new time starts no wait and the answer stays
    // true.
    engine.SetWaitTime(10s);
    EXPECT_TRUE(engine.IfWaitTimeDone());
}

TEST(Engine, NamesSpreadsheetCellsInBothStyles) {
    CEngine engine;
    // The column comes first in the call but last in the name. In letters, columns count from 1
    // and there is no zero digit: 26 is Z, 27 is AA, and 702 = 26 * 26 + 26 is ZZ.
    EXPECT_EQ(engine.SetDDEColRow(2, 5), "R5C2");
    engine.GetDDEConv(Conversation::Sheet).cellStyle = CellStyle::LetterNumber;
    for (const auto& [column, name] : {std::pair{26, "Z5"}, {27, "AA5"}, {52, "AZ5"}, {702, "ZZ5"}})
        EXPECT_EQ(engine.SetDDEColRow(column, 5), name);
}

}  // namespace
}  // namespace kep
