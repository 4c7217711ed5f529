/*
 * Runs the image processing commands through their ids and dialogs, then checks the still picture
 * and the engine's view of it pixel by pixel. The fixture writes a picture to disk and opens it by
 * command, and Reopen() brings it back after a filter has changed it. Dialog handlers and desktop
 * answers are queued first and used up while Command() runs, so they have to come before the
 * command. Most expected colours can be worked out by hand, since the picture is one bright pixel
 * on a flat ground. Other cases cover enabling rules, repainting, geometry and the pixel size.
 */
#include <gmock/gmock.h>

#include <QImage>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/document/document.h"
#include "app/frames/view_modes.h"
#include "app/imageview/image_view.h"
#include "app/shell/system_settings.h"
#include "app/ui/language/phrase.h"
#include "platform/drawing/surface.h"
#include "platform/drawing/view_window.h"
#include "support/picture/dib_image.h"
#include "support/picture/lead_image.h"
#include "tests/kit/app/command_table.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/platform/test_pictures.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// A still picture of 640 x 480 with one bright pixel at (10, 20), opened from a file.
class ImageProcessCommands : public ProgramTest {
protected:
    // The picture has to be on disk before Reopen(), because the command loads it from there. The
    // pixel sizes are set after the opening and differ in x and y, so a resize that mixed up the
    // axes would show.
    void SetUp() override {
        Start({.model = 30});
        std::filesystem::create_directories(marked.parent_path());
        ASSERT_TRUE(CLeadImage{MarkedPicture({640, 480}, 24, {10, 20})}.Save(marked));
        Reopen();
        Engine().GetControl().pixelX = 0.0004;
        Engine().GetControl().pixelY = 0.0003;
    }

    // Queues the file as the file dialog's answer, then runs the open command. Cases with several
    // filters call it in between, so that each filter starts from the unprocessed picture and not
    // from the last result.
    void Reopen() {
        desktop.WillChoose(marked);
        Command(CommandId::OpenImage);
    }

    static const Picture& Still() { return App().StillImage().GetImage().GetPicture(); }

    /// Asserted through camera 0 as well, which the engine measures on.
    static std::vector<Point> Marks() {
        // Positions come from the still picture and each is looked up in the engine's image, so a
        // command that changed only one of the two is caught. With no mark the loop checks
        // nothing; callers therefore compare the returned list as well.
        const std::vector<Point> marks = BrightPixels(Still());
        for (const Point mark : marks)
            EXPECT_GT(Engine().Vision()->GetPixel(mark.x, mark.y), 127) << mark.x << " " << mark.y;
        EXPECT_EQ(Engine().Vision(), Engine().Vision(CameraSlot::Still));
        return marks;
    }

    // Answers the dialog of either size command. The fields must start at 640 and 480, so it suits
    // only a picture that still has its first size, and the answer to the pixel size question has
    // to be queued before the call.
    void Resize(CommandId command, const char* width, const char* height) {
        dialogs.Expect([&](WindowDriver& size) {
            EXPECT_EQ(size.TextOf(Id::ImageWidthField), "640");
            EXPECT_EQ(size.TextOf(Id::ImageHeightField), "480");
            size.Type(Id::ImageWidthField, width);
            size.Type(Id::ImageHeightField, height);
            size.Screenshot("image_size_dialog");
            size.Ok();
        });
        Command(command);
    }

    /// The command's dialog shows `start`; the operator types `typed` and presses Ok.
    void ChangeBy(CommandId command, Id field, const char* start, const char* typed) {
        // Capturing by reference holds because the dialog opens and closes inside the Command()
        // call below, while the parameters are still alive.
        dialogs.Expect([&](WindowDriver& dialog) {
            EXPECT_EQ(dialog.Title(), Tr(command));
            EXPECT_EQ(dialog.TextOf(field), start);
            dialog.Type(field, typed);
            dialog.Screenshot("change_dialog_" + std::to_string(static_cast<int>(command)));
            dialog.Ok();
        });
        Command(command);
    }

