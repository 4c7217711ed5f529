// Many repeats of one program on the simulated machine: every repeat measures the same, the heap
// stays the size that the kept results need, and pressing Pause, Go and Cancel at random moments
// always leaves a run that ends.
#include <gmock/gmock.h>
#include <malloc.h>

#include <random>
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

std::size_t HeapInUse() {
    malloc_trim(0);
    return mallinfo2().uordblks;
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

        // The results list fills up to its limit over the first repeats; after that the heap
        // must stay flat.
        const int warmUp = std::min(repeats / 10, 50);
        std::size_t heapAtStart = 0;
        int resultsAtStart = 0;
        for (int repeat = 1; repeat < repeats; ++repeat) {
            if (repeat == warmUp) {
                heapAtStart = HeapInUse();
                resultsAtStart = ws.engine.GetResultTotal();
            }
            ASSERT_TRUE(ws.Run()) << "repeat " << repeat;
            ASSERT_EQ(Values(), first) << "repeat " << repeat;
        }
        const std::size_t heapAtEnd = HeapInUse();
        const int resultsAtEnd = ws.engine.GetResultTotal();
        RecordProperty("heap_start_bytes", std::to_string(heapAtStart));
        RecordProperty("heap_end_bytes", std::to_string(heapAtEnd));
        RecordProperty("results_kept", std::to_string(resultsAtEnd));
        std::printf("heap in use %zu -> %zu bytes, results kept %d -> %d\n", heapAtStart, heapAtEnd,
                    resultsAtStart, resultsAtEnd);

        EXPECT_EQ(resultsAtEnd, resultsAtStart);
        constexpr std::size_t kSlack = 32 * 1024;
        const std::size_t keptResults =
            static_cast<std::size_t>(std::max(resultsAtEnd - resultsAtStart, 0)) * sizeof(CResult);
        EXPECT_LE(heapAtEnd, heapAtStart + keptResults + kSlack);
    }

    Workstation ws{Holes()};
};

TEST_F(LongRun, AHundredRepeats) {
    Repeat(100);
}

// Half an hour on a debug build: scripts/test --long.
TEST_F(LongRun, DISABLED_TenThousandRepeats) {
    Repeat(10'000);
}

TEST_F(LongRun, RandomPauseGoAndCancelNeverHangARun) {
    ASSERT_TRUE(ws.Run());
    const std::vector<Found> expected = Values();
    std::mt19937 random{20261228};
    std::bernoulli_distribution press{0.05};
    std::uniform_int_distribution<int> button{0, 2};

    int cancelled = 0;
    for (int run = 0; run < 60; ++run) {
        SCOPED_TRACE(testing::Message() << "run " << run);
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
        EXPECT_FALSE(ws.engine.IfRunThreadBusy());
        cancelled += gaveUp;
        // A run that was only paused and resumed measures as an undisturbed one.
        if (!gaveUp) {
            EXPECT_EQ(Values(), expected);
        }
    }
    EXPECT_GT(cancelled, 0);
    EXPECT_LT(cancelled, 60);

    // Nothing of the interrupted runs is left behind: the next whole run measures as the first.
    ASSERT_TRUE(ws.Run());
    EXPECT_EQ(Values(), expected);
}

}  // namespace
}  // namespace kep
