#include <gmock/gmock.h>

#include "platform/files/files.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

class AnnotationFile : public ProgramTest {};

TEST_F(AnnotationFile, ASessionThatChangesNoStyleLeavesTheFileAlone) {
    Start({.model = 30});
    Exit();
    EXPECT_FALSE(FileExists(home / "Settings/annot.pst"));

    // One left by an earlier session is read at start and not written over at exit.
    const std::string kept{"\x02\x00kept style", 12};
    home.Write("Settings/annot.pst", kept);
    Restart();
    Exit();
    EXPECT_EQ(home.Read("Settings/annot.pst"), kept);
}

}  // namespace
}  // namespace kep
