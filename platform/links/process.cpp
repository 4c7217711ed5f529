#include "platform/links/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include <system_error>
#include <thread>
#include <vector>

#include "platform/log.h"
#include "platform/threads/worker.h"

extern char** environ;

namespace kep {
namespace {

std::vector<char*> ArgumentVector(const std::string& program,
                                  std::span<const std::string> arguments) {
    std::vector<char*> vector;
    vector.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        vector.push_back(const_cast<char*>(argument.c_str()));
    vector.push_back(nullptr);
    return vector;
}

pid_t Spawn(const std::string& program, std::span<const std::string> arguments,
            const posix_spawn_file_actions_t* actions) {
    std::vector<char*> argv = ArgumentVector(program, arguments);
    pid_t process = -1;
    if (posix_spawnp(&process, program.c_str(), actions, nullptr, argv.data(), environ) != 0)
        return -1;
    return process;
}

}  // namespace

bool StartProgram(const std::filesystem::path& program, std::span<const std::string> arguments) {
    const pid_t process = Spawn(program.string(), arguments, nullptr);
    if (process < 0)
        return false;
    // Collected when it ends, so that it does not linger. Without a thread for that it runs all
    // the same, and is collected when this program ends.
    try {
        StartUncountedThread([process] { waitpid(process, nullptr, 0); }).detach();
    } catch (const std::system_error& error) {
        Log(fmt::format("Program {} will not be collected when it ends: {}", process,
                        error.what()));
    }
    return true;
}

std::optional<ChildProcess> ChildProcess::Start(const std::filesystem::path& program,
                                                std::span<const std::string> arguments) {
    int ends[2] = {-1, -1};
    if (pipe2(ends, O_CLOEXEC) != 0)
        return std::nullopt;
    Descriptor reading{ends[0]};
    const Descriptor writing{ends[1]};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, writing.Get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, writing.Get(), STDERR_FILENO);
    const pid_t process = Spawn(program.string(), arguments, &actions);
    posix_spawn_file_actions_destroy(&actions);
    if (process < 0)
        return std::nullopt;
    fcntl(reading.Get(), F_SETFL, O_NONBLOCK);
    return ChildProcess{process, std::move(reading)};
}

ChildProcess::ChildProcess(pid_t process, Descriptor output)
    : m_process{process}, m_output{std::move(output)} {}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : m_process{std::exchange(other.m_process, -1)},
      m_output{std::move(other.m_output)},
      m_written{std::move(other.m_written)},
      m_exitCode{other.m_exitCode} {}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    End();
    m_process = std::exchange(other.m_process, -1);
    m_output = std::move(other.m_output);
    m_written = std::move(other.m_written);
    m_exitCode = other.m_exitCode;
    return *this;
}

ChildProcess::~ChildProcess() {
    End();
}

void ChildProcess::End() {
    if (m_process > 0 && !m_exitCode) {
        kill(m_process, SIGTERM);
        waitpid(m_process, nullptr, 0);
    }
    m_process = -1;
}

void ChildProcess::Drain() {
    char buffer[4096];
    for (ssize_t count; (count = read(m_output.Get(), buffer, sizeof buffer)) > 0;)
        m_written.append(buffer, static_cast<std::size_t>(count));
}

std::optional<int> ChildProcess::Wait(Milliseconds timeout) {
    const auto ended = [this] {
        Drain();
        if (m_exitCode)
            return true;
        int status = 0;
        if (waitpid(m_process, &status, WNOHANG) != m_process)
            return false;
        m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        Drain();
        return true;
    };
    WaitUntil(ended, timeout);
    return m_exitCode;
}

const std::string& ChildProcess::Output() {
    Drain();
    return m_written;
}

}  // namespace kep
