// The camera steps of a program run on the simulated camera, with the pictures they write.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "devbase/vision/digital_camera.h"
#include "engine/core/run_struct.h"
#include "engine/core/step_kind.h"
#include "engine/steps/imaging/camera_features.h"
#include "engine/steps/imaging/image_store_features.h"
#include "sim/literals.h"
#include "sim/sensor_settings.h"
#include "sim/sim_camera.h"
#include "support/picture/dib_image.h"
#include "support/picture/lead_image.h"
#include "tests/kit/app/camera_grey.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

/// Different all over, so that every picture of a grid is another.
Part Scene() {
    return Part{}
        .Plate({0, 0}, 11.0_mm, 8.0_mm)
        .Hole({-0.6_mm, 0.5_mm}, 0.8_mm)
        .Hole({0.3_mm, -0.4_mm}, 0.5_mm)
        .Slot({0.8_mm, 0.6_mm}, 1.0_mm, 0.3_mm, 0.3);
}

/// The names of the files in a folder, in order; none when there is no folder.
std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    // With an error code given, a folder that cannot be opened yields an empty range instead of an
    // exception.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file())
            names.push_back(entry.path().filename().string());
    }
    // The order in which a folder lists its files is not defined, so sorting is what lets the
    // tests compare whole lists.
    std::ranges::sort(names);
    return names;
}

/// Every picture under a folder and its neighbours.
std::set<std::filesystem::path> PicturesUnder(const std::filesystem::path& folder) {
    std::set<std::filesystem::path> pictures;
    std::error_code error;
    // The walk goes down from the given folder and never up, so a caller who wants to see the
    // neighbours of a folder passes one of its parents. Extensions count in lower case alone.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
        const std::string extension = entry.path().extension().string();
        if (extension == ".bmp" || extension == ".jpg" || extension == ".tif")
            pictures.insert(entry.path());
    }
    return pictures;
}

/// How many pixels of `part` differ from those of `whole` at `corner`.
int Differing(const CLeadImage& whole, Point corner, const CLeadImage& part) {
    // Green stands for the whole pixel, and a difference of one level is let pass. `part` must lie
    // wholly inside `whole` at `corner`, as nothing here checks the bounds; the callers compare
    // the sizes first.
    int differing = 0;
    for (int y = 0; y < part.GetSize().height; ++y) {
        for (int x = 0; x < part.GetSize().width; ++x) {
            const int a = whole.GetPicture().ColorAt(corner.x + x, corner.y + y).green;
            const int b = part.GetPicture().ColorAt(x, y).green;
            differing += std::abs(a - b) > 1;
        }
    }
    return differing;
}

class CameraStepsRun : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 3000, .simulated = true, .part = Scene()});
        Stage().JumpTo({0.0, 0.0, 0.0});
        Engine().UpdateFlyMoveThreadPos();
        // Both values come from the running camera and control, so they can be read only after
        // Start. Capture steps take their spacing from the tile, and the tests look for files in
        // the folder.
        tile = Camera().GetOptics().imageSize;
        imageFolder = Engine().GetControl().imageFolder;
        std::filesystem::create_directories(imageFolder);
    }

    /// A step as a text program makes it, with no set-up.
    static CItem& Make(StepKind kind, const std::function<void(CItem&)>& fill) {
        // The item is filled before Create receives it, then the new step is looked up as the last
        // of the program. That lookup is right only if Create succeeded and appended it.
        CItem item;
        fill(item);
        EXPECT_TRUE(Engine().GetFeature(kind)->Create(std::move(item)));
        return *Engine().GetItem(Engine().GetTotal() - 1);
    }

    /// A grid of pictures, one field of view apart, from where the stage stands.
    CItem& MakeCapture(const std::string& prefix, CaptureStep::SaveMode mode, int columns = 2,
                       int rows = 3) {
        return Make(StepKind::Capture, [&](CItem& item) {
            CaptureStep step{item};
            step.SetPrefix(prefix);
            step.SetGrid(columns, rows);
            step.SetFileFormat(CaptureStep::Format::Bmp);
            step.SetMode(mode);
            // The spacing is the field of view: pixels times the size of a pixel. The second is
            // negative because rows of the grid run down the picture while the stage's Y runs up.
            item.m_dA = tile.width * Engine().GetControl().pixelX;
            item.m_dB = -tile.height * Engine().GetControl().pixelY;
        });
    }

    // Sends the program through its file, so that what runs afterwards is what was written and
    // read back. Steps returned by Make belong to the program before reopening, so tests finish
    // changing them before this call.
    void SaveAndReopen() {
        const std::filesystem::path program = home / "Program" / "camera.prg";
        std::filesystem::create_directories(program.parent_path());
        desktop.WillChoose(program);
        Command(CommandId::Save);
        const int total = Engine().GetTotal();
        ASSERT_TRUE(Doc().OpenPartFile(program));
        ASSERT_EQ(Engine().GetTotal(), total);
    }

    // Runs a single step outside a program run and tells it which line it stands on. The line must
    // exist, since the item is used unchecked.
    static bool RunLine(int line) {
        CItem& item = *Engine().GetItem(line);
        RUN_STRUCT run;
        run.m_nLine = line;
        return Engine().GetFeature(item)->Run(item, run);
    }

    Size tile;
    std::filesystem::path imageFolder;
};

