/*
 * Keeps one integer per row of `kLimits`, at that row's index in `m_values`, so the table sets the
 * codes, ranges and defaults. Values come from the constructor or from `Set`, which clamps them;
 * `Exposure` and `Response` turn them into factors for the light and the sensor.
 */
#include "sim/sensor_settings.h"

#include "devbase/vision/digital_camera.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace kep {
namespace {

using namespace digital_camera;

/// A gain of 20 dB multiplies the signal by 10.
double Amplification(int tenthsOfDecibel) {
    constexpr double kTenthsPerDecade = 200.0;
    return std::pow(10.0, tenthsOfDecibel / kTenthsPerDecade);
}

struct Limits {
    int code;
    int lowest;
    int highest;
    int standard;
};

constexpr Limits kLimits[] = {
    {kExposure, 1, 100, SensorSettings::kStandardExposure},
    // The picture is grey, so the saturation is kept and does nothing.
    {kSaturation, 0, 100, 50},
    {kRedGain, 0, SensorSettings::kMostGain, 0},
    {kGreenGain, 0, SensorSettings::kMostGain, 0},
    {kBlueGain, 0, SensorSettings::kMostGain, 0},
    {kMonoGain, 0, SensorSettings::kMostGain, 0},
    {kGamma, 40, 250, SensorSettings::kPlainGamma},
};

// The constructor copies one value per row without a bounds check, so a new row needs both this 7
// and the one in `m_values` raised.
static_assert(std::size(kLimits) == std::tuple_size_v<std::array<int, 7>>);

const Limits* Find(int code) {
    const auto* found = std::ranges::find(kLimits, code, &Limits::code);
    return found == std::end(kLimits) ? nullptr : found;
}

std::size_t IndexOf(const Limits* limits) {
    return static_cast<std::size_t>(limits - std::begin(kLimits));
}

}  // namespace

SensorSettings::SensorSettings() {
    std::ranges::transform(kLimits, m_values.begin(), &Limits::standard);
}

// `code` must be in the table, as a null from `Find` has no index.
int SensorSettings::Value(int code) const {
    return m_values.at(IndexOf(Find(code)));
}

// Settings are tried first, so a code counts as a limit only when it is no setting itself.
std::optional<int> SensorSettings::Get(int code) const {
    if (Find(code) != nullptr)
        return Value(code);
    // The gamma's limits are numbered like the others', 10 and 20 on from their setting.
    if (const Limits* limits = Find(code - kLowestOffset))
        return limits->lowest;
    if (const Limits* limits = Find(code - kHighestOffset))
        return limits->highest;
    return std::nullopt;
}

bool SensorSettings::Set(int code, int value) {
    const Limits* limits = Find(code);
    if (limits == nullptr)
        return false;
    // A gamma of 300 is stored as 250 and still reported as accepted.
    m_values.at(IndexOf(limits)) = std::clamp(value, limits->lowest, limits->highest);
    return true;
}

void SensorSettings::BalanceWhite() {
    const int green = Value(kGreenGain);
    Set(kRedGain, green);
    Set(kBlueGain, green);
}

double SensorSettings::Exposure() const {
    return static_cast<double>(Value(kExposure)) / kStandardExposure;
}

SensorResponse SensorSettings::Response() const {
    // Decibels add where factors multiply: mono 100 and blue 100 make 200 tenths, a factor of 10.
    const int mono = Value(kMonoGain);
    return {
        .gain = {Amplification(mono + Value(kBlueGain)), Amplification(mono + Value(kGreenGain)),
                 Amplification(mono + Value(kRedGain))},
        .gamma = Value(kGamma) / static_cast<double>(kPlainGamma)};
}

}  // namespace kep
