#include "platform/files/files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include "platform/files/paths.h"
#include "platform/files/profile.h"
#include "tests/kit/platform/temp_installation.h"

namespace kep {
namespace {

namespace fs = std::filesystem;

/// Writes beyond `bytes` fail, as on a full disk, or else kill the process.
class SizeLimit {
public:
    SizeLimit(rlim_t bytes, sighandler_t whenExceeded)
        : m_handler{std::signal(SIGXFSZ, whenExceeded)} {
        getrlimit(RLIMIT_FSIZE, &m_old);
        const rlimit limit{bytes, m_old.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~SizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    sighandler_t m_handler;
    rlimit m_old{};
};

TEST(SaveFile, AFailureAtAnyByteLeavesTheOldFileAndNoLitter) {
    const TempFolder folder;
    const fs::path file = folder.Write("part.prg", "old");
    const std::string_view content = "a new program";
    for (std::size_t room = 0; room < content.size(); ++room) {
        bool reportedSuccess = true;
        {
            const SizeLimit full{room, SIG_IGN};
            reportedSuccess =
                SaveFile(file, AsBytes(content)) || AppendFile(file, AsBytes(content));
        }
        EXPECT_FALSE(reportedSuccess);
        EXPECT_EQ(folder.Read("part.prg"), "old");
    }
    EXPECT_EQ(std::distance(fs::directory_iterator{folder.Path()}, {}), 1);
}

TEST(SaveFile, AProcessKilledHalfWayLeavesTheOldFile) {
    const TempFolder folder;
    const fs::path file = folder.Write("part.prg", "old");
    const auto save = [&] {
        const SizeLimit fatal{5, [](int) { std::raise(SIGKILL); }};
        return SaveFile(file, AsBytes("a new program"));
    };
    EXPECT_EXIT(save(), testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(folder.Read("part.prg"), "old");
}

TEST(SaveFile, KeepsLinksAndPermissionsAndReplacesOnlyFiles) {
    const TempFolder folder;
    fs::permissions(folder.Write("real", "old"), fs::perms::owner_all);
    fs::create_symlink("real", folder / "link");
    ASSERT_TRUE(SaveText(folder / "link", "1°\n2\r\n"));
    EXPECT_EQ(folder.Read("real"), "1\xB0\r\n2\r\n");
    EXPECT_EQ(fs::status(folder / "real").permissions(), fs::perms::owner_all);
    EXPECT_EQ(ReadLines(folder / "link"), (std::vector<std::string>{"1°", "2"}));

    mkfifo((folder / "pipe").c_str(), 0600);
    for (const char* name : {"pipe", ".", "no/folder"}) {
        EXPECT_FALSE(SaveText(folder / name, "x")) << name;
        EXPECT_FALSE(ReadFile(folder / name)) << name;
    }
}

TEST(Paths, StoredPathsFindTheRealFile) {
    TempInstallation home;
    const fs::path picture = home.Write("Image/Lot 7/Good.bmp", "");
    EXPECT_EQ(RealPath(R"(C:\Program Files\kep\IMAGE\lot 7\good.BMP)"), picture);
    EXPECT_EQ(RealPath(R"(LOT 7\GOOD.BMP)", home->ImageFolder()), picture);
    EXPECT_EQ(RealPath(picture.string(), "/elsewhere"), picture);
    EXPECT_EQ(RealPath(R"(d:\Data\New.txt)"), home / "Data/New.txt");
}

TEST(Paths, ANameFromOutsideCannotLeaveItsFolder) {
    EXPECT_EQ(PathInside("/kep", R"(lot\..\a..b.bmp)"), "/kep/a..b.bmp");
    for (const char* name : {"", "..", R"(..\a)", "lot/../../a", "/etc/a", R"(\a)", R"(C:\a)"})
        EXPECT_EQ(PathInside("/kep", name), std::nullopt) << name;
}

TEST(Profile, IsBlindToCaseAndKeepsWhatItDoesNotKnow) {
    const TempFolder folder;
    Profile profile{
        folder.Write("kep.ini", "; mine\r\n[General]\r\nUnit = 1\r\nOdd=x\r\ngarbage\r\n")};
    EXPECT_EQ(profile.GetInt("GENERAL", "unit"), 1);
    EXPECT_EQ(profile.GetInt("General", "Odd", 5), 5);
    profile.WriteInt("general", "UNIT", 3);
    profile.WriteString("Output", "Separator", " ");
    profile.WriteString("Output", "Title", "a\n[General]");
    ASSERT_TRUE(profile.Save());

    EXPECT_EQ(folder.Read("kep.ini"),
              "; mine\n[General]\nUnit=3\nOdd=x\ngarbage\n"
              "[Output]\nSeparator=\" \"\nTitle=a [General]\n");
    EXPECT_EQ(Profile{folder / "kep.ini"}.GetString("Output", "Separator"), " ");
}

TEST(Installation, DescribesTheMachineAndAdmitsOneCopy) {
    TempInstallation home{"[Machine]\nModel=3000\nStage=Simulated\n"};
    const MachineDescription machine = Installation::Current().Machine();
    EXPECT_EQ(machine.model, 3000);
    EXPECT_EQ(machine.typeCode, 7);
    EXPECT_EQ(machine.stage, Fitted::Simulated);
    EXPECT_EQ(machine.laser, Fitted::None);

    ASSERT_TRUE(home->LockForThisCopy());
    EXPECT_FALSE(Installation{home.Path()}.LockForThisCopy());
    home.Restart();
    EXPECT_TRUE(Installation{home.Path()}.LockForThisCopy());
}

}  // namespace
}  // namespace kep
