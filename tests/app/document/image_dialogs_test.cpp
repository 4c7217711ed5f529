/*
 * Drives the dialogs that change, describe, join or save the still picture, and compares the
 * resulting pixels and files with values worked out by hand. A test first queues a function for
 * the dialog, then runs the command that opens it; the function acts inside the open dialog and
 * has to close it before the command returns. File choosers get their answers the same way, ahead
 * of the click or command that asks. The tests share the small marked picture opened in SetUp, and
 * the saving tests add a folder of their own under the test's home.
 */
#include <gmock/gmock.h>

#include <QSlider>

#include <random>

#include "app/document/imaging/continuous_save_dialog.h"
#include "engine/core/engine_text.h"
#include "platform/threads/clock.h"
#include "support/picture/dib_image.h"
#include "support/picture/lead_image.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/platform/test_pictures.h"
#include "tests/kit/ui/clipping.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// The still picture is 8 x 8 of grey 20 with one pixel of red 250, green 200, blue 10 at (1, 1).
class ImageDialogs : public ProgramTest {
protected:
    // Writes the marked picture as a file and opens it through the menu, so that the tests begin
    // with the same still picture. The folder is made first because the save needs it.
    void SetUp() override {
        Start({.model = 30});
        std::filesystem::create_directories(marked.parent_path());
        ASSERT_TRUE(CLeadImage{MarkedPicture({8, 8}, 24, {1, 1})}.Save(marked));
        desktop.WillChoose(marked);
        Command(CommandId::OpenImage);
    }

    static CLeadImage& Still() { return App().StillImage().GetImage(); }

    // Moves a slider as a user would. In Qt setValue alone does not emit actionTriggered, so the
    // action is triggered as well for a dialog that listens to that signal. A missing slider ends
    // this helper but not the dialog function that called it.
    static void Move(const WindowDriver& window, const char* name, int position) {
        auto* slider = qobject_cast<QSlider*>(window.Find(name));
        ASSERT_TRUE(slider);
        slider->setValue(position);
        slider->triggerAction(QAbstractSlider::SliderMove);
    }

    // Initialised while the fixture is constructed, so home has to be set by the base class before
    // SetUp runs.
    const std::filesystem::path marked = home / "Image" / "marked.bmp";
};

TEST_F(ImageDialogs, AProcessingChainChangesTheStillPictureAsItsOperationsSay) {
    dialogs.Expect([](WindowDriver& window) {
        window.Choose(Id::ChainNumber, 1);
        window.Type(Id::ChainName, "Bright");
        window.Type(Id::ChainComment, "for dark parts");
        EXPECT_FALSE(window.IsEnabled(TextId::Add));
        window.Choose(Id::AvailableProcessing, 0);
        window.Click(TextId::Add);
        // Adding an operation does not select it, so Remove waits for a choice in the second list.
        EXPECT_FALSE(window.IsEnabled(TextId::Remove)) << "nothing is selected yet";
        window.Choose(Id::SelectedProcessing, 0);
        EXPECT_EQ(window.TextOf(Id::ChainValue), "0");
        window.Type(Id::ChainValue, "20");
        window.Choose(Id::AvailableProcessing, 8);
        window.Click(TextId::Add);
        window.Choose(Id::SelectedProcessing, 1);
        EXPECT_EQ(window.TextOf(Id::ChainValue), "8") << "Posterize's own default";
        window.Type(Id::ChainValue, "2");
        // Going back to the first operation shows 20 again: a typed value stays with its operation
        // when the selection moves.
        window.Choose(Id::SelectedProcessing, 0);
        EXPECT_EQ(window.TextOf(Id::ChainValue), "20");
        EXPECT_THAT(LayoutFaults(window.Window()), IsEmpty());
        window.Screenshot("capture_setting_dialog");
        window.Click(TextId::Apply);

        // Another chain, and back: the edits stay.
        window.Choose(Id::ChainNumber, 2);
        EXPECT_EQ(window.TextOf(Id::ChainName), "");
        EXPECT_THAT(window.EntriesOf(Id::SelectedProcessing), IsEmpty());
        // An operation is added to the second chain and removed again, which leaves that chain
        // empty and must not touch the first one.
        window.Choose(Id::AvailableProcessing, 6);
        window.Click(TextId::Add);
        window.Choose(Id::SelectedProcessing, 0);
        window.Click(TextId::Remove);
        EXPECT_THAT(window.EntriesOf(Id::SelectedProcessing), IsEmpty());
        EXPECT_FALSE(window.IsEnabled(TextId::Remove));
        EXPECT_FALSE(window.IsEnabled(Id::ChainValue));
        window.Choose(Id::ChainNumber, 1);
        EXPECT_EQ(window.TextOf(Id::ChainName), "Bright");
        EXPECT_EQ(window.TextOf(Id::ChainComment), "for dark parts");

        window.Choose(Id::SelectedProcessing, 0);
        window.Choose(Id::AvailableProcessing, 6);
        // Insert puts the new operation before the selected one, where Add puts it at the end, and
        // the value field then shows the 3 of the inserted Average.
        window.Click(Id::Insert);
        EXPECT_THAT(window.EntriesOf(Id::SelectedProcessing),
                    ElementsAre("Average", "Brightness", "Posterize"));
        EXPECT_EQ(window.TextOf(Id::ChainValue), "3");
        window.SetChecked(Id::ApplyAtCapture);
        window.Click(TextId::Close);
    });
    Command(CommandId::CaptureSetting);

    // Grey 20 + 20 falls in the lower of two levels, and the mark's red and green in the upper.
    const Picture& still = Still().GetPicture();
    EXPECT_EQ(still.ColorAt(0, 0), (Color{0, 0, 0}));
    EXPECT_EQ(still.ColorAt(7, 7), (Color{0, 0, 0}));
    // The pixels match Brightness followed by Posterize, the chain as it stood at Apply: 200 + 20
    // = 220 goes to the upper level and 10 + 20 = 30 to the lower. The chain checked below already
    // counts the inserted Average, hence three operations.
    EXPECT_EQ(still.ColorAt(1, 1), (Color{255, 255, 0}));
    EXPECT_GT(Engine().Vision()->GetPixel(1, 1), 127) << "the engine measures what was processed";
    // The entry at position 1 of the chain list is process number 2.
    EXPECT_EQ(Still().GetProcessNo(), 2);
    EXPECT_EQ(Still().GetProcess(2).GetCount(), 3);
    EXPECT_TRUE(Settings().vision.processAtCapture);
}

