// A promise about speed: one benchmark takes at most so many times as long as another.
#pragma once

#include <benchmark/benchmark.h>

#include <string_view>
#include <vector>

namespace kep {

struct Limit {
    Limit(std::string_view measuredName, std::string_view baselineName, double mostTimes)
        : measured{measuredName}, baseline{baselineName}, ratio{mostTimes} {
        All().push_back(this);
    }

    static std::vector<const Limit*>& All() {
        static std::vector<const Limit*> limits;
        return limits;
    }

    std::string_view measured;
    std::string_view baseline;
    double ratio;
};

}  // namespace kep
