/*
 * Checks how the library chooses and keeps its number of threads: a positive count is taken as
 * given, while 0 makes it time trials and keep the fastest. Each trial is reported as a desktop
 * message, so the scripted desktop shows whether any were run and what they measured. The
 * library's state is global, so each test initialises it and shuts it down again.
 */
#include <gmock/gmock.h>

#include <regex>

#include "grx/grx.h"
#include "platform/threads/worker.h"
#include "tests/kit/platform/scripted_desktop.h"

namespace kep {
namespace {

TEST(Processors, KeepsTheCountGivenAndTimesOnlyWhenAskedTo) {
    int error = -5;
    EXPECT_EQ(GRX_GetNumberOfProcessorsBeingUsed(&error), 0) << "not initialised";
    EXPECT_EQ(error, 1);
    EXPECT_EQ(GRX_MultiProcessor(4, 640, 480), 1);
    GRX_Initialize();
    // A successful call leaves the error code untouched, so the odd value set here must still be
    // there afterwards.
    error = -5;
    EXPECT_EQ(GRX_GetNumberOfProcessorsBeingUsed(&error), 1) << "before any choice";
    EXPECT_GE(GRX_GetNumberOfPhysicalProcessors(&error), 1);
    EXPECT_EQ(error, -5);

    ScriptedDesktop desktop;
    EXPECT_EQ(GRX_MultiProcessor(4, 640, 480), 0);
    EXPECT_EQ(GRX_GetNumberOfProcessorsBeingUsed(&error), 4);
    // A negative count, a width of 3 and a height of 3 are each refused, and the 4 chosen before
    // stays.
    for (const auto& [count, width, height] : {std::tuple{-1, 640, 480}, {2, 3, 480}, {2, 640, 3}})
        EXPECT_EQ(GRX_MultiProcessor(count, width, height), 15) << count << width << height;
    EXPECT_EQ(GRX_GetNumberOfProcessorsBeingUsed(&error), 4);
    EXPECT_THAT(desktop.TakeMessages(), testing::IsEmpty()) << "no trial was timed";

    // Four rows: no more than three threads are tried, one more each time.
    EXPECT_EQ(GRX_MultiProcessor(0, 640, 4), 0);
    const std::vector<std::string> trials = desktop.TakeMessages();
    ASSERT_GE(trials.size(), 2U) << "1 thread, then 2";
    ASSERT_LE(trials.size(), 3U);
    // A trial follows only one that was faster than every trial before it.
    int best = 0;
    int bestTime = 0;
    for (std::size_t i = 0; i < trials.size(); ++i) {
        // The number in the message must match its place, so a skipped or repeated trial fails
        // here.
        const std::regex line{"num threads = " + std::to_string(i + 1) + "     time = (\\d+)"};
        std::smatch time;
        ASSERT_TRUE(std::regex_match(trials[i], time, line)) << trials[i];
        const int taken = std::stoi(time[1]);
        if (best == 0 || taken < bestTime) {
            best = static_cast<int>(i) + 1;
            bestTime = taken;
        } else {
            EXPECT_EQ(i + 1, trials.size()) << "no trial after one that was not faster";
        }
    }
    // Trials may end on their best only at the limit of three. Times of 9, 7, 8 keep 2 and times
    // of 9, 9 keep 1, but stopping after 9, 7 would be too early.
    EXPECT_TRUE(best < static_cast<int>(trials.size()) || best == 3)
        << "the last trial was the best";
    EXPECT_EQ(GRX_GetNumberOfProcessorsBeingUsed(&error), best);
    EXPECT_EQ(error, -5);
    GRX_Shutdown();
}

TEST(Processors, ABenchmarkThatCannotHaveItsThreadsFailsAndKeepsNoCount) {
    GRX_Initialize();
    ScriptedDesktop desktop;
    FailNextUncountedStart();
    EXPECT_EQ(GRX_MultiProcessor(0, 640, 4), 5);
    int error = -5;
    // A failed benchmark leaves 0, not the 1 that stands before any choice.
    EXPECT_EQ(GRX_GetNumberOfProcessorsBeingUsed(&error), 0);
    EXPECT_THAT(desktop.TakeMessages(), testing::IsEmpty()) << "no trial was timed";
    GRX_Shutdown();
}

}  // namespace
}  // namespace kep
