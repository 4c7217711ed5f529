/*
 * Saves real files in temporary folders and interrupts the saves: by a limit on file size, by
 * killing the process, or by taking away the right to write in the folder. After each interruption
 * the tests read the file back, and it must hold the old or the new content whole. Many also list
 * the folder, because a save works through a locked temporary beside its target that may be left
 * behind. Saves that are to die run in child processes, so the test itself lives on to look at the
 * result. The remaining tests cover stored paths, the profile's text format and the lock that
 * admits one running copy.
 */
#include "platform/files/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <random>
#include <stdexcept>
#include <thread>

#include "platform/archive/archive_file.h"
#include "platform/files/paths.h"
#include "platform/files/profile.h"
#include "tests/kit/platform/size_limit.h"
#include "tests/kit/platform/temp_installation.h"

namespace kep {
namespace {

namespace fs = std::filesystem;

TEST(SaveFile, AFailureAtAnyByteLeavesTheOldFileAndNoLitter) {
    const TempFolder folder;
    const fs::path file = folder.Write("part.prg", "old");
    const std::string_view content = "a new program";
    // Every room from 0 to 12 bytes is too small for the 13 bytes of content, so the save is cut
    // at each possible place.
    for (std::size_t room = 0; room < content.size(); ++room) {
        bool reportedSuccess = true;
        {
            // With the signal ignored, reaching the limit comes back as a failed write instead of
            // ending the process. The inner block ends the limit before the checks run.
            const SizeLimit full{room, SIG_IGN};
            reportedSuccess =
                SaveFile(file, AsBytes(content)) || AppendFile(file, AsBytes(content));
        }
        EXPECT_FALSE(reportedSuccess);
        EXPECT_EQ(folder.Read("part.prg"), "old");
    }
    EXPECT_EQ(std::distance(fs::directory_iterator{folder.Path()}, {}), 1);
}

// A save made as it is written may stop after some of it reached the disk, by its own failure or
// the disk's.
TEST(SaveFile, ASaveInPiecesThatStopsHalfWayLeavesTheOldFileAndNoLitter) {
    const TempFolder folder;
    const fs::path file = folder.Write("part.prg", "old");
    // Makes a writer that hands over five bytes and then does whatever `rest` does, so a test can
    // choose how the save ends once data has been passed on.
    const auto firstPieceThen = [](const std::function<bool()>& rest) {
        return [rest](const ByteSink& sink) { return sink(AsBytes("a new")) && rest(); };
    };
    EXPECT_FALSE(SaveFileInPieces(file, firstPieceThen([] { return false; })));
    // The exception must reach the caller, and the temporary must still be cleared on its way out.
    EXPECT_THROW((void)SaveFileInPieces(
                     file, firstPieceThen([]() -> bool { throw std::runtime_error{"stop"}; })),
                 std::runtime_error);
    {
        // Seven bytes let the first piece of five through and stop the second, which would bring
        // the file to thirteen.
        const SizeLimit full{7, SIG_IGN};
        EXPECT_FALSE(SaveFileInPieces(file, [](const ByteSink& sink) {
            return sink(AsBytes("a new")) && sink(AsBytes(" program"));
        }));
    }
    EXPECT_EQ(folder.Read("part.prg"), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator{folder.Path()}, {}), 1);

