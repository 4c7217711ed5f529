// Many repeats of one program on the simulated machine: every repeat measures the same, the heap,
// the open files and the threads stay what the kept results need, and pressing Pause, Go and
// Cancel at random moments always leaves a run that ends.
#include <gmock/gmock.h>
#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/core/records/item.h"
#include "engine/core/records/result.h"
#include "tests/kit/engine/workstation.h"

namespace kep {
namespace {

constexpr int kGrid = 5;
constexpr double kPitch = 4.0_mm;
constexpr double kDiameter = 1.0_mm;
constexpr PartPoint kCorner{10.0_mm, 10.0_mm};

PartPoint HoleAt(int row, int column) {
    return {kCorner.x + column * kPitch, kCorner.y + row * kPitch};
}

Part Holes() {
    Part part;
    for (int row = 0; row < kGrid; ++row)
        for (int column = 0; column < kGrid; ++column)
            part = part.Hole(HoleAt(row, column), kDiameter + (row * kGrid + column) * 0.004_mm);
    return part;
}

/// What one step found.
struct Found {
    double x, y, value;
    bool operator==(const Found&) const = default;
};

/// What the process holds of the machine.
struct Footprint {
    /// Bytes handed out, in the arena and as blocks of their own that malloc maps.
    std::size_t heap = 0;
    std::ptrdiff_t openFiles = 0;
    std::ptrdiff_t threads = 0;
};

std::ptrdiff_t EntriesOf(const char* folder) {
    const std::filesystem::directory_iterator entries{folder};
    return std::distance(begin(entries), end(entries));
}

Footprint Measure() {
    malloc_trim(0);
    const struct mallinfo2 heap = mallinfo2();
    return {heap.uordblks + heap.hblkhd, EntriesOf("/proc/self/fd"), EntriesOf("/proc/self/task")};
}

void Print(const char* when, const Footprint& footprint) {
    std::printf("%-14s heap in use %zu bytes, open files %td, threads %td\n", when, footprint.heap,
                footprint.openFiles, footprint.threads);
}

/// Since `since`, the process may hold no more open files or threads, and no more heap than the
/// results kept since then and `slack` bytes.
void ExpectNoGrowth(const char* since, const Footprint& then, const Footprint& end,
                    std::size_t keptResultBytes, std::size_t slack) {
    SCOPED_TRACE(since);
    EXPECT_LE(end.heap, then.heap + keptResultBytes + slack);
    EXPECT_LE(end.openFiles, then.openFiles);
    EXPECT_LE(end.threads, then.threads);
}

class LongRun : public testing::Test {
protected:
    /// Each hole as a Circle and a Measure Circle of its diameter, shown and filed: 50 steps.
    LongRun() {
        for (int row = 0; row < kGrid; ++row) {
            for (int column = 0; column < kGrid; ++column) {
                ws.StandAt(HoleAt(row, column).x, HoleAt(row, column).y);
                const std::string circle = ws.TeachCircleAt(HoleAt(row, column)).m_strName;
                ws.TeachShownStep(StepKind::MeasureCircle, {circle}, 0.05_mm);
            }
        }
        EXPECT_EQ(ws.engine.GetTotal(), 2 * kGrid * kGrid);
        ws.StandAt(0, 0);
    }

    std::vector<Found> Values() {
        std::vector<Found> values;
        for (int line = 0; line < ws.engine.GetTotal(); ++line) {
            const CItem& item = *ws.engine.GetItem(line);
            values.push_back({item.m_dPoint[0], item.m_dPoint[1], item.m_dValue[0]});
        }
        return values;
    }

    /// Runs the program again and again, each repeat from where the stage was left.
    void Repeat(int repeats) {
        CountAtStart();
        ASSERT_TRUE(ws.Run());
        const std::vector<Found> first = Values();
        const double px = ws.PixelSize();
        for (int hole = 0; hole < kGrid * kGrid; ++hole) {
            const Found& circle = first[2 * hole];
            const PartPoint nominal = HoleAt(hole / kGrid, hole % kGrid);
            ASSERT_NEAR(circle.x, nominal.x, 0.3 * px) << hole;
            ASSERT_NEAR(circle.y, nominal.y, 0.3 * px) << hole;
            ASSERT_NEAR(circle.value, kDiameter + hole * 0.004_mm, 0.3 * px) << hole;
        }

        const int warmUp = WarmUp(repeats);
        int resultsAfterWarmUp = 0;
        for (int repeat = 1; repeat < repeats; ++repeat) {
            if (repeat == warmUp)
                resultsAfterWarmUp = StartCounting();
            ASSERT_TRUE(ws.Run()) << "repeat " << repeat;
            ASSERT_EQ(Values(), first) << "repeat " << repeat;
        }
        EXPECT_EQ(StopCounting(), resultsAfterWarmUp);
    }

