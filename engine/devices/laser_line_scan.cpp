#include "engine/devices/laser_line_scan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "devbase/laser/laser.h"
#include "devbase/motion/motion.h"
#include "engine/core/control.h"
#include "engine/devices/laser_area.h"
#include "engine/devices/laser_line.h"
#include "engine/devices/laser_settings.h"
#include "engine/engine.h"
#include "platform/threads/busy_wait.h"
#include "platform/threads/clock.h"

namespace kep {
namespace {

constexpr double kDefaultRate = 20.0;
constexpr double kBeyondLastPoint = 1.1;
constexpr int kBridgeWindow = 3;
constexpr int kLeadingWindow = 5;
constexpr double kMillisecondsPerSecond = 1000.0;
/// Milliseconds of scan for each reading at one reading a second, and the time limit's share of
/// it: polled, a tenth more than the readings take and twice that to take them.
constexpr double kPolledTimePerReading = 1100.0;
constexpr double kPolledAllowance = 2.0;
/// Streamed, a tenth less, with the stage at nine tenths of the speed that covers the line in that
/// time (with one speed for both axes, 95 hundredths); the wait for the burst's end gives up at
/// one and a half times its time.
constexpr double kStreamedTimePerReading = 900.0;
constexpr double kStreamedSpeedPerSecond = 900.0;
constexpr double kStreamedCommonSpeedPerSecond = 950.0;
constexpr double kStreamWaitAllowance = 1.5;
/// Of a product that should come out whole.
constexpr double kRounding = 1e-12;

/// A time in whole milliseconds, cut down as the scan's plan says; a product that comes out a
/// hair below a whole number only by rounding counts as that number.
Milliseconds WholeMilliseconds(double milliseconds) {
    return Milliseconds{static_cast<long long>(std::floor(milliseconds * (1.0 + kRounding)))};
}

int PointCount(const LASER_STRUCT& laser) {
    return std::max<int>(laser.pointCount, 1);
}
double LengthX(const LASER_STRUCT& laser) {
    return PointCount(laser) * kBeyondLastPoint * laser.stepX;
}
double LengthY(const LASER_STRUCT& laser) {
    return PointCount(laser) * kBeyondLastPoint * laser.stepY;
}

/// The axes' speeds for covering the line in `milliseconds`, held to the highest allowed; the
/// time limit grows by as much as the slower speed needs, times `allowance`.
LineScanPace PaceFor(const LASER_STRUCT& laser, bool commonSpeed, double milliseconds,
                     double perSecond, double allowance) {
    const double lengthX = LengthX(laser);
    const double lengthY = LengthY(laser);
    LineScanPace pace;
    if (commonSpeed) {
        pace.speedX = pace.speedY =
            std::abs(std::hypot(lengthX, lengthY) / milliseconds) * perSecond;
    } else {
        pace.speedX = std::abs(lengthX / milliseconds) * perSecond;
        pace.speedY = std::abs(lengthY / milliseconds) * perSecond;
    }
    double factor = 1.0;
    for (double* speed : {&pace.speedX, &pace.speedY}) {
        if (laser.maxSpeed > 0 && *speed > laser.maxSpeed) {
            factor = std::max(factor, *speed / laser.maxSpeed);
            *speed = laser.maxSpeed;
        }
    }
    pace.limit = WholeMilliseconds(milliseconds * allowance * factor);
    return pace;
}

double RateOf(const LASER_STRUCT& laser) {
    return laser.timeInterval == 0 ? kDefaultRate : laser.timeInterval;
}

bool CommonSpeed(const CMotion& motion) {
    return (motion.GetSetting(MotionSetting::Options) & kOptionCommonSpeed) != 0;
}

struct Scan {
    CEngine& engine;
    LASER_STRUCT& laser;
    CLaserLine& line;
    double divisor;
    int count;
    double lengthX;
    double lengthY;

    std::array<double, 4> sums{};
    int samples = 0;