    /// The special filter's list offers `entries`; the operator picks `choice`.
    void Pick(CommandId command, const std::vector<std::string>& entries, int choice) {
        dialogs.Expect([&](WindowDriver& list) {
            EXPECT_EQ(list.Title(), Tr(command));
            EXPECT_THAT(list.EntriesOf(Id::Selection), testing::ElementsAreArray(entries));
            list.Choose(Id::Selection, choice);
            list.Screenshot("filter_list_" + std::to_string(static_cast<int>(command)));
            list.Ok();
        });
        Command(command);
    }

    static Color At(int x, int y) { return Still().ColorAt(x, y); }

    const std::filesystem::path marked = home / "Image" / "marked.bmp";
};

// The picture is grey 20 with the mark (250, 200, 10) at (10, 20).
TEST_F(ImageProcessCommands, EachFilterAsksItsNumberAndChangesThePictureThatIsMeasured) {
    // Results are clamped to 0 to 255: Sharpen's blue at the mark is 5 x 10 - 4 x 20 = -30 and
    // becomes 0. Brightness adds 10 percent of 255, so 20 + 25.5 rounds to 46. Mosaic's red is
    // (250 + 3 x 20) / 4 = 77.5, rounded to 78. Solarize at 100 inverts 250 to 5 and 200 to 55 but
    // leaves 10, which is below the threshold.
    const struct {
        CommandId command;
        Id field;
        const char* start;
        const char* typed;
        Point at;
        Color expected;
    } cases[] = {
        {CommandId::Median, Id::Size, "2", "3", {10, 20}, Color::Grey(20)},
        // (250 + 8 x 20) / 9 and so on
        {CommandId::Average, Id::Size, "2", "3", {10, 20}, {46, 40, 19}},
        {CommandId::Posterize, Id::Levels, "2", "2", {10, 20}, {255, 255, 0}},
        {CommandId::Posterize, Id::Levels, "2", "2", {0, 0}, kBlack},
        // 5 x 250 - 4 x 20 and 5 x 20 - 250 - 3 x 20
        {CommandId::Sharpen, Id::Percent, "2", "100", {10, 20}, {255, 255, 0}},
        {CommandId::Sharpen, Id::Percent, "2", "100", {11, 20}, {0, 0, 30}},
        {CommandId::Brightness, Id::Percent, "2", "10", {0, 0}, Color::Grey(46)},
        {CommandId::Contrast, Id::Percent, "2", "100", {0, 0}, kBlack},
        // 10 to 250 stretched to 0 to 255
        {CommandId::HistoContrast, Id::Percent, "2", "0", {0, 0}, Color::Grey(11)},
        {CommandId::Hue, Id::Angle, "2", "120", {10, 20}, {10, 250, 200}},
        {CommandId::Saturation, Id::Percent, "2", "-100", {10, 20}, Color::Grey(153)},
        // the mark shares its tile with three pixels of 20
        {CommandId::Mosaic, Id::Size, "2", "2", {11, 21}, {78, 65, 18}},
        {CommandId::Solarize, Id::Threshold, "0", "0", {0, 0}, Color::Grey(235)},
        {CommandId::Solarize, Id::Threshold, "0", "100", {10, 20}, {5, 55, 10}},
    };
    // Without Reopen() a row would start from the result of the row before it, and the sums above
    // would no longer hold.
    for (const auto& [command, field, start, typed, at, expected] : cases) {
        SCOPED_TRACE(Tr(command) + " " + typed);
        Reopen();
        ChangeBy(command, field, start, typed);
        EXPECT_EQ(At(at.x, at.y), expected);
        // The engine's grey value of a colour picture is expected to be its green channel: after
        // Average, (46, 40, 19) reads as 40.
        EXPECT_EQ(Engine().Vision()->GetPixel(at.x, at.y), expected.green);
    }
}