    /// Runs the program again and again, pressing Pause, Go and Cancel at random moments. The
    /// presses follow from `seed`, so that a failure can be played again.
    void PressAtRandom(int runs, unsigned seed) {
        std::printf("presses from seed %u\n", seed);
        CountAtStart();
        ASSERT_TRUE(ws.Run());
        const std::vector<Found> expected = Values();
        std::mt19937 random{seed};
        std::bernoulli_distribution press{0.05};
        std::uniform_int_distribution<int> button{0, 2};
        RecordProperty("seed", std::to_string(seed));

        const int warmUp = WarmUp(runs);
        int cancelled = 0;
        for (int run = 0; run < runs; ++run) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", run " << run);
            if (run == warmUp)
                (void)StartCounting();
            ASSERT_TRUE(ws.StartRun());
            // A run of 50 lines takes some hundred ticks; one that needs far more has hung.
            bool gaveUp = false;
            int ticks = 0;
            for (; ws.engine.GetMode() == WorkMode::Run && ticks < 20'000; ++ticks) {
                if (press(random)) {
                    switch (button(random)) {
                    case 0: ws.stepper.Pause(); break;
                    case 1: ws.stepper.Go(); break;
                    default: gaveUp |= ws.stepper.Cancel(); break;
                    }
                }
                if (ws.stepper.Timer()) {
                    Sleep(*ws.stepper.Timer());
                    ws.stepper.OnTimer();
                } else if (press(random)) {
                    ws.stepper.Go();
                } else {
                    Sleep(10ms);
                }
            }
            ASSERT_NE(ws.engine.GetMode(), WorkMode::Run) << "still running after " << ticks;
            ASSERT_FALSE(ws.engine.IfRunThreadBusy());
            cancelled += gaveUp;
            // A run that was only paused and resumed measures as an undisturbed one.
            if (!gaveUp) {
                ASSERT_EQ(Values(), expected);
            }
        }
        StopCounting();
        RecordProperty("cancelled", std::to_string(cancelled));
        std::printf("%d of %d runs cancelled\n", cancelled, runs);
        EXPECT_GT(cancelled, 0);
        EXPECT_LT(cancelled, runs);

        // Nothing of the interrupted runs is left behind: the next whole run measures as the first.
        ASSERT_TRUE(ws.Run());
        EXPECT_EQ(Values(), expected);
    }

    static int WarmUp(int runs) { return std::min(runs / 10, 50); }

    /// What the process holds, and the results kept, before the first run.
    void CountAtStart() {
        m_start = {Measure(), ws.engine.GetResultTotal()};
        Print("at the start", m_start.footprint);
    }

    /// After the warm-up, returning the results kept: what the first runs set up for good (the
    /// run's thread, the caches of the pictures) is made by then, and the kept results have reached
    /// their limit.
    int StartCounting() {
        m_warm = {Measure(), ws.engine.GetResultTotal()};
        Print("after warm-up", m_warm.footprint);
        return m_warm.results;
    }

    /// Checks that the process holds no more than the bounds allow, and returns the number of
    /// results kept. Past the warm-up no repeat may leave a file, a thread or more than 32 KiB of
    /// heap beyond the results kept; from the start, the first runs may add 64 KiB more of what
    /// they set up for good.
    int StopCounting() {
        const Counted end{Measure(), ws.engine.GetResultTotal()};
        Print("at the end", end.footprint);
        RecordProperty("heap_start_bytes", std::to_string(m_start.footprint.heap));
        RecordProperty("heap_warm_bytes", std::to_string(m_warm.footprint.heap));
        RecordProperty("heap_end_bytes", std::to_string(end.footprint.heap));
        RecordProperty("open_files", std::to_string(end.footprint.openFiles));
        RecordProperty("threads", std::to_string(end.footprint.threads));
        RecordProperty("results_kept", std::to_string(end.results));
        std::printf("results kept %d at the start, %d after warm-up, %d at the end\n",
                    m_start.results, m_warm.results, end.results);
        const auto keptSince = [&](const Counted& then) {
            return static_cast<std::size_t>(std::max(end.results - then.results, 0)) *
                   sizeof(CResult);
        };
        constexpr std::size_t kSlack = 32 * 1024;
        ExpectNoGrowth("since the warm-up", m_warm.footprint, end.footprint, keptSince(m_warm),
                       kSlack);
        ExpectNoGrowth("since the start", m_start.footprint, end.footprint, keptSince(m_start),
                       3 * kSlack);
        return end.results;
    }

    Workstation ws{Holes()};

private:
    struct Counted {
        Footprint footprint;
        int results = 0;
    };
    Counted m_start;
    Counted m_warm;
};

TEST_F(LongRun, AHundredRepeats) {
    Repeat(100);
}

// Half an hour on a debug build: scripts/test --long.
TEST_F(LongRun, DISABLED_TenThousandRepeats) {
    Repeat(10'000);
}

TEST_F(LongRun, RandomPauseGoAndCancelNeverHangARun) {
    PressAtRandom(60, 20261228);
}

// Most of an hour on a debug build: scripts/test --long. KEP_PRESS_SEED plays other presses.
TEST_F(LongRun, DISABLED_TenThousandRunsWithRandomPauseGoAndCancel) {
    const char* seed = std::getenv("KEP_PRESS_SEED");
    PressAtRandom(10'000, seed ? static_cast<unsigned>(std::stoul(seed)) : 20261229);
}

}  // namespace
}  // namespace kep