TEST_F(ImageDialogs, ColourCorrectionAddsTheSlidersOffsetsFromTheMiddle) {
    // Accepting the dialog with the sliders untouched has to leave the picture as it was, which
    // also gives the second round the original pixels to work on.
    dialogs.Expect([](WindowDriver& window) { window.Ok(); });
    Command(CommandId::ColorCorrection);
    EXPECT_EQ(Still().GetPicture(), MarkedPicture({8, 8}, 24, {1, 1})) << "0, 0, 0 changes nothing";

    dialogs.Expect([](WindowDriver& window) {
        Move(window, "Red", 255);
        Move(window, "Green", 0);
        EXPECT_THAT(LayoutFaults(window.Window()), IsEmpty());
        const QImage shot = window.Screenshot("colour_correction_dialog");
        window.Ok();
    });
    Command(CommandId::ColorCorrection);
    // Red + 127, green - 128, blue + 0.
    EXPECT_EQ(Still().GetPicture().ColorAt(0, 0), (Color{147, 0, 20}));
    // Sums are held within 0 to 255: red 250 + 127 = 377 becomes 255, while green 200 - 128 = 72
    // stays. In the grey pixels green 20 - 128 becomes 0.
    EXPECT_EQ(Still().GetPicture().ColorAt(1, 1), (Color{255, 72, 10}));
}

TEST_F(ImageDialogs, PropertiesShowTheCamerasPictureSizeAndDepth) {
    dialogs.Expect([](WindowDriver& window) {
        // The sizes and the depth are those of the 8 x 8 picture of 24 bits opened in SetUp.
        EXPECT_EQ(window.TextOf(Id::Width), "8");
        EXPECT_EQ(window.TextOf(EngineText::Height), "8");
        EXPECT_EQ(window.TextOf(Id::ColorBits), "24");
        EXPECT_THAT(LayoutFaults(window.Window()), IsEmpty());
        window.Screenshot("image_properties_dialog");
        window.Ok();
    });
    Command(CommandId::ImageProperties);
}

/// Every pixel a grey of its own, as a sharp picture of a textured part shows.
Picture SpeckledScene(Size size) {
    // The fixed seed gives the same scene on each run, and the standard fixes the sequence of this
    // generator, so exact pixel comparisons can be repeated.
    std::mt19937 random{3};
    Picture scene{size, 24};
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x)
            scene.SetColor(x, y, Color::Grey(static_cast<std::uint8_t>(random() % 256)));
    }
    return scene;
}

