#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "app/imageview/watch/frame_copy.h"
#include "app/imageview/watch/watch_thread.h"
#include "app/shell/system_settings.h"
#include "devbase/motion/motion_settings.h"
#include "devbase/vision/vision.h"
#include "engine/devices/probe_rack.h"
#include "engine/geometry/point.h"
#include "tests/kit/engine/workstation.h"

namespace kep {
namespace {

/// The simulated stage with a touch probe's trigger input and a foot switch.
class ProbingStage : public SimStage {
public:
    std::atomic<bool> touching = false;
    std::atomic<int> acknowledged = 0;

    /// Where the controller latched the stage when the probe triggered.
    void LatchAt(const CDPoint& at) {
        const std::scoped_lock lock{m_latchMutex};
        m_latched = at;
    }
    double GetParameter(MotionParameter parameter) const override {
        const std::scoped_lock lock{m_latchMutex};
        switch (parameter) {
        case MotionParameter::TriggerX: return m_latched.x;
        case MotionParameter::TriggerY: return m_latched.y;
        case MotionParameter::TriggerZ: return m_latched.z;
        default: return SimStage::GetParameter(parameter);
        }
    }

    int GetSetting(MotionSetting setting) const override {
        switch (setting) {
        case MotionSetting::Options: return kOptionFootSwitch;
        case MotionSetting::Trigger: return m_armed && touching ? 1 : 0;
        default: return SimStage::GetSetting(setting);
        }
    }
    void SetSetting(MotionSetting setting, int value) override {
        if (setting == MotionSetting::Trigger)
            m_armed = value == 1;
        else if (setting == MotionSetting::AcknowledgeTrigger)
            ++acknowledged;
        else
            SimStage::SetSetting(setting, value);
    }

private:
    std::atomic<bool> m_armed = false;
    mutable std::mutex m_latchMutex;
    CDPoint m_latched;
};

/// A camera of the kind whose frames have to be fetched: 8-bit grey, each frame ten levels
/// brighter than the one before.
class FetchedCamera : public CVision {
public:
    explicit FetchedCamera(Size size = {4, 2}) : m_size{size} {}

    int GetClearType() const override { return 10; }
    int GetImageWidth() const override { return m_size.width; }
    int GetImageHeight() const override { return m_size.height; }
    int GetBits() const override { return 8; }
    bool FillBitmap(std::span<std::uint8_t> pixels, const Rect&, int) override {
        m_level += 10;
        std::ranges::fill(pixels, static_cast<std::uint8_t>(m_level));
        return true;
    }
    void Resize(Size size) { m_size = size; }

private:
    Size m_size;
    int m_level = 0;
};

/// What the thread has told the window.
struct Told {
    std::atomic<int> probeHits = 0;
    std::atomic<int> enters = 0;
    std::atomic<int> readOuts = 0;
    std::atomic<int> graphics = 0;
    std::mutex mutex;
    std::vector<std::shared_ptr<const Picture>> frames;

    WatchPeers Peers() {
        return {
            .probeHit = [this] { ++probeHits; },
            .enter = [this] { ++enters; },
            .readOutChanged = [this] { ++readOuts; },
            .graphicsChanged = [this] { ++graphics; },
            .newFrame =
                [this](auto frame) {
                    const std::scoped_lock lock{mutex};
                    frames.push_back(std::move(frame));
                },
        };
    }
    std::size_t FrameCount() {
        const std::scoped_lock lock{mutex};
        return frames.size();
    }
};

class WatchThreadTest : public ::testing::Test {
protected:
    WatchThreadTest() {
        auto stage = std::make_unique<ProbingStage>();
        m_stage = stage.get();
        // The camera looks at the stage, so it goes first.
        ws.engine.AssignVision(CameraSlot::Live, std::make_unique<FetchedCamera>());
        ws.engine.AssignMotion(std::move(stage));
        m_stage->SetFootswitchType(1, 0);
        ws.Control().displayDigits = 3;
        const StagePosition start = *m_stage->FlyPos();
        m_start = {start[0], start[1], start[2]};
        ws.Control().probeRack = true;
        CRack& rack = ws.engine.GetProbeRack();
        rack.Clear();
        CProbe probe;
        probe.SetName("Probe");
        probe.Add(CTip{.m_strName = "Master", .m_dRadius = kTip});
        rack.Add(probe);
    }