/// A Camera step taught with a short exposure and a raised gain puts them back when the program
/// runs, and the picture answers: the exposure halves the light, 6 dB of gain doubles it back.
TEST_F(CameraStepsRun, ACameraStepPutsItsPictureSettingsBackDuringARun) {
    using namespace digital_camera;
    Camera().Place(Part{}.Lit(30, 100));
    const auto mean = [] { return CentreGrey(Camera()); };
    const auto set = [](int code, int value) {
        Camera().SetAdjustment(static_cast<CameraAdjustment>(code), value);
    };
    const auto get = [](int code) {
        return Camera().GetAdjustment(static_cast<CameraAdjustment>(code));
    };
    // Grey follows the exposure at 5 levels a unit: 10 gives 50 and 40 gives 200.
    EXPECT_NEAR(mean(), 100.0, 1.0);
    set(kExposure, 10);
    EXPECT_NEAR(mean(), 50.0, 1.0);
    set(kMonoGain, 60);
    // A setting of 60 is 6 dB, a factor of about 1.995, and 50 times that is 99.8 rather than a
    // full 100.
    EXPECT_NEAR(mean(), 99.8, 1.0);
    // Nothing is filled in, so the 10 and 60 found after the run can only come from the camera's
    // state while the step was taught.
    CItem& taught = Make(StepKind::Camera, [](CItem&) {});
    CameraStep{taught}.SetSingleChange(false);
    SaveAndReopen();

    // The camera is moved away from the taught values first; otherwise the checks after the run
    // would hold even if the step did nothing.
    Camera().Reset();
    set(kExposure, 40);
    EXPECT_NEAR(mean(), 200.0, 1.0);
    ASSERT_TRUE(RunProgram());
    EXPECT_EQ(get(kExposure), 10);
    EXPECT_EQ(get(kMonoGain), 60);
    EXPECT_EQ(get(kGamma), SensorSettings::kPlainGamma);
    EXPECT_NEAR(mean(), 99.8, 1.0);
}

TEST_F(CameraStepsRun, ACaptureSavesEveryPictureOfTheGridAndAMosaicOfThemAll) {
    Make(StepKind::Camera, [](CItem&) {});
    MakeCapture("Part 1", CaptureStep::SaveMode::EachPosition).SetState(18, 1);  // with a list
    MakeCapture("Part 1", CaptureStep::SaveMode::Mosaic);
    SaveAndReopen();
    ASSERT_TRUE(RunProgram());
    EXPECT_EQ(Engine().GetMode(), WorkMode::Idle);
    EXPECT_THAT(desktop.TakeMessages(), IsEmpty());

    const std::vector<std::string> tiles{"Part01_D001_I001.bmp", "Part01_D001_I002.bmp",
                                         "Part01_D002_I001.bmp", "Part01_D002_I002.bmp",
                                         "Part01_D003_I001.bmp", "Part01_D003_I002.bmp"};
    std::vector<std::string> expected = tiles;
    // A blank sorts before "0" and a dot before an underscore, so these two belong in front, in
    // this order, to match the sorted folder.
    expected.insert(expected.begin(), {"Part 1.txt", "Part 1_D000_I000.bmp"});
    ASSERT_THAT(FilesIn(imageFolder), ElementsAreArray(expected));
    std::ifstream list{imageFolder / "Part 1.txt"};
    // Each line of the list starts with a file name and a blank. Cutting at the first blank works
    // because the names of the tiles contain none.
    std::vector<std::string> listed;
    for (std::string line; std::getline(list, line);)
        listed.push_back(line.substr(0, line.find(' ')));
    EXPECT_THAT(listed, ElementsAreArray(tiles)) << "a line for each picture, in the order taken";

    CLeadImage mosaic;
    ASSERT_TRUE(mosaic.Open(imageFolder / "Part 1_D000_I000.bmp", 24));
    // The tiles lie edge to edge at full size, two across and three down, with no overlap or
    // border.
    ASSERT_EQ(mosaic.GetSize(), (Size{2 * tile.width, 3 * tile.height}));
    std::vector<CLeadImage> pictures(tiles.size());
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 2; ++column) {
            // Tiles are numbered row by row: row 2, column 1 is index 5, which is
            // Part01_D003_I002.bmp.
            CLeadImage& picture = pictures.at(row * 2 + column);
            ASSERT_TRUE(picture.Open(imageFolder / tiles.at(row * 2 + column), 24));
            ASSERT_EQ(picture.GetSize(), tile);
            EXPECT_EQ(Differing(mosaic, {column * tile.width, row * tile.height}, picture), 0)
                << "row " << row << ", column " << column;
        }
    }
    // Guards the comparison above: had the stage stood still, six equal pictures would match the
    // mosaic just as well. Index 3 is one row and one column away from index 0.
    EXPECT_GT(Differing(pictures[0], {}, pictures[3]), 100) << "the stage moved between them";

    // The mosaic is kept; the next takes a number. The pictures of each position are replaced.
    ASSERT_TRUE(RunProgram());
    ASSERT_TRUE(RunProgram());
    // Two more runs add _1 and _2. They sort right after the first mosaic, because its dot comes
    // before their underscore, hence the place two from the start.
    expected.insert(expected.begin() + 2, {"Part 1_D000_I000_1.bmp", "Part 1_D000_I000_2.bmp"});
    EXPECT_THAT(FilesIn(imageFolder), ElementsAreArray(expected));
}

