/*
 * Drives the commands that save and open laser data in a simulated program, with a scripted
 * desktop standing in for the operator. The save tests compare the command's file, byte for byte,
 * with what an area writes when it is given the form directly. The open tests go the other way:
 * they store an area, load it by command and look for one known value in the engine. A file choice
 * must be queued before the command that uses it, because the command has finished by the time the
 * checks run.
 */
#include <gmock/gmock.h>

#include "engine/devices/laser_area.h"
#include "platform/files/files.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/engine/laser_scan.h"

namespace kep {
namespace {

class LaserDataCommands : public ProgramTest {
protected:
    void SetUp() override { Start({.model = 3000, .simulated = true}); }

    static std::filesystem::path ProgramFolder() { return Doc().GetProgramFolder(); }

    /// What the area writes by itself in that form.
    std::string Written(LaserFileFormat format, LaserTextLayout layout) const {
        // This is a fresh area, not the engine's, so the comparison holds only as long as
        // Scanned() gives the same data at each call.
        const CLaserArea area = Scanned();
        // The name has no extension, so the form can come only from the arguments. Each call
        // writes over the file of the call before.
        const auto file = reference / "scan";
        EXPECT_TRUE(area.SaveArea(file, format, layout));
        return reference.Read("scan");
    }

    TempFolder reference;
};

TEST_F(LaserDataCommands, SaveDataTakesTheFormFromTheNameAndKeepsTheNameAsChosen) {
    Engine().GetLaserArea() = Scanned();
    // This setting decides the layout where the name does not: scan.txt, detail.txt and
    // arrays/tail come out as Positions, while .xyz and .Tai override it.
    Settings().laser.saveFormat = static_cast<int>(LaserTextLayout::Positions);
    const struct {
        const char* name;
        LaserFileFormat format;
        LaserTextLayout layout;
    } cases[] = {
        {"scan.txt", LaserFileFormat::Text, LaserTextLayout::Positions},
        {"scan.xyz", LaserFileFormat::Text, LaserTextLayout::PointCloud},
        {"Scan.Tai", LaserFileFormat::Text, LaserTextLayout::Tai},
        {"scan.arr", LaserFileFormat::RawArray, LaserTextLayout::Table},
        {"SCAN.LSR", LaserFileFormat::Archive, LaserTextLayout::Table},
        // Only the extension counts: neither a folder nor the name's stem picks the form.
        {"old_lsr/scan.xyz", LaserFileFormat::Text, LaserTextLayout::PointCloud},
        {"detail.txt", LaserFileFormat::Text, LaserTextLayout::Positions},
        {"arrays/tail", LaserFileFormat::Text, LaserTextLayout::Positions},
    };
    for (const auto& [name, format, layout] : cases) {
        SCOPED_TRACE(name);
        const auto file = ProgramFolder() / name;
        // Two cases name a folder that does not exist yet. For the others the parent is the
        // program folder itself, so MakeFolder must also succeed on a folder that is already
        // there.
        ASSERT_TRUE(MakeFolder(file.parent_path()));
        desktop.WillChoose(file);
        Command(CommandId::SaveLaserData);
        // Looks for the name exactly as chosen, so an extension added to "arrays/tail" would fail
        // here.
        ASSERT_TRUE(FileExists(file));
        const auto bytes = ReadFile(file).value();
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), Written(format, layout));
    }
}

TEST_F(LaserDataCommands, SaveDataWithoutAScanAsksNothing) {
    Command(CommandId::SaveLaserData);
    // The last folder stays empty as long as no file dialog has been shown.
    EXPECT_TRUE(desktop.LastFolder().empty());
}

TEST_F(LaserDataCommands, OpenLaserDataLoadsAStoredScan) {
    const CLaserArea stored = Scanned();
    ASSERT_TRUE(stored.SaveArea(ProgramFolder() / "part.lsr", LaserFileFormat::Archive));
    desktop.WillChoose(ProgramFolder() / "part.lsr");
    Command(CommandId::OpenLaserData);
    ASSERT_EQ(Engine().GetLaserLineTotal(), 2);
    EXPECT_DOUBLE_EQ(Engine().GetLaserArea().GetAt(1)->GetAt(2)->value, 0.75);
}

// A scan in use may not have been saved: a file that cannot be read leaves it as it was, and the
// operator is told which file that was.
TEST_F(LaserDataCommands, OpenLaserDataKeepsTheScanInUseWhenTheFileCannotBeRead) {
    const CLaserArea stored = Scanned();
    const auto whole = ProgramFolder() / "part.lsr";
    ASSERT_TRUE(stored.SaveArea(whole, LaserFileFormat::Archive));
    desktop.WillChoose(whole);
    Command(CommandId::OpenLaserData);
    ASSERT_EQ(Engine().GetLaserLineTotal(), 2);

    const auto cut = ProgramFolder() / "cut.lsr";
    // The first 100 bytes keep the genuine start of the archive, so the fault shows only when the
    // data runs out.
    home.Write(cut, home.Read(whole).substr(0, 100));
    const auto folder = ProgramFolder() / "folder.lsr";
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    const std::pair<std::filesystem::path, std::string> kFiles[] = {
        {cut, "it is not whole laser data"},
        {folder, "it is a folder"},
    };
    for (const auto& [file, cause] : kFiles) {
        desktop.WillChoose(file);
        Command(CommandId::OpenLaserData);
        EXPECT_THAT(desktop.TakeMessages(),
                    testing::ElementsAre("Fail to open: " + file.string() + ": " + cause));
        // The scan is not loaded again between the cases, so it has to survive both failures in
        // turn.
        ASSERT_EQ(Engine().GetLaserLineTotal(), 2) << file;
        EXPECT_DOUBLE_EQ(Engine().GetLaserArea().GetAt(1)->GetAt(2)->value, 0.75) << file;
    }
}

}  // namespace
}  // namespace kep