    void Start(WatchPeers peers) {
        thread = std::make_unique<CWatchThread>(ws.engine, settings, std::move(peers));
        ASSERT_TRUE(thread->Start());
        Sleep(CWatchThread::kStartDelay + 50ms);
    }

    ProbingStage& Stage() { return *m_stage; }

    /// Stands the stage `by` from where it started, long enough for the read-out to show it, and
    /// gives where the engine then says it stands.
    CDPoint StandAt(const CDPoint& by) {
        Stage().JumpTo({m_start.x + by.x, m_start.y + by.y, m_start.z + by.z});
        const std::array at{ws.engine.GetPos(0), ws.engine.GetPos(1), ws.engine.GetPos(2)};
        const bool shown = WaitUntil(
            [&] {
                return thread->GetLastPos(0) == at[0] && thread->GetLastPos(1) == at[1] &&
                       thread->GetLastPos(2) == at[2];
            },
            1s);
        EXPECT_TRUE(shown);
        // A pass or two more, for the probe watch to see what is shown.
        Sleep(4 * CWatchThread::kPass);
        return {at[0], at[1], at[2]};
    }
    /// The probe triggers with the stage latched at `at`; true when the thread tells of a hit.
    bool TriggerAt(const CDPoint& at) {
        const int before = told.probeHits;
        Stage().LatchAt(at);
        Stage().touching = true;
        return WaitUntil([&] { return told.probeHits > before; }, 1500ms);
    }
    CDPoint ProbePos() const {
        return {ws.engine.GetProbePos(0), ws.engine.GetProbePos(1), ws.engine.GetProbePos(2)};
    }

    static constexpr double kTip = 0.1;

