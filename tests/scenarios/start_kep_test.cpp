// The program as it is delivered: kep starts in a demo installation, shows its window, and ends
// cleanly when the window is closed as a window manager closes it.
#include <gmock/gmock.h>

#include <fmt/format.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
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

TEST(StartKep, ShowsItsWindowAndEndsCleanlyWhenItIsClosed) {
    const TempInstallation home;
    const std::string makeDemo = fmt::format("'{}' '{}' '{}' 2>/dev/null", KEP_MAKE_DEMO,
                                             kShare.string(), home.Path().string());
    ASSERT_EQ(std::system(makeDemo.c_str()), 0);
    const XServer display;
    ASSERT_TRUE(display.IsOpen()) << "the test runs on an X server of its own";

    std::vector<std::string> environment{"KEP_HOME=" + home.Path().string()};
    for (char** entry = environ; *entry; ++entry) {
        if (!std::string_view{*entry}.starts_with("KEP_HOME="))
            environment.emplace_back(*entry);
    }
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = KEP_PROGRAM;
    std::string noSplash = "--no-splash";
    std::string picture = (home / "Image/good.bmp").string();
    std::string partProgram = (home / "Program/sample.prg").string();
    char* argv[] = {program.data(), noSplash.data(), picture.data(), partProgram.data(), nullptr};
    pid_t kep = 0;
    ASSERT_EQ(posix_spawn(&kep, program.c_str(), nullptr, nullptr, argv, envp.data()), 0);

    int status = 0;
    const auto ended = [&] { return waitpid(kep, &status, WNOHANG) == kep; };
    std::optional<xcb_window_t> window;
    const bool shown =
        WaitFor([&] { return ended() || (window = display.ShownWindowOf(kep)); }, 60s);
    if (!shown || !window) {
        kill(kep, SIGKILL);
        waitpid(kep, &status, 0);
        FAIL() << (shown ? "kep ended before it showed a window" : "kep showed no window");
    }
    // A moment for the window to settle, as an operator's would.
    std::this_thread::sleep_for(500ms);
    display.AskToClose(*window);
    if (!WaitFor(ended, 30s)) {
        kill(kep, SIGKILL);
        waitpid(kep, &status, 0);
        FAIL() << "kep did not end when its window was closed";
    }
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), EXIT_SUCCESS);
}

}  // namespace
}  // namespace kep
