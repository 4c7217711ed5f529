/*
 * Starts the program on a freshly made demo installation, runs it through the window, and measures
 * what the process holds in between. Readings are noted by run number, so that growth can be
 * worked out as bytes a run between two of them.
 */
#include "tests/kit/app/demo_program.h"

#include <malloc.h>
#include <QCoreApplication>
#include <QTest>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>

#include "tests/kit/platform/demo_installation.h"

namespace kep {
namespace {

/// The resident memory of the process, in bytes.
std::size_t Resident() {
    std::ifstream status{"/proc/self/status"};
    for (std::string line; std::getline(status, line);) {
        // The figure is in kilobytes: "VmRSS: 2048 kB" gives 2097152. The conversion skips the
        // blanks and stops at the unit.
        if (line.starts_with("VmRSS:"))
            return std::stoul(line.substr(6)) * 1024;
    }
    return 0;
}

}  // namespace

DemoProgramTest::DemoProgramTest(std::filesystem::path makeDemo, std::filesystem::path share)
    : m_makeDemo{std::move(makeDemo)}, m_share{std::move(share)} {}

void DemoProgramTest::StartDemo(int typeCode) {
    if (!MakeDemo(m_makeDemo, m_share, home.Path()))
        throw std::runtime_error{"the demo installation could not be made"};
    // Start writes the profile afresh, so the one that the demo has just made must be passed on or
    // it would be lost.
    Start({.model = 30,
           .typeCode = typeCode,
           .profile = home.Read("Settings/kep.ini"),
           .options{.splash = false,
                    .image = home / "Image/good.bmp",
                    .program = home / "Program/sample.prg"}});
}

bool DemoProgramTest::RunsOnTheWindow() {
    Window().Command(CommandId::Run);
    // Only idleness counts, so a run stopped at a failed step gives false after the full wait.
    return QTest::qWaitFor([] { return Engine().GetMode() == WorkMode::Idle; }, 10000);
}

HeldMemory HeldNow() {
    QCoreApplication::sendPostedEvents();
    // Must come before the reading, or freed blocks still kept by the allocator would count as
    // resident.
    malloc_trim(0);
    return {.heap = mallinfo2().uordblks, .resident = Resident()};
}

std::map<int, HeldMemory> HeldOverRuns(int runs, const std::function<bool()>& run) {
    std::map<int, HeldMemory> held;
    for (int count = 1; count <= runs; ++count) {
        if (!run())
            break;
        if (count == 1 || count % 1000 == 0)
            held[count] = HeldNow();
    }
    return held;
}

double HeapBytesARun(const std::map<int, HeldMemory>& held, int from, int to) {
    // Converted before subtracting, because a heap that shrank would wrap around as unsigned. A
    // count that was not noted throws.
    return (static_cast<double>(held.at(to).heap) - static_cast<double>(held.at(from).heap)) /
           (to - from);
}

}  // namespace kep