TEST_F(ImageProcessCommands, ACancelledFilterDialogKeepsThePictureAsItWas) {
    // Taken once for all seven commands. None of them may change the picture, so no Reopen() is
    // needed in the loop.
    const auto before = App().StillImage().GetImage().Pin();
    for (const CommandId command :
         {CommandId::Median, CommandId::GammaCorrect, CommandId::AddNoise, CommandId::Emboss,
          CommandId::IntensityDetect, CommandId::Sobel, CommandId::ShearImage}) {
        SCOPED_TRACE(Tr(command));
        dialogs.Expect([](WindowDriver& dialog) { dialog.Cancel(); });
        Command(command);
        EXPECT_EQ(App().StillImage().GetImage().Pin(), before);
    }
}

TEST_F(ImageProcessCommands, GammaNoiseEmbossAndIntensityTakeTheirOwnDialogs) {
    dialogs.Expect([](WindowDriver& gamma) {
        EXPECT_EQ(gamma.TextOf(Id::Gamma), "2.00");
        gamma.Screenshot("gamma_dialog");
        gamma.Ok();
    });
    Command(CommandId::GammaCorrect);
    EXPECT_EQ(At(0, 0), Color::Grey(71));  // 255 x (20 / 255) ^ 0.5

    Reopen();
    dialogs.Expect([](WindowDriver& noise) {
        EXPECT_EQ(noise.TextOf(Id::Amount), "0");
        EXPECT_THAT(noise.EntriesOf(Id::Channel), ElementsAre("All", "Red", "Green", "Blue"));
        noise.Type(Id::Amount, "10");
        noise.Choose(Id::Channel, 2);
        noise.Screenshot("noise_dialog");
        noise.Ok();
    });
    Command(CommandId::AddNoise);
    int changed = 0;
    // Noise has no exact expected value, so the row is judged by bounds. An amount of 10 may move
    // a level by 10 percent of 255, at most 26 when rounded up, and more than half of the 100
    // pixels have to differ. Only green was chosen, so red stays 20.
    for (int x = 0; x < 100; ++x) {
        const Color colour = At(x, 100);
        EXPECT_LE(std::abs(colour.green - 20), 26);
        EXPECT_EQ(colour.red, 20);
        changed += colour.green != 20;
    }
    EXPECT_GT(changed, 50);

    // Against the pixel above: the mark stands out, the one below it sinks.
    Reopen();
    dialogs.Expect([](WindowDriver& emboss) {
        EXPECT_EQ(emboss.TextOf(Id::Direction), "Up");
        EXPECT_EQ(emboss.TextOf(Id::Depth), "0");
        emboss.Screenshot("emboss_dialog");
        emboss.Ok();
    });
    // Each result is 128 plus the pixel minus the one above it, clamped. At the mark that gives
    // 128 + 230 and 128 + 180, both cut to 255, and 128 - 10 = 118. One row lower the signs turn,
    // giving 0, 0 and 138.
    Command(CommandId::Emboss);
    EXPECT_EQ(At(0, 0), Color::Grey(128));
    EXPECT_EQ(At(10, 20), (Color{255, 255, 118}));
    EXPECT_EQ(At(10, 21), (Color{0, 0, 138}));

    Reopen();
    dialogs.Expect([](WindowDriver& band) {
        EXPECT_EQ(band.TextOf(Id::Low), "0");
        EXPECT_EQ(band.TextOf(Id::High), "255");
        band.Type(Id::Low, "100");
        band.Screenshot("intensity_dialog");
        band.Ok();
    });
    Command(CommandId::IntensityDetect);
    EXPECT_EQ(At(0, 0), kBlack);
    EXPECT_EQ(At(10, 20), kWhite);  // intensity 153
}