TEST_F(ImageDialogs, StitchImageJoinsTheFieldsOpenedIntoTheStillPicture) {
    // Two fields of 64 x 48 of a speckled scene, the second 40 pixels to the right of the first.
    const Picture scene = SpeckledScene({104, 48});
    const std::filesystem::path left = home / "Image" / "left.bmp";
    const std::filesystem::path right = home / "Image" / "right.bmp";
    CLeadImage field;
    // The fields share the columns 40 to 63, 24 pixels wide, and the joined width is 40 + 64 =
    // 104. The speckle lets the overlap match at one offset, where a plain picture would match at
    // many.
    ASSERT_TRUE(field.Cut(CLeadImage{scene}, {0, 0, 64, 48}) && field.Save(left));
    ASSERT_TRUE(field.Cut(CLeadImage{scene}, {40, 0, 104, 48}) && field.Save(right));

    dialogs.Expect([&](WindowDriver& window) {
        desktop.WillChoose(left);
        window.Click(Id::Open);
        desktop.WillChoose(right);
        window.Click(Id::Open);
        EXPECT_EQ(window.TextOf(Id::Count), "2");
        EXPECT_THAT(LayoutFaults(window.Window()), IsEmpty());
        window.Screenshot("stitch_image_dialog");
        window.Ok();
    });
    Command(CommandId::StitchImage);
    // Equality to the last pixel means that the join neither shifts nor blends away the overlap.
    EXPECT_EQ(Still().GetPicture(), scene);
}

/// The scene in focus on one half only: the other half is blurred to its mean.
Picture SharpOnTheLeft(const Picture& scene, bool left) {
    Picture picture = scene;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            // With left true the columns from 32 on are made grey, with left false those before
            // 32. Grey 128 is about the mean of values spread over 0 to 255. The loops assume a
            // scene of at least 64 x 48.
            if ((x < 32) != left)
                picture.SetColor(x, y, Color::Grey(128));
        }
    }
    return picture;
}

TEST_F(ImageDialogs, PerfectFocusStacksTheFilesOpenedIntoOnePictureSharpEverywhere) {
    const Picture scene = SpeckledScene({64, 48});
    const std::filesystem::path near = home / "Image" / "near.bmp";
    const std::filesystem::path far = home / "Image" / "far.bmp";
    ASSERT_TRUE(CLeadImage{SharpOnTheLeft(scene, true)}.Save(near));
    ASSERT_TRUE(CLeadImage{SharpOnTheLeft(scene, false)}.Save(far));
    // Runs the whole dialog once and accepts or cancels it. The inner function refers to accept by
    // reference, which holds because the command runs the dialog before this function returns.
    const auto stack = [&](bool accept) {
        dialogs.Expect([&](WindowDriver& window) {
            EXPECT_EQ(window.Title(), "Perfect Focus");
            desktop.WillChoose(near);
            window.Click(Id::Open);
            desktop.WillChoose(far);
            window.Click(Id::Open);
            // The second run shows 2 again, not 4, so the files of the cancelled run are not
            // carried over.
            EXPECT_EQ(window.TextOf(Id::Count), "2");
            EXPECT_THAT(LayoutFaults(window.Window()), IsEmpty());
            window.Screenshot("perfect_focus_dialog");
            accept ? window.Ok() : window.Cancel();
        });
        Command(CommandId::PerfectFocus);
    };

    stack(false);
    EXPECT_EQ(Still().GetPicture(), MarkedPicture({8, 8}, 24, {1, 1})) << "Cancel changes nothing";
    stack(true);
    const Picture& shown = Still().GetPicture();
    ASSERT_EQ(shown.GetSize(), scene.GetSize());
    // Near the seam the sharpness of both halves mixes; elsewhere, to the picture's very edge, the
    // sharp half is shown.
    int wrong = 0;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Leaves out the seven columns 29 to 35 around the seam. The misses are counted, so
            // that a bad result gives one failure and not thousands.
            if (std::abs(x - 32) > 3 && shown.ColorAt(x, y) != scene.ColorAt(x, y))
                ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
    // Column 40 lies in the half that comes from the far picture. The scene is grey, so green
    // equals the other channels.
    EXPECT_EQ(Engine().Vision()->GetPixel(40, 10), scene.ColorAt(40, 10).green);
}

class ContinuousSave : public ImageDialogs {
protected:
    bool Exists(const char* name) const { return std::filesystem::exists(folder / name); }

    const std::filesystem::path folder = home / "Saved";
};

