// A laser distance sensor over the simulated stage. It reads, in millimetres, how far the top of
// the part under its spot lies above the stage's Z position, and gives nothing over an opening. It
// is read sample by sample, or streams bursts on a thread of its own. Like a real head on a moving
// stage it can be set to ring after a move: each reading then lands on the other side of the true
// one, by less and less as the stage stands still.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "devbase/laser/laser.h"
#include "sim/part.h"

namespace kep {

class SimStage;
class Worker;

struct SimLaserSpec {
    bool streams = false;
    /// Of the spot from the position the stage stands at.
    std::array<double, 2> offset{};
    double noise = 0.0;  ///< Standard deviation, in millimetres.
    /// How far, in millimetres, a reading swings from the true one as the stage comes to rest.
    double ringing = 0.0;
    /// The time in which the swing dies away to a factor e of itself.
    std::chrono::duration<double, std::milli> ringDecay{100.0};
    /// Some drivers never call the start of a burst before its readings.
    bool reportsBurstStart = true;
};

class CSimLaser : public CLaser {
public:
    static constexpr int kType = 7;

    /// `stage` must outlive the sensor; `part` says what lies on it now.
    CSimLaser(const SimStage& stage, std::function<Part()> part, SimLaserSpec spec = {});
    ~CSimLaser() override;

    int GetType() const override { return kType; }
    LaserUnit GetUnit() const override { return LaserUnit::Millimetre; }
    double Read(int samples) override;
    bool Read(int samples, double& reading) override;

    int GetStreamEventType() const override { return m_spec.streams ? 1 : 0; }
    void SetCallback(const LaserCallbacks& callbacks) override;
    /// One reading every `intervalMs`, `count` in all.
    bool StartStreamEvent(int mode, int count, int intervalMs) override;
    void AbortStreamEvent() override;
    bool IfStreamEventEnded() override { return m_ended; }
    int GetStreamEventMeasurementCount() override;
    /// A negative index gives the mean of the burst.
    double GetStreamEventMeasurement(int index) override;
    double GetStreamEventCurMeasurement() override;

    /// How long the stage had stood still, in milliseconds, at each reading given since the last
    /// `RecordReads`: single, averaged or streamed. Nothing is kept before the first.
    std::vector<double> RestAtEachRead() const;
    void RecordReads();

private:
    std::optional<double> Reading() const;
    void Burst(int count, int intervalMs);

    const SimStage& m_stage;
    std::function<Part()> m_part;
    SimLaserSpec m_spec;

    std::mutex m_mutex;
    LaserCallbacks m_callbacks;
    std::vector<double> m_burst;
    std::atomic<bool> m_ended = true;
    mutable std::mutex m_readsMutex;
    bool m_recording = false;
    mutable std::vector<double> m_rests;
    mutable bool m_swingsUp = true;
    std::unique_ptr<Worker> m_stream;  // last, so that it stops before the rest goes
};

}  // namespace kep