TEST_F(ImageProcessCommands, SpecialFiltersOfferTheirDirections) {
    const std::vector<std::string> across{"Horizontal", "Vertical"};
    // Filters that compare rows are read at (10, 19), just above the mark, the others at the mark
    // itself. Negative results become 0 and not their absolute value: Prewitt's blue is (20 + 10 +
    // 20) - 3 x 20 = -10. Sobel counts the middle pixel twice, so its red is 2 x 230 = 460, cut to
    // 255, where Prewitt gives 230.
    const struct {
        CommandId command;
        std::vector<std::string> entries;
        int choice;
        Point at;
        Color expected;
    } cases[] = {
        {CommandId::Gradient,
         {"Up", "Up Right", "Right", "Down Right", "Down", "Down Left", "Left", "Up Left"},
         4,
         {10, 19},  // the mark lies below it: 250 - 20 in red
         {230, 180, 0}},
        {CommandId::Laplacian,
         {"4 Neighbours", "8 Neighbours", "Diagonal"},
         1,
         {10, 20},
         {255, 255, 0}},
        {CommandId::LineSegment,
         {"Horizontal", "Vertical", "Left Diagonal", "Right Diagonal"},
         0,
         {10, 20},
         {255, 255, 0}},
        {CommandId::Prewitt, across, 0, {10, 19}, {230, 180, 0}},
        {CommandId::ShiftAndDifference,
         {"Horizontal", "Vertical", "Diagonal"},
         0,
         {10, 20},
         {230, 180, 0}},
        {CommandId::Sobel, across, 0, {10, 19}, {255, 255, 0}},
    };
    for (const auto& [command, entries, choice, at, expected] : cases) {
        SCOPED_TRACE(Tr(command));
        Reopen();
        Pick(command, entries, choice);
        EXPECT_EQ(At(at.x, at.y), expected);
        EXPECT_EQ(At(300, 300), kBlack) << "no edge";
    }

    // The Laplacian's edges added to the picture.
    Reopen();
    // Edges are clamped before they are added. The mark's blue edge is 8 x 10 - 8 x 20 = -80,
    // taken as 0, so blue stays 10; added unclamped it would drop to 0.
    Command(CommandId::EdgeEnhance);
    EXPECT_EQ(At(10, 20), (Color{255, 255, 10}));
    EXPECT_EQ(At(11, 20), (Color{20, 20, 30}));  // beside the mark's low blue, 8 x 20 - 150
}

TEST_F(ImageProcessCommands, EqualizingSpreadsTheLevelsOfThePicture) {
    // Of 307,200 pixels all but the mark are at 20, so the running count at that level already
    // covers practically the whole picture and maps to 255. The mark's red and green lie above it
    // and end there too, while its blue maps to 0.
    Command(CommandId::HistogramEqualize);
    // Only the mark's blue, 10, lies below the background's 20.
    EXPECT_EQ(At(0, 0), Color::Grey(255));
    EXPECT_EQ(At(10, 20), (Color{255, 255, 0}));
}

// At 45 degrees a row shifts by its distance to the bottom row. Row 0 moves by 479, which sets the
// new width of 1119, and the mark's row moves by 479 - 20 = 459.
TEST_F(ImageProcessCommands, ShearLeansThePictureAndItsSizeFollows) {
    dialogs.Expect([](WindowDriver& angle) {
        EXPECT_EQ(angle.Title(), "Shear");
        EXPECT_EQ(angle.TextOf(Id::Direction), "Horizontal");
        angle.Type(Id::Angle, "45");
        angle.Screenshot("shear_dialog");
        angle.Ok();
    });
    Command(CommandId::ShearImage);
    // Each row moves right by its rows to the bottom.
    EXPECT_EQ(Still().GetSize(), (Size{640 + 479, 480}));
    EXPECT_EQ(Engine().GetCameraImageSize(), (Size{1119, 480}));
    EXPECT_THAT(Marks(), ElementsAre(Point{10 + 459, 20}));
}

// Row 20 from the top is 479 - 20 = 459 from the bottom, so it shifts and leaves black at its left
// end. Row 21 is 458, even, and keeps its grey at x = 0. The second correction needs a fresh
// picture, since the first has moved the mark.
TEST_F(ImageProcessCommands, CorrectionsRunOnTheAnalysisCopyAndComeBack) {
    // Counted from the bottom, row 459 is odd, and odd rows move 4 pixels right.
    Command(CommandId::InterlaceCorrection);
    EXPECT_EQ(Still().GetSize(), (Size{640, 480}));
    EXPECT_THAT(Marks(), ElementsAre(Point{14, 20}));
    EXPECT_EQ(At(0, 20), kBlack);
    EXPECT_EQ(At(0, 21), Color::Grey(20));

    Reopen();
    Command(CommandId::FlatFieldCorrection);
    EXPECT_EQ(Still().GetSize(), (Size{640, 480}));
    EXPECT_THAT(Marks(), ElementsAre(Point{10, 20}));
}

