/*
 * Checks named shared memory from both sides: through SharedMemory, and through the files under
 * /dev/shm that cat, dd, stat and chown reach without it. The tests cover access rights, writes
 * from outside, the lifetime of an object, its size and its owner.
 */
#include "platform/links/shared_memory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "platform/links/process.h"
#include "tests/kit/platform/temp_installation.h"

namespace kep {
namespace {

// Objects are visible system-wide, so the name carries the test's own word and the process id to
// keep tests and parallel runs apart.
std::string UniqueName(std::string_view what) {
    return fmt::format("kepTest{}{}", what, getpid());
}

// On this system the objects are the files of /dev/shm, through which other programs reach them.
std::filesystem::path ObjectFile(std::string_view name) {
    // The object name brings its own leading slash: "ShareIn" becomes /dev/shm/ShareIn.
    return "/dev/shm" + SharedMemoryName(name);
}

TEST(SharedMemory, IsSeenByAnotherProgramAndReadableByTheUserAlone) {
    const std::string name = UniqueName("Seen");
    std::optional<SharedMemory> made = SharedMemory::OpenOrCreate(name, 4);
    ASSERT_TRUE(made);
    std::memcpy(made->Bytes().data(), "kep!", 4);

    std::optional<ChildProcess> reader =
        ChildProcess::Start("cat", std::array{ObjectFile(name).string()});
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->Wait(10s), 0);
    EXPECT_EQ(reader->Output(), "kep!");

    struct stat status {};
    ASSERT_EQ(stat(ObjectFile(name).c_str(), &status), 0);
    // The mask drops the file type bits; what is left is read and write for the owner and nothing
    // for others.
    EXPECT_EQ(status.st_mode & 0777, 0600);
}

TEST(SharedMemory, AWriteOfAnotherProgramArrives) {
    const std::string name = UniqueName("Written");
    const std::optional<SharedMemory> made = SharedMemory::OpenOrCreate(name, 4);
    ASSERT_TRUE(made);
    const TempFolder folder;
    // The explicit length keeps the three zero bytes, at the first of which the literal would
    // otherwise end.
    const std::filesystem::path bytes = folder.Write("value", std::string{"\x07\0\0\0", 4});
    // Without conv=notrunc dd would first cut the object to nothing while `made` still has it
    // mapped.
    std::optional<ChildProcess> writer = ChildProcess::Start(
        "dd", std::array<std::string, 4>{"if=" + bytes.string(), "of=" + ObjectFile(name).string(),
                                         "conv=notrunc", "status=none"});
    ASSERT_TRUE(writer);
    ASSERT_EQ(writer->Wait(10s), 0);
    const std::optional<SharedMemory> opened = SharedMemory::OpenExisting(name, 4);
    ASSERT_TRUE(opened);
    EXPECT_EQ(std::to_integer<int>(opened->Bytes()[0]), 7);
    EXPECT_EQ(std::to_integer<int>(made->Bytes()[0]), 7);
}

TEST(SharedMemory, OpensOnlyWhatExistsInFullAndGoesWithItsMaker) {
    const std::string name = UniqueName("Gone");
    EXPECT_FALSE(SharedMemory::OpenExisting(name, 4));
    EXPECT_FALSE(SharedMemory::OpenOrCreate("", 4));
    {
        const std::optional<SharedMemory> made = SharedMemory::OpenOrCreate(name, 4);
        ASSERT_TRUE(made);
        // The object holds 4 bytes, so a request for 8 is refused.
        EXPECT_FALSE(SharedMemory::OpenExisting(name, 8));
        // A second call joins the existing object, as the byte written through one handle and read
        // through the other shows.
        std::optional<SharedMemory> again = SharedMemory::OpenOrCreate(name, 4);
        ASSERT_TRUE(again);
        again->Bytes()[0] = std::byte{5};
        EXPECT_EQ(made->Bytes()[0], std::byte{5});
    }
    EXPECT_FALSE(SharedMemory::OpenExisting(name, 4));
}

TEST(SharedMemory, RefusesAnObjectOfAnotherUser) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only an administrator can give an object away";
    const std::string name = UniqueName("Foreign");
    std::optional<SharedMemory> made = SharedMemory::OpenOrCreate(name, 4);
    ASSERT_TRUE(made);
    constexpr uid_t kNobody = 65534;
    // `made` keeps its mapping and only the owner changes. Root could open the file regardless, so
    // the refusal has to come from a check of the owner.
    ASSERT_EQ(chown(ObjectFile(name).c_str(), kNobody, kNobody), 0);
    EXPECT_FALSE(SharedMemory::OpenExisting(name, 4));
    EXPECT_FALSE(SharedMemory::OpenOrCreate(name, 4));
}

TEST(SharedMemory, NamesKeepToOneObject) {
    EXPECT_EQ(SharedMemoryName("ShareIn"), "/ShareIn");
    // Slashes inside a name become underscores, so it stays a single file name and the dots lead
    // nowhere.
    EXPECT_EQ(SharedMemoryName("a/../b"), "/a_.._b");
}

}  // namespace
}  // namespace kep