TEST_F(CameraStepsRun, ARoundGridLeavesOutTheCornersOutsideItsCircle) {
    CItem& item = MakeCapture("Disc", CaptureStep::SaveMode::EachPosition, 5, 5);
    // This state makes the grid round. In steps from the middle, a corner lies 2.83 away and its
    // neighbour 2.24, and the circle passes between them: 25 positions less 4 corners leave 21.
    item.SetState(1, 1);
    item.m_dB = -item.m_dA;  // a square grid
    ASSERT_TRUE(RunProgram());
    const std::vector<std::string> files = FilesIn(imageFolder);
    EXPECT_EQ(files.size(), 21u);
    for (const char* corner :
         {"Disc_D001_I001.bmp", "Disc_D001_I005.bmp", "Disc_D005_I001.bmp", "Disc_D005_I005.bmp"})
        EXPECT_THAT(files, testing::Not(testing::Contains(corner)));
    EXPECT_THAT(files, testing::Contains("Disc_D001_I002.bmp"));
    EXPECT_THAT(files, testing::Contains("Disc_D003_I003.bmp"));
}

TEST_F(CameraStepsRun, AFailedSaveIsReportedOnceForTheStepAndTheRunGoesOn) {
    const std::filesystem::path notAFolder = home / "taken";
    // A plain file takes the name the folder would need, so nothing can be saved inside it.
    std::ofstream{notAFolder} << "a file where the pictures would go";
    MakeCapture("Each", CaptureStep::SaveMode::EachPosition);
    MakeCapture("Whole", CaptureStep::SaveMode::Mosaic);
    Make(StepKind::StoreImage, [&](CItem& item) {
        StoreImageStep step{item};
        step.SetFolder(notAFolder.string());
        step.SetPrefix("cap");
        step.SetFrames(3);
        step.SetOptions({StoreImageStep::Option::Save});
    });
    // This last step cannot fail to save, so its effect on the live picture shows that the run got
    // past the three failures.
    Make(StepKind::Camera, [](CItem& item) { item.m_wGroup = 1; });
    SaveAndReopen();
    // Set after reopening, so that this is the folder in force when the program runs.
    Engine().GetControl().imageFolder = notAFolder.string();
    ASSERT_TRUE(RunProgram());
    EXPECT_EQ(Engine().GetMode(), WorkMode::Idle) << "every step passed";
    // The first step has six pictures to save and the third three frames, yet each step reports
    // once, which makes three messages in all.
    EXPECT_THAT(desktop.TakeMessages(),
                ElementsAre("Fail to save Image", "Fail to save Image", "Fail to save Image"));
    EXPECT_FALSE(Settings().IsLiveSource()) << "the last step ran, and froze the picture";
}