    double HeightOf(double reading, double z) const {
        return laser.zDataType == 0 ? reading / divisor + z : reading / divisor;
    }
    double OffsetZ() const { return laser.offsetZ + laser.extraOffsetZ; }

    /// A point at the stage's Z, counted for the means.
    void AddPoint(double x, double y, double z, double reading) {
        const double height = HeightOf(reading, z);
        line.Add(x, y, height, reading);
        for (std::size_t i = 0; const double value : {x, y, height, reading})
            sums[i++] += value;
        ++samples;
    }
    /// The means of the points so far; the reading's is divided by `readingDivisor`.
    void SetMeans(double readingDivisor) {
        if (samples == 0)
            return;
        laser.meanPosition = {sums[0] / samples, sums[1] / samples, sums[2] / samples};
        laser.meanReading = sums[3] / samples / readingDivisor;
    }
};

void Simulate(Scan& scan, const CLaser* device) {
    LASER_STRUCT& laser = scan.laser;
    const int n = scan.count;
    const bool points = scan.line.GetDataType() == LaserData::Points;
    double x = laser.start[0];
    double y = laser.start[1];
    const double z = laser.start[2];
    const double rise = 5.0 / n;
    std::array<double, 4> sums{};
    for (int i = 0; i < n; ++i) {
        double reading = scan.engine.ReadLaser(laser.averageCount);
        if (!points || !device || device->GetType() == 0)
            reading += i * rise;
        if (!points && i > n / 2)
            reading /= 2;
        if (points && n / 4 < i && i < 3 * n / 4)
            reading /= 2;
        if (points)
            scan.line.Add(x, y, scan.HeightOf(reading, z), reading);
        else
            scan.line.Add(static_cast<float>(reading));
        x += laser.stepX;
        y += laser.stepY;
        sums[0] += x;
        sums[1] += y;
        sums[2] += scan.HeightOf(reading, z);
        sums[3] += reading;
    }
    laser.meanPosition = {sums[0] / n, sums[1] / n, sums[2] / n};
    laser.meanReading = sums[3] / n;
    scan.line.Filtering(laser.medianFilter, LaserFilterMode::Median);
    scan.line.Filtering(laser.averageFilter, LaserFilterMode::Average);
}

/// The polled manner's samples, each taken when the stage reaches its place on the main axis.
class Sampler {
public:
    Sampler(Scan& scan, CMotion& motion)
        : m_scan{scan},
          m_motion{motion},
          m_alongY{std::abs(scan.lengthY) > std::abs(scan.lengthX)},
          m_main{m_alongY ? kAxisY : kAxisX},
          m_step{m_alongY ? scan.laser.stepY : scan.laser.stepX},
          m_reading{scan.laser.meanReading} {}

    int Taken() const { return m_taken; }
    bool Done() const { return m_taken >= m_scan.count; }

    /// The main axis's position, or where the next sample lies when the stage cannot say.
    double MainPosition() { return m_motion.FlyPos(m_main).value_or(Place(m_taken)[m_main]); }
    /// Whether the stage at `at` has reached the next sample's place.
    bool Due(double at) const {
        const double next = Place(m_taken)[m_main];
        return m_step > 0 ? at >= next : at <= next;
    }
    /// How long the stage at `at`, moving at `speed`, takes at least to reach the next sample's
    /// place.
    Milliseconds SurelyNotDueFor(double at, double speed) const {
        const double left = m_step > 0 ? Place(m_taken)[m_main] - at : at - Place(m_taken)[m_main];
        if (left <= 0 || speed <= 0)
            return 0ms;
        return Milliseconds{static_cast<long long>(left / speed * 1000.0)};
    }
    /// How many steps the stage at `at` has gone beyond the next sample's place.
    double StepsBeyond(double at) const {
        return m_step == 0 ? 0.0 : (at - Place(m_taken)[m_main]) / m_step;
    }
    /// Where sample `k` lies on the line.
    std::array<double, 3> Place(int k) const {
        const LASER_STRUCT& laser = m_scan.laser;
        return {laser.start[0] + k * laser.stepX, laser.start[1] + k * laser.stepY, laser.start[2]};
    }

