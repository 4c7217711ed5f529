/*
 * Follows pictures from files and the simulated camera into the still image, and from there into
 * saved files. Pictures rendered or read in memory serve as the reference, and SamePixels()
 * compares them with the still image or with what Reload() reads back. The program cases call
 * Start() themselves, since they need different models and cameras, and set up quick save directly
 * in the settings or through its dialog. Failure cases check the message as well as the state left
 * behind. The last two need no running program: they check the copying of bits between image
 * classes and the making of file names.
 */
#include <gmock/gmock.h>

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <tuple>

#include "app/document/hooks/app_engine.h"
#include "app/document/imaging/image_bits.h"
#include "app/document/imaging/image_file_names.h"
#include "devbase/vision/dib.h"
#include "platform/files/files.h"
#include "sim/renderer.h"
#include "support/picture/dib_image.h"
#include "support/picture/lead_image.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/platform/size_limit.h"
#include "tests/kit/platform/test_pictures.h"

namespace kep {
namespace {

using testing::ElementsAre;

/// Two dark holes in a bright plate, 4 mm apart, as the camera would show them.
Picture TwoHoles() {
    const Part part =
        Part{}.Plate({0, 0}, 12.0_mm, 8.0_mm).Hole({-2.0_mm, 0}, 2.0_mm).Hole({2.0_mm, 0}, 2.0_mm);
    return Render(part, Optics{}, Viewpoint{});
}

// Size and depth come first, so the bytes are only walked when both agree. The same colours at
// another depth count as different, which is why references are brought to 24 bits before they are
// compared.
bool SamePixels(const Picture& a, const Picture& b) {
    return a.GetSize() == b.GetSize() && a.Bits() == b.Bits() &&
           std::ranges::equal(a.Bytes(), b.Bytes());
}

class Imaging : public ProgramTest {
protected:
    // `name` may hold a subfolder, as in "parts/holes.bmp", whose folders are made here.
    // EXPECT_TRUE is needed because ASSERT_TRUE cannot be used in a function that returns a value.
    std::filesystem::path WritePicture(const Picture& picture, const std::string& name) {
        const std::filesystem::path file = home / "Image" / name;
        std::filesystem::create_directories(file.parent_path());
        EXPECT_TRUE(CLeadImage{picture}.Save(file));
        return file;
    }

    // Returns a copy, so a picture kept as `before` stays what it was when a later command changes
    // the still image.
    static Picture Still() { return App().StillImage().GetImage().GetPicture(); }

    static Picture Reload(const std::filesystem::path& file) {
        CLeadImage image;
        EXPECT_TRUE(image.Open(file, 24));
        return image.GetPicture();
    }