TEST_F(CameraStepsRun, NamesThatLeadOutOfTheFolderWriteNothing) {
    // Two folders down, so that every way out still lands where the test looks.
    const std::filesystem::path deep = home / "a" / "b" / "Image";
    std::filesystem::create_directories(deep);
    // From home/a/b/Image this prefix would lead to home/a/escaped, still below the home folder
    // that is searched afterwards.
    MakeCapture("../../escaped", CaptureStep::SaveMode::EachPosition, 1, 1);
    // An absolute path joined to a folder replaces the folder, so this prefix would ignore the
    // image folder altogether.
    MakeCapture((home / "escaped").string(), CaptureStep::SaveMode::Mosaic, 1, 1);
    CItem& suffixed = MakeCapture("Fine", CaptureStep::SaveMode::Mosaic, 1, 1);
    // The suffix is tried with backslashes and, in the next step, with forward slashes, as either
    // may separate folders depending on the platform.
    CaptureStep{suffixed}.SetSuffix("..\\..\\escaped");
    CItem& forward = MakeCapture("Fine", CaptureStep::SaveMode::Mosaic, 1, 1);
    CaptureStep{forward}.SetSuffix("../escaped");
    SaveAndReopen();
    Engine().GetControl().imageFolder = deep.string();
    const auto before = PicturesUnder(home.Path());
    ASSERT_TRUE(RunProgram());
    EXPECT_EQ(Engine().GetMode(), WorkMode::Idle);
    // Comparing the whole tree before and after covers the image folder as well as the places
    // outside it. All four steps report a failed save, and the run still ends.
    EXPECT_EQ(PicturesUnder(home.Path()), before);
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre("Fail to save Image", "Fail to save Image",
                                                    "Fail to save Image", "Fail to save Image"));
}

TEST_F(CameraStepsRun, StoredFramesAreSavedAsANewSeriesAndShownOneByOne) {
    const std::filesystem::path folder = home / "Frames";
    std::filesystem::create_directories(folder);
    // Frames are named by series and frame. With cap1-1.jpg already there, the step must start
    // series 2 and leave the old file alone.
    ASSERT_TRUE(CLeadImage{Picture({8, 8}, 24, 0)}.Save(folder / "cap1-1.jpg"));
    Make(StepKind::StoreImage, [&](CItem& item) {
        StoreImageStep step{item};
        step.SetFolder(folder.string());
        step.SetPrefix("cap");
        step.SetFrames(3);
        step.SetOptions({StoreImageStep::Option::Save, StoreImageStep::Option::Time});
    });
    Make(StepKind::Imaging, [](CItem& item) { item.m_dPoint[0] = 0.0; });
    Make(StepKind::LoadImage, [](CItem&) {});
    Make(StepKind::LoadImage,
         [](CItem& item) { LoadImageStep{item}.SetWhich(LoadImageStep::Mode::Next); });
    SaveAndReopen();
    ASSERT_TRUE(RunProgram());
    // RunProgram returns while the run is still paused at the Imaging step. The wait that follows
    // serves events for up to 20 seconds, so that the run can finish.
    EXPECT_EQ(Engine().GetPauseType(), PauseType::Message) << "the Imaging step shows its picture";
    ASSERT_TRUE(QTest::qWaitFor([] { return Engine().GetMode() == WorkMode::Idle; }, 20000))
        << "and lets the run go on by itself";
    EXPECT_THAT(desktop.TakeMessages(), IsEmpty());
    EXPECT_THAT(FilesIn(folder),
                ElementsAre("cap1-1.jpg", "cap2-1.jpg", "cap2-2.jpg", "cap2-3.jpg"));
    CLeadImage saved;
    ASSERT_TRUE(saved.Open(folder / "cap2-3.jpg", 24));
    EXPECT_EQ(saved.GetSize(), tile);
    // The stored frames outlive the run, which is what allows them to be compared and loaded again
    // below.
    ASSERT_EQ(Engine().GetImagesCount(), 3);
    EXPECT_EQ(Engine().GetImagesBits(), 24);

    // The frames, as the Load Image steps show them.
    const auto shown = [] {
        const CLeadImage& still = App().StillImage().GetImage();
        return std::vector<std::uint8_t>(still.GetPicture().Bytes().begin(),
                                         still.GetPicture().Bytes().end());
    };
    // The bytes are copied out, as the span merely refers to memory the engine owns.
    const auto frame = [](int index) {
        const std::span<const std::uint8_t> stored = Engine().GetImages(index);
        return std::vector<std::uint8_t>(stored.begin(), stored.end());
    };
    // A grab of a frame that is not blank: the picture of the scene.
    ASSERT_GT(std::ranges::count_if(frame(0), [](std::uint8_t v) { return v > 0; }), 1000);
    ASSERT_TRUE(RunLine(2));
    EXPECT_FALSE(Settings().IsLiveSource());
    EXPECT_EQ(shown(), frame(0));
    ASSERT_TRUE(RunLine(3));
    ASSERT_TRUE(RunLine(3));
    EXPECT_EQ(shown(), frame(2));
    EXPECT_FALSE(Settings().IsLiveSource());
    ASSERT_TRUE(RunLine(3));
    EXPECT_TRUE(Settings().IsLiveSource()) << "past the last frame";
}

}  // namespace
}  // namespace kep
