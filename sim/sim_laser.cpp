/*
 * Derives each reading from the part's height under the spot and the stage's true position, then
 * adds swing and noise. Single reads do this on the caller's thread; a burst does it on a
 * `Worker`, which stores the readings for the getters and hands them to the callbacks. `m_mutex`
 * guards the burst and the callbacks, `m_readsMutex` the record of rests and the side of the
 * swing.
 */
#include "sim/sim_laser.h"

#include <cmath>
#include <numeric>
#include <random>

#include "platform/threads/clock.h"
#include "platform/threads/worker.h"
#include "sim/literals.h"
#include "sim/sim_stage.h"

namespace kep {

CSimLaser::CSimLaser(const SimStage& stage, std::function<Part()> part, SimLaserSpec spec)
    : m_stage{stage}, m_part{std::move(part)}, m_spec{spec} {
    Enable(true);
}

CSimLaser::~CSimLaser() {
    m_stream.reset();
}

std::optional<double> CSimLaser::Reading() const {
    const double rest = m_stage.SecondsAtRest() * 1000.0;
    bool up = true;
    {
        // The height is not known yet, so a read over an opening is recorded and flips the swing
        // too.
        const std::scoped_lock lock{m_readsMutex};
        if (m_recording)
            m_rests.push_back(rest);
        up = m_swingsUp;
        m_swingsUp = !m_swingsUp;
    }
    const StagePosition at = m_stage.TruePosition();
    const Part part = m_part ? m_part() : Part{};
    const auto top = part.HeightAt({at[kAxisX] + m_spec.offset[0], at[kAxisY] + m_spec.offset[1]});
    if (!top)
        return std::nullopt;
    double reading = (*top - at[kAxisZ]) * 25.4;
    if (m_spec.ringing > 0) {
        // With ringing 0.05 and a decay of 100 ms, a reading after 100 ms of rest is off by 0.05 /
        // e, about 0.018.
        const double swing = m_spec.ringing * std::exp(-rest / m_spec.ringDecay.count());
        reading += up ? swing : -swing;
    }
    if (m_spec.noise > 0) {
        // A generator for each thread needs no lock, and the fixed seed makes its sequence
        // repeatable.
        thread_local std::minstd_rand random{7};
        reading += std::normal_distribution{0.0, m_spec.noise}(random);
    }
    return reading;
}

std::vector<double> CSimLaser::RestAtEachRead() const {
    const std::scoped_lock lock{m_readsMutex};
    return m_rests;
}

void CSimLaser::RecordReads() {
    const std::scoped_lock lock{m_readsMutex};
    m_recording = true;
    m_rests.clear();
}

double CSimLaser::Read(int) {
    return Reading().value_or(0.0);
}

bool CSimLaser::Read(int, double& reading) {
    const auto seen = Reading();
    if (seen)
        reading = *seen;
    return seen.has_value();
}

void CSimLaser::SetCallback(const LaserCallbacks& callbacks) {
    const std::scoped_lock lock{m_mutex};
    m_callbacks = callbacks;
}

bool CSimLaser::StartStreamEvent(int, int count, int intervalMs) {
    // The old burst has to stop before the readings are cleared, or it could add its own to the
    // new ones.
    m_stream.reset();
    {
        const std::scoped_lock lock{m_mutex};
        m_burst.clear();
        m_burst.reserve(static_cast<std::size_t>(std::max(count, 0)));
    }
    // Set before the thread starts, or a short burst could end first and then be marked as running
    // for good.
    m_ended = false;
    m_stream = std::make_unique<Worker>(
        "sim laser", [this, count, intervalMs] { Burst(count, std::max(intervalMs, 1)); });
    return true;
}

void CSimLaser::Burst(int count, int intervalMs) {
    // The copy lets callbacks run without the lock, so they may call the getters. A later
    // `SetCallback` counts from the next burst.
    LaserCallbacks callbacks;
    {
        const std::scoped_lock lock{m_mutex};
        callbacks = m_callbacks;
    }
    if (callbacks.start && m_spec.reportsBurstStart)
        callbacks.start();
    for (int i = 0; i < count; ++i) {
        if (!Sleep(Milliseconds{intervalMs}))
            break;
        const double reading = Read(1);
        {
            const std::scoped_lock lock{m_mutex};
            // Stored first, so that the callback for i finds its reading at index i.
            m_burst.push_back(reading);
        }
        if (callbacks.measurement && !callbacks.measurement(i, reading))
            break;
    }
    if (callbacks.end)
        callbacks.end(0);
    m_ended = true;
}

void CSimLaser::AbortStreamEvent() {
    m_stream.reset();
    m_ended = true;
}

int CSimLaser::GetStreamEventMeasurementCount() {
    const std::scoped_lock lock{m_mutex};
    return static_cast<int>(m_burst.size());
}

double CSimLaser::GetStreamEventMeasurement(int index) {
    const std::scoped_lock lock{m_mutex};
    // An empty burst has a mean of 0.0, which also avoids dividing by zero.
    if (index < 0)
        return m_burst.empty() ? 0.0
                               : std::accumulate(m_burst.begin(), m_burst.end(), 0.0) /
                                     static_cast<double>(m_burst.size());
    return index < static_cast<int>(m_burst.size()) ? m_burst[static_cast<std::size_t>(index)]
                                                    : 0.0;
}

double CSimLaser::GetStreamEventCurMeasurement() {
    return Read(1);
}

}  // namespace kep
