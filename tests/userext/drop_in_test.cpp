#include "tests/kit/platform/temp_installation.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace kep {
namespace {

namespace fs = std::filesystem;

// A program that is linked to the engine, installed with its libraries beside it.
class InstalledCopy {
public:
    InstalledCopy() {
        fs::create_directory(m_folder / "bin");
        fs::create_directory(m_folder / "lib");
        fs::copy_file(KEP_LISTING_PROGRAM, m_folder / "bin/list");
        fs::copy_file(KEP_RUNNING_PROGRAM, m_folder / "bin/run");
        fs::copy_file(KEP_DRAWING_PROGRAM, m_folder / "bin/draw");
        for (const auto& library : fs::directory_iterator{KEP_LIBRARY_FOLDER})
            fs::create_symlink(library, m_folder / "lib" / library.path().filename());
    }

    void ReplaceLibrary(const fs::path& library) const {
        const fs::path installed = m_folder / "lib" / library.filename();
        ASSERT_TRUE(fs::remove(installed));
        fs::copy_file(library, installed);
    }

    // Binding every symbol at start-up also shows that the library lacks none.
    std::string Run(std::string_view program = "list") const {
        const std::string command = fmt::format("cd '{}' && KEP_HOME=. LD_BIND_NOW=1 bin/{} > out",
                                                m_folder.Path().string(), program);
        EXPECT_EQ(std::system(command.c_str()), 0);
        return m_folder.Read("out");
    }

private:
    TempFolder m_folder;
};

TEST(UserExtension, AnotherBuildIsDroppedInWithoutRelinking) {
    const InstalledCopy installed;
    EXPECT_EQ(installed.Run(), "Average Point = 4\n");

    installed.ReplaceLibrary(KEP_OTHER_USER_LIBRARY);
    EXPECT_EQ(installed.Run(), "First Point = 1\nLast Point = 9\n");
}

// A function of the library that reports failure fails its step, never passes it; the step is made
// all the same, since its equipment may be away while the program is taught.
TEST(UserExtension, AFunctionThatFailsFailsItsStep) {
    const InstalledCopy installed;
    EXPECT_EQ(installed.Run("run"),
              "1: made, succeeded\n"
              "2: made, succeeded\n");

    installed.ReplaceLibrary(KEP_REFUSING_USER_LIBRARY);
    EXPECT_EQ(installed.Run("run"),
              "1: made, failed\n"
              "2: made, failed\n");
}

// Of a user image tool's drawing only the records of kind 1 are lines; those of kinds 0 and 2 draw
// nothing. Each record here is a level line from x 150 to 250, on rows 100, 120 and 140; a line is
// painted up to its end point, not on it.
TEST(UserExtension, OnlyTheLineRecordsOfAUserToolsDrawingAreDrawn) {
    const InstalledCopy installed;
    installed.ReplaceLibrary(KEP_DRAWING_USER_LIBRARY);
    EXPECT_EQ(installed.Run("draw"),
              "100: none\n"
              "120: 150-249\n"
              "140: none\n");
}

}  // namespace
}  // namespace kep
