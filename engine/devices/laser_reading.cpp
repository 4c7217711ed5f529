// Reading the laser's distance, from whichever device it is wired to.

#include <algorithm>
#include <optional>

#include "devbase/laser/laser.h"
#include "devbase/motion/motion.h"
#include "engine/engine.h"
#include "platform/threads/clock.h"

namespace kep {
namespace {

/// Sensors of these types are wired to a counter channel of the motion controller.
constexpr int kFirstChannelType = 100;
// Used when the motion controller's channel setting is negative.
constexpr int kDefaultChannel = 10;

/// Without a sensor, the signal is taken with a sensor's default sign, scale and bias.
double DistanceOf(double signal, const CLaser* laser) {
    // Equals the formula below with bias 0, a positive sign and scale 1.
    if (!laser)
        return -signal;
    const double bias = laser->Get(LaserReal::Bias).value_or(0.0);
    const bool falls = laser->Get(LaserInteger::Sign).value_or(1) > 0;
    // With bias 5, scale 2 and signal 3, a positive sign gives (5 - 3) * 2 = 4, while zero or a
    // negative sign gives -4.
    return (falls ? bias - signal : signal - bias) * laser->Get(LaserReal::Scale).value_or(1.0);
}

bool HasAnalogInput(const CMotion* motion) {
    return motion && motion->GetSetting(MotionSetting::AnalogLaser) > 0;
}

double ReadAnalogInput(const CMotion& motion, const CLaser* laser, int samples) {
    // At least one sample is taken, which also keeps the mean from dividing by zero.
    samples = std::max(samples, 1);
    double sum = 0.0;
    for (int sample = 0; sample < samples; ++sample)
        sum += motion.GetParameter(MotionParameter::AnalogLaser);
    return DistanceOf(sum / samples, laser);
}

bool ReadsItself(const CLaser* laser) {
    return laser && laser->GetType() < kFirstChannelType;
}

bool HasChannel(const CMotion* motion, const CLaser* laser) {
    return laser && motion && motion->GetSetting(MotionSetting::HasExtraChannels) > 0;
}

// Takes a single position whatever number of samples the caller asked for, and gives nothing when
// the controller returns none.
std::optional<double> ReadChannel(CMotion& motion, const CLaser& laser) {
    const int channel = motion.GetSetting(MotionSetting::LaserChannel);
    const auto signal = motion.FlyPos(channel < 0 ? kDefaultChannel : channel);
    return signal ? std::optional{DistanceOf(*signal, &laser)} : std::nullopt;
}

/// The mean of a burst, or of as much of it as came in time.
double ReadBurst(CLaser& laser, int samples) {
    constexpr int kWholeBurst = -1;
    const int frequency = laser.Get(LaserInteger::Frequency).value_or(0);
    // A missing or non-positive frequency must not reach the division, so it gets a fixed period;
    // a frequency of 1000 gives 2000.
    const int period = frequency > 0 ? 2'000'000 / frequency : 20'000;
    laser.StartStreamEvent(0, samples, period);
    WaitUntil([&] { return laser.IfStreamEventEnded(); }, Milliseconds{3LL * samples * period / 2},
              1ms);
    return laser.GetStreamEventMeasurement(kWholeBurst);
}

}  // namespace

// The order of the tests decides which device wins: an analog input on the controller comes before
// any sensor, then a sensor that reads itself, then a counter channel. A burst is used only for
// stream event type 1 and more than one sample. No device, or a failed channel, gives 0, which a
// caller cannot tell from a real distance of 0.
double LaserFacet::ReadLaser(int samples) {
    CMotion* motion = Engine().Motion();
    CLaser* laser = Engine().Laser();
    if (HasAnalogInput(motion))
        return ReadAnalogInput(*motion, laser, samples);
    if (ReadsItself(laser))
        return laser->GetStreamEventType() == 1 && samples > 1 ? ReadBurst(*laser, samples)
                                                               : laser->Read(samples);
    return HasChannel(motion, laser) ? ReadChannel(*motion, *laser).value_or(0.0) : 0.0;
}

// Tries the devices in the same order but reports failure, and it reads a sensor directly, without
// a burst.
bool LaserFacet::ReadLaser(int samples, double& distance) {
    CMotion* motion = Engine().Motion();
    CLaser* laser = Engine().Laser();
    if (HasAnalogInput(motion)) {
        distance = ReadAnalogInput(*motion, laser, samples);
    } else if (ReadsItself(laser)) {
        return laser->Read(samples, distance);
    } else if (HasChannel(motion, laser)) {
        const auto reading = ReadChannel(*motion, *laser);
        // A failed channel read leaves the caller's distance as it was and returns false.
        distance = reading.value_or(distance);
        return reading.has_value();
    }
    return true;
}

}  // namespace kep
