// Serves what must not wait for the window: the probe's trigger, the foot switch and the push
// buttons, the position read-out, and the frames of a camera that has to be asked for them.
//
// It holds the engine lock while it asks the engine and the stage, and never while it copies a
// frame. It reaches the window only through `WatchPeers`.
#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "app/imageview/watch/frame_copy.h"
#include "platform/threads/clock.h"

namespace kep {

class CEngine;
class CSystemSettings;
class Picture;
class Worker;

/// What the thread tells the window. An empty one is a view that is not there.
struct WatchPeers {
    /// These two return once the window has acted.
    std::function<void()> probeHit;
    std::function<void()> enter;
    /// Any thread may call it.
    std::function<void()> dispatchIOCommand;
    /// The rest are repaints, posted and merged.
    std::function<void()> readOutChanged;
    std::function<void()> graphicsChanged;
    std::function<void()> repaintTools;
    std::function<void(std::shared_ptr<const Picture>)> newFrame;
};

class CWatchThread {
public:
    static constexpr int kMaxAxes = 4;
    static constexpr Milliseconds kStartDelay = 1000ms;
    static constexpr Milliseconds kProbeRest = 1000ms;
    static constexpr Milliseconds kRefreshInterval = 200ms;
    /// Between two passes, so that the thread never spins.
    static constexpr Milliseconds kPass = 5ms;

    /// Serves the main window and the document's views.
    CWatchThread();
    CWatchThread(CEngine& engine, CSystemSettings& settings, WatchPeers peers);
    ~CWatchThread();

    [[nodiscard]] bool Start();
    /// Returns once the thread has ended, serving its calls meanwhile.
    void Stop();
    bool IsDone() const;

    void SetPause(bool paused) { m_paused = paused; }
    void EnableLiveImage(bool on) { m_liveImage = on; }
    void EnableToolRepaint(bool on) { m_toolRepaint = on; }
    /// Arms or disarms the probe's trigger.
    void EnableProbeWatch(bool on);

    /// As it was last reported to the views.
    double GetLastPos(int axis) const;
    double GetLastFlyPos(int axis) const;

    /// Smaller changes do not redraw the read-out: a tenth of its last digit.
    static double ChangeThreshold(int digits);

private:
    struct Positions {
        mutable std::mutex mutex;
        std::array<double, kMaxAxes> values{};

        double Get(int axis) const;
        void Set(int axis, double value);
    };

    void Run();
    void WatchProbe();
    void WatchFootSwitch();
    void RefreshPositions();
    void CopyFrame();
    /// Corrects a negative setting, so it needs the engine lock.
    int AveragedFrames();

    CEngine& m_engine;
    CSystemSettings& m_settings;
    WatchPeers m_peers;

    Positions m_lastPos;
    Positions m_lastFlyPos;
    double m_threshold = 1.0;
    int m_footSwitchType = 0;
    bool m_footSwitchArmed = true;
    TimePoint m_lastHit;
    TimePoint m_lastRefresh;

    std::atomic<bool> m_paused = false;
    std::atomic<bool> m_liveImage = false;
    std::atomic<bool> m_toolRepaint = true;
    std::atomic<bool> m_probeWatch = false;
    std::atomic<bool> m_probeReady = true;

    FrameCopy m_frames;
    std::unique_ptr<Worker> m_worker;  // last, so that it ends first
};

}  // namespace kep