    // The same writer succeeds here, which shows that the failures above came from how it ended
    // and not from the first piece.
    ASSERT_TRUE(SaveFileInPieces(file, firstPieceThen([] { return true; })));
    EXPECT_EQ(folder.Read("part.prg"), "a new");
}

TEST(SaveFile, AProcessKilledHalfWayLeavesTheOldFile) {
    const TempFolder folder;
    const fs::path file = folder.Write("part.prg", "old");
    const auto save = [&] {
        // The handler kills the process from within the write that passes five bytes, so no
        // clean-up code gets to run. Only the old content is checked, since a dead process cannot
        // remove its temporary.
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
    // The text goes through the link into the real file. The degree sign becomes the single byte
    // B0, a bare line feed gains a carriage return, and the pair already there is not doubled.
    ASSERT_TRUE(SaveText(folder / "link", "1°\n2\r\n"));
    EXPECT_EQ(folder.Read("real"), "1\xB0\r\n2\r\n");
    // A replaced file would get the permissions of a new one unless the save carried the old ones
    // over.
    EXPECT_EQ(fs::status(folder / "real").permissions(), fs::perms::owner_all);
    EXPECT_EQ(ReadLines(folder / "link"), (std::vector<std::string>{"1°", "2"}));

    mkfifo((folder / "pipe").c_str(), 0600);
    // Opening a pipe with nobody at its other end can block for ever, so the calls must refuse it
    // rather than wait. The others are a folder and a path whose folder does not exist.
    for (const char* name : {"pipe", ".", "no/folder"}) {
        EXPECT_FALSE(SaveText(folder / name, "x")) << name;
        EXPECT_FALSE(ReadFile(folder / name)) << name;
    }
}

/// What `save` answers in a child process that the permissions of files bind, as they bind an
/// operator, even when the tests run as the superuser.
bool SavesAsAnOperator(const std::function<bool()>& save) {
    // Rights given up cannot be taken back, so a child gives them up and the test process keeps
    // its own.
    const pid_t child = fork();
    if (child == 0) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        // All sets are zero, which clears every capability, among them the one that lets the
        // superuser pass over file permissions. Version 3 of the call takes two of these
        // structures.
        __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3]{};
        if (syscall(SYS_capset, &header, none) != 0)
            _exit(2);
        // The exit status carries the answer: 1 for saved, 0 for refused, 2 for rights not
        // dropped. _exit skips the exit handlers that the child copied from the test process.
        _exit(save() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child that crashed or kept its rights fails the test here; otherwise it would pass for a
    // save that was refused.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) < 2)
        << "the child could not drop its rights";
    return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

TEST(SaveFile, EverySaverFailsInAReadOnlyFolderAndLeavesTheOldFile) {
    const TempFolder folder;
    const fs::path file = folder.Write("part.prg", "old");
    // The view is a temporary, but the characters belong to a string literal, so the bytes stay
    // valid for the savers that run later.
    const auto bytes = AsBytes(std::string_view{"a new program"});
    const std::vector<std::pair<const char*, std::function<bool()>>> savers{
        {"file", [&] { return SaveFile(file, bytes); }},
        {"text", [&] { return SaveText(file, "a new program\n"); }},
        {"archive",
         [&] {
             return SaveArchive(file, [](Archive& ar) {
                 std::int32_t number = 7;
                 ar(number);
             });
         }},
        {"new file", [&] { return SaveFile(folder / "new.prg", bytes); }},
    };
    // Only the folder loses its write permission, so a saver that fell back on writing over the
    // old file in place would show in its content.
    fs::permissions(folder.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    for (const auto& [name, save] : savers)
        EXPECT_FALSE(SavesAsAnOperator(save)) << name;
    // Given back so that the folder can be written again, by the last save below and when it is
    // cleared away.
    fs::permissions(folder.Path(), fs::perms::owner_all);

    EXPECT_EQ(folder.Read("part.prg"), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator{folder.Path()}, {}), 1);
    // The counterpart: in the same kind of child the save works once the folder is writable, so
    // the refusals came from the folder.
    EXPECT_TRUE(SavesAsAnOperator([&] { return SaveFile(file, bytes); }));
}

TEST(SaveFile, AProcessKilledAtAnyMomentLeavesAWholeFile) {
    // Large enough that a save takes a while, so that the kills fall in every part of it.
    const std::string first(1 << 20, 'a');
    // Same length but another letter, so a mixture of the two saves would differ from both
    // strings.
    const std::string second(1 << 20, 'b');
    const TempFolder folder;
    const fs::path file = folder / "part.prg";
    // Saved here first, so that every child starts from what this process has drawn: a killed
    // child's temporary must not stand in the way of the next child's save.
    ASSERT_TRUE(SaveFile(file, AsBytes(first)));
    std::mt19937 random{7};
    std::uniform_int_distribution<int> delay{0, 30'000};
    for (int kill = 0; kill < 40; ++kill) {
        const pid_t child = fork();
        if (child == 0) {
            // Successive rounds write different content, and the loop is left only when a save
            // fails. A child that ended by itself instead of by the signal therefore tells of a
            // failed save.
            for (int round = 0;; ++round)
                if (!SaveFile(file, AsBytes(round % 2 ? first : second)))
                    _exit(1);
        }
        // Up to 30 milliseconds, drawn from a fixed seed, so the delays are the same in each run
        // though the moments they hit are not.
        std::this_thread::sleep_for(std::chrono::microseconds{delay(random)});
        ::kill(child, SIGKILL);
        int status = 0;
        // Once the child has been waited for it can no longer change the file, so the read below
        // sees the final state.
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saves failed";
        const std::string content = folder.Read("part.prg");
        ASSERT_TRUE(content == first || content == second)
            << "kill " << kill << " left " << content.size() << " bytes";
    }
}

std::vector<std::string> NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator{folder})
        names.push_back(entry.path().filename().string());
    // The order in which a folder is listed is unspecified; sorting lets the names be compared
    // with a fixed list.
    std::ranges::sort(names);
    return names;
}

/// Whether a file beside `file` is locked by someone else, as a save locks its temporary.
bool HoldsATemporary(const fs::path& file) {
    for (const auto& entry : fs::directory_iterator{file.parent_path()}) {
        if (entry.path() == file)
            continue;
        const int probe = open(entry.path().c_str(), O_RDONLY);
        // The entry may have been renamed or removed since it was listed.
        if (probe < 0)
            continue;
        // The lock belongs to the open file, so this separate opening conflicts with the holder's.
        // LOCK_NB answers at once instead of waiting, and a lock gained by the probe goes again
        // with close.
        const bool locked = flock(probe, LOCK_EX | LOCK_NB) != 0;
        close(probe);
        if (locked)
            return true;
    }
    return false;
}

/// A child whose save is stuck half way, as on a disk that hangs; it dies with the object.
class SaveInProgress {
public:
    explicit SaveInProgress(const fs::path& file) : m_child{fork()} {
        if (m_child == 0) {
            // The sixth byte calls a handler that sleeps, so the child stays inside its write with
            // the temporary present and locked.
            const SizeLimit hang{5, [](int) { pause(); }};
            _exit(SaveFile(file, AsBytes("a new program")) ? 0 : 1);
        }
        // Until its temporary is there and locked: a sweep in between may rightly take it.
        while (!HoldsATemporary(file))
            std::this_thread::sleep_for(std::chrono::milliseconds{1});
    }
    // Waiting after the kill makes sure that the child and its lock are gone. The child never gets
    // here itself, as its constructor ends in _exit; its own m_child is 0, and kill would then
    // reach the whole process group.
    ~SaveInProgress() {
        kill(m_child, SIGKILL);
        waitpid(m_child, nullptr, 0);
    }

private:
    pid_t m_child;
};

TEST(SaveFile, TheCopyThatTakesTheInstallationClearsWhatKilledSavesLeft) {
    TempInstallation home;
    ASSERT_TRUE(home->LockForThisCopy());
    const fs::path file = home.Write("Program/part.prg", "old");
    // One target exists already and the other lies in a new folder two levels down, so the sweep
    // has to look into subfolders too.
    for (const fs::path& target : {file, home / "Result/deep/y.txt"}) {
        MakeFolder(target.parent_path());
        const auto save = [&] {
            const SizeLimit fatal{2, [](int) { std::raise(SIGKILL); }};
            return SaveFile(target, AsBytes("a new program"));
        };
        EXPECT_EXIT(save(), testing::KilledBySignal(SIGKILL), "");
    }
    ASSERT_EQ(NamesIn(home / "Program").size(), 2) << "the killed save left no temporary";
    // These three come close to a temporary's name such as .kep-1.tmp, but have another ending, a
    // word for the number, or no leading dot.
    home.Write("Program/.kep-notes.txt", "not ours");
    home.Write("Program/.kep-notes.tmp", "not ours");
    home.Write("Program/kep-1.tmp", "not ours");
    // Nor is what lies outside the installation, whatever leads there.
    const TempFolder outside;
    // This one has the very name of a temporary, and is reached from inside both through a linked
    // folder and through a linked file.
    const fs::path stranger = outside.Write(".kep-1.tmp", "not ours");
    fs::create_directory_symlink(outside.Path(), home / "Result/elsewhere");
    fs::create_symlink(stranger, home / "Result/.kep-2.tmp");

    // A second copy, refused, touches nothing.
    EXPECT_FALSE(Installation{home.Path()}.LockForThisCopy());
    // The program, the killed save's temporary and the three files that are not ours.
    EXPECT_EQ(NamesIn(home / "Program").size(), 5);

    home.Restart();
    const fs::path busy = home.Write("Image/busy.bmp", "old");
    // Started before the lock is taken, because taking it is what sweeps. The sweep then meets a
    // temporary that is still locked and must leave it.
    const SaveInProgress going{busy};
    ASSERT_TRUE(home->LockForThisCopy());
    EXPECT_EQ(
        NamesIn(home / "Program"),
        (std::vector<std::string>{".kep-notes.tmp", ".kep-notes.txt", "kep-1.tmp", "part.prg"}));
    EXPECT_EQ(NamesIn(home / "Result/deep"), std::vector<std::string>{});
    EXPECT_EQ(NamesIn(home / "Image").size(), 2) << "a save still going on lost its temporary";
    EXPECT_EQ(home.Read("Program/part.prg"), "old");
    EXPECT_TRUE(fs::exists(stranger));
}

TEST(Paths, StoredPathsFindTheRealFile) {
    TempInstallation home;
    const fs::path picture = home.Write("Image/Lot 7/Good.bmp", "");
    // The old installation folder is replaced by the present one, and the rest is matched without
    // regard to case against the names on disk.
    EXPECT_EQ(RealPath(R"(C:\Program Files\kep\IMAGE\lot 7\good.BMP)"), picture);
    EXPECT_EQ(RealPath(R"(LOT 7\GOOD.BMP)", home->ImageFolder()), picture);
    // A path that already names a real file is returned as it is, and the base folder given with
    // it plays no part.
    EXPECT_EQ(RealPath(picture.string(), "/elsewhere"), picture);
    // Nothing by this name has been written here, so there is no spelling on disk to adopt and the
    // stored one is kept.
    EXPECT_EQ(RealPath(R"(d:\Data\New.txt)"), home / "Data/New.txt");
}

TEST(Paths, ANameFromOutsideCannotLeaveItsFolder) {
    // The step up cancels the folder before it, and the two dots within a..b.bmp are part of a
    // name.
    EXPECT_EQ(PathInside("/kep", R"(lot\..\a..b.bmp)"), "/kep/a..b.bmp");
    // An empty name, a step above the folder, and paths that start from a root or a drive are
    // refused. In lot/../../a the second step up is the one that leaves.
    for (const char* name : {"", "..", R"(..\a)", "lot/../../a", "/etc/a", R"(\a)", R"(C:\a)"})
        EXPECT_EQ(PathInside("/kep", name), std::nullopt) << name;
}

TEST(Profile, IsBlindToCaseAndKeepsWhatItDoesNotKnow) {
    const TempFolder folder;
    Profile profile{
        folder.Write("kep.ini", "; mine\r\n[General]\r\nUnit = 1\r\nOdd=x\r\ngarbage\r\n")};
    EXPECT_EQ(profile.GetInt("GENERAL", "unit"), 1);
    // The key is there, but x is not a number, so the default is returned.
    EXPECT_EQ(profile.GetInt("General", "Odd", 5), 5);
    profile.WriteInt("general", "UNIT", 3);
    profile.WriteString("Output", "Separator", " ");
    // Written as it stands, the line break would open a second [General] section; it is stored as
    // a space.
    profile.WriteString("Output", "Title", "a\n[General]");
    ASSERT_TRUE(profile.Save());

    // The comment, the unreadable line and the odd key survive in place, Unit keeps its first
    // spelling, and the new section goes to the end.
    EXPECT_EQ(folder.Read("kep.ini"),
              "; mine\n[General]\nUnit=3\nOdd=x\ngarbage\n"
              "[Output]\nSeparator=\" \"\nTitle=a [General]\n");
    // The quotes put round the lone space on saving are what lets it come back as a value.
    EXPECT_EQ(Profile{folder / "kep.ini"}.GetString("Output", "Separator"), " ");
}

// A file written by hand may end without a line end, and so may the end of a cut one: the last
// line is read as it stands, and noted.
TEST(Profile, ALastLineWithoutItsEndIsReadAndNoted) {
    const TempFolder folder;
    const Profile unended{folder.Write("kep.ini", "[Optics]\nCurLens=2\nPixelX=0.0004")};
    EXPECT_EQ(unended.GetString("Optics", "PixelX"), "0.0004");
    EXPECT_EQ(unended.GetInt("Optics", "CurLens"), 2);
    EXPECT_EQ(unended.Damage().unended, "Optics/PixelX");
    EXPECT_THAT(unended.Damage().lost, testing::IsEmpty());
    // The same last line with its line end counts as undamaged, so the note depends on the missing
    // end alone.
    EXPECT_FALSE(Profile{folder.Write("whole.ini", "[Optics]\nPixelX=0.0004\n")}.Damage().Any());
}

TEST(Installation, DescribesTheMachineAndAdmitsOneCopy) {
    TempInstallation home{"[Machine]\nModel=3000\nStage=Simulated\n"};
    const MachineDescription machine = Installation::Current().Machine();
    EXPECT_EQ(machine.model, 3000);
    // The text above names neither the type code nor the laser, so both values are supplied
    // without it.
    EXPECT_EQ(machine.typeCode, 7);
    EXPECT_EQ(machine.stage, Fitted::Simulated);
    EXPECT_EQ(machine.laser, Fitted::None);

    ASSERT_TRUE(home->LockForThisCopy());
    // The lock holds even between two objects in one process; after the restart it is free to be
    // taken again.
    EXPECT_FALSE(Installation{home.Path()}.LockForThisCopy());
    home.Restart();
    EXPECT_TRUE(Installation{home.Path()}.LockForThisCopy());
}

}  // namespace
}  // namespace kep
