// Other programs started by their argument list, never through a shell, so that no character of
// a path or an argument can change what runs.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "platform/io/descriptor.h"
#include "platform/threads/clock.h"

namespace kep {

/// Starts the program, which runs on by itself; a program without a folder is looked for on the
/// search path. False when it cannot be started.
bool StartProgram(const std::filesystem::path& program, std::span<const std::string> arguments);

/// A program whose end is awaited, and whose output, standard and error, is kept.
class ChildProcess {
public:
    static std::optional<ChildProcess> Start(const std::filesystem::path& program,
                                             std::span<const std::string> arguments);

    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    /// Ends the program if it still runs.
    ~ChildProcess();

    /// Its exit code once it has ended; nothing while it runs on after `timeout`.
    std::optional<int> Wait(Milliseconds timeout);
    /// What it has written so far.
    const std::string& Output();

private:
    ChildProcess(pid_t process, Descriptor output);
    void Drain();
    void End();

    pid_t m_process = -1;
    Descriptor m_output;
    std::string m_written;
    std::optional<int> m_exitCode;
};

}  // namespace kep
