#include "app/imageview/watch/watch_thread.h"

#include <cmath>
#include <system_error>

#include "app/shell/devices.h"
#include "app/shell/system_settings.h"
#include "devbase/motion/motion.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/engine.h"
#include "platform/threads/engine_lock.h"
#include "platform/threads/thread_priority.h"
#include "platform/threads/worker.h"

namespace kep {
namespace {

constexpr int kProbeTriggered = 1;
constexpr int kFootSwitchOnStage = 1;
constexpr int kFlyPositionSource = 1;

bool IsProbeTriggered(const CMotion& motion) {
    return motion.GetSetting(MotionSetting::Trigger) == kProbeTriggered;
}

}  // namespace

double CWatchThread::Positions::Get(int axis) const {
    const std::scoped_lock lock{mutex};
    return axis >= 0 && axis < kMaxAxes ? values[axis] : 0.0;
}

void CWatchThread::Positions::Set(int axis, double value) {
    const std::scoped_lock lock{mutex};
    values[axis] = value;
}

CWatchThread::CWatchThread(CEngine& engine, CSystemSettings& settings, WatchPeers peers)
    : m_engine{engine}, m_settings{settings}, m_peers{std::move(peers)} {}

CWatchThread::~CWatchThread() {
    Stop();
}

bool CWatchThread::Start() {
    if (m_worker)
        return true;
    try {
        m_worker = std::make_unique<Worker>("watch", [this] { Run(); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void CWatchThread::Stop() {
    if (!m_worker)
        return;
    m_worker->RequestStop();
    m_worker->Join();
}

bool CWatchThread::IsDone() const {
    return !m_worker || m_worker->IsDone();
}

double CWatchThread::GetLastPos(int axis) const {
    return m_lastPos.Get(axis);
}

double CWatchThread::GetLastFlyPos(int axis) const {
    return m_lastFlyPos.Get(axis);
}

double CWatchThread::ChangeThreshold(int digits) {
    double threshold = 1.0;
    for (int i = 0; i <= digits; ++i)
        threshold *= 0.1;
    return threshold;
}

void CWatchThread::EnableProbeWatch(bool on) {
    CMotion* motion = m_engine.Motion();
    if (!motion)
        return;
    m_probeWatch = on;
    motion->SetSetting(MotionSetting::Trigger, on ? 1 : 0);
    if (!on)
        return;
    motion->SetStick();
    m_engine.ClearProbePathList();
    m_probeReady = !IsProbeTriggered(*motion);
}

void CWatchThread::Run() {
    {
        // Frames that have to be fetched must keep pace; the rest can wait for the window.
        const EngineLock lock;
        const CVision* camera = m_engine.Vision();
        SetThreadPriority(camera && NeedsFramesCopied(*camera) ? ThreadPriority::Normal
                                                               : ThreadPriority::Low);
    }
    m_lastHit = Now();
    if (!Sleep(kStartDelay))
        return;
    {
        const EngineLock lock;
        if (const CMotion* motion = m_engine.Motion())
            m_footSwitchType = motion->GetFootswitchType();
        m_threshold = ChangeThreshold(m_engine.GetControl().displayDigits);
    }
    m_lastRefresh = Now();
    do {
        if (m_paused)
            continue;
        {
            const EngineLock lock;
            WatchProbe();
            WatchFootSwitch();
            if (m_peers.dispatchIOCommand)
                m_peers.dispatchIOCommand();
            if (CMotion* motion = m_engine.Motion())
                motion->SetStick();
            RefreshPositions();
        }
        CopyFrame();
    } while (Sleep(kPass));
}

// A hit is taken once: the trigger must have read released since the last one, and the probe
// rests for a while after it.
void CWatchThread::WatchProbe() {
    CMotion* motion = m_engine.Motion();
    if (!motion || !m_probeWatch || Since(m_lastHit) <= kProbeRest)
        return;
    motion->SetSetting(MotionSetting::Trigger, 1);
    motion->SetStick();
    if (!m_probeReady) {
        m_probeReady = !IsProbeTriggered(*motion);
        return;
    }
    if (!IsProbeTriggered(*motion)) {
        std::array<double, kMaxAxes> last{};
        for (int axis = 0; axis < kMaxAxes; ++axis)
            last[axis] = m_lastPos.Get(axis);
        m_engine.AddProbePathList(last);
        return;
    }
    motion->SetSetting(MotionSetting::AcknowledgeTrigger, 1);
    constexpr MotionParameter kLatched[] = {MotionParameter::TriggerX, MotionParameter::TriggerY,
                                            MotionParameter::TriggerZ};
    std::array<double, kMaxAxes> latched{};
    for (int axis = 0; axis < std::ssize(kLatched); ++axis) {
        latched[axis] = motion->GetParameter(kLatched[axis]);
        m_engine.SetTriggerPos(axis, latched[axis]);
    }
    // The approach runs from the first place shown after the last hit to where the probe latched,
    // however few places were shown between. A touch whose approach cannot be told gives no
    // point, rather than the ball's centre taken for the surface.
    m_engine.AddProbePathList(latched);
    const bool touched = m_engine.CalculateProbePos();
    m_engine.ClearProbePathList();
    m_probeReady = false;
    if (touched && m_peers.probeHit)
        m_peers.probeHit();
    m_lastHit = Now();
}

// One press, one command, however long the pedal is held.
void CWatchThread::WatchFootSwitch() {
    CMotion* motion = m_engine.Motion();
    if (!motion || !(motion->GetSetting(MotionSetting::Options) & kOptionFootSwitch) ||
        m_footSwitchType != kFootSwitchOnStage || m_engine.GetMode() == WorkMode::Run)
        return;
    if (m_footSwitchArmed && motion->IfFootSwitchPresse()) {
        m_footSwitchArmed = false;
        if (m_peers.enter)
            m_peers.enter();
    } else if (!m_footSwitchArmed && motion->IfFootSwitchRelease()) {
        m_footSwitchArmed = true;
    }
}

// A position that creeps by less than the threshold is held against the stored value, so that the
// creep adds up until it shows.
void CWatchThread::RefreshPositions() {
    if (!m_peers.readOutChanged || Since(m_lastRefresh) <= kRefreshInterval)
        return;
    m_lastRefresh = Now();
    const int axes = std::min(m_engine.GetAxes(), kMaxAxes);
    bool changed = false;
    for (int axis = 0; axis < axes; ++axis) {
        const double position = m_engine.GetPos(axis);
        if (m_settings.display.droSource == kFlyPositionSource)
            m_lastFlyPos.Set(axis, m_engine.GetFlyPos(axis));
        if (std::abs(position - m_lastPos.Get(axis)) > m_threshold) {
            m_lastPos.Set(axis, position);
            changed = true;
        }
    }
    const bool laser = m_engine.Laser() != nullptr;
    if ((changed && m_settings.Machine().HasStage()) || m_settings.system.showGrayScale > 0 ||
        laser)
        m_peers.readOutChanged();
    if (changed && m_peers.graphicsChanged)
        m_peers.graphicsChanged();
    if (laser)
        m_lastRefresh = Now();
}

int CWatchThread::AveragedFrames() {
    if (m_settings.typeCode != Edition::ImageOnly)
        return 1;
    int& exponent = m_settings.vision.averageNumber;
    if (exponent < 0)
        exponent = 0;
    return 1 << std::min(exponent, 8);
}

// The camera is asked without the engine lock: a frame can take a while.
void CWatchThread::CopyFrame() {
    if (!m_peers.newFrame || !m_toolRepaint)
        return;
    CVision* camera = nullptr;
    int average = 1;
    {
        const EngineLock lock;
        if (m_engine.IfRepaintTool()) {
            m_engine.EnableRepaintTool(false);
            if (m_peers.repaintTools)
                m_peers.repaintTools();
        }
        camera = m_engine.Vision();
        if (!m_liveImage || !camera || !NeedsFramesCopied(*camera))
            return;
        average = AveragedFrames();
    }
    if (camera->GetAdjustment(CameraAdjustment::AveragesItself) >= 1)
        average = 1;
    if (auto frame = m_frames.Take(*camera, average))
        m_peers.newFrame(std::move(frame));
}

}  // namespace kep
