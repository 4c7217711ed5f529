/*
 * Merges camera frames into one mosaic and compares the saved picture, pixel by pixel, with a
 * direct rendering of the same simulated part. With model 3000 the stage steps from tile to tile
 * while a progress window is open; with model 30 a prompt asks for each tile and the stage stays
 * where it is. The dialogs, prompt answers and the file to save to are queued before the command
 * starts. The start position is the centre of the first tile, and the expected pictures are worked
 * out from it.
 */
#include <gmock/gmock.h>

#include <cstdlib>

#include "devbase/motion/motion.h"
#include "sim/literals.h"
#include "sim/renderer.h"
#include "support/picture/lead_image.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

constexpr double kStartX = 1.0_mm;
constexpr double kStartY = 2.0_mm;
constexpr int kColumns = 3;
constexpr int kRows = 2;

/// A plate with holes that straddle the seams of a mosaic of three by two small frames.
Part Holes() {
    // At a magnification of 1, a frame of 160 by 120 pixels of 0.01 mm covers 1.6 by 1.2 mm. The
    // first seam between columns then lies 0.8 mm right of the start, and the seam between the
    // rows 0.6 mm below it; the first two holes are centred on these.
    return Part{}
        .Plate({0, 0}, 40_mm, 30_mm)
        .Hole({kStartX + 0.8_mm, kStartY}, 0.9_mm)
        .Hole({kStartX + 1.6_mm, kStartY - 0.6_mm}, 0.7_mm)
        .Hole({kStartX + 2.1_mm, kStartY - 1.2_mm}, 0.5_mm);
}

/// The holes under a small camera, the stage at the start; the mosaic is saved to `mosaicFile`.
class MergeFixture : public ProgramTest {
protected:
    void StartModel(int model, Size imageSize = {160, 120}) {
        Start({.model = model,
               .simulated = true,
               .part = Holes(),
               .optics = {.imageSize = imageSize, .pixelWidth = 0.01_mm, .pixelHeight = 0.01_mm}});
        Stage().JumpTo({kStartX, kStartY, 0, 0});
        Sleep(1s);
        mosaicFile = home / "Image/mosaic.bmp";
    }

    // Read when a test queues the file choice, so a test can put another path here before that.
    std::filesystem::path mosaicFile;
};

class MergeImage : public MergeFixture {
protected:
    void SetUp() override { StartModel(3000); }

    /// Asks for the mosaic, and has the operator save it.
    void ExpectMosaic(const std::function<void(WindowDriver&)>& progress) {
        // The order matters: the merge dialog is answered first and the progress window second.
        // Callers must queue both before they give the command.
        dialogs.Expect([](WindowDriver& merge) {
            EXPECT_EQ(merge.Title(), "Merge");
            EXPECT_TRUE(merge.IsShown(Phrase{"X "}));
            merge.Type(Id::Column, std::to_string(kColumns));
            merge.Type(Id::Row, std::to_string(kRows));
            merge.Ok();
        });
        dialogs.Expect(progress);
        desktop.WillChoose(mosaicFile);
    }

    /// What a camera as large as the whole mosaic shows from its centre.
    static Picture Whole() {
        Optics optics = Camera().GetOptics();
        const Size tile = optics.imageSize;
        optics.imageSize = {tile.width * kColumns, tile.height * kRows};
        // A higher zoom makes each pixel cover less of the part, so the large camera needs the
        // same reduced pixel size to line up with the tiles.
        optics.pixelWidth /= Stage().ZoomMagnification();
        optics.pixelHeight /= Stage().ZoomMagnification();
        // The start is the centre of the first tile, so the whole picture's centre lies half a
        // tile further for each extra column or row. At a magnification of 1, X is 1.0 + 2 * 80 *
        // 0.01 = 2.6 mm and Y is 2.0 - 1 * 60 * 0.01 = 1.4 mm; rows go towards smaller Y.
        const Viewpoint centre{kStartX + (kColumns - 1) * tile.width / 2.0 * optics.pixelWidth,
                               kStartY - (kRows - 1) * tile.height / 2.0 * optics.pixelHeight, 0};
        return Render(Camera().GetPart(), optics, centre);
    }

