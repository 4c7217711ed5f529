#include "devbase/util/numeric.h"

#include <cmath>

#include "platform/text/numbers.h"

namespace kep {

double round(double value, int digits) {
    const double scale = std::pow(10.0, digits);
    return std::floor(value * scale + 0.5) / scale;
}

int round_to_int(double value) {
    return Truncate(std::floor(value + 0.5));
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
