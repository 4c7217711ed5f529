// The picture settings of the simulated camera, numbered as a digital camera numbers them: each
// one within limits that the camera reports, and what together they make of the light.
#pragma once

#include "sim/renderer.h"

#include <array>
#include <optional>

namespace kep {

class SensorSettings {
public:
    /// Exposure in milliseconds; the part shows in the greys it is described in at 20.
    static constexpr int kStandardExposure = 20;
    /// Gains in tenths of a decibel of the signal, from unity at 0.
    static constexpr int kMostGain = 240;
    /// Gamma in hundredths.
    static constexpr int kPlainGamma = 100;

    SensorSettings();

    /// The value of a setting, or with the codes of the limits its lowest or highest value; none
    /// for a code that is not one of these.
    std::optional<int> Get(int code) const;
    /// Keeps the value within the setting's limits; false for a code that is no setting.
    bool Set(int code, int value);
    void Reset() { *this = SensorSettings{}; }
    /// A white balance of the grey scene that the camera sees: red and blue take green's gain.
    void BalanceWhite();

    /// The light gathered against that of the standard exposure.
    double Exposure() const;
    SensorResponse Response() const;

    friend bool operator==(const SensorSettings&, const SensorSettings&) = default;

private:
    int Value(int code) const;

    std::array<int, 7> m_values{};  // in the order of the limits' table
};

}  // namespace kep
