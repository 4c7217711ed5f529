/*
 * Runs a program as a child process and watches it from outside, through an X connection of its
 * own and the kernel's /proc. MeasureIdle joins the two: it opens the display, spawns the child,
 * polls until a viewable window carries the child's process id, then compares two readings of its
 * processor time. HasEnded reaps the child and fills m_status, so the wait for the window and the
 * destructor both go through it.
 */
#include "tests/kit/process/kep_process.h"

#include <fmt/format.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string_view>

extern char** environ;

namespace kep {

// xcb_connect returns a connection object even when it fails, so a failure shows in IsOpen and the
// destructor disconnects in either case.
XServer::XServer() : m_connection{xcb_connect(nullptr, nullptr)} {}

XServer::~XServer() {
    xcb_disconnect(m_connection);
}

bool XServer::IsOpen() const {
    return xcb_connection_has_error(m_connection) == 0;
}

xcb_atom_t XServer::Atom(const char* name) const {
    // The 0 lets the server create a name it does not know yet, so XCB_ATOM_NONE comes back only
    // when the request itself fails.
    const auto cookie = xcb_intern_atom(m_connection, 0, std::strlen(name), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply{
        xcb_intern_atom_reply(m_connection, cookie, nullptr), &std::free};
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::optional<xcb_window_t> XServer::ShownWindowOf(pid_t process) const {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    const std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree{
        xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, root), nullptr),
        &std::free};
    if (!tree)
        return std::nullopt;
    const xcb_atom_t pidAtom = Atom("_NET_WM_PID");
    // The array lies inside the reply, so `tree` has to outlive the loop. Only direct children of
    // the root are looked at.
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        if (IsShown(children[i]) && PidOf(children[i], pidAtom) == process)
            return children[i];
    }
    return std::nullopt;
}

void XServer::AskToClose(xcb_window_t window) const {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = Atom("WM_PROTOCOLS");
    event.data.data32[0] = Atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&event));
    // No reply is awaited here, so without the flush the event could stay in xcb's buffer.
    xcb_flush(m_connection);
}

bool XServer::IsShown(xcb_window_t window) const {
    const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes{
        xcb_get_window_attributes_reply(m_connection,
                                        xcb_get_window_attributes(m_connection, window), nullptr),
        &std::free};
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

pid_t XServer::PidOf(xcb_window_t window, xcb_atom_t pidAtom) const {
    const auto cookie = xcb_get_property(m_connection, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1);
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> property{
        xcb_get_property_reply(m_connection, cookie, nullptr), &std::free};
    // A window without the property yields a length of 0, not 4 bytes. The 0 returned then means
    // no known owner, so ShownWindowOf must not be asked about process 0.
    if (!property || xcb_get_property_value_length(property.get()) != 4)
        return 0;
    return static_cast<pid_t>(
        *static_cast<const std::uint32_t*>(xcb_get_property_value(property.get())));
}

KepProcess::KepProcess(const std::filesystem::path& program, const std::filesystem::path& home,
                       std::vector<std::string> arguments) {
    std::vector<std::string> environment{"KEP_HOME=" + home.string()};
    for (char** entry = environ; *entry; ++entry) {
        // The inherited entry is left out so that the child finds a single KEP_HOME, the one put
        // first above.
        if (!std::string_view{*entry}.starts_with("KEP_HOME="))
            environment.emplace_back(*entry);
    }
    // The pointers are taken once `environment` is complete, because growing it would move the
    // strings they point into. `arguments` is likewise finished before argv is filled.
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    arguments.insert(arguments.begin(), {program.string(), "--no-splash"});
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    // posix_spawn returns an error number and may leave the pid unspecified on failure, hence the
    // reset to 0.
    if (posix_spawn(&m_pid, argv.front(), nullptr, nullptr, argv.data(), envp.data()) != 0)
        m_pid = 0;
}

KepProcess::~KepProcess() {
    // The order matters: waitpid and kill take pid 0 to mean the whole process group, and a child
    // that HasEnded has reaped must not be signalled, as its pid may belong to another process.
    if (m_pid != 0 && !HasEnded()) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, &m_status, 0);
    }
}

bool KepProcess::HasEnded() {
    // A child can be reaped once only; m_ended remembers it, since a later waitpid would fail and
    // look like a running child.
    m_ended = m_ended || waitpid(m_pid, &m_status, WNOHANG) == m_pid;
    return m_ended;
}

std::optional<xcb_window_t> KepProcess::WaitForWindow(const XServer& display) {
    std::optional<xcb_window_t> window;
    WaitFor([&] { return HasEnded() || (window = display.ShownWindowOf(m_pid)); },
            std::chrono::minutes{1});
    // Asked again so that a window found just before the process ended is not handed out.
    return HasEnded() ? std::nullopt : window;
}

std::chrono::duration<double> KepProcess::ProcessorTime() const {
    std::ifstream stat{fmt::format("/proc/{}/stat", m_pid)};
    std::string line;
    std::getline(stat, line);
    // The fields after the command's name, which is in brackets and may hold spaces; user and
    // system time are the 14th and 15th of the line.
    std::istringstream fields{line.substr(line.rfind(')') + 2)};
    std::string field;
    // The rest of the line starts at field 3, so skipping 11 fields passes 3 to 13 and leaves 14
    // and 15 next.
    for (int skipped = 0; skipped < 11; ++skipped)
        fields >> field;
    long user = 0;
    long system = 0;
    fields >> user >> system;
    // With 100 ticks a second, 150 user and 50 system ticks make 2 seconds.
    return std::chrono::duration<double>{static_cast<double>(user + system) /
                                         static_cast<double>(sysconf(_SC_CLK_TCK))};
}

IdleCost MeasureIdle(const std::filesystem::path& program, const std::filesystem::path& home,
                     std::chrono::seconds settling, std::chrono::seconds measured) {
    const XServer display;
    if (!display.IsOpen())
        return {.failure = "there is no X server to show kep's window on"};
    KepProcess kep{program, home, {}};
    if (kep.Pid() == 0)
        return {.failure = "kep did not start"};
    if (!kep.WaitForWindow(display))
        return {.failure = "kep showed no window"};
    std::this_thread::sleep_for(settling);
    const auto before = kep.ProcessorTime();
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(measured);
    const auto used = kep.ProcessorTime() - before;
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    // Asked only after the second reading: an ended child keeps its /proc entry until it is
    // reaped, so ProcessorTime still finds its line.
    if (kep.HasEnded())
        return {.failure = "kep ended while it idled"};
    // 0.3 s used over 10 s gives 0.03; several busy threads can take it above 1. The divisor is
    // the time that really passed, as a sleep may overrun.
    return {.shareOfACore = used / elapsed, .measured = elapsed};
}

}  // namespace kep
