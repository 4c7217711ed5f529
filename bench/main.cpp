#include <fmt/core.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "limit.h"
#include "platform/memory.h"

namespace {

/// A limit names a benchmark by its function and arguments: a least running time, a set count of
/// iterations or a clock of its own does not make it another benchmark.
std::string LimitName(benchmark::BenchmarkName name) {
    name.min_time.clear();
    name.iterations.clear();
    name.time_type.clear();
    name.repetitions.clear();
    return name.str();
}

class TimeKeeper : public benchmark::ConsoleReporter {
public:
    TimeKeeper() : ConsoleReporter{OO_None} {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) {
                m_failed = true;
                m_errors.push_back(
                    fmt::format("{:8} {} ({})", "MISSED", run.benchmark_name(), run.error_message));
                continue;
            }
            const std::string name = LimitName(run.run_name);
            // A benchmark is timed by its fastest repetition: whatever else the machine runs only
            // ever adds to a run's time, and a benchmark and its baseline are timed alike.
            if (run.run_type == Run::RT_Iteration) {
                const auto iterations = static_cast<double>(run.iterations);
                Keep(m_seconds, name, run.real_accumulated_time / iterations);
                Keep(m_cpuSeconds, name, run.cpu_accumulated_time / iterations);
            }
            // Counters are those of the median, or of the one run.
            const bool isMedian =
                run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if ((run.run_type == Run::RT_Iteration && !m_fromMedian.contains(name)) || isMedian) {
                if (isMedian)
                    m_fromMedian.insert(name);
                for (const auto& [counterName, counter] : run.counters)
                    m_counters[name + ":" + counterName] = counter.value;
            }
        }
    }

    /// The runs that stopped short, a limit of their own among them, one line each.
    bool ReportErrors() const {
        for (const std::string& error : m_errors)
            fmt::print("{}\n", error);
        return !m_failed;
    }

    bool Judge(const kep::Limit& limit) const {
        const auto& seconds = limit.clock == kep::Limit::Clock::Cpu ? m_cpuSeconds : m_seconds;
        const auto measured = seconds.find(limit.measured);
        const auto baseline = seconds.find(limit.baseline);
        if (measured == seconds.end() || baseline == seconds.end()) {
            fmt::print("{:8} {} : {}\n", "NOT RUN", limit.measured, limit.baseline);
            return false;
        }
        const double ratio = measured->second / baseline->second;
        const bool kept = ratio <= limit.ratio;
        fmt::print("{:8} {} : {} = {:.2f} (limit {:.3g}{})\n", kept ? "ok" : "MISSED",
                   limit.measured, limit.baseline, ratio, limit.ratio,
                   limit.clock == kep::Limit::Clock::Cpu ? ", processor time" : "");
        return kept;
    }

    bool Judge(const kep::Ceiling& ceiling) const {
        const auto counter =
            m_counters.find(fmt::format("{}:{}", ceiling.benchmark, ceiling.counter));
        if (counter == m_counters.end()) {
            fmt::print("{:8} {} {}\n", "NOT RUN", ceiling.benchmark, ceiling.counter);
            return false;
        }
        const bool kept = counter->second <= ceiling.value;
        // Small figures, such as a share of a core, keep their first decimals.
        fmt::print("{:8} {} {} = {:.{}f} (at most {})\n", kept ? "ok" : "MISSED", ceiling.benchmark,
                   ceiling.counter, counter->second, counter->second < 10 ? 2 : 0, ceiling.value);
        return kept;
    }

private:
    static void Keep(std::map<std::string, double, std::less<>>& fastest, const std::string& name,
                     double seconds) {
        const auto [kept, isFirst] = fastest.try_emplace(name, seconds);
        if (!isFirst)
            kept->second = std::min(kept->second, seconds);
    }

    std::map<std::string, double, std::less<>> m_seconds;
    std::map<std::string, double, std::less<>> m_cpuSeconds;
    std::map<std::string, double, std::less<>> m_counters;
    std::set<std::string, std::less<>> m_fromMedian;
    std::vector<std::string> m_errors;
    bool m_failed = false;
};

}  // namespace

int main(int argc, char** argv) {
    // As kep does at start.
    kep::HoldFreedMemory();
    benchmark::Initialize(&argc, argv);
    TimeKeeper times;
    benchmark::RunSpecifiedBenchmarks(&times);

    bool allKept = times.ReportErrors();
    for (const kep::Limit* limit : kep::Limit::All())
        allKept &= times.Judge(*limit);
    for (const kep::Ceiling* ceiling : kep::Ceiling::All())
        allKept &= times.Judge(*ceiling);
    return allKept ? 0 : 1;
}
