/*
 * Runs the program lines that share an integer with other programs through named memory, and
 * checks both directions against real processes: dd writes a value the engine waits for, od reads
 * one the engine wrote. A waiting line makes CommandExec return false and IfWaitMessage true, and
 * the same line is run again until the value fits. The names end in the process ID, so test runs
 * at the same time do not share memory.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/engine.h"
#include "engine/textprog/variable_array.h"
#include "platform/links/process.h"
#include "platform/links/shared_memory.h"
#include "tests/kit/platform/scripted_desktop.h"
#include "tests/kit/platform/temp_installation.h"

namespace kep {
namespace {

// On this system named memory is a file of /dev/shm, which any program of the user can write.
bool WriteFromAnotherProgram(std::string_view name, std::string_view bytes,
                             const TempFolder& folder) {
    // The bytes go through a file that dd copies. With notrunc dd writes over the start of the
    // memory and keeps its length; cutting it to nothing first would take the pages away from a
    // program that has it mapped.
    const std::filesystem::path value = folder.Write("value", bytes);
    std::optional<ChildProcess> writer =
        ChildProcess::Start("dd", std::array<std::string, 4>{"if=" + value.string(),
                                                             "of=/dev/shm" + SharedMemoryName(name),
                                                             "conv=notrunc", "status=none"});
    // False when dd could not be started, did not end well in time, or gave an exit code other
    // than 0.
    return writer && writer->Wait(10s) == 0;
}

TEST(SharedValue, AnotherProgramReleasesALineThatWaitsForIt) {
    const TempInstallation installation;
    ScriptedDesktop desktop;
    CEngine engine;
    engine.CommandInit();
    const std::string name = fmt::format("KEPRELEASE{}", getpid());
    const std::string wait = fmt::format("PROGRAM.WAITREADMEMMAPFLAG({}, 1)", name);

    EXPECT_FALSE(engine.CommandExec(wait, 0)) << "nobody has made it yet";
    EXPECT_TRUE(engine.IfWaitMessage());
    // The length 4 is needed: built from the literal alone, the string would end at the first zero
    // byte and hold one byte instead of a whole integer. The low byte comes first, so these four
    // bytes are 2.
    ASSERT_TRUE(WriteFromAnotherProgram(name, std::string{"\x02\0\0\0", 4}, installation));
    EXPECT_FALSE(engine.CommandExec(wait, 0)) << "2 is not the value waited for";
    EXPECT_TRUE(engine.IfWaitMessage());
    ASSERT_TRUE(WriteFromAnotherProgram(name, std::string{"\x01\0\0\0", 4}, installation));
    EXPECT_TRUE(engine.CommandExec(wait, 0));
    EXPECT_FALSE(engine.IfWaitMessage());
    // A file in /dev/shm outlives the programs that used it, so the test takes it away itself.
    std::filesystem::remove("/dev/shm" + SharedMemoryName(name));
}

TEST(SharedValue, AProgramWritesAValueThatAnotherReads) {
    const TempInstallation installation;
    ScriptedDesktop desktop;
    CEngine engine;
    engine.CommandInit();
    const std::string name = fmt::format("KEPOUT{}", getpid());
    // 258 is 1 * 256 + 2 and fills two bytes, 02 01 00 00 in memory. If only the lowest byte were
    // written, od would show 2.
    ASSERT_TRUE(engine.CommandExec(fmt::format("PROGRAM.WRITEMEMMAPFLAG({}, 258)", name), 0));
    // Has to run before the closing line below, which takes the file away. The options make od
    // print a signed four-byte integer without the address, which std::stoi can read past the
    // leading blanks.
    std::optional<ChildProcess> reader = ChildProcess::Start(
        "od", std::array<std::string, 3>{"-An", "-td4", "/dev/shm" + SharedMemoryName(name)});
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->Wait(10s), 0);
    EXPECT_EQ(std::stoi(reader->Output()), 258);
    ASSERT_TRUE(engine.CommandExec("PROGRAM.CLOSEWRITEMEMMAP()", 0));
    EXPECT_FALSE(std::filesystem::exists("/dev/shm" + SharedMemoryName(name)));
}

// The value read goes into an integer variable only; a write stays on the value it first opened,
// whatever name a later line gives.
TEST(SharedValue, AReadFillsAnIntegerVariableAndAWriteKeepsItsFirstValue) {
    const TempInstallation installation;
    ScriptedDesktop desktop;
    CEngine engine;
    engine.CommandInit();
    // N starts at 0, so the 5 checked below can only have come from the memory.
    engine.GetVariables().AddInt("N", 0);
    engine.GetVariables().AddDouble("D", 0.0);
    const std::string name = fmt::format("KEPREAD{}", getpid());
    const std::string other = fmt::format("KEPOTHER{}", getpid());
    ASSERT_TRUE(engine.CommandExec(fmt::format("PROGRAM.WRITEMEMMAPFLAG({}, 5)", name), 0));
    EXPECT_TRUE(engine.CommandExec(fmt::format("N = PROGRAM.READMEMMAPFLAG({})", name), 0));
    int n = 0;
    ASSERT_TRUE(engine.GetVariables().GetInt("N", n));
    EXPECT_EQ(n, 5);
    // Refused for the type of D: the same read into N has just worked. The next line is refused
    // because it names no variable at all.
    EXPECT_FALSE(engine.CommandExec(fmt::format("D = PROGRAM.READMEMMAPFLAG({})", name), 0));
    EXPECT_FALSE(engine.CommandExec(fmt::format("PROGRAM.READMEMMAPFLAG({})", name), 0));

    // The line succeeds, but the 6 goes into the memory opened under the first name: no file
    // appears for the other name, and reading the first gives 6 instead of 5.
    ASSERT_TRUE(engine.CommandExec(fmt::format("PROGRAM.WRITEMEMMAPFLAG({}, 6)", other), 0));
    EXPECT_FALSE(std::filesystem::exists("/dev/shm" + SharedMemoryName(other)));
    EXPECT_TRUE(engine.CommandExec(fmt::format("N = PROGRAM.READMEMMAPFLAG({})", name), 0));
    ASSERT_TRUE(engine.GetVariables().GetInt("N", n));
    EXPECT_EQ(n, 6);
    // The memory holds 6, so waiting for 6 is over at once, while waiting for 5 below leaves the
    // engine waiting.
    EXPECT_TRUE(engine.CommandExec(fmt::format("PROGRAM.WAITREADMEMMAPFLAG({}, 6)", name), 0));
    EXPECT_FALSE(engine.IfWaitMessage());
    EXPECT_FALSE(engine.CommandExec(fmt::format("PROGRAM.WAITREADMEMMAPFLAG({}, 5)", name), 0));
    EXPECT_TRUE(engine.IfWaitMessage());
    ASSERT_TRUE(engine.CommandExec("PROGRAM.CLOSEREADMEMMAP()", 0));
    ASSERT_TRUE(engine.CommandExec("PROGRAM.CLOSEWRITEMEMMAP()", 0));
}

}  // namespace
}  // namespace kep
