// The demo of the README on the window: kep started in the demo installation on the good part's
// picture with the program taught on it, and run as the operator runs it.
#pragma once

#include <filesystem>
#include <functional>
#include <map>

#include "tests/kit/app/program_test.h"

namespace kep {

class DemoProgramTest : public ProgramTest {
protected:
    /// `makeDemo` makes the installation from the shared files in `share`.
    DemoProgramTest(std::filesystem::path makeDemo, std::filesystem::path share);

    /// Makes the installation in `home` and starts on it; throws when either fails.
    void StartDemo(int typeCode = ProgramSpec{}.typeCode);
    /// Run from the window's command, until the engine is idle again; false after 10 seconds.
    static bool RunsOnTheWindow();

    const std::filesystem::path m_makeDemo;
    const std::filesystem::path m_share;
};

/// What the process holds, in bytes: the heap that it asked for and has not given back, and its
/// resident memory.
struct HeldMemory {
    std::size_t heap = 0;
    std::size_t resident = 0;
};

/// What is held after the posted events are delivered and the freed memory is handed back.
HeldMemory HeldNow();

/// Runs `run` `runs` times and notes what is held after the first run and after every thousandth.
/// Stops at the first run that returns false, so that the last count is missing.
std::map<int, HeldMemory> HeldOverRuns(int runs, const std::function<bool()>& run);

/// How much the heap grew a run from run `from` to run `to`, both noted.
double HeapBytesARun(const std::map<int, HeldMemory>& held, int from, int to);

}  // namespace kep