/// A ramp from black on the left to white on the right, with a white square in the middle.
Picture Ramp() {
    // Red climbs from 0 at x = 0 to 639 x 255 / 639 = 255 at the right edge, while green and blue
    // hold 90 and 160. The bounds of the square are strict, so it covers x from 241 to 399 and y
    // from 161 to 319.
    Picture picture{{640, 480}, 24};
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            picture.SetColor(x, y,
                             std::abs(x - 320) < 80 && std::abs(y - 240) < 80
                                 ? kWhite
                                 : Color{static_cast<std::uint8_t>(x * 255 / 639), 90, 160});
    return picture;
}

// The still picture is changed outside a run and without a comparison; on a CAD overlay only where
// the overlay surface keeps the drawing off the picture. Grayscale and Color Correction wait for an
// idle engine, and are open while the picture is enlarged.
TEST_F(ImageProcessCommands, ThePictureIsChangedOnlyWhereItsRulesAllow) {
    // A state's position here is its column in the rows below, so adding or moving one needs the
    // same change in each row.
    const EnablingState states[] = {
        {"idle", [] {}},
        {"teach", [] { Engine().SetMode(WorkMode::Teach); }},
        {"run", [] { Engine().SetMode(WorkMode::Run); }},
        {"overlay", [] { Doc().SetImageMode(ImageMode::OverlayImage); }},
        {"CAD overlay", [] { Doc().SetImageMode(ImageMode::CadOverlay); }},
        {"CAD overlay on the overlay surface",
         [] {
             Doc().SetImageMode(ImageMode::CadOverlay);
             Settings().videoOverlayInUse = true;
         }},
        {"enlarged", [] { Doc().SetEnlargeMode(true); }},
    };
    // idle, teach, run, overlay, CAD overlay, on the overlay surface, enlarged
    const EnablingRow rows[] = {
        {CommandId::Median, {true, true, false, false, false, true, true}},
        {CommandId::FlipImage, {true, true, false, false, false, true, true}},
        {CommandId::Sobel, {true, true, false, false, false, true, true}},
        {CommandId::ConvertToGrayscale, {true, false, false, false, false, true, true}},
        {CommandId::ColorCorrection, {true, false, false, false, false, true, true}},
    };
    // The last function puts back all that the states touch: work mode, image mode, enlarging and
    // the overlay surface. A state that changes a further setting has to be undone here too, or it
    // could carry over into another state.
    ExpectCommandTable(states, rows, [] {
        Engine().SetMode(WorkMode::Idle);
        Doc().SetImageMode(ImageMode::None);
        Doc().SetEnlargeMode(false);
        Settings().videoOverlayInUse = false;
    });
}

TEST_F(ImageProcessCommands, TheImageViewShowsTheChangedPicture) {
    ASSERT_TRUE(CLeadImage{Ramp()}.Save(marked));
    Reopen();
    QImage shown = Window().Screenshot("filters_before");
    dialogs.Expect([](WindowDriver& dialog) { dialog.Cancel(); });
    Command(CommandId::Mosaic);
    EXPECT_EQ(Window().Screenshot("filters_cancelled"), shown);

    // Stores the new view in `shown` after comparing, so that the next comparison is with the
    // latest picture and not with the first one.
    const auto changes = [&](CommandId command, const char* typed, const char* name) {
        ChangeBy(command, Id::Size, "2", typed);
        const QImage after = Window().Screenshot(name);
        EXPECT_NE(after, shown) << name;
        shown = after;
    };
    changes(CommandId::Mosaic, "24", "filters_mosaic");
    dialogs.Expect([](WindowDriver& emboss) {
        emboss.Choose(Id::Direction, 2);
        emboss.Type(Id::Depth, "2");
        emboss.Ok();
    });
    Command(CommandId::Emboss);
    const QImage embossed = Window().Screenshot("filters_emboss");
    EXPECT_NE(embossed, shown);

    Reopen();
    Pick(CommandId::Sobel, {"Horizontal", "Vertical"}, 1);
    EXPECT_NE(Window().Screenshot("filters_sobel"), embossed);
}

