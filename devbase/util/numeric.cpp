#include "devbase/util/numeric.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <iterator>

#include "platform/text/numbers.h"

namespace kep {

namespace {

/// The powers of ten that a double holds exactly, which is what `pow` gives for them.
constexpr auto kExactPowersOfTen = [] {
    std::array<double, 23> powers{};
    double power = 1.0;
    for (double& each : powers) {
        each = power;
        power *= 10.0;
    }
    return powers;
}();

}  // namespace

double round(double value, int digits) {
    const double scale = digits >= 0 && digits < std::ssize(kExactPowersOfTen)
                             ? kExactPowersOfTen[static_cast<std::size_t>(digits)]
                             : std::pow(10.0, digits);
    return std::floor(value * scale + 0.5) / scale;
}

std::string DegMinSec::DegreesText() const {
    return negative && degrees == 0 ? "-0" : std::to_string(degrees);
}

DegMinSec degree_to_second(double degrees) {
    constexpr int kSecondsPerMinute = 60;
    constexpr int kSecondsPerDegree = 3600;
    // An angle turned from radians lands a hair off its value: 30 degrees comes back as
    // 29.999999999999996. So much below a whole second counts as that second, or truncating would
    // show 29°59'59".
    constexpr double kHair = 1e-6;
    int whole = Truncate(std::abs(degrees));
    int inDegree = Truncate((std::abs(degrees) - whole) * kSecondsPerDegree + kHair);
    if (inDegree >= kSecondsPerDegree) {
        ++whole;
        inDegree -= kSecondsPerDegree;
    }
    const int minutes = inDegree / kSecondsPerMinute;
    const int seconds = inDegree % kSecondsPerMinute;
    // What shows as 0°0'0" carries no minus.
    const bool negative = degrees < 0.0 && (whole != 0 || minutes != 0 || seconds != 0);
    return {negative, negative ? -whole : whole, minutes, seconds};
}

}  // namespace kep