    // Turns the file dialog off, so that a save runs without asking. Name scheme 0 counts up from
    // P0001, and type 2 writes BMP, which loses nothing, so saved pixels can be compared exactly.
    // The time stamp is cleared too; a case that wants one has to set it after this call.
    void QuickSaveInto(const std::filesystem::path& folder) {
        VisionSettings& vision = Settings().vision;
        vision.showFileDialog = false;
        vision.imageFilePath = folder.string();
        vision.imageFilePrefix = "P";
        vision.saveImageName = 0;
        vision.saveImageType = 2;
        vision.timeStamp = 0;
        std::filesystem::create_directories(folder);
    }
};

TEST_F(Imaging, OpenImagePutsThePictureInTheStillCamera) {
    Start({.model = 30});
    const Picture holes = TwoHoles();
    const auto file = WritePicture(holes, "holes.bmp");

    desktop.WillChoose(file);
    Command(CommandId::OpenImage);

    EXPECT_EQ(Engine().Vision(), Engine().Vision(CameraSlot::Still));
    EXPECT_EQ(Settings().system.imageSource, ImageSource::File);
    EXPECT_EQ(Settings().vision.imagePath, file.string());
    EXPECT_TRUE(SamePixels(Still(), Picture{holes.View(), 24}));
    EXPECT_EQ(Engine().Vision()->GetPixel(320, 240), holes.ColorAt(320, 240).green)
        << "the middle of the plate, between the holes";
}

// The first command has no file queued, so it only shows the folder taken from the settings. The
// second opens a file below `parts`, and it takes a third for the dialog to start in that folder.
TEST_F(Imaging, OpenImageStartsWhereThePictureShownCameFrom) {
    Start({.model = 30});
    Settings().vision.imageFilePath = (home / "Image").string();
    Command(CommandId::OpenImage);
    EXPECT_EQ(desktop.LastFolder(), home / "Image") << "nothing opened yet";

    const auto file = WritePicture(TwoHoles(), "parts/holes.bmp");
    desktop.WillChoose(file);
    Command(CommandId::OpenImage);
    Command(CommandId::OpenImage);
    EXPECT_EQ(desktop.LastFolder(), home / "Image" / "parts");
}

// Each says which file and why, and the picture shown stays.
TEST_F(Imaging, AnUnreadableFileChangesNothingAndSaysWhy) {
    Start({.model = 30});
    const auto good = WritePicture(TwoHoles(), "holes.bmp");
    desktop.WillChoose(good);
    Command(CommandId::OpenImage);
    const Picture before = Still();
    const std::filesystem::path folder = home / "Image";
    std::ofstream{folder / "text.bmp"} << "text";
    const std::string whole = home.Read(good);
    // The first half keeps the start of the file, so it is still recognised as a picture and fails
    // for another cause than text.bmp does.
    home.Write(folder / "cut.bmp", whole.substr(0, whole.size() / 2));
    ASSERT_TRUE(std::filesystem::create_directory(folder / "folder.bmp"));
    const std::pair<std::string, std::string> kFiles[] = {
        {"text.bmp", "it is not a picture of a known type"},
        {"cut.bmp", "the picture is cut short or damaged"},
        {"folder.bmp", "it is a folder"},
        {"gone.bmp", "there is no such file"},
    };
    for (const auto& [name, cause] : kFiles) {
        desktop.WillChoose(folder / name);
        Command(CommandId::OpenImage);
        EXPECT_EQ(Settings().vision.imagePath, good.string()) << name;
        EXPECT_TRUE(SamePixels(Still(), before)) << name;
        EXPECT_THAT(desktop.TakeMessages(),
                    ElementsAre("Fail to open: " + (folder / name).string() + ": " + cause));
    }
}

TEST_F(Imaging, CaptureFreezesTheLiveFrameAndQuickSaveKeepsItsPixels) {
    Start({.model = 3000, .simulated = true, .part = Part{}.Hole({0.3_mm, -0.2_mm}, 1.0_mm)});
    Command(CommandId::LiveImage);
    ASSERT_EQ(Engine().Vision(), Engine().Vision(CameraSlot::Live));
    // The reference is read from the camera before the capture, at the 24 bits of the still image,
    // and so does not depend on the code that freezes the frame.
    Picture live{Camera().GetImageSize(), 24};
    ASSERT_TRUE(Camera().FillBitmap(live.Bytes(), Rect::Of(live.GetSize()), 24));

    Command(CommandId::CaptureImage);
    EXPECT_EQ(Engine().Vision(), Engine().Vision(CameraSlot::Still));
    EXPECT_EQ(Settings().system.imageSource, ImageSource::Captured);
    EXPECT_TRUE(SamePixels(Still(), live)) << "the frame, the same way up";

    QuickSaveInto(home / "Image" / "parts");
    // Saving twice makes the second save find P0001.bmp taken and go on to P0002.bmp.
    Command(CommandId::QuickSaveImage);
    Command(CommandId::QuickSaveImage);

    const auto folder = home / "Image" / "parts";
    EXPECT_THAT(desktop.TakeMessages(), testing::IsEmpty());
    EXPECT_TRUE(SamePixels(Reload(folder / "P0001.bmp"), live));
    EXPECT_TRUE(SamePixels(Reload(folder / "P0002.bmp"), live));
    EXPECT_TRUE(SamePixels(Still(), live)) << "saving leaves the still image alone";
}

// Writes past the size limit fail as on a full disk; the operator learns which file and why.
TEST_F(Imaging, AFailedQuickSaveNamesThePictureAndTheCause) {
    Start({.model = 3000, .simulated = true});
    Command(CommandId::CaptureImage);
    QuickSaveInto(home / "Image" / "parts");
    {
        // The limit ends with this block. At 4096 bytes it is far below what the picture needs, so
        // the write fails part of the way with EFBIG, and the cut-off file must not be left in the
        // folder.
        const SizeLimit full{4096};
        Command(CommandId::QuickSaveImage);
    }
    EXPECT_THAT(desktop.TakeMessages(),
                ElementsAre(testing::AllOf(
                    testing::HasSubstr((home / "Image" / "parts" / "P0001.bmp").string()),
                    testing::HasSubstr(std::strerror(EFBIG)))));
    EXPECT_FALSE(std::filesystem::exists(home / "Image" / "parts" / "P0001.bmp"));
}

// The cause is the save's own, not whatever error an earlier call happened to leave.
TEST_F(Imaging, APictureSavedUnderANameOfNoKnownTypeSaysSo) {
    Start({.model = 3000, .simulated = true});
    Command(CommandId::CaptureImage);
    QuickSaveInto(home / "Image" / "parts");
    Settings().vision.showFileDialog = true;
    const auto chosen = home / "Image" / "parts" / "shot.xyz";
    desktop.WillChoose(chosen);
    // Leaves an unrelated error behind before the save. A message built from errno alone would
    // report a full disk, which the last matcher rules out.
    errno = ENOSPC;
    Command(CommandId::QuickSaveImage);
    EXPECT_THAT(desktop.TakeMessages(),
                ElementsAre(testing::AllOf(testing::HasSubstr(chosen.string()),
                                           testing::HasSubstr("unknown picture type"),
                                           testing::Not(testing::HasSubstr("disk is full")))));
    EXPECT_FALSE(std::filesystem::exists(chosen));
}

// The menu's Capture waits for an idle machine; a program's Image.Capture() is carried out while
// it runs.
TEST_F(Imaging, ARunningProgramCapturesTheLiveFrame) {
    Start({.model = 3000, .simulated = true, .part = Part{}.Hole({0.3_mm, -0.2_mm}, 1.0_mm)});
    Command(CommandId::LiveImage);
    Picture live{Camera().GetImageSize(), 24};
    ASSERT_TRUE(Camera().FillBitmap(live.Bytes(), Rect::Of(live.GetSize()), 24));

    // Run mode disables the menu entry, while the same capture requested through the application's
    // engine hooks has to succeed. The results are checked against the frame read before the run
    // began.
    Engine().SetMode(WorkMode::Run);
    EXPECT_FALSE(IsEnabled(CommandId::CaptureImage));
    EXPECT_TRUE(App().AppEngine().HandleImageCommand(ImageCommand::Capture));
    Engine().SetMode(WorkMode::Idle);

    EXPECT_EQ(Engine().Vision(), Engine().Vision(CameraSlot::Still));
    EXPECT_EQ(Settings().system.imageSource, ImageSource::Captured);
    EXPECT_TRUE(SamePixels(Still(), live));
}

TEST_F(Imaging, AStampedSaveHasTheDateAndTimeInRedAtTheBottomLeftAndNothingElseChanged) {
    Start({.model = 30});
    const Picture holes = TwoHoles();
    desktop.WillChoose(WritePicture(holes, "holes.bmp"));
    Command(CommandId::OpenImage);
    const Picture before = Still();
    const auto folder = home / "Image" / "stamped";
    QuickSaveInto(folder);
    // Has to follow QuickSaveInto(), which sets the stamp to 0.
    Settings().vision.timeStamp = 3;
    Command(CommandId::QuickSaveImage);
    ASSERT_THAT(desktop.TakeMessages(), testing::IsEmpty());

    const Picture saved = Reload(folder / "P0001.bmp");
    ASSERT_EQ(saved.GetSize(), before.GetSize());
    // The file is a BMP, so a pixel that differs comes from the stamp and not from compression.
    // That allows the count outside the stamp's area to be exactly 0.
    const StampChange stamp = CompareStamped(before, saved, StampArea(saved.GetSize().height));
    EXPECT_EQ(stamp.changedOutside, 0);
    EXPECT_GT(stamp.red, 100) << "some twenty characters of text";
    EXPECT_TRUE(SamePixels(Still(), before)) << "the still image is not stamped";
}

TEST_F(Imaging, QuickSaveWithoutAFolderOpensItsOptionsInstead) {
    Start({.model = 30});
    // With the dialog off and the path empty, there is no place to save to. The options open in
    // its stead, and after Cancel nothing may have been written.
    Settings().vision.showFileDialog = false;
    Settings().vision.imageFilePath.clear();
    dialogs.Expect([](WindowDriver& options) {
        EXPECT_EQ(options.Title(), "Save Image Options");
        options.Cancel();
    });
    Command(CommandId::QuickSaveImage);
    EXPECT_FALSE(std::filesystem::exists(home / "Image" / "0001.jpg"));
}

/// The eight options of the quick save, as the settings keep them.
auto QuickSaveOptions(const VisionSettings& v) {
    // The tuple holds copies and not references, so one taken before a dialog keeps the old
    // values, and a single comparison covers all the options.
    return std::tuple{v.showFileDialog, v.imageFilePath, v.imageFilePrefix, v.saveImageName,
                      v.saveImageType,  v.timeStamp,     v.showWithScale,   v.saveInfoFile};
}

// Gives month, day and year as the dated file names have them: 5 March 2008 becomes 03052008.
// tm_mon counts from 0 and tm_year from 1900, hence the two additions.
std::string TodaysDigits() {
    const std::time_t now = std::time(nullptr);
    const std::tm today = *std::localtime(&now);
    return fmt::format("{:02}{:02}{:04}", today.tm_mon + 1, today.tm_mday, today.tm_year + 1900);
}

// Everything through the window: the options from its menu, the saves by their key.
TEST_F(Imaging, F9SavesTheCameraPictureUnderTheNextNameThatTheOptionsGive) {
    Start({.model = 3000, .simulated = true, .optics = {.imageSize = {641, 481}}});
    const std::filesystem::path folder = home / "Shots";
    std::filesystem::create_directories(folder);
    VisionSettings& vision = Settings().vision;
    vision = {};
    // These five values differ from those that fill() enters, so an option that Cancel let
    // through, or that Ok failed to store, shows in the tuple.
    vision.showFileDialog = true;
    vision.imageFilePath = "elsewhere";
    vision.saveImageType = 2;
    vision.timeStamp = 3;
    vision.showWithScale = true;
    const auto before = QuickSaveOptions(vision);
    const auto fill = [&folder](int naming) {
        // `naming` is captured by value because the handler runs after fill() has returned and its
        // parameter is gone. `folder` belongs to the test body and outlives the handler.
        return [&folder, naming](WindowDriver& options) {
            options.SetChecked(Id::FileDialog, false);
            options.Type(Id::Path, folder.string());
            options.Type(Id::Prefix, "P");
            options.Choose(Id::NameColumn, naming);
            options.Choose(Id::Type, "JPEG");
            options.Click(TextId::None);
            options.SetChecked(Id::WithScale, false);
            options.SetChecked(Id::InfoFile, true);
        };
    };
    dialogs.Expect([&](WindowDriver& options) {
        fill(0)(options);
        options.Cancel();
    });
    Window().Command(CommandId::SaveImageOptions);
    EXPECT_EQ(QuickSaveOptions(vision), before) << "Cancel keeps none";
    dialogs.Expect([&](WindowDriver& options) {
        fill(0)(options);
        options.Ok();
    });
    Window().Command(CommandId::SaveImageOptions);
    EXPECT_EQ(QuickSaveOptions(vision),
              std::tuple(false, folder.string(), std::string{"P"}, 0, 0, 0, false, true));

    Window().Press(Qt::Key_F9);
    Window().Press(Qt::Key_F9);
    EXPECT_THAT(desktop.TakeMessages(), testing::IsEmpty());
    EXPECT_EQ(desktop.Beeps(), 2);
    // The camera delivers 641 x 481 here, and the saved files are expected at 640 x 480.
    for (const char* name : {"P0001.jpg", "P0002.jpg"})
        EXPECT_EQ(Reload(folder / name).GetSize(), (Size{640, 480})) << name;
    // The information file is named after the prefix alone and gains one line for each picture, in
    // the order of the saves.
    const auto info = ReadLines(folder / "P.txt");
    ASSERT_TRUE(info);
    EXPECT_THAT(*info, ElementsAre(testing::StartsWith("P0001 "), testing::StartsWith("P0002 ")));

    // Naming 1 uses the date. The first save gets the bare date, and the second, finding that name
    // taken, gets 0001 after it.
    dialogs.Expect([&](WindowDriver& options) {
        fill(1)(options);
        options.Ok();
    });
    Window().Command(CommandId::SaveImageOptions);
    Window().Press(Qt::Key_F9);
    Window().Press(Qt::Key_F9);
    const std::string date = TodaysDigits();
    EXPECT_TRUE(std::filesystem::exists(folder / ("P" + date + ".jpg")));
    EXPECT_TRUE(std::filesystem::exists(folder / ("P" + date + "0001.jpg")));
}

TEST_F(Imaging, ARegionIsCutFromTheWholePicture) {
    Start({.model = 30});
    // The mark lies beyond 640 x 480, so a cut from a picture reduced to that size would miss it.
    // The region starts at (600, 450), which puts the mark at 700 - 600 = 100 and 500 - 450 = 50.
    const Point mark{700, 500};
    desktop.WillChoose(WritePicture(MarkedPicture({1100, 800}, 24, mark), "marked.bmp"));
    Command(CommandId::OpenImage);

    CLeadImage part;
    ASSERT_TRUE(Doc().CaptureImage(part, Rect{600, 450, 1626, 1220}, true));

    EXPECT_EQ(part.GetSize(), (Size{1024, 768}));
    EXPECT_THAT(BrightPixels(part.GetPicture()), ElementsAre(Point{100, 50}));
}

// DIB rows are padded to a multiple of 4 bytes, and the widths are picked to need different
// padding. At 24 bits, 1 pixel takes 3 bytes and 1 of padding, 2 take 6 and 2, 3 take 9 and 3, and
// 641 take 1923 and 1.
TEST(CopyImageBits, KeepsEveryRowWhateverThePadding) {
    for (const int bits : {8, 16, 24}) {
        for (const int width : {1, 2, 3, 5, 641}) {
            SCOPED_TRACE(testing::Message() << width << " pixels at " << bits << " bits");
            Picture picture{{width, 3}, bits};
            // The values run 1, 8, 15 and so on, and as 7 is odd they repeat only after 256 bytes,
            // so a byte or a row that lands in the wrong place is noticed.
            for (std::size_t i = 0; i < picture.Bytes().size(); ++i)
                picture.Bytes()[i] = static_cast<std::uint8_t>(i * 7 + 1);

            CDib dib;
            ASSERT_TRUE(CopyImageBits(CLeadImage{picture}, dib));
            EXPECT_TRUE(SamePixels(dib.ToPicture(), picture));
            CLeadImage back;
            // Copies back into an empty image, so both directions are held to the original
            // picture.
            ASSERT_TRUE(CopyImageBits(dib, back));
            EXPECT_TRUE(SamePixels(back.GetPicture(), picture));
        }
    }
}

// The second argument is the attempt. When counting it is the number itself, padded to four
// digits; by date the first attempt has no number and the second adds 0001. With LineCount the
// number comes from `lineCount`, so 12 gives P0012 even on attempt 1.
TEST(ImageFileNames, CountOrDateThePictures) {
    ImageNaming naming{.folder = "/parts", .prefix = "P", .date = DateDigits(2008, 3, 5)};
    EXPECT_EQ(CandidateImageName(naming, 1), "/parts/P0001.jpg");
    EXPECT_EQ(CandidateImageName(naming, 2), "/parts/P0002.jpg");

    naming.scheme = ImageNaming::Scheme::Date;
    naming.fileType = 1;
    EXPECT_EQ(CandidateImageName(naming, 1), "/parts/P03052008.tif");
    EXPECT_EQ(CandidateImageName(naming, 2), "/parts/P030520080001.tif");

    naming.scheme = ImageNaming::Scheme::LineCount;
    naming.fileType = 2;
    naming.lineCount = 12;
    EXPECT_EQ(CandidateImageName(naming, 1), "/parts/P0012.bmp");
    EXPECT_EQ(ImageInfoName("P", 3), "P0003");
}

}  // namespace
}  // namespace kep