TEST_F(ImageProcessCommands, DeskewLeavesAStraightPictureAsItIs) {
    // `auto` drops the reference that Still() returns, so this is a copy. Through a reference the
    // picture might be compared with itself.
    const auto before = Still();
    Command(CommandId::DeskewImage);
    EXPECT_EQ(Still(), before);
}

// The changes build on one another: flip takes row 20 to 479 - 20 = 459, mirror takes column 10 to
// 639 - 10 = 629, and the inversion is read at that new place. Marks() is no help after it,
// because the ground is then bright itself, at 235.
TEST_F(ImageProcessCommands, FlipMirrorAndInvertChangeTheStillPictureThatIsMeasured) {
    Command(CommandId::FlipImage);
    EXPECT_THAT(Marks(), ElementsAre(Point{10, 459}));
    Command(CommandId::MirrorImage);
    EXPECT_THAT(Marks(), ElementsAre(Point{629, 459}));
    Command(CommandId::InvertImage);
    EXPECT_EQ(Still().ColorAt(629, 459).red, 255 - kMarkColor.red);
    EXPECT_EQ(Still().ColorAt(0, 0).green, 255 - 20);
}

TEST_F(ImageProcessCommands, GrayscaleTurnsEachPixelGreyByTheChosenMeasure) {
    // The mark's three channels differ, which tells the choices apart. With the usual weights
    // luminance is 0.299 x 250 + 0.587 x 200 + 0.114 x 10 = 193.3, and the mean is 460 / 3 =
    // 153.3.
    const struct {
        int choice;
        std::uint8_t grey;
    } cases[] = {
        {0, 193},  // luminance of red 250, green 200, blue 10
        {1, 153},  // mean of the three
        {2, 250}, {3, 200}, {4, 10},
    };
    for (const auto& [choice, grey] : cases) {
        SCOPED_TRACE(choice);
        Reopen();
        dialogs.Expect([choice](WindowDriver& list) {
            EXPECT_EQ(list.Title(), "Gray Scale");
            EXPECT_THAT(list.EntriesOf(Id::Selection),
                        ElementsAre("Luminance", "Intensity", "Red", "Green", "Blue"));
            list.Choose(Id::Selection, choice);
            list.Ok();
        });
        Command(CommandId::ConvertToGrayscale);
        EXPECT_EQ(Still().ColorAt(10, 20), Color::Grey(grey));
        EXPECT_EQ(Engine().Vision()->GetPixel(10, 20), grey);
    }
    Reopen();
    dialogs.Expect([](WindowDriver& list) { list.Cancel(); });
    Command(CommandId::ConvertToGrayscale);
    EXPECT_EQ(Still().ColorAt(10, 20), kMarkColor);
}

TEST_F(ImageProcessCommands, RotateTurnsByTheAngleTypedAndABareOkOrCancelKeepsThePicture) {
    dialogs.Expect([](WindowDriver& angle) { angle.Ok(); });
    Command(CommandId::RotateImage);
    dialogs.Expect([](WindowDriver& angle) {
        angle.Type(Id::Angle, "45");
        angle.Cancel();
    });
    Command(CommandId::RotateImage);
    EXPECT_EQ(Still().GetSize(), (Size{640, 480}));
    EXPECT_THAT(Marks(), ElementsAre(Point{10, 20}));

    // The reference is rotated from the picture as it is before the command runs. Rotate() takes
    // hundredths of a degree, so 9000 matches the 90 typed below.
    CLeadImage expected{Still()};
    ASSERT_TRUE(expected.Rotate(9000, true));
    dialogs.Expect([](WindowDriver& angle) {
        angle.Type(Id::Angle, "90");
        angle.Screenshot("image_angle_dialog");
        angle.Ok();
    });
    Command(CommandId::RotateImage);
    EXPECT_EQ(Still().GetSize(), (Size{480, 640}));
    EXPECT_EQ(Engine().GetCameraImageSize(), (Size{480, 640}));
    EXPECT_EQ(Marks(), BrightPixels(expected.GetPicture()));
}