    /// Pixels of the area whose grey differs from the whole picture by more than 1.
    static int Misfits(const CLeadImage& mosaic, const Picture& whole, const Rect& area) {
        int misfits = 0;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                // Green alone stands for the grey, which is enough as long as the pictures have no
                // colour.
                const int grey = mosaic.GetPicture().ColorAt(x, y).green;
                if (std::abs(grey - whole.ColorAt(x, y).green) > 1)
                    ++misfits;
            }
        }
        return misfits;
    }

    // Column and row count from 0: in a picture of 480 by 240, tile (2, 1) starts at (320, 120).
    static Rect TileArea(const Picture& whole, int column, int row) {
        const Size tile{whole.Width() / kColumns, whole.Height() / kRows};
        return Rect::At({column * tile.width, row * tile.height}, tile);
    }
};

TEST_F(MergeImage, TheStageStepsAFieldOfViewFromTileToTileAndTheSeamsMeet) {
    ExpectMosaic([](WindowDriver& progress) {
        EXPECT_EQ(progress.Title(), "Progress");
        // Presses nothing and serves the program until the window closes by itself, so that the
        // merge can take its last tile.
        EXPECT_TRUE(ServeUntil([&] { return !progress.Window().isVisible(); }));
    });
    Command(CommandId::MergeImage);
    CLeadImage mosaic;
    ASSERT_TRUE(mosaic.Open(mosaicFile));
    const Picture whole = Whole();
    // Misfits reads both pictures at the same coordinates, so their sizes have to agree first.
    ASSERT_EQ(mosaic.GetSize(), whole.GetSize());
    EXPECT_EQ(Misfits(mosaic, whole, Rect::Of(whole.GetSize())), 0);
    EXPECT_TRUE(Stage().IfStickOn());
}

TEST_F(MergeImage, CancelKeepsTheTilesTakenSoFar) {
    ExpectMosaic([](WindowDriver& progress) {
        // Once the stage is 0.5 mm from the start it is on its way to the second tile, so the
        // first has been taken. Cancelling earlier could leave no complete tile to compare.
        ASSERT_TRUE(
            ServeUntil([] { return std::abs(Stage().TruePosition()[kAxisX] - kStartX) > 0.5_mm; }));
        progress.Cancel();
    });
    Command(CommandId::MergeImage);
    CLeadImage mosaic;
    ASSERT_TRUE(mosaic.Open(mosaicFile));
    const Picture whole = Whole();
    EXPECT_EQ(Misfits(mosaic, whole, TileArea(whole, 0, 0)), 0);
    const Rect last = TileArea(whole, kColumns - 1, kRows - 1);
    // Some pixels may match by chance, so more than half of the tile has to differ: over 9600 of
    // its 19200.
    EXPECT_GT(Misfits(mosaic, whole, last), last.Width() * last.Height() / 2)
        << "the last tile was never taken";
}

/// A machine whose stage the operator moves: each tile is asked for, and the tiles stand the
/// typed space apart.
class MergeByHand : public MergeFixture {
protected:
    void SetUp() override { StartModel(30); }

    /// Two tiles side by side, 5 pixels apart, the second prompt answered so, and the mosaic
    /// saved when offered.
    void MergeTwoTiles(Answer second) {
        dialogs.Expect([](WindowDriver& merge) {
            EXPECT_FALSE(merge.IsShown(Phrase{"X "})) << "no stage steps without a drive";
            merge.Type(Id::Column, "2");
            merge.Type(Id::Row, "1");
            merge.Type(Phrase{"X"}, "5");
            merge.Ok();
        });
        desktop.WillChoose(mosaicFile);
        desktop.WillAnswer(Answer::Ok);
        // The answers are used in the order queued: the first prompt always gets OK, the second
        // what the test asks for.
        desktop.WillAnswer(second);
        Command(CommandId::MergeImage);
        EXPECT_THAT(desktop.TakeMessages(),
                    testing::ElementsAre("Capture COL: 1, ROW: 1", "Capture COL: 2, ROW: 1"));
    }
};

