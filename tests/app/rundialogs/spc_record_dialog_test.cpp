#include <gmock/gmock.h>

#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using SpcRecordDialog = ProgramTest;

TEST_F(SpcRecordDialog, ShowsTheOpenRecordElseTheWaitingOnesAndSaysWhichFile) {
    Start();
    const auto folder = Engine().GetResultFolder();
    std::filesystem::create_directories(folder);
    const auto write = [&](const char* name, const std::string& content) {
        home.Write(std::filesystem::relative(folder / name, home.Path()), content);
    };
    const auto expect = [&](const std::filesystem::path& file,
                            const std::vector<std::string>& shown) {
        dialogs.Expect([&](WindowDriver& record) {
            EXPECT_EQ(record.Title(), "Record");
            EXPECT_EQ(record.TextOf("File"), file.string());
            EXPECT_EQ(record.EntriesOf(Id::Record), shown);
            record.Ok();
        });
        Command(CommandId::ViewSpcRecord);
    };

    write("qccalc.spc", "START,plate\r\nZ,1.5\r\nA,0.25\r\nEND");
    expect(folder / "qccalc.spc", {"START,plate", "Z,1.5", "A,0.25", "END"});
    write("qctemp.spc", "START,open\r\n");
    expect(folder / "qctemp.spc", {"START,open"});
    write("qctemp.spc", "");
    expect(folder / "qctemp.spc", {});

    std::filesystem::remove(folder / "qctemp.spc");
    std::filesystem::remove(folder / "qccalc.spc");
    dialogs.Expect([](WindowDriver& record) {
        record.Screenshot("spc_record_none");
        EXPECT_THAT(record.TextOf("File"), testing::HasSubstr("No SPC record"));
        EXPECT_THAT(record.EntriesOf(Id::Record), IsEmpty());
        record.Cancel();
    });
    Command(CommandId::ViewSpcRecord);
}

}  // namespace
}  // namespace kep
