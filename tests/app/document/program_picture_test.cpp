/*
 * Checks how a program gets its picture and comment from the Image Source dialog, and how both
 * come back from the program file. A test queues the dialog's answers, then runs Save As or calls
 * SetProgramPicture, and reads the outcome from the engine.
 */
#include <gmock/gmock.h>

#include <memory>

#include "app/document/files/program_picture.h"
#include "devbase/vision/dib.h"
#include "engine/core/control.h"
#include "engine/engine.h"
#include "platform/drawing/picture.h"
#include "support/picture/lead_image.h"
#include "tests/kit/app/plain_steps.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/ui/clipping.h"

namespace kep {
namespace {

class ProgramPicture : public ProgramTest {
protected:
    void SetUp() override { Start(); }

    static Size PictureSize() { return Engine().GetProgramDib().GetDimensions(); }

    /// The operator picks the source and writes a comment.
    void Answer(const char* source, const char* comment) {
        // The two pointers are captured by value, because the action runs only when the dialog
        // opens, after this function has returned.
        dialogs.Expect([=](WindowDriver& dialog) {
            EXPECT_EQ(dialog.Title(), "Image Source");
            dialog.Screenshot("program_picture_source");
            EXPECT_THAT(LayoutFaults(dialog.Window()), testing::IsEmpty());
            dialog.Click(source);
            dialog.Type(Id::Comment, comment);
            dialog.Ok();
        });
    }
};

TEST_F(ProgramPicture, APictureFromAFileIsSavedWithTheProgramAndReadBack) {
    AddPlainStep("A");
    // With this set, Save As also asks for the picture. It needs two file names, queued in the
    // order used: the program's, then the picture's.
    Engine().GetControl().saveWithImage = true;
    const auto picture = home / "part.bmp";
    const CLeadImage upright{Picture{Size{400, 600}, 24, 90}};
    ASSERT_TRUE(upright.Save(picture));
    const auto program = home / "Part.prg";
    desktop.WillChoose(program);
    desktop.WillChoose(picture);
    Answer("File", "Bracket, side A");
    Command(CommandId::SaveAs);

    // Emptied in memory, so that what is checked below can only have come from the file.
    Engine().SetProgramComment("");
    Engine().GetProgramDib().Empty();
    ASSERT_TRUE(Engine().FileOpen(program));
    EXPECT_EQ(Engine().GetProgramComment(), "Bracket, side A");
    // 400 by 600 is scaled by 320 / 400 = 0.8, which makes the height 480.
    EXPECT_EQ(PictureSize(), (Size{320, 480})) << "upright: 320 wide";
    EXPECT_EQ(Engine().GetProgramDib().GetBits(), 24);
}

TEST_F(ProgramPicture, AWidePictureBecomes240High) {
    desktop.SetClipboardPicture(std::make_shared<Picture>(Size{640, 480}, 24, 10));
    Answer("ClipBoard", "");
    EXPECT_TRUE(SetProgramPicture(Doc()));
    // 480 is halved to 240, and 640 with it to 320.
    EXPECT_EQ(PictureSize(), (Size{320, 240}));
}

TEST_F(ProgramPicture, NoChangeStoresTheCommentAndKeepsThePicture) {
    Engine().GetProgramDib().Create({32, 24}, 24);
    Engine().SetProgramComment("old");
    Answer("NoChange", "new");
    EXPECT_FALSE(SetProgramPicture(Doc()));
    EXPECT_EQ(Engine().GetProgramComment(), "new");
    EXPECT_EQ(PictureSize(), (Size{32, 24}));

    Answer("ClipBoard", "newer");  // the clipboard holds no picture
    EXPECT_FALSE(SetProgramPicture(Doc()));
    EXPECT_EQ(PictureSize(), (Size{32, 24}));

    dialogs.Expect([](WindowDriver& dialog) {
        dialog.Type(Id::Comment, "dropped");
        dialog.Cancel();
    });
    EXPECT_FALSE(SetProgramPicture(Doc()));
    // "newer" was stored although the clipboard gave no picture; "dropped" was not, because the
    // dialog was cancelled.
    EXPECT_EQ(Engine().GetProgramComment(), "newer");
}

}  // namespace
}  // namespace kep