TEST_F(ContinuousSave, SavesTheNumberAskedUnderTheFirstFreeNumbers) {
    std::filesystem::create_directories(folder);
    // Made here and not through the menu, so that the test can read the timer and set the picture
    // size.
    CContinuousSaveDlg dialog{Doc()};
    dialog.m_imageSize = {8, 8};
    dialogs.Expect([&](WindowDriver& window) {
        window.Type(Id::Path, folder.string());
        window.Type(Id::NameColumn, "part");
        window.Choose(Id::Format, "BMP");
        window.Type(TextId::Number, "3");
        window.SetChecked(TextId::Time);
        EXPECT_FALSE(window.IsEnabled(Id::Stop));
        // With no interval typed, the three pictures are saved within the click, and the dialog is
        // already stopped when it returns.
        window.Click(Id::Start);
        EXPECT_EQ(window.TextOf(EngineText::Count), "3");
        EXPECT_TRUE(window.IsEnabled(Id::Start)) << "stopped again";
        EXPECT_FALSE(window.IsEnabled(Id::Stop));
        EXPECT_THAT(LayoutFaults(window.Window()), IsEmpty());
        window.Screenshot("continuous_save_dialog");

        // part0 to part2 exist, and so do part3 and part4 now: the next free one is part5.
        ASSERT_TRUE(Still().Save(folder / "part3.bmp"));
        ASSERT_TRUE(Still().Save(folder / "part4.bmp"));
        window.Click(TextId::Save);
        EXPECT_EQ(window.TextOf(EngineText::Count), "4");

        // Half a second becomes 500 ms. The start saves one picture at once, part6, and Stop comes
        // before the first tick, so part7 must not exist.
        window.Type(Id::Interval, "0.5");
        window.Click(Id::Start);
        EXPECT_EQ(dialog.TimerInterval(), 500);
        EXPECT_FALSE(window.IsEnabled(Id::Path));
        EXPECT_TRUE(window.IsEnabled(Id::Stop));
        window.Click(Id::Stop);
        EXPECT_EQ(dialog.TimerInterval(), 0);
        window.Click(Id::Close);
    });
    dialog.DoModal();
    for (const char* name : {"part0.bmp", "part1.bmp", "part2.bmp", "part5.bmp", "part6.bmp"})
        EXPECT_TRUE(Exists(name)) << name;
    EXPECT_FALSE(Exists("part7.bmp"));
    CLeadImage saved;
    ASSERT_TRUE(saved.Open(folder / "part0.bmp"));
    EXPECT_EQ(saved.GetSize(), (Size{8, 8}));
    EXPECT_EQ(Settings().vision.continuousFilePath, folder.string());
    EXPECT_EQ(Settings().vision.continuousFileName, "part");
    // Ticking Time alone is kept as 2.
    EXPECT_EQ(Settings().vision.timeStamp, 2);
}

TEST_F(ContinuousSave, ATimedRunSavesOneAnIntervalAndStopsAtTheNumber) {
    std::filesystem::create_directories(folder);
    dialogs.Expect([&](WindowDriver& window) {
        window.Type(Id::Path, folder.string());
        window.Type(Id::NameColumn, "tick");
        window.Type(Id::Interval, "0.1");
        window.Type(TextId::Number, "3");
        // The first picture is saved within the click and the other two by the timer, 100 ms
        // apart. Once the third is saved the run ends by itself, which shows as Start being
        // enabled again.
        window.Click(Id::Start);
        EXPECT_EQ(window.TextOf(EngineText::Count), "1") << "the first at once";
        EXPECT_TRUE(window.IsEnabled(Id::Stop));
        // The program's clock stands still in a test until something waits.
        ASSERT_TRUE(ServeUntil([&] {
            Sleep(20ms);
            return window.IsEnabled(Id::Start);
        }));
        EXPECT_EQ(window.TextOf(EngineText::Count), "3");
        EXPECT_FALSE(window.IsEnabled(Id::Stop));
        window.Click(Id::Close);
    });
    Command(CommandId::SaveMultipleImages);
    for (const char* name : {"tick0.jpg", "tick1.jpg", "tick2.jpg"})
        EXPECT_TRUE(Exists(name)) << name;
    EXPECT_FALSE(Exists("tick3.jpg"));
}

TEST_F(ContinuousSave, AnEmptyNameSavesNothing) {
    // The folder is deliberately absent here, unlike in the tests above, so that the last check
    // can tell that a refused save does not create it either.
    dialogs.Expect([&](WindowDriver& window) {
        window.Type(Id::Path, folder.string());
        window.Type(Id::NameColumn, "");
        window.Click(TextId::Save);
        EXPECT_EQ(window.TextOf(EngineText::Count), "0");
        window.Click(Id::Close);
    });
    Command(CommandId::SaveMultipleImages);
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre(Tr(TextId::FailToSave) + ": "));
    EXPECT_FALSE(std::filesystem::exists(folder));
}

}  // namespace
}  // namespace kep