    /// Its own stage and camera are replaced: use `Stage()`.
    Workstation ws;
    CSystemSettings settings{3000, 7};
    Told told;
    std::unique_ptr<CWatchThread> thread;

private:
    ProbingStage* m_stage = nullptr;
    CDPoint m_start;
};

TEST(WatchThreadThreshold, IsATenthOfTheLastDigit) {
    EXPECT_NEAR(CWatchThread::ChangeThreshold(3), 0.0001, 1e-15);
    EXPECT_NEAR(CWatchThread::ChangeThreshold(0), 0.1, 1e-15);
    EXPECT_EQ(CWatchThread::ChangeThreshold(-1), 1.0);
}

TEST_F(WatchThreadTest, LatchesAProbeHitOnceUntilTheTriggerIsReleased) {
    Start(told.Peers());
    // The stage stands still; each hit latched a little below where it stands.
    const CDPoint at = StandAt({0, 0, 0});
    Stage().LatchAt({at.x, at.y, at.z - 0.1});
    thread->EnableProbeWatch(true);
    Sleep(4 * CWatchThread::kPass);
    Stage().touching = true;
    ASSERT_TRUE(WaitUntil([&] { return told.probeHits == 1; }, 2s));
    EXPECT_EQ(Stage().acknowledged, 1);
    Sleep(3s);  // still touching
    EXPECT_EQ(told.probeHits, 1);

    Stage().touching = false;
    Sleep(100ms);
    Stage().touching = true;
    ASSERT_TRUE(WaitUntil([&] { return told.probeHits == 2; }, 2s));

    // A touch that is let go and made again within the rest after a hit is not seen to end.
    Stage().touching = false;
    Sleep(50ms);
    Stage().touching = true;
    Sleep(3s);
    EXPECT_EQ(told.probeHits, 2);
    Stage().touching = false;
    Sleep(100ms);
    Stage().touching = true;
    EXPECT_TRUE(WaitUntil([&] { return told.probeHits == 3; }, 1s));

    thread->EnableProbeWatch(false);
    Stage().touching = false;
    Sleep(100ms);
    Stage().touching = true;
    Sleep(3s);
    EXPECT_EQ(told.probeHits, 3);
}

// A touch is told by where the approach started and where the probe latched, with whatever
// places were shown between.
TEST_F(WatchThreadTest, AHitIsTheSurfaceBeyondTheBallAlongItsApproach) {
    Start(told.Peers());
    const CDPoint start = StandAt({0, 0, -1});
    thread->EnableProbeWatch(true);
    Sleep(100ms);

    // Seen only as the stage stands where it latched: which way it came cannot be told, and the
    // ball's centre is no surface point.
    EXPECT_FALSE(TriggerAt(start));
    EXPECT_EQ(Stage().acknowledged, 1);
    Stage().touching = false;
    Sleep(CWatchThread::kProbeRest + 100ms);

    // Seen late on a busy machine: nothing was shown between the start and the latch.
    const CDPoint latched{start.x, start.y, start.z - 0.3};
    ASSERT_TRUE(TriggerAt(latched));
    EXPECT_NEAR(ProbePos().x, latched.x, 1e-9);
    EXPECT_NEAR(ProbePos().y, latched.y, 1e-9);
    EXPECT_NEAR(ProbePos().z, latched.z - kTip, 1e-9);
}

TEST_F(WatchThreadTest, EachApproachFollowsItsOwnPath) {
    Start(told.Peers());
    // The surface that a straight approach through `from` and `on` finds, latched a step beyond.
    const auto touchAlong = [&](const CDPoint& from, const CDPoint& on) {
        const CDPoint step = on - from;
        const CDPoint latched = on + step;
        EXPECT_TRUE(TriggerAt(latched));
        const CDPoint surface = latched + step * (kTip / step.Length());
        EXPECT_NEAR(ProbePos().x, surface.x, 1e-9);
        EXPECT_NEAR(ProbePos().y, surface.y, 1e-9);
        EXPECT_NEAR(ProbePos().z, surface.z, 1e-9);
    };
    const CDPoint above = StandAt({0, 0, -1});
    thread->EnableProbeWatch(true);
    Sleep(100ms);
    touchAlong(above, StandAt({0, 0, -1.4}));

    // A short approach along X from where the ball was let go.
    const CDPoint from = StandAt({0.6, 0, -2});
    Stage().touching = false;
    Sleep(CWatchThread::kProbeRest + 100ms);
    touchAlong(from, StandAt({0.5, 0, -2}));
}

TEST_F(WatchThreadTest, AHeldFootSwitchGivesOneEnter) {
    Start(told.Peers());
    Stage().PressFootSwitch(true);
    ASSERT_TRUE(WaitUntil([&] { return told.enters == 1; }, 1s));
    Sleep(2s);
    EXPECT_EQ(told.enters, 1);
    Stage().PressFootSwitch(false);
    Sleep(50ms);
    Stage().PressFootSwitch(true);
    EXPECT_TRUE(WaitUntil([&] { return told.enters == 2; }, 1s));

    // During a run the pedal is the run's own.
    Stage().PressFootSwitch(false);
    ws.engine.SetMode(WorkMode::Run);
    Sleep(50ms);
    Stage().PressFootSwitch(true);
    Sleep(1s);
    EXPECT_EQ(told.enters, 2);
}

TEST_F(WatchThreadTest, RedrawsTheReadOutOnlyForAChangeBeyondItsLastDigit) {
    const StagePosition start = *Stage().FlyPos();
    const auto standAtX = [&](double dx) { Stage().JumpTo({start[0] + dx, start[1], start[2]}); };
    Start(told.Peers());
    Sleep(1s);
    const int before = told.readOuts;
    const int graphicsBefore = told.graphics;
    const double shown = thread->GetLastPos(0);

    // Three digits show thousandths of an inch; this is less than a tenth of one...
    standAtX(0.00009);
    Sleep(1s);
    EXPECT_EQ(told.readOuts, before);
    EXPECT_EQ(thread->GetLastPos(0), shown);

    // ...but creeping on adds up against what was shown.
    standAtX(0.00018);
    ASSERT_TRUE(WaitUntil([&] { return told.readOuts == before + 1; }, 1s));
    EXPECT_EQ(told.graphics, graphicsBefore + 1);
    EXPECT_NEAR(thread->GetLastPos(0) - shown, 0.00018, 1e-9);
    Sleep(1s);
    EXPECT_EQ(told.readOuts, before + 1);
}

TEST_F(WatchThreadTest, WithoutAReadOutReadsNoPositions) {
    WatchPeers peers = told.Peers();
    peers.readOutChanged = nullptr;
    Start(std::move(peers));
    Stage().JumpTo({0.5, 0.25, 0.1});
    Sleep(1s);
    EXPECT_EQ(thread->GetLastPos(0), 0.0);
    EXPECT_EQ(told.graphics, 0);
}

TEST_F(WatchThreadTest, ShowsTheAverageOfAGreyCameraInTheGreyImage) {
    settings.typeCode = 10;
    settings.vision.averageNumber = 2;  // four frames
    Start(told.Peers());
    thread->EnableLiveImage(true);
    ASSERT_TRUE(WaitUntil([&] { return told.FrameCount() >= 2; }, 1s));
    thread->Stop();

    // The ring starts with 10, 20, 30 and 40; each new frame replaces the oldest.
    const std::scoped_lock lock{told.mutex};
    EXPECT_EQ(told.frames[0]->Bits(), 8);
    EXPECT_EQ(told.frames[0]->Bytes()[0], (20 + 30 + 40 + 50) / 4);
    EXPECT_EQ(told.frames[1]->Bytes()[0], (30 + 40 + 50 + 60) / 4);
}

TEST_F(WatchThreadTest, CopiesFramesOnlyWhileTheLiveImageIsOnAndNotPaused) {
    Start(told.Peers());
    Sleep(500ms);
    EXPECT_EQ(told.FrameCount(), 0u);

    thread->EnableLiveImage(true);
    ASSERT_TRUE(WaitUntil([&] { return told.FrameCount() > 0; }, 1s));
    {
        const std::scoped_lock lock{told.mutex};
        EXPECT_EQ(told.frames.back()->GetSize(), (Size{4, 2}));  // one frame, not averaged
    }
    thread->SetPause(true);
    Sleep(50ms);
    const std::size_t paused = told.FrameCount();
    Sleep(1s);
    EXPECT_EQ(told.FrameCount(), paused);
}

TEST_F(WatchThreadTest, StopsCleanlyAndTellsNothingAfterwards) {
    Start(told.Peers());
    thread->EnableLiveImage(true);
    ASSERT_TRUE(WaitUntil([&] { return told.FrameCount() > 0; }, 1s));
    thread->Stop();
    EXPECT_TRUE(thread->IsDone());
    const std::size_t frames = told.FrameCount();
    Stage().PressFootSwitch(true);
    Stage().JumpTo({1.0, 1.0, 0});
    Sleep(1s);
    EXPECT_EQ(told.FrameCount(), frames);
    EXPECT_EQ(told.enters, 0);
    thread->Stop();  // twice is harmless
}

TEST(FrameAverage, StartsAgainWhenTheCountOrTheSizeChanges) {
    FetchedCamera camera;
    FrameAverage average;
    EXPECT_EQ(average.Next(camera, 2)->Bytes()[0], (20 + 30) / 2);  // ring 10, 20; then 30
    EXPECT_EQ(average.Next(camera, 2)->Bytes()[0], (30 + 40) / 2);
    // A new count fills a new ring: 50, 60, 70, 80, then 90.
    EXPECT_EQ(average.Next(camera, 4)->Bytes()[0], (60 + 70 + 80 + 90) / 4);
    camera.Resize({6, 3});
    const auto resized = average.Next(camera, 4);
    EXPECT_EQ(resized->GetSize(), (Size{6, 3}));
    EXPECT_EQ(resized->Bytes()[0], (110 + 120 + 130 + 140) / 4);
}

}  // namespace
}  // namespace kep
