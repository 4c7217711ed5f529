// The program as it is delivered: kep starts in a demo installation, shows its window, and ends
// cleanly when the window is closed as a window manager closes it. Left standing on a simulated
// machine, it costs next to nothing.
#include <gmock/gmock.h>

#include <fmt/format.h>
#include <sys/wait.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <thread>

#include "tests/kit/platform/demo_installation.h"
#include "tests/kit/platform/temp_installation.h"
#include "tests/kit/process/kep_process.h"

namespace kep {
namespace {

using namespace std::chrono_literals;

const std::filesystem::path kShare = KEP_SHARE;

bool MakeDemo(const std::filesystem::path& home, std::string_view options = {}) {
    return kep::MakeDemo(KEP_MAKE_DEMO, kShare, home, options);
}

TEST(StartKep, ShowsItsWindowAndEndsCleanlyWhenItIsClosed) {
    const TempInstallation home;
    ASSERT_TRUE(MakeDemo(home.Path()));
    const XServer display;
    ASSERT_TRUE(display.IsOpen()) << "the test runs on an X server of its own";

    KepProcess kep{KEP_PROGRAM,
                   home.Path(),
                   {(home / "Image/good.bmp").string(), (home / "Program/sample.prg").string()}};
    ASSERT_NE(kep.Pid(), 0);
    const std::optional<xcb_window_t> window = kep.WaitForWindow(display);
    ASSERT_TRUE(window) << (kep.HasEnded() ? "kep ended before it showed a window"
                                           : "kep showed no window");
    // A moment for the window to settle, as an operator's would.
    std::this_thread::sleep_for(500ms);
    display.AskToClose(*window);
    ASSERT_TRUE(WaitFor([&] { return kep.HasEnded(); }, 30s))
        << "kep did not end when its window was closed";
    ASSERT_TRUE(WIFEXITED(kep.Status())) << "ended by signal " << WTERMSIG(kep.Status());
    EXPECT_EQ(WEXITSTATUS(kep.Status()), EXIT_SUCCESS);
}

// On the real clock, as an operator leaves the machine: the simulated stage and camera, the window
// shown, no run. Judged on an optimised build; any build records its figure.
TEST(StartKep, DISABLED_TheSimulatedMachineIdlesOnAHundredthOfACore) {
    constexpr auto kSettling = 15s;
    constexpr auto kMeasured = 60s;
    [[maybe_unused]] constexpr double kMostShareOfACore = 0.01;
    const TempInstallation home;
    ASSERT_TRUE(MakeDemo(home.Path(), "--machine"));
    const IdleCost idle = MeasureIdle(KEP_PROGRAM, home.Path(), kSettling, kMeasured);
    ASSERT_EQ(idle.failure, "");

    const double share = idle.shareOfACore;
    RecordProperty("IdlePercentOfACore", fmt::format("{:.2f}", 100 * share));
    std::printf("idle: %.2f %% of a core over %.1f s\n", 100 * share, idle.measured.count());
#ifdef NDEBUG
    EXPECT_LT(share, kMostShareOfACore);
#endif
}

}  // namespace
}  // namespace kep
