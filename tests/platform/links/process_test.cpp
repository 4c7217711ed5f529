/*
 * Starts real command-line programs in two ways: ChildProcess lets the caller collect output and
 * exit code, while StartProgram leaves the program to run on its own. What a detached program did
 * is seen by the file that touch creates in a temporary folder.
 */
#include "platform/links/process.h"

#include <gtest/gtest.h>

#include "platform/threads/worker.h"
#include "tests/kit/platform/temp_installation.h"

namespace kep {
namespace {

TEST(Process, PassesArgumentsAsTheyStandWithoutAShell) {
    // printf repeats its format for each further argument, hence two pairs of brackets. A shell
    // would have split at the semicolon, run `id` and expanded the star.
    std::optional<ChildProcess> child =
        ChildProcess::Start("printf", std::array<std::string, 3>{"[%s]", "a b;$(id)", "*"});
    ASSERT_TRUE(child);
    EXPECT_EQ(child->Wait(10s), 0);
    EXPECT_EQ(child->Output(), "[a b;$(id)][*]");
}

TEST(Process, StartsAPartnerThatRunsOnByItself) {
    const TempFolder folder;
    const std::filesystem::path mark = folder / "started";
    ASSERT_TRUE(StartProgram("touch", std::array{mark.string()}));
    EXPECT_TRUE(WaitUntil([&] { return std::filesystem::exists(mark); }, 10s));
    EXPECT_FALSE(StartProgram(folder / "missing", {}));
    EXPECT_FALSE(ChildProcess::Start(folder / "missing", {}));
}

// The program runs whether or not a thread can be had to collect it when it ends.
TEST(Process, APartnerStartedOnASystemOutOfThreadsIsStillStarted) {
    const TempFolder folder;
    const std::filesystem::path mark = folder / "started";
    FailNextUncountedStart();
    ASSERT_TRUE(StartProgram("touch", std::array{mark.string()}));
    EXPECT_TRUE(WaitUntil([&] { return std::filesystem::exists(mark); }, 10s));
}

TEST(Process, GivesTheExitCodeOnlyOnceTheProgramHasEnded) {
    std::optional<ChildProcess> child =
        ChildProcess::Start("sleep", std::array<std::string, 1>{"5"});
    ASSERT_TRUE(child);
    // A wait of zero only looks: sleep is still running, so there is no code yet.
    EXPECT_EQ(child->Wait(0ms), std::nullopt);
    std::optional<ChildProcess> failing = ChildProcess::Start("false", {});
    ASSERT_TRUE(failing);
    EXPECT_EQ(failing->Wait(10s), 1);
}

}  // namespace
}  // namespace kep
