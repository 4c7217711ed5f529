/*
 * Checks that process chains survive saving and loading, and that a damaged file is refused as a
 * whole. One test saves to a temporary folder and loads the result; the other two load bytes put
 * together by hand, so they hold the file layout fixed apart from the saving code. The hand-made
 * file is valid by default, and a test spoils it by changing one field or cutting it off. Chains
 * are compared as lists of text that cover name, comment, order and values together.
 */
#include "support/picture/process_chain_file.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "tests/kit/platform/hand_bytes.h"
#include "tests/kit/platform/temp_installation.h"

namespace kep {
namespace {

using testing::ElementsAre;

/// The chain's name, comment, and each operation with its value.
std::vector<std::string> Described(const CProcess& chain) {
    std::vector<std::string> lines{chain.m_name, chain.m_comment};
    for (int n = 0; n < chain.GetCount(); ++n) {
        const ProcessEntry& entry = chain.GetAt(n);
        // std::to_string writes six decimals, so 180.5 becomes "180.500000" and a difference
        // beyond the sixth decimal goes unseen.
        lines.push_back(std::to_string(static_cast<int>(entry.kind)) + " " +
                        std::to_string(entry.value));
    }
    return lines;
}

/// What a file of the first version holds: the current chain, then chains 1 to 10, of which
/// only the first has anything, so many operations of one kind.
struct ChainFile {
    std::uint16_t version = 1;
    std::int32_t current = 7;
    std::uint16_t operations = 2;
    std::uint16_t kind = 9;

    Bytes Written() const {
        HandBytes file;
        file.U16(version).I32(current).Str("Burrs").Str("for the cast parts").U16(operations);
        // Values count up from 50, so a wrong order shows. As many operations follow as the count
        // says, so a count above the capacity is not also a file that ends too early.
        for (std::uint16_t n = 0; n < operations; ++n)
            file.U16(kind).F64(50.0 + n);
        for (int chain = 2; chain <= ProcessChains::kLast; ++chain)
            file.Str("").Str("").U16(0);
        return file.bytes;
    }
};

TEST(ProcessChainFile, KeepsEveryChainAndTheCurrentOneButNotTheDefaults) {
    ProcessChains chains;
    CProcess& third = chains.Get(3);
    third.m_name = "Dark parts";
    third.m_comment = "raise, then sharpen";
    ASSERT_TRUE(third.Add({ProcessKind::Brightness, 40}));
    ASSERT_TRUE(third.Add({ProcessKind::GammaCorrect, 180.5}));
    ASSERT_TRUE(third.Add({ProcessKind::Sharpen, 25}));
    ASSERT_TRUE(chains.Get(10).Add({ProcessKind::Median, 5}));
    chains.SetCurrent(3);
    TempFolder folder;
    ASSERT_TRUE(SaveProcessChains(folder / "process.pst", chains));

    ProcessChains loaded;
    // The saved chain has no such entry, so loading must replace chain 3 rather than add to it.
    ASSERT_TRUE(loaded.Get(3).Add({ProcessKind::Hue, 90}));
    ASSERT_EQ(LoadProcessChains(folder / "process.pst", loaded), LoadResult::Loaded);
    EXPECT_EQ(loaded.GetCurrent(), 3);
    for (int number = 0; number <= ProcessChains::kLast; ++number)
        EXPECT_EQ(Described(loaded.Get(number)), Described(chains.Get(number))) << number;
    // Chain 0 is not in the file; it must still hold its one entry per kind.
    EXPECT_EQ(loaded.Get(0).GetCount(), kProcessKinds);
    EXPECT_EQ(LoadProcessChains(folder / "none.pst", loaded), LoadResult::Missing);
}

TEST(ProcessChainFile, ReadsAHandWrittenFile) {
    ProcessChains chains;
    ASSERT_EQ(LoadProcessChains(ChainFile{}.Written(), chains), LoadResult::Loaded);
    EXPECT_EQ(chains.GetCurrent(), 7);
    EXPECT_THAT(Described(chains.Get(1)),
                ElementsAre("Burrs", "for the cast parts", "9 50.000000", "9 51.000000"));
    EXPECT_THAT(Described(chains.Get(2)), ElementsAre("", ""));
}

TEST(ProcessChainFile, RefusesADamagedFileWholeAndChangesNothing) {
    const auto cutShort = [] {
        Bytes bytes = ChainFile{}.Written();
        // Version and current chain take 6 bytes and the two texts 23 characters, so byte 30 comes
        // before the operation count is complete.
        bytes.resize(30);
        return bytes;
    };
    const std::pair<const char*, Bytes> damaged[] = {
        {"more operations than a chain holds",
         ChainFile{.operations = CProcess::kCapacity + 1}.Written()},
        {"an unknown operation", ChainFile{.kind = kProcessKinds}.Written()},
        {"no such chain", ChainFile{.current = ProcessChains::kLast + 1}.Written()},
        {"a negative chain", ChainFile{.current = -1}.Written()},
        {"no version", ChainFile{.version = 0}.Written()},
        {"cut short", cutShort()},
    };
    for (const auto& [what, bytes] : damaged) {
        ProcessChains chains;
        // Name and current chain differ from the file's "Burrs" and 7, so a load that stops half
        // way shows.
        chains.Get(1).m_name = "Kept";
        chains.SetCurrent(2);
        EXPECT_EQ(LoadProcessChains(bytes, chains), LoadResult::Damaged) << what;
        EXPECT_EQ(chains.GetCurrent(), 2) << what;
        EXPECT_THAT(Described(chains.Get(1)), ElementsAre("Kept", "")) << what;
    }
}

}  // namespace
}  // namespace kep
