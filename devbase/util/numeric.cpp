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
    constexpr double kDegreesPerMinute = 1.0 / 60.0;
    const int whole = Truncate(std::abs(degrees));
    const double fraction = std::abs(degrees) - whole;
    const int minutes = Truncate(fraction * 60.0);
    const int seconds = Truncate((fraction - minutes * kDegreesPerMinute) * 3600.0);
    // What shows as 0°0'0" carries no minus.
    const bool negative = degrees < 0.0 && (whole != 0 || minutes != 0 || seconds != 0);
    return {negative, negative ? -whole : whole, minutes, seconds};
}

}  // namespace kep
