// The kept cases of the fuzz targets, each read by its family's entry. A case that crashes, hangs
// or leaks fails here under the sanitizers of the build.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/entries/families.h"
#include "platform/files/files.h"
#include "platform/links/process.h"

namespace kep::fuzz {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> CasesOf(std::string_view family) {
    std::vector<fs::path> cases;
    const fs::path folder = fs::path{KEP_FUZZ_CASES} / family;
    if (fs::is_directory(folder))
        for (const fs::directory_entry& entry : fs::directory_iterator{folder})
            if (entry.is_regular_file())
                cases.push_back(entry.path());
    std::ranges::sort(cases);
    return cases;
}

class Replay : public testing::TestWithParam<Family> {};

TEST_P(Replay, ReadsEveryKeptCase) {
    const std::vector<fs::path> cases = CasesOf(GetParam().name);
    for (const fs::path& file : cases) {
        SCOPED_TRACE(file.filename().string());
        const auto bytes = ReadFile(file);
        ASSERT_TRUE(bytes);
        GetParam().read(*bytes);
    }
    // The empty input, and the seeds' first bytes alone, reach every reader of the family.
    for (std::uint8_t reader = 0; reader < 16; ++reader)
        GetParam().read(Input{&reader, 1});
    GetParam().read({});
}

INSTANTIATE_TEST_SUITE_P(Families, Replay, testing::ValuesIn(kFamilies),
                         [](const auto& info) { return std::string{info.param.name}; });

TEST(Replay, EveryFamilyKeepsItsCasesInAFolderOfItsName) {
    std::error_code noCases;
    for (const fs::directory_entry& entry : fs::directory_iterator{KEP_FUZZ_CASES, noCases})
        EXPECT_TRUE(FamilyNamed(entry.path().filename().string())) << entry.path().filename();
}

TEST(Replay, AHostileInputStartsNoProgram) {
    EXPECT_FALSE(StartProgram("true", {}));
}

}  // namespace
}  // namespace kep::fuzz
