#include <fmt/core.h>

#include <map>
#include <string>

#include "limit.h"

namespace {

class TimeKeeper : public benchmark::ConsoleReporter {
public:
    TimeKeeper() : ConsoleReporter{OO_None} {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            m_failed |= run.error_occurred;
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                m_seconds[run.benchmark_name()] =
                    run.real_accumulated_time / static_cast<double>(run.iterations);
        }
    }

    bool AnyFailed() const { return m_failed; }

    bool Judge(const kep::Limit& limit) const {
        const auto measured = m_seconds.find(limit.measured);
        const auto baseline = m_seconds.find(limit.baseline);
        if (measured == m_seconds.end() || baseline == m_seconds.end()) {
            fmt::print("not run  {} : {}\n", limit.measured, limit.baseline);
            return false;
        }
        const double ratio = measured->second / baseline->second;
        const bool kept = ratio <= limit.ratio;
        fmt::print("{:8} {} : {} = {:.2f} (limit {})\n", kept ? "ok" : "MISSED", limit.measured,
                   limit.baseline, ratio, limit.ratio);
        return kept;
    }

private:
    std::map<std::string, double, std::less<>> m_seconds;
    bool m_failed = false;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    TimeKeeper times;
    benchmark::RunSpecifiedBenchmarks(&times);

    bool allKept = !times.AnyFailed();
    for (const kep::Limit* limit : kep::Limit::All())
        allKept &= times.Judge(*limit);
    return allKept ? 0 : 1;
}
