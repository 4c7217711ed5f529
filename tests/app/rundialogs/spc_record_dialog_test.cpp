/*
 * Writes SPC record files into the result folder and checks which of them the record window shows
 * and under what name. The window reads the files when the ViewSpcRecord command opens it, so a
 * test changes the files first, queues its handler and then issues the command. The open record,
 * qctemp.spc, goes before the waiting ones in qccalc.spc whenever it exists, and both are shown
 * under the name of the latter.
 */
#include <gmock/gmock.h>

#include <QFontMetrics>
#include <QListWidget>
#include <QScrollBar>

#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using SpcRecordDialog = ProgramTest;

TEST_F(SpcRecordDialog, ShowsTheOpenRecordElseTheWaitingOnesAndSaysWhichFile) {
    Start();
    const auto folder = Engine().GetResultFolder();
    // The folder need not exist yet in a fresh home, and the files below are written straight into
    // it.
    std::filesystem::create_directories(folder);
    const auto write = [&](const char* name, const std::string& content) {
        // home.Write takes a path relative to the home, while the engine gives the whole one.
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

    // The last line has no line break after it and must still be listed, with no blank entry
    // added.
    write("qccalc.spc", "START,plate\r\nZ,1.5\r\nA,0.25\r\nEND");
    expect(folder / "qccalc.spc", {"START,plate", "Z,1.5", "A,0.25", "END"});
    // The open record is named by the file that the operator knows, which it is about to become.
    write("qctemp.spc", "START,open\r\n");
    expect(folder / "qccalc.spc", {"START,open"});
    // An open record that is empty still counts as open: the list stays blank and does not fall
    // back to the four lines waiting in qccalc.spc.
    write("qctemp.spc", "");
    expect(folder / "qccalc.spc", {});

    // With both files gone the window still opens, and its file field says that there is no
    // record.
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

// A START line holds the program's name and full path, and the list is widened to show it whole.
TEST_F(SpcRecordDialog, ShowsALongStartLineWhole) {
    Start();
    const auto folder = Engine().GetResultFolder();
    std::filesystem::create_directories(folder);
    // The line holds the real folder, so its width depends on where the home lies and no fixed
    // width could be relied on.
    const std::string start = "START,bracket-left-mount-rev-c.prg," +
                              (folder / "bracket-left-mount-rev-c.prg").string() +
                              ", 12/31/2026, 06:55:30";
    home.Write(std::filesystem::relative(folder / "qccalc.spc", home.Path()),
               start +
                   "\r\nDATA,D1                 ,1.000000,1.000000,0.010000,-0.010000,1, 6\r\n"
                   "END,12/31/2026, 06:55:30");
    dialogs.Expect([&](WindowDriver& record) {
        record.Screenshot("spc_record_long_start");
        auto* list = qobject_cast<QListWidget*>(record.Find(Id::Record));
        ASSERT_NE(list, nullptr);
        const QFontMetrics metrics{list->font()};
        // Measured in the list's own font, as another font would give another width. The viewport
        // is the part inside the frame and scroll bars, where the text is drawn.
        EXPECT_GE(list->viewport()->width(),
                  metrics.horizontalAdvance(QString::fromStdString(start)));
        // A maximum of zero means that there is nothing to scroll to, so the longest entry fits
        // together with its margins.
        EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
        record.Ok();
    });
    Command(CommandId::ViewSpcRecord);
}

}  // namespace
}  // namespace kep
