// The kept cases of the fuzz targets, each read by its family's entry. A case that crashes, hangs
// or leaks fails here under the sanitizers of the build.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/output/link_settings.h"
#include "fuzz/entries/families.h"
#include "fuzz/entries/machine.h"
#include "platform/bytes.h"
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

/// What an input may change on the machine and that the next input must not find.
struct MachineState {
    explicit MachineState(Workstation& machine)
        : stage{machine.Stage().TruePosition()},
          topLight{machine.Stage().GetLightTop()},
          bottomLight{machine.Stage().GetLightBot()},
          zoom{machine.engine.GetCurZoomIndex()},
          unitFactor{machine.Control().unitFactor},
          port{machine.engine.TCPIPGetStruct().port},
          lines{machine.engine.GetTotal()},
          mode{machine.engine.GetMode()} {}
    bool operator==(const MachineState&) const = default;

    StagePosition stage;
    int topLight;
    int bottomLight;
    int zoom;
    double unitFactor;
    std::uint16_t port;
    int lines;
    WorkMode mode;
};

TEST(Replay, EachInputFindsTheMachineAsItWasMade) {
    Workstation& machine = Machine();
    const MachineState made{machine};
    // A program in millimetres that leaves a step, the stage at a circle and other lights.
    constexpr std::string_view kMovesAndLights =
        "PROGRAM\r\n"
        "UNIT 1\r\n"
        "CONTROL.LIGHTS 0, 85, 40\r\n"
        "CONTROL.MOVEALLABS 40, 30, 2\r\n"
        "EDGE1 = TOOL.CIRCLE 0, 0, 2, 0, 0, 125, 175, 0, 0, 1, 0\r\n"
        "END\r\n";
    ReadTextPrograms(AsBytes(kMovesAndLights));
    // What a peer's command or another installation's settings change.
    machine.engine.SetZoomIndex(made.zoom + 1);
    machine.Control().unitFactor = 25.4;
    machine.engine.TCPIPGetStruct().port = made.port + 1;

    const MachineState left{machine};
    ASSERT_NE(left.stage, made.stage);
    ASSERT_NE(left.bottomLight, made.bottomLight);
    ASSERT_NE(left.zoom, made.zoom);
    ASSERT_NE(left.unitFactor, made.unitFactor);
    ASSERT_NE(left.port, made.port);
    ASSERT_NE(left.lines, made.lines);
    EXPECT_EQ(MachineState{Machine()}, made);
}

TEST(Replay, AWaitingGetMsgStepTakesEachLineFromItsPeer) {
    Workstation& machine = Machine();
    // The third of the peers' readers; the second message moves the stage where the first did not.
    constexpr std::string_view kMessages =
        "\x02PROGRAM.TOTALLINE\nPROGRAM.MOVEABS(MCS,0.3,0.2,?)\n";
    ReadRemoteCommands(AsBytes(kMessages));
    const StagePosition at = machine.Stage().TruePosition();
    EXPECT_NEAR(at[0], 0.3, 1e-4);
    EXPECT_NEAR(at[1], 0.2, 1e-4);
}

TEST(Replay, AHostileInputStartsNoProgram) {
    EXPECT_FALSE(StartProgram("true", {}));
}

}  // namespace
}  // namespace kep::fuzz