TEST_F(MergeByHand, AsksForEachTileAndLeavesTheSpaceBetweenThem) {
    // The stage is never moved between the prompts, so this one frame is the expected content of
    // both tiles.
    const Picture frame = Render(Camera().GetPart(), Camera().GetOptics(), {kStartX, kStartY, 0});
    MergeTwoTiles(Answer::Ok);
    CLeadImage mosaic;
    ASSERT_TRUE(mosaic.Open(mosaicFile));
    ASSERT_EQ(mosaic.GetSize(), (Size{2 * 160 + 5, 120}));
    int first = 0, gap = 0, second = 0;
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 160; ++x) {
            const int grey = frame.ColorAt(x, y).green;
            first += std::abs(mosaic.GetPicture().ColorAt(x, y).green - grey) > 1;
            // The second tile starts after 160 pixels of the first and 5 of space, at column 165.
            second += std::abs(mosaic.GetPicture().ColorAt(165 + x, y).green - grey) > 1;
        }
        // The space, columns 160 to 164, must be pure black, with no tolerance.
        for (int x = 160; x < 165; ++x)
            gap += mosaic.GetPicture().ColorAt(x, y) != Color{0, 0, 0};
    }
    EXPECT_EQ(first, 0);
    EXPECT_EQ(gap, 0);
    EXPECT_EQ(second, 0);
}

TEST_F(MergeByHand, AMosaicThatCannotBeWrittenIsReportedWithItsPath) {
    // The folder is never made, so writing fails only after both tiles have been taken.
    mosaicFile = home / "no such folder" / "mosaic.bmp";
    dialogs.Expect([](WindowDriver& merge) {
        merge.Type(Id::Column, "2");
        merge.Type(Id::Row, "1");
        merge.Ok();
    });
    desktop.WillChoose(mosaicFile);
    desktop.WillAnswer(Answer::Ok);
    desktop.WillAnswer(Answer::Ok);
    Command(CommandId::MergeImage);
    EXPECT_THAT(desktop.TakeMessages(),
                testing::ElementsAre(
                    "Capture COL: 1, ROW: 1", "Capture COL: 2, ROW: 1",
                    "Fail to save: " + mosaicFile.string() + ": No such file or directory"));
}

TEST_F(MergeByHand, CancelAtAPromptEndsWithoutSaving) {
    MergeTwoTiles(Answer::Cancel);
    // A file choice was queued, so a save dialog would have left a file here. In a merge driven by
    // the stage, by contrast, Cancel still saves the tiles taken.
    EXPECT_FALSE(std::filesystem::exists(mosaicFile)) << "no save was offered";
}

/// Full camera frames, merged by hand.
class MergeFullFrames : public MergeFixture {
protected:
    void SetUp() override { StartModel(30, {640, 480}); }
};

/// From the menu, two by two without space is a picture twice as wide and twice as high, each
/// frame in its own quarter.
TEST_F(MergeFullFrames, TwoByTwoFromTheMenuMakeOnePictureTwiceAsWideAndHigh) {
    const Picture frame = Render(Camera().GetPart(), Camera().GetOptics(), {kStartX, kStartY, 0});
    // No space is typed, so the exact size of 1280 by 960 also shows that the tiles stand edge to
    // edge by default.
    dialogs.Expect([](WindowDriver& merge) {
        merge.Type(Id::Column, "2");
        merge.Type(Id::Row, "2");
        merge.Ok();
    });
    for (int tile = 0; tile < 4; ++tile)
        desktop.WillAnswer(Answer::Ok);
    desktop.WillChoose(mosaicFile);
    Window().Command(CommandId::MergeImage);
    // The tiles are asked for row by row, with the column changing fastest.
    EXPECT_THAT(desktop.TakeMessages(),
                testing::ElementsAre("Capture COL: 1, ROW: 1", "Capture COL: 2, ROW: 1",
                                     "Capture COL: 1, ROW: 2", "Capture COL: 2, ROW: 2"));
    CLeadImage mosaic;
    ASSERT_TRUE(mosaic.Open(mosaicFile));
    ASSERT_EQ(mosaic.GetSize(), (Size{1280, 960}));
    // Each quarter is counted by itself, so a failure names the frame that is out of place.
    for (const Point corner : {Point{0, 0}, Point{640, 0}, Point{0, 480}, Point{640, 480}}) {
        int misfits = 0;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                const int grey = mosaic.GetPicture().ColorAt(corner.x + x, corner.y + y).green;
                misfits += std::abs(grey - frame.ColorAt(x, y).green) > 1;
            }
        }
        EXPECT_EQ(misfits, 0) << "the frame at " << corner.x << ", " << corner.y;
    }
}

}  // namespace
}  // namespace kep
