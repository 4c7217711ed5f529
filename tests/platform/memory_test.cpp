#include "platform/memory.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <memory>
#include <vector>

namespace kep {
namespace {

long PageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

/// 64 MB in blocks of the size of a program's steps, each written to.
std::vector<std::unique_ptr<char[]>> Blocks() {
    std::vector<std::unique_ptr<char[]>> blocks(64 * 1024);
    for (auto& block : blocks) {
        block = std::make_unique<char[]>(1024);
        block[0] = 1;
    }
    return blocks;
}

// A program freed and another of its size read takes the same pages again, and a large block
// comes from them too.
TEST(HoldFreedMemory, MemoryFreedIsTakenAgainWithoutFaults) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers bring an allocator of their own, which keeps its own pages";
#endif
    HoldFreedMemory();
    auto blocks = Blocks();
    auto large = std::make_unique<char[]>(16 * 1024 * 1024);
    blocks.clear();
    large.reset();

    const long before = PageFaults();
    blocks = Blocks();
    large = std::make_unique<char[]>(16 * 1024 * 1024);
    large[0] = 1;
    large[8 * 1024 * 1024] = 1;
    // A fresh 64 MB would fault 16,384 pages in.
    EXPECT_LT(PageFaults() - before, 200);
}

}  // namespace
}  // namespace kep
