#include <gmock/gmock.h>

#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using SpcRecordDialog = ProgramTest;

TEST_F(SpcRecordDialog, ShowsTheRecordLineByLineInFileOrder) {
    Start();
    const auto file = Engine().GetResultFolder() / "qctemp.spc";
    std::filesystem::create_directories(file.parent_path());
    for (const auto& [content, shown] :
         {std::pair{std::string{"START,plate\r\nZ,1.5\r\nA,0.25\r\nEND"},
                    std::vector<std::string>{"START,plate", "Z,1.5", "A,0.25", "END"}},
          {std::string{}, std::vector<std::string>{}}}) {
        home.Write(std::filesystem::relative(file, home.Path()), content);
        dialogs.Expect([&shown](WindowDriver& record) {
            if (!shown.empty())
                record.Screenshot("spc_record");
            EXPECT_EQ(record.Title(), "Record");
            EXPECT_EQ(record.EntriesOf(Id::Record), shown);
            record.Ok();
        });
        Command(CommandId::ViewSpcRecord);
    }
    std::filesystem::remove(file);
    dialogs.Expect([](WindowDriver& record) {
        EXPECT_THAT(record.EntriesOf(Id::Record), IsEmpty());
        record.Cancel();
    });
    Command(CommandId::ViewSpcRecord);
}

}  // namespace
}  // namespace kep