// Half as many pixels cover the same field, so each stands for twice the length: 0.0004 x 640 /
// 320 = 0.0008 and 0.0003 x 480 / 240 = 0.0006.
TEST_F(ImageProcessCommands, ResizeAsksWhetherThePixelSizeFollows) {
    desktop.WillAnswer(Answer::Yes);
    Resize(CommandId::ResizeImage, "320", "240");
    EXPECT_EQ(Still().GetSize(), (Size{320, 240}));
    EXPECT_EQ(Engine().GetCameraImageSize(), (Size{320, 240}));
    EXPECT_THAT(desktop.TakeMessages(),
                ElementsAre("Do you want to change the pixel size accordingly?"));
    EXPECT_DOUBLE_EQ(Engine().GetControl().pixelX, 0.0008);
    EXPECT_DOUBLE_EQ(Engine().GetControl().pixelY, 0.0006);
}

// The view goes on painting while the question waits; the scale bar it shows afterwards is drawn
// with the pixel size that the answer gave.
TEST_F(ImageProcessCommands, TheScaleBarFollowsThePixelSizeThatTheResizeChanged) {
    DisplaySettings& display = Settings().display;
    display.rulerType = 2;
    display.rulerInc = 0.04;
    display.rulerColor = 0x00FF00;
    desktop.WillAnswer(Answer::Yes);
    // A bar painted while the question is open still uses the old pixel size. Unless the view is
    // painted again after the answer, that longer bar remains and the measurement below fails.
    desktop.WhileAsking([] { QApplication::processEvents(); });
    Resize(CommandId::ResizeImage, "320", "240");
    QApplication::processEvents();

    CImageView& view = *Doc().FindView<CImageView>();
    const Picture shown = view.Window().Client().ToPicture();
    int longest = 0;  // the bracket's foot, from one end to the other
    for (int y = 0; y < shown.Height(); ++y) {
        int run = 0;
        for (int x = 0; x < shown.Width(); ++x) {
            run = shown.ColorAt(x, y) == Color{0, 255, 0} ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    // At zoom 1 a bar of 0.04 takes about 0.04 / 0.0008 = 50 screen pixels; the old pixel size of
    // 0.0004 would give 100. Both end pixels are drawn, hence one more than `bar`.
    const int bar = static_cast<int>(view.Layout().zoom / 0.0008 * 0.04);
    EXPECT_EQ(longest, bar + 1) << "zoom " << view.Layout().zoom;
}

TEST_F(ImageProcessCommands, ResampleAnsweredNoKeepsThePixelSize) {
    desktop.WillAnswer(Answer::No);
    Resize(CommandId::ResampleImage, "1280", "240");
    EXPECT_EQ(Still().GetSize(), (Size{1280, 240}));
    EXPECT_EQ(Engine().GetControl().pixelX, 0.0004);
    EXPECT_EQ(Engine().GetControl().pixelY, 0.0003);
}

TEST_F(ImageProcessCommands, TheSizeDialogChangesNothingOnCancelOrABareOk) {
    dialogs.Expect([](WindowDriver& size) {
        size.Type(Id::ImageWidthField, "100");
        size.Cancel();
    });
    Command(CommandId::ResizeImage);
    dialogs.Expect([](WindowDriver& size) { size.Ok(); });
    Command(CommandId::ResizeImage);

    EXPECT_EQ(Still().GetSize(), (Size{640, 480}));
    EXPECT_THAT(Marks(), ElementsAre(Point{10, 20}));
    // The empty list shows that the question about the pixel size did not come up, as it does
    // after a real change.
    EXPECT_THAT(desktop.TakeMessages(), IsEmpty()) << "the size is what it was";
    EXPECT_EQ(Engine().GetControl().pixelX, 0.0004);
}

}  // namespace
}  // namespace kep
