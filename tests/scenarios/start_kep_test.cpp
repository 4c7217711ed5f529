// The program as it is delivered: kep starts in a demo installation, shows its window, and ends
// cleanly when the window is closed as a window manager closes it. Left standing on a simulated
// machine, it costs next to nothing.
#include <gmock/gmock.h>

#include <fmt/format.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/kit/platform/temp_installation.h"

extern char** environ;

namespace kep {
namespace {

using namespace std::chrono_literals;

const std::filesystem::path kShare = KEP_SHARE;

/// A connection to the test's own X server.
class XServer {
public:
    XServer() : m_connection{xcb_connect(nullptr, nullptr)} {}
    ~XServer() { xcb_disconnect(m_connection); }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool IsOpen() const { return xcb_connection_has_error(m_connection) == 0; }

    xcb_atom_t Atom(const char* name) const {
        const auto cookie = xcb_intern_atom(m_connection, 0, std::strlen(name), name);
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply{
            xcb_intern_atom_reply(m_connection, cookie, nullptr), &std::free};
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    /// A top-level window of the process that is shown.
    std::optional<xcb_window_t> ShownWindowOf(pid_t process) const {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree{
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, root), nullptr),
            &std::free};
        if (!tree)
            return std::nullopt;
        const xcb_atom_t pidAtom = Atom("_NET_WM_PID");
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            if (IsShown(children[i]) && PidOf(children[i], pidAtom) == process)
                return children[i];
        }
        return std::nullopt;
    }

    /// What a window manager sends when the operator closes the window.
    void AskToClose(xcb_window_t window) const {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = Atom("WM_PROTOCOLS");
        event.data.data32[0] = Atom("WM_DELETE_WINDOW");
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&event));
        xcb_flush(m_connection);
    }

private:
    bool IsShown(xcb_window_t window) const {
        const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes{
            xcb_get_window_attributes_reply(
                m_connection, xcb_get_window_attributes(m_connection, window), nullptr),
            &std::free};
        return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    pid_t PidOf(xcb_window_t window, xcb_atom_t pidAtom) const {
        const auto cookie =
            xcb_get_property(m_connection, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1);
        const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> property{
            xcb_get_property_reply(m_connection, cookie, nullptr), &std::free};
        if (!property || xcb_get_property_value_length(property.get()) != 4)
            return 0;
        return static_cast<pid_t>(
            *static_cast<const std::uint32_t*>(xcb_get_property_value(property.get())));
    }

    xcb_connection_t* m_connection;
};

/// Polls until `done` or the time is up.
template <class Done>
bool WaitFor(Done done, std::chrono::milliseconds patience) {
    const auto until = std::chrono::steady_clock::now() + patience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

/// kep started on its own, in the installation `home`, with the display of the test.
class Kep {
public:
    Kep(const std::filesystem::path& home, std::vector<std::string> arguments) {
        std::vector<std::string> environment{"KEP_HOME=" + home.string()};
        for (char** entry = environ; *entry; ++entry) {
            if (!std::string_view{*entry}.starts_with("KEP_HOME="))
                environment.emplace_back(*entry);
        }
        std::vector<char*> envp;
        for (std::string& entry : environment)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        std::string program = KEP_PROGRAM;
        arguments.insert(arguments.begin(), {program, "--no-splash"});
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
            m_pid = 0;
    }
    ~Kep() {
        if (m_pid != 0 && !HasEnded()) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &m_status, 0);
        }
    }
    Kep(const Kep&) = delete;
    Kep& operator=(const Kep&) = delete;

    pid_t Pid() const { return m_pid; }
    int Status() const { return m_status; }
    bool HasEnded() {
        m_ended = m_ended || waitpid(m_pid, &m_status, WNOHANG) == m_pid;
        return m_ended;
    }

    /// Its window once shown; nothing if it ended first or showed none within a minute.
    std::optional<xcb_window_t> WaitForWindow(const XServer& display) {
        std::optional<xcb_window_t> window;
        WaitFor([&] { return HasEnded() || (window = display.ShownWindowOf(m_pid)); }, 60s);
        return HasEnded() ? std::nullopt : window;
    }

    /// The processor time of all its threads so far, from the kernel's count in clock ticks.
    std::chrono::duration<double> ProcessorTime() const {
        std::ifstream stat{fmt::format("/proc/{}/stat", m_pid)};
        std::string line;
        std::getline(stat, line);
        // The fields after the command's name, which is in brackets and may hold spaces; user
        // and system time are the 14th and 15th of the line.
        std::istringstream fields{line.substr(line.rfind(')') + 2)};
        std::string field;
        for (int skipped = 0; skipped < 11; ++skipped)
            fields >> field;
        long user = 0;
        long system = 0;
        fields >> user >> system;
        return std::chrono::duration<double>{static_cast<double>(user + system) /
                                             static_cast<double>(sysconf(_SC_CLK_TCK))};
    }

private:
    pid_t m_pid = 0;
    int m_status = 0;
    bool m_ended = false;
};

bool MakeDemo(const std::filesystem::path& home, std::string_view options = {}) {
    const std::string command = fmt::format("'{}' {} '{}' '{}' 2>/dev/null", KEP_MAKE_DEMO, options,
                                            kShare.string(), home.string());
    return std::system(command.c_str()) == 0;
}

TEST(StartKep, ShowsItsWindowAndEndsCleanlyWhenItIsClosed) {
    const TempInstallation home;
    ASSERT_TRUE(MakeDemo(home.Path()));
    const XServer display;
    ASSERT_TRUE(display.IsOpen()) << "the test runs on an X server of its own";

    Kep kep{home.Path(),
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
    const XServer display;
    ASSERT_TRUE(display.IsOpen()) << "the test runs on an X server of its own";

    Kep kep{home.Path(), {}};
    ASSERT_NE(kep.Pid(), 0);
    ASSERT_TRUE(kep.WaitForWindow(display)) << "kep showed no window";
    std::this_thread::sleep_for(kSettling);
    const auto before = kep.ProcessorTime();
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(kMeasured);
    const auto used = kep.ProcessorTime() - before;
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    ASSERT_FALSE(kep.HasEnded()) << "kep ended while it idled";

    const double share = used / elapsed;
    RecordProperty("IdlePercentOfACore", fmt::format("{:.2f}", 100 * share));
    std::printf("idle: %.2f %% of a core over %.1f s\n", 100 * share, elapsed.count());
#ifdef NDEBUG
    EXPECT_LT(share, kMostShareOfACore);
#endif
}

}  // namespace
}  // namespace kep