    void Read() { m_answered = m_scan.engine.ReadLaser(m_scan.laser.averageCount, m_reading); }

    /// Adds the reading last read as the next sample, taken with the main axis at `at`. Where the
    /// sensor had nothing to read (over an opening, beyond an edge) the place has no point, and on
    /// a line of values, whose places are their order, the place is kept without a reading.
    void Add(double at) {
        LASER_STRUCT& laser = m_scan.laser;
        ++m_taken;
        if (m_scan.line.GetDataType() != LaserData::Points) {
            if (!m_answered) {
                m_scan.line.Add(CLaserLine::kNoReading);
                return;
            }
            laser.meanReading = m_reading;
            m_scan.line.Add(static_cast<float>(m_reading));
            return;
        }
        if (!m_answered)
            return;
        double x = m_alongY ? m_motion.FlyPos(kAxisX).value_or(0.0) : at;
        double y = m_alongY ? at : m_motion.FlyPos(kAxisY).value_or(0.0);
        double z = m_motion.FlyPos(kAxisZ).value_or(0.0);
        if (laser.useOffset) {
            x -= laser.offsetX;
            y -= laser.offsetY;
            z -= m_scan.OffsetZ();
        }
        m_scan.AddPoint(x, y, z, m_reading);
        m_scan.SetMeans(m_scan.divisor);
    }

private:
    Scan& m_scan;
    CMotion& m_motion;
    bool m_alongY;
    int m_main;
    double m_step;
    int m_taken = 0;
    double m_reading;
    bool m_answered = true;
};

/// A sample stands for the step that the stage covers while the sensor reads. It is late when the
/// reading begins half a step or more beyond its place, or ends more than half a step beyond that
/// step's end: the computer was busy elsewhere, and the reading belongs nearer another place.
constexpr double kLateStart = 0.5;
constexpr double kLateEnd = 1.5;

/// Takes the next sample with the stage standing at its place, then sends the stage on to `target`.
bool TakeStandingStill(Sampler& sampler, CMotion& motion, const std::array<double, 3>& target) {
    motion.Stop(kAxisX);
    motion.Stop(kAxisY);
    motion.WaitMoveDone();
    motion.SetAbsPos(sampler.Place(sampler.Taken()));
    if (!motion.WaitMoveDone() || StopRequested())
        return false;
    sampler.Read();
    sampler.Add(sampler.MainPosition());
    motion.SetAbsPos(target);
    return true;
}

/// A sample that comes late is taken again with the stage standing at its place, and the scan
/// moves on from there, with as much time for each point left as it had at the start.
void Poll(Scan& scan, CMotion& motion, const std::array<double, 3>& target,
          const LineScanPace& pace, TimePoint start) {
    Sampler sampler{scan, motion};
    const Milliseconds limit = pace.limit;
    const double speed =
        std::abs(scan.lengthY) > std::abs(scan.lengthX) ? pace.speedY : pace.speedX;
    const Milliseconds perPoint = limit / scan.count;
    motion.SetAbsPos(target);
    for (Milliseconds legLimit = limit; !sampler.Done();
         start = Now(), legLimit = perPoint * (scan.count - sampler.Taken())) {
        bool late = false;
        SpinUntil(
            [&] {
                const double at = sampler.MainPosition();
                if (!sampler.Due(at))
                    return false;
                if (sampler.StepsBeyond(at) >= kLateStart)
                    return late = true;
                sampler.Read();
                if (sampler.StepsBeyond(sampler.MainPosition()) > kLateEnd)
                    return late = true;
                sampler.Add(at);
                return sampler.Done();
            },
            legLimit - Since(start),
            [&] { return sampler.SurelyNotDueFor(sampler.MainPosition(), speed); });
        if (!late || !TakeStandingStill(sampler, motion, target))
            return;
    }
}

void Stream(Scan& scan, CMotion& motion, CLaser& device, ScanCapture& capture) {
    LASER_STRUCT& laser = scan.laser;
    const int n = scan.count;
    const LineScanPace pace = StreamedLineScanPace(laser, CommonSpeed(motion));
    motion.SetSpeed(kAxisX, pace.speedX);
    motion.SetSpeed(kAxisY, pace.speedY);
    const double x0 = scan.engine.GetFlyPos(kAxisX);
    const double y0 = scan.engine.GetFlyPos(kAxisY);
    const double z0 = scan.engine.GetFlyPos(kAxisZ);
    motion.SetAbsPos(
        std::array{laser.start[0] + scan.lengthX, laser.start[1] + scan.lengthY, laser.start[2]});

    const bool points = scan.line.GetDataType() == LaserData::Points;
    capture.expected = std::min(n, ScanCapture::kCapacity);
    capture.received = 0;
    capture.positionsCaptured = false;
    device.SetCallback({
        .start =
            [&capture] {
                capture.received = 0;
                capture.positionsCaptured = true;
            },
        .measurement =
            [&capture, &motion, &device](int, double) {
                const int index = capture.received;
                if (index >= capture.expected)
                    return false;
                const auto i = static_cast<std::size_t>(index);
                capture.x[i] = static_cast<float>(motion.FlyPos(kAxisX).value_or(0.0));
                capture.y[i] = static_cast<float>(motion.FlyPos(kAxisY).value_or(0.0));
                capture.reading[i] = static_cast<float>(device.GetStreamEventCurMeasurement());
                capture.received = index + 1;
                return index + 1 < capture.expected;
            },
        .end = [](int) {},
    });
    device.StartStreamEvent(points ? 1 : 0, n, static_cast<int>(pace.interval.count()));
    // A burst that outlasts its time is cut off, so that nothing writes to the capture any more.
    if (!SpinUntil([&] { return device.IfStreamEventEnded(); }, pace.streamLimit))
        device.AbortStreamEvent();
    motion.Stop(kAxisX);
    motion.Stop(kAxisY);
    motion.RestoreSpeed(kAxisX);
    motion.RestoreSpeed(kAxisY);
    device.SetCallback({});

    const int received = capture.received;
    if (!points) {
        const int count = std::min({device.GetStreamEventMeasurementCount(), received, n});
        for (int i = 0; i < count; ++i)
            scan.line.Add(capture.reading[static_cast<std::size_t>(i)]);
        return;
    }
    if (capture.positionsCaptured) {
        // The spot's height offset as the polled manner takes it, so that one part gives the same
        // heights whichever way the sensor is read.
        const double z = scan.engine.GetFlyPos(kAxisZ) - (laser.useOffset ? scan.OffsetZ() : 0.0);
        for (int i = 0; i < std::min(received, n); ++i) {
            const auto k = static_cast<std::size_t>(i);
            double x = capture.x[k];
            double y = capture.y[k];
            if (laser.useOffset) {
                x -= laser.offsetX;
                y -= laser.offsetY;
            }
            scan.AddPoint(x, y, z, capture.reading[k]);
        }
    } else {
        // Without positions from the driver, the readings lie evenly along the stage's move. They
        // are readings as the sensor gives them one at a time, and the spot's offsets come off as
        // they do whichever way the sensor is read.
        const int count = std::min(device.GetStreamEventMeasurementCount(), n);
        const double dx = (scan.engine.GetFlyPos(kAxisX) - x0) / n;
        const double dy = (scan.engine.GetFlyPos(kAxisY) - y0) / n;
        const std::array<double, 3> offset =
            laser.useOffset ? std::array{laser.offsetX, laser.offsetY, scan.OffsetZ()}
                            : std::array{0.0, 0.0, 0.0};
        for (int i = 0; i < count; ++i)
            scan.AddPoint(x0 + i * dx - offset[0], y0 + i * dy - offset[1], z0 - offset[2],
                          device.GetStreamEventMeasurement(i));
    }
    scan.SetMeans(1.0);
}

}  // namespace

LineScanPace PolledLineScanPace(const LASER_STRUCT& laser, bool commonSpeed) {
    const double milliseconds = PointCount(laser) * std::max<int>(laser.averageCount, 1) *
                                kPolledTimePerReading / RateOf(laser);
    return PaceFor(laser, commonSpeed, milliseconds, kMillisecondsPerSecond, kPolledAllowance);
}

LineScanPace StreamedLineScanPace(const LASER_STRUCT& laser, bool commonSpeed) {
    const double milliseconds = PointCount(laser) * kStreamedTimePerReading / RateOf(laser);
    LineScanPace pace =
        PaceFor(laser, commonSpeed, milliseconds,
                commonSpeed ? kStreamedCommonSpeedPerSecond : kStreamedSpeedPerSecond, 1.0);
    pace.interval = pace.limit / PointCount(laser);
    pace.streamLimit =
        WholeMilliseconds(kStreamWaitAllowance * static_cast<double>(pace.limit.count()));
    return pace;
}

std::array<double, 3> LineScanEnd(const std::array<double, 3>& start, double stepX, double stepY,
                                  double points) {
    return {start[0] + points * kBeyondLastPoint * stepX,
            start[1] + points * kBeyondLastPoint * stepY, start[2]};
}

bool ScanLaserLine(CEngine& engine, LASER_STRUCT& laser, ScanCapture& capture) {
    CMotion* motion = engine.Motion();
    CLaser* device = engine.Laser();
    const double divisor = device ? UnitsPerInch(device->GetUnit()) : 1.0;
    const int n = PointCount(laser);
    laser.timeInterval = RateOf(laser);

    auto made = std::make_unique<CLaserLine>();
    const int index = engine.AddLaserLine(std::move(made));
    CLaserLine& line = *engine.GetLaserLine(index);
    const LaserData format =
        engine.GetControl().scanDataFormat == 0 ? LaserData::Values : LaserData::Points;
    line.Create(n, format);
    line.SetUnit(static_cast<std::uint16_t>(device ? device->GetUnit() : LaserUnit::Inch));
    line.SetSpacing(std::hypot(laser.stepX, laser.stepY));
    Scan scan{engine, laser, line, divisor, n, LengthX(laser), LengthY(laser)};

    if (!motion || motion->GetType() == 0 || !device || device->GetType() == 0) {
        Simulate(scan, device);
        return true;
    }

    const LineScanPace pace = PolledLineScanPace(laser, CommonSpeed(*motion));
    motion->SetSpeed(kAxisX, pace.speedX);
    motion->SetSpeed(kAxisY, pace.speedY);
    const std::array target = LineScanEnd(laser.start, laser.stepX, laser.stepY, n);
    laser.meanPosition = {engine.GetFlyPos(kAxisX), engine.GetFlyPos(kAxisY),
                          engine.GetFlyPos(kAxisZ)};
    std::array<double, 4>& start = line.StartPosition();
    start = {laser.meanPosition[0], laser.meanPosition[1], laser.meanPosition[2], 0.0};
    if (laser.useOffset) {
        start[0] -= laser.offsetX;
        start[1] -= laser.offsetY;
        start[2] -= scan.OffsetZ();
    }
    const TimePoint began = Now();
    motion->SetSetting(MotionSetting::ScanMove, 1);
    motion->WaitMoveDone();
    motion->SetSetting(MotionSetting::ScanMove, 0);
    if (device->GetStreamEventType() == 1)
        Stream(scan, *motion, *device, capture);
    else
        Poll(scan, *motion, target, pace, began);

    line.SetLimits(laser.highLimit, laser.lowLimit);
    if (laser.checkLimit)
        line.Filtering(kBridgeWindow, LaserFilterMode::BridgeGaps);
    line.Filtering(kLeadingWindow, LaserFilterMode::FillLeading);
    line.Filtering(laser.medianFilter, LaserFilterMode::Median);
    line.Filtering(laser.averageFilter, LaserFilterMode::Average);
    return true;
}

}  // namespace kep
