// Promises about speed and size. A Limit: one benchmark takes at most so many times as long as
// another, by the wall clock or by processor time. A Ceiling: a counter that a benchmark sets, such
// as its peak memory, stays at or below a value.
#pragma once

#include <benchmark/benchmark.h>

#include <string_view>
#include <vector>

namespace kep {

struct Limit {
    /// Wall-clock time, or processor time, which leaves out the waits for the disk and the
    /// other programs of a busy machine: that of the benchmark's thread, or that of all the
    /// process's threads for a benchmark registered with `MeasureProcessCPUTime()`.
    enum class Clock { Wall, Cpu };

    Limit(std::string_view measuredName, std::string_view baselineName, double mostTimes,
          Clock timedBy = Clock::Wall)
        : measured{measuredName}, baseline{baselineName}, ratio{mostTimes}, clock{timedBy} {
        All().push_back(this);
    }

    static std::vector<const Limit*>& All() {
        static std::vector<const Limit*> limits;
        return limits;
    }

    std::string_view measured;
    std::string_view baseline;
    double ratio;
    Clock clock;
};

struct Ceiling {
    Ceiling(std::string_view benchmarkName, std::string_view counterName, double most)
        : benchmark{benchmarkName}, counter{counterName}, value{most} {
        All().push_back(this);
    }

    static std::vector<const Ceiling*>& All() {
        static std::vector<const Ceiling*> ceilings;
        return ceilings;
    }

    std::string_view benchmark;
    std::string_view counter;
    double value;
};

}  // namespace kep
