// The steps that set the camera up, save its pictures over a grid, show a reference picture, and
// record and play back a series of frames.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/core/machine/device_facet.h"
#include "engine/core/run_struct.h"
#include "engine/geometry/frame.h"
#include "engine/steps/imaging/camera_features.h"
#include "engine/steps/imaging/image_store_features.h"
#include "sim/literals.h"
#include "support/picture/lead_image.h"
#include "tests/kit/engine/handler_fixture.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Calls = std::vector<std::pair<int, int>>;

/// Answers the adjustments it is given, and notes each change made to it: (-1, input) for a
/// switch of input, (adjustment, value) otherwise.
class ListeningCamera : public CVision {
public:
    // An adjustment that was given no answer reads as 0. The lookup uses find because operator[]
    // would insert an entry, which a const method cannot do.
    int GetAdjustment(CameraAdjustment what) const override {
        const auto found = answers.find(static_cast<int>(what));
        return found == answers.end() ? 0 : found->second;
    }
    // Notes the change without storing it in `answers`, so a later GetAdjustment still gives what
    // the test set.
    void SetAdjustment(CameraAdjustment what, int value) override {
        calls.emplace_back(static_cast<int>(what), value);
    }
    // Passes the switch on to the base class after noting it, so the camera's current input really
    // changes. Tests that want to switch without a note call CVision::ChangeInput directly.
    void ChangeInput(int input) override {
        calls.emplace_back(-1, input);
        CVision::ChangeInput(input);
    }

    // Keyed by the numeric value of the adjustment.
    std::map<int, int> answers;
    // Kept in the order of the calls, which the tests compare as well as the values.
    Calls calls;
};

/// A colour camera whose frames tell their halves and their channels apart: red above, blue
/// below, a little brighter from left to right.
class TwoToneCamera : public CVision {
public:
    TwoToneCamera() { m_imageSize = {64, 48}; }
    // Fills the buffer with rows packed one after another, three bytes to a pixel; 64 by 48 pixels
    // need 9216 bytes. Any other depth, or a buffer too small for the area, is refused before a
    // byte is written.
    bool FillBitmap(std::span<std::uint8_t> pixels, const Rect& area, int bits) override {
        if (bits != 24 ||
            pixels.size() < static_cast<std::size_t>(area.Width()) * area.Height() * 3)
            return false;
        std::size_t at = 0;
        for (int row = 0; row < area.Height(); ++row) {  // bottom row first
            // Rows arrive from the bottom up, so of 48 rows those from 24 on are the upper half.
            const bool top = row >= area.Height() / 2;
            for (int column = 0; column < area.Width(); ++column) {
                const auto shade = static_cast<std::uint8_t>(column);
                // The upper half is (shade, 40, 200) and the lower (200, 40, shade), with shade
                // running from 0 to 63. A picture stored upside down or with red and blue
                // exchanged therefore differs strongly from the frame.
                for (const std::uint8_t value : {top ? shade : std::uint8_t{200}, std::uint8_t{40},
                                                 top ? std::uint8_t{200} : shade})
                    pixels[at++] = value;  // blue, green, red
            }
        }
        return true;
    }
};

class CameraSteps : public HandlerFixture {
protected:
    // Hands a new camera to the engine, which owns it, and returns it in its real type. The cast
    // relies on the camera just assigned being the one that Vision() gives. Each call fits another
    // camera, so take the new reference each time.
    ListeningCamera& FitListeningCamera() {
        ws.engine.AssignVision(CameraSlot::Spare, std::make_unique<ListeningCamera>());
        return static_cast<ListeningCamera&>(*ws.engine.Vision());
    }

    /// Saves the program, and opens it again.
    void Reopen() {
        // Item references from before the call belong to the program that FileNew drops, so fetch
        // items again afterwards. A failed ASSERT here leaves this helper alone, not the calling
        // test.
        const auto file = ws.installation->ProgramFolder() / "camera.prg";
        ASSERT_TRUE(ws.engine.FileSave(file));
        ws.engine.FileNew();
        ASSERT_TRUE(ws.engine.FileOpen(file));
    }

    /// A step as the text program makes it, with no set-up.
    CItem& Given(StepKind kind, const std::function<void(CItem&)>& fill) {
        // The item is filled before the handler's Create takes it over by move, so the caller gets
        // the last item of the program instead of this local one.
        CItem item;
        fill(item);
        EXPECT_TRUE(ws.engine.GetFeature(kind)->Create(std::move(item)));
        return *ws.engine.GetItem(ws.engine.GetTotal() - 1);
    }

    // Gives the handler the step's place in the program, looked up by its name, and runs that step
    // alone.
    bool RunStep(CItem& item) {
        RUN_STRUCT run;
        run.m_nLine = ws.engine.FindItem(item.m_strName);
        return ws.engine.GetFeature(item)->Run(item, run);
    }

    // Teaches a capture step where the stage now stands. It needs no picks, so it can finish at
    // once. The checks are EXPECT because a function that returns a value cannot use ASSERT.
    CItem& TeachCapture() {
        ws.engine.ClearNameArray();
        ws.engine.SetMode(WorkMode::Teach);
        EXPECT_EQ(ws.engine.Teach(StepKind::Capture), TeachResult::Continuing);
        EXPECT_TRUE(ws.engine.CanFinishTeach());
        // Counting before and after proves that TeachDone added one step, which makes the last
        // item the new one.
        const int before = ws.engine.GetTotal();
        EXPECT_TRUE(ws.engine.TeachDone());
        EXPECT_EQ(ws.engine.GetTotal(), before + 1);
        return *ws.engine.GetItem(ws.engine.GetTotal() - 1);
    }
};

TEST_F(CameraSteps, ACameraStepTakesTheCameraAsItIsAndPutsItBackInThatOrderAfterReopening) {
    ListeningCamera& camera = FitListeningCamera();
    // The qualified call switches the input without leaving a note in `calls`.
    camera.CVision::ChangeInput(1);
    // The map sorts its keys as 0, 1, 2, 3, 6, whereas the expected calls run 2, 3, 1, 0, 6. The
    // order in the result is therefore the step's own.
    camera.answers = {{2, 10}, {3, 20}, {1, 30}, {0, 40}, {6, 50}};
    ASSERT_EQ(ws.engine.Edit(StepKind::Camera), TeachResult::Accepted);
    Reopen();
    CItem& item = *ws.engine.GetItem(0);
    EXPECT_EQ(item.m_wKind, StepKind::Camera);
    EXPECT_FALSE(CameraStep{item}.IsSingleChange());
    CFeature& handler = *ws.engine.GetFeature(item);
    EXPECT_EQ(handler.GetString(0, item), "Camera (2)") << "the input counted from 1";
    ASSERT_TRUE(handler.GetSetup(item, 0));
    EXPECT_THAT(SetupLines(), ElementsAre("Camera", "Camera =    2"));

    // Moves the camera off the stored input, so that the run has to switch it back to 1.
    camera.CVision::ChangeInput(0);
    EXPECT_TRUE(RunStep(item));
    // The input is switched first and the adjustments follow.
    EXPECT_THAT(camera.calls, ElementsAre(std::pair{-1, 1}, std::pair{2, 10}, std::pair{3, 20},
                                          std::pair{1, 30}, std::pair{0, 40}, std::pair{6, 50}));
}

TEST_F(CameraSteps, ACancelledSetUpMakesNoStep) {
    ws.engine.onSetup = [](CItem&) { return false; };
    // For these kinds a refused set-up shows in the answer of Edit itself. Capture is taught, so
    // there the refusal shows later, when TeachDone returns false.
    for (const StepKind kind :
         {StepKind::Camera, StepKind::Imaging, StepKind::StoreImage, StepKind::LoadImage})
        EXPECT_EQ(ws.engine.Edit(kind), TeachResult::Refused);
    ws.engine.ClearNameArray();
    ws.engine.SetMode(WorkMode::Teach);
    ws.engine.Teach(StepKind::Capture);
    EXPECT_FALSE(ws.engine.TeachDone());
    EXPECT_EQ(ws.engine.GetTotal(), 0);
}

TEST_F(CameraSteps, ACameraStepChangesOnlyWhatItsKindOfSettingAllows) {
    struct Case {
        std::string what;
        // The first three go into the item: freezes into m_wGroup, selector and value into
        // m_wLight1. The last is what the camera answers when asked for adjustment 67.
        int freezes, selector, value, switchesOnly;
        // The calls expected from the run alone. Freezing outranks the selector; selector 3 sets
        // adjustment 1, selector 0 switches the input, and 9 does nothing. On a camera that only
        // switches, the value 40 is not used and the input goes to 0.
        Calls calls;
    };
    const Case cases[] = {
        {"a frozen picture is all", 1, 3, 40, 0, {}},
        {"one adjustment", 0, 3, 40, 0, {{1, 40}}},
        {"the input alone", 0, 0, 2, 0, {{-1, 2}}},
        {"an unknown change", 0, 9, 40, 0, {}},
        {"a camera that only switches", 0, 3, 40, 1, {{-1, 0}}},
    };
    for (const Case& c : cases) {
        ListeningCamera& camera = FitListeningCamera();
        camera.answers = {{67, c.switchesOnly}, {2, 99}};
        // The steps of earlier rounds stay in the program; Given returns the newest.
        CItem& item = Given(StepKind::Camera, [&](CItem& made) {
            made.m_wLight1 = {7, static_cast<std::uint16_t>(c.selector),
                              static_cast<std::uint16_t>(c.value)};
            made.m_wGroup = static_cast<std::uint16_t>(c.freezes);
        });
        EXPECT_TRUE(CameraStep{item}.IsSingleChange()) << c.what;
        // Create read the camera's answer for adjustment 2, so a step made without set-up still
        // takes over the camera's settings.
        EXPECT_EQ(CameraStep{item}.Setting(0), 99) << c.what;
        // Drops whatever was noted while the step was made, so the comparison covers the run
        // alone.
        camera.calls.clear();
        EXPECT_TRUE(RunStep(item)) << c.what;
        EXPECT_EQ(camera.calls, c.calls) << c.what;
    }
}

TEST_F(CameraSteps, ACameraThatOnlySwitchesInputsWaitsForTheSwitch) {
    ListeningCamera& camera = FitListeningCamera();
    camera.answers = {{67, 1}};
    ASSERT_EQ(ws.engine.Edit(StepKind::Camera), TeachResult::Accepted);
    CItem& item = *ws.engine.GetItem(0);
    CameraStep{item}.SetInput(2);
    // The wait after the switch, in milliseconds.
    item.m_wLight[1] = 500;
    EXPECT_TRUE(RunStep(item));
    EXPECT_THAT(camera.calls, ElementsAre(std::pair{-1, 2})) << "no adjustment is applied";
    // The run returns straight away and leaves a wait pending. The wait must still be open after
    // 499 ms and be over by 501 ms.
    EXPECT_FALSE(ws.engine.IfWaitTimeDone());
    Sleep(499ms);
    EXPECT_FALSE(ws.engine.IfWaitTimeDone());
    Sleep(2ms);
    EXPECT_TRUE(ws.engine.IfWaitTimeDone());
}

TEST_F(CameraSteps, AnImagingStepStopsTheRunOnceAndGoesOnWhenResumed) {
    ws.engine.onSetup = [](CItem& item) {
        item.m_wLight[1] = 1;
        item.m_strText = "reference.bmp";
        return true;
    };
    ASSERT_EQ(ws.engine.Edit(StepKind::Imaging), TeachResult::Accepted);
    Reopen();
    CItem& item = *ws.engine.GetItem(0);
    const ImagingStep step{item};
    // The set-up left these values alone, so they are the step's defaults as they come back from
    // the file.
    EXPECT_EQ(step.ShowType(), 0);
    EXPECT_EQ(step.ShowSeconds(), 2.0);
    EXPECT_EQ(step.BlinkSeconds(), 0.3);
    EXPECT_EQ(step.Density(), 1.0);
    CFeature& handler = *ws.engine.GetFeature(item);
    // The same step gives a short or a long program line, depending on this setting.
    ws.Control().lineDetail = false;
    EXPECT_EQ(handler.GetString(0, item), "Imaging");
    ws.Control().lineDetail = true;
    EXPECT_THAT(handler.GetString(0, item), testing::HasSubstr("reference.bmp"));
    ASSERT_TRUE(handler.GetSetup(item, 0));
    EXPECT_THAT(SetupLines(), ElementsAre("Imaging", "reference.bmp"));

    // The picture is shown for the show time, and the run goes on by itself.
    const Milliseconds before = ws.clock.Elapsed();
    // Run works through the whole program and answers true when it reaches the end. The clock must
    // have moved on by the 2 seconds of show time, and the window must have been asked for the
    // picture of step 0 once.
    EXPECT_TRUE(ws.Run());
    EXPECT_GE(ws.clock.Elapsed() - before, 2000ms);
    EXPECT_THAT(ws.window.stepImages, ElementsAre(0));
    EXPECT_EQ(ws.engine.GetPauseType(), PauseType::None);

    // With no show time it stands at the step until the operator goes on.
    item.m_dPoint[0] = -1.0;
    // A show time below zero makes the step wait for the operator: Run answers false, and the
    // picture's name serves as both pause text and title. Go ends the pause, finishes the run and
    // clears the title.
    EXPECT_FALSE(ws.Run());
    EXPECT_EQ(ws.engine.GetPauseType(), PauseType::Message);
    EXPECT_EQ(ws.engine.GetPauseString(), "reference.bmp");
    EXPECT_EQ(ws.engine.GetFeatureString(FeatureString::Title), "reference.bmp");
    EXPECT_TRUE(ws.Go());
    EXPECT_EQ(ws.engine.GetPauseType(), PauseType::None);
    EXPECT_EQ(ws.engine.GetFeatureString(FeatureString::Title), "");
}

TEST(CapturePrefixes, CountOnTheNumberAtTheEnd) {
    // A number at the end is raised by 1 and loses its leading zeros, so A007 becomes A8. Without
    // such a number a 1 is appended. That also holds for a prefix made of digits alone: 7 becomes
    // 71, not 8.
    const std::pair<std::string, std::string> cases[] = {
        {"Image", "Image1"}, {"Image9", "Image10"}, {"Image19", "Image20"},
        {"7", "71"},         {"A007", "A8"},        {"", "1"},
    };
    for (const auto& [prefix, next] : cases)
        EXPECT_EQ(NextCapturePrefix(prefix), next) << prefix;
    // Each blank before the last three characters becomes a zero, so the two blanks after D give
    // D001. In the second call the last three characters are the whole name, so its blank stays.
    EXPECT_EQ(CaptureName("Part 1_D  1_I 12.jpg", 3), "Part01_D001_I012.jpg");
    EXPECT_EQ(CaptureName("a b", 3), "a b") << "the last characters keep their blanks";
}

TEST_F(CameraSteps, ANewCaptureStepTakesOverTheLastOne) {
    // The first capture step of the program takes this position as the origin of its frame, which
    // the second step is measured against below.
    ws.StandAt(1.0, 2.0);
    CItem& first = TeachCapture();
    const CaptureStep step{first};
    EXPECT_EQ(step.Prefix(), "Image");
    EXPECT_EQ(step.Columns(), 1);
    EXPECT_EQ(step.Rows(), 1);
    const Size picture = ws.Camera().GetImageSize();
    // The default spacing is exactly one picture, so neighbouring tiles meet without overlap. Rows
    // have a negative spacing and so advance towards smaller Y.
    EXPECT_DOUBLE_EQ(step.ColumnSpacing(), picture.width * ws.Control().pixelX);
    EXPECT_DOUBLE_EQ(step.RowSpacing(), -picture.height * ws.Control().pixelY);

    // These settings must be in place before the next teach, which copies them from the last
    // capture step. CaptureStep works on the item it is given, so a temporary is enough to change
    // it.
    CaptureStep{first}.SetPrefix("Image19");
    CaptureStep{first}.SetGrid(4, 3);
    CaptureStep{first}.SetFileFormat(CaptureStep::Format::Bmp);
    first.m_dValue = {0.1, 0.2, 0.3, 0.0};
    first.m_strRefName = "MCS";
    ws.StandAt(1.5, 2.25);
    const CItem& second = TeachCapture();  // `first` may have moved
    // The prefix is not copied as it is but counted on, from Image19 to Image20.
    EXPECT_EQ(CaptureStep{second}.Prefix(), "Image20");
    EXPECT_EQ(CaptureStep{second}.Columns(), 4);
    EXPECT_EQ(CaptureStep{second}.Rows(), 3);
    EXPECT_EQ(CaptureStep{second}.FileFormat(), CaptureStep::Format::Bmp);
    EXPECT_EQ(second.m_strRefName, "MCS");
    // Where the stage stood, in the frame that the first step of the program set at 1, 2.
    EXPECT_NEAR(second.m_dScale[0], 0.5, 1e-6);
    EXPECT_NEAR(second.m_dScale[1], 0.25, 1e-6);
    EXPECT_EQ(second.m_dValue[2], 0.3);

    Reopen();
    const CItem& reopened = *ws.engine.GetItem(1);
    CFeature& handler = *ws.engine.GetFeature(reopened);
    EXPECT_EQ(handler.GetString(0, reopened), "Capture: Image20 (4 x 3)");
    // GetSetup takes an item it may change. The program's item is not const itself, so casting
    // away the reference's const is allowed.
    ASSERT_TRUE(handler.GetSetup(const_cast<CItem&>(reopened), 0));
    EXPECT_THAT(SetupLines(), ElementsAre("Capture", "Capture =  Image20 (4 x 3)"));
}

TEST_F(CameraSteps, ACaptureWalksTheGridAndRestsOnlyAShortWhile) {
    ws.StandAt(0.0, 0.0);
    CItem& item = TeachCapture();
    CaptureStep step{item};
    step.SetGrid(2, 3);
    // m_dA and m_dB are the column and row spacing, and m_wSubKind below is the rest at each
    // position in milliseconds.
    item.m_dA = 0.1;
    item.m_dB = -0.05;
    item.m_wSubKind = 100;
    // The stage starts away from the taught position, so the positions checked afterwards were
    // reached by the run.
    ws.StandAt(5.0, 5.0);
    const Milliseconds before = ws.clock.Elapsed();
    EXPECT_TRUE(RunStep(item));
    // Six positions with a rest of 100 ms each, and 200 ms besides, make at least 800 ms.
    EXPECT_GE(ws.clock.Elapsed() - before, 200ms + 6 * 100ms);
    // The walk ends at column 1 and row 2, counted from 0: 1 x 0.1 = 0.1 in X and 2 x -0.05 = -0.1
    // in Y.
    EXPECT_NEAR(ws.engine.GetFlyPos(0), 0.1, 1e-4) << "the last column";
    EXPECT_NEAR(ws.engine.GetFlyPos(1), -0.1, 1e-4) << "the last row";

    // Far beyond a reasonable rest, so it is treated as no rest at all. Six such rests would take
    // 300 s; the run must stay below the length of one.
    item.m_wSubKind = 50000;
    const Milliseconds later = ws.clock.Elapsed();
    EXPECT_TRUE(RunStep(item));
    EXPECT_LT(ws.clock.Elapsed() - later, 50000ms) << "so long a rest is none";

    ws.StandAt(5.0, 5.0);
    item.SetState(2, 2);
    EXPECT_TRUE(RunStep(item));
    EXPECT_NEAR(ws.engine.GetFlyPos(0), 5.0, 1e-4) << "another save mode does nothing";
}

// On a plate tilted about X, the tilt option keeps every position on the plate's plane: the start
// is the source point moved by the offsets in the plate's frame, each position then dropped along
// the plate's normal onto its plane. Without it the offsets and spacings are the machine's.
TEST_F(CameraSteps, ACaptureOnATiltedPlateKeepsEveryPositionOnThePlate) {
    // The slope is in radians. The three directions below have length 1 and stand at right angles
    // to one another, which is why plain dot products give coordinates in the plate's frame.
    const double slope = 0.3;
    const CDPoint origin{1.0, 1.0, 0.5};
    const CDPoint alongX{1, 0, 0};
    const CDPoint alongY{0, std::cos(slope), std::sin(slope)};
    const CDPoint normal{0, -std::sin(slope), std::cos(slope)};
    CFrame plate;
    // The frame is built from its origin, a point on its X axis and a point on its Y axis.
    ASSERT_TRUE(plate.Create(origin, origin + alongX, origin + alongY));
    plate.name = "Plate";
    ws.engine.AddFrame(plate);
    // The hole does not lie on the plate's plane but about 0.175 off it along the normal, so
    // dropping a position onto the plane really moves it.
    const CDPoint hole{1.2, 1.7, 0.9};
    AddStep("Hole", {KindBit::Point}, hole);

    const auto dot = [](const CDPoint& a, const CDPoint& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    };
    // Adds up the two parts that lie in the plane and leaves out the part along the normal, which
    // is the same as dropping the point onto the plate.
    const auto onPlate = [&](const CDPoint& p) {
        const CDPoint d = p - origin;
        return origin + alongX * dot(d, alongX) + alongY * dot(d, alongY);
    };
    const CDPoint offset{0.1, 0.2, 0.3};
    const double dx = 0.1, dy = -0.05;
    const CDPoint fromHole = hole - origin;
    // The hole's own distance from the plane is left out and the offset's 0.3 stands in its place.
    // That part lies along the normal, so onPlate removes it again, and the in-plane offsets
    // decide the tilted result.
    const CDPoint start = origin + alongX * (dot(fromHole, alongX) + offset.x) +
                          alongY * (dot(fromHole, alongY) + offset.y) + normal * offset.z;
    // The last of 2 columns and 3 rows is one column and two rows from the start: (0.1, -0.1, 0)
    // along the machine's axes.
    const CDPoint lastTile{dx, 2 * dy, 0};

    for (const auto& [tilted, expected] :
         {std::pair(true, onPlate(start + lastTile)), std::pair(false, hole + offset + lastTile)}) {
        // Adds the value of the tilt option to any failure in this round.
        SCOPED_TRACE(tilted);
        ws.StandAt(0.0, 0.0);
        CItem& item = TeachCapture();
        CaptureStep step{item};
        step.SetGrid(2, 3);
        // The second round teaches a step that takes over settings from the first, so each round
        // sets every value it depends on.
        step.SetSpacing(dx, dy);
        step.SetOffset(offset);
        step.SetFrameName("Plate");
        // The fourth switch is the tilt option. Without it the last position is simply hole +
        // offset + last tile = (1.4, 1.8, 1.2).
        step.SetSwitches(false, false, false, tilted);
        // The source point is given by name; the grid then starts from the hole and not from where
        // the step was taught.
        item.m_arrName = {"Hole"};
        EXPECT_TRUE(RunStep(item));
        EXPECT_NEAR(*ws.Stage().FlyPos(kAxisX), expected.x, 1e-9);
        EXPECT_NEAR(*ws.Stage().FlyPos(kAxisY), expected.y, 1e-9);
        EXPECT_NEAR(*ws.Stage().FlyPos(kAxisZ), expected.z, 1e-9);
    }
}

TEST_F(CameraSteps, AMosaicIsPastedTileByTileAndSavedUnderTheFirstFreeName) {
    const TempFolder collection;
    // The step is given no folder of its own, so its pictures are expected in this one.
    ws.Control().collectionFolder = collection.Path();
    ws.StandAt(0.0, 0.0);
    CItem& item = TeachCapture();
    CaptureStep step{item};
    step.SetPrefix("Part");
    step.SetGrid(2, 3);
    step.SetMode(CaptureStep::SaveMode::Mosaic);
    const Size picture = ws.Camera().GetImageSize();
    // Runs the step and returns the name it saved under, without the folder. The list is cleared
    // first, so a count of 1 means one mosaic for the run and not one picture per tile.
    const auto savedAs = [&] {
        ws.engine.savedImages.clear();
        EXPECT_TRUE(RunStep(item));
        EXPECT_EQ(ws.engine.savedImages.size(), 1u);
        // A failed EXPECT does not stop the lambda, and back() on an empty list is undefined, so
        // that case returns an empty name.
        return ws.engine.savedImages.empty()
                   ? std::string{}
                   : std::filesystem::path{ws.engine.savedImages.back().first}.filename().string();
    };

    // With no loop running, both numbers in the name are 0.
    EXPECT_EQ(savedAs(), "Part_D000_I000.jpg");
    EXPECT_EQ(ws.engine.savedImages.back().second, SaveImageMode::WorkingImage);
    EXPECT_EQ(std::filesystem::path{ws.engine.savedImages.back().first}.parent_path(),
              collection.Path());
    ASSERT_EQ(ws.engine.mergedTiles.size(), 6u);
    // Row by row: the second tile is the second column of the first row.
    EXPECT_EQ(ws.engine.mergedTiles[1], Rect::At({picture.width, 0}, picture));
    // Tiles are numbered row by row, so tile 5 is row 2, column 1: one picture width across and
    // two heights down.
    EXPECT_EQ(ws.engine.mergedTiles[5], Rect::At({picture.width, 2 * picture.height}, picture));
    EXPECT_EQ(savedAs(), "Part_D000_I000_1.jpg");
    EXPECT_EQ(savedAs(), "Part_D000_I000_2.jpg");
    // With overwriting on, the plain name is used again although it is taken.
    step.SetOverwrites(true);
    EXPECT_EQ(savedAs(), "Part_D000_I000.jpg");
    step.SetOverwrites(false);
    step.SetSuffix("Top");
    step.SetFileFormat(CaptureStep::Format::Tiff);
    // The suffix and the new extension make a name that is still free, so the count starts over
    // with no number and then _1.
    EXPECT_EQ(savedAs(), "Part_D000_I000_Top.tif");
    EXPECT_EQ(savedAs(), "Part_D000_I000_Top_1.tif");

    // Within loops the passes, counted from 1, name the mosaic: the outer one, then the inner.
    step.SetSuffix("");
    ws.engine.AddStartLoop(0);
    ws.engine.AddEndLoop(1, 20, {});
    while (ws.engine.GetLoopPasses().front() < 7)
        ASSERT_TRUE(ws.engine.GetLoopOffset());
    EXPECT_EQ(savedAs(), "Part_D000_I007.tif");
    // A second loop opens while the first is still in pass 7, so it becomes the inner one. The
    // outer pass then moves to D and the inner pass fills I, giving D007_I012.
    ws.engine.AddStartLoop(0);
    ws.engine.AddEndLoop(1, 20, {});
    while (ws.engine.GetLoopPasses().back() < 12)
        ASSERT_TRUE(ws.engine.GetLoopOffset());
    ASSERT_EQ(ws.engine.GetLoopPasses(), (std::vector{7, 12}));
    EXPECT_EQ(savedAs(), "Part_D007_I012.tif");
}

TEST_F(CameraSteps, AStoreImageStepTimesAndReadsEachFrame) {
    ws.engine.onSetup = [](CItem& item) {
        StoreImageStep step{item};
        step.SetOptions({StoreImageStep::Option::Time, StoreImageStep::Option::FirstReading,
                         StoreImageStep::Option::SecondReading});
        step.SetInGrams(true);
        step.SetDelay(0);
        return true;
    };
    ASSERT_EQ(ws.engine.Edit(StepKind::StoreImage), TeachResult::Accepted);
    Reopen();
    CItem& item = *ws.engine.GetItem(0);
    // The number of frames and the prefix were not set, so these are the defaults after saving and
    // opening.
    EXPECT_EQ(StoreImageStep{item}.Frames(), 30);
    EXPECT_EQ(StoreImageStep{item}.Prefix(), "cap");
    CFeature& handler = *ws.engine.GetFeature(item);
    ASSERT_TRUE(handler.GetSetup(item, 0));
    EXPECT_THAT(SetupLines(), ElementsAre("Store Image", "Number: 30"));

    // Readings are the analog input times this value: 1.5 x 2 = 3 for the first and 0.25 x 2 = 0.5
    // for the second.
    ws.Control().adConversionValue = 2.0;
    ws.Stage().SetAnalogInput(0, 1.5);
    ws.Stage().SetAnalogInput(1, 0.25);
    ws.engine.ClearResults();
    EXPECT_TRUE(RunStep(item));
    // Three options for 30 frames each give 90 results, grouped by option: times from 0, first
    // readings from 30, second readings from 60.
    ASSERT_EQ(ws.engine.GetResultTotal(), 90);
    EXPECT_EQ(ws.engine.GetResult(0)->m_strName, "Time1");
    EXPECT_LT(ws.engine.GetResult(0)->m_dActual, 5.0);
    EXPECT_EQ(ws.engine.GetResult(29)->m_strName, "Time30");
    EXPECT_EQ(ws.engine.GetResult(30)->m_strName, "Read1-1");
    EXPECT_DOUBLE_EQ(ws.engine.GetResult(30)->m_dActual, 3.0);
    EXPECT_EQ(ws.engine.GetResult(60)->m_strName, "Read2-1");
    EXPECT_DOUBLE_EQ(ws.engine.GetResult(60)->m_dActual, 0.5);
    EXPECT_EQ(ws.engine.GetImagesCount(), 30);

    StoreImageStep{item}.SetInGrams(false);
    ws.engine.ClearResults();
    EXPECT_TRUE(RunStep(item));
    // There are 453.59237 grams in a pound, so the same input now reads 3 / 453.59237.
    EXPECT_DOUBLE_EQ(ws.engine.GetResult(30)->m_dActual, 3.0 / 453.59237) << "in pounds";
}

TEST_F(CameraSteps, AStoreImageStepGrabsNoMoreFramesThanTheStackHolds) {
    ws.engine.onSetup = [](CItem& item) {
        StoreImageStep step{item};
        // Above the limit: accepting the set-up lowers it to 1000 and tells the operator.
        step.SetFrames(1200);
        step.SetOptions({StoreImageStep::Option::Time});
        return true;
    };
    ASSERT_EQ(ws.engine.Edit(StepKind::StoreImage), TeachResult::Accepted);
    EXPECT_THAT(ws.desktop.TakeMessages(), ElementsAre("Maximum image number is 1000"));
    CItem& item = *ws.engine.GetItem(0);
    EXPECT_EQ(StoreImageStep{item}.Frames(), 1000);

    // Writing the field directly goes round the set-up, so the limit has to be applied by the run,
    // which does it without a message.
    item.m_wLight[0] = 1200;  // as a program file may hold it
    ws.engine.ClearResults();
    EXPECT_TRUE(RunStep(item));
    EXPECT_EQ(StoreImageStep{item}.Frames(), 1000);
    // The store holds fewer frames than the limit allows, so grabbing ends at 500, and one time is
    // recorded for each frame that was grabbed.
    EXPECT_EQ(ws.engine.GetImagesCount(), 500);
    EXPECT_EQ(ws.engine.GetResultTotal(), 500);
    EXPECT_THAT(ws.desktop.TakeMessages(), IsEmpty());
}

TEST_F(CameraSteps, AStoreOfAnotherDepthIsBuiltAgainForTheCamerasFrames) {
    const Size picture = ws.Camera().GetImageSize();
    ASSERT_EQ(ws.Camera().GetBits(), 24);
    // The store already has the right number of frames and the right picture size. Its depth of 8
    // bits is the one thing that does not suit the camera's 24, and that alone must cause a
    // rebuild.
    ASSERT_TRUE(ws.engine.InitImages(3, picture.width, picture.height, 8));
    CItem& item = Given(StepKind::StoreImage, [](CItem& made) { made.m_wLight[0] = 3; });
    EXPECT_TRUE(RunStep(item));
    EXPECT_EQ(ws.engine.GetImagesBits(), 24);
    EXPECT_EQ(ws.engine.GetImages(2).size(),
              static_cast<std::size_t>(picture.width) * picture.height * 3);
}

TEST_F(CameraSteps, StoreImageWaitsForTheInputPortAndSwitchesTheOutputAroundTheFrames) {
    CItem& item = Given(StepKind::StoreImage, [](CItem& made) {
        made.m_wLight[0] = 2;
        // Two option bits joined: together they turn on the wait for the input port and the
        // switching of the output.
        made.m_wLight[3] = 16 | 32;
    });
    const Milliseconds before = ws.clock.Elapsed();
    EXPECT_TRUE(RunStep(item));
    // The input stays off, so the step waits out its 10 seconds. It then still returns true, and
    // the run goes on.
    EXPECT_GE(ws.clock.Elapsed() - before, 10000ms) << "the port never answered";
    EXPECT_FALSE(ws.Stage().DigitalOutput(0)) << "reset after the last frame";

    ws.Stage().SetDigitalInput(0, true);
    const Milliseconds later = ws.clock.Elapsed();
    EXPECT_TRUE(RunStep(item));
    // With the input already on there is nothing to wait for.
    EXPECT_LT(ws.clock.Elapsed() - later, 100ms);
}

TEST_F(CameraSteps, AStoreImageStepSavesEachFrameAsItWasGrabbedInANewSeries) {
    ws.engine.AssignVision(CameraSlot::Spare, std::make_unique<TwoToneCamera>());
    const std::filesystem::path folder = ws.installation->ProgramFolder() / "frames";
    std::filesystem::create_directories(folder);
    // A file of series 1 already exists, so the step must move on to series 2 and leave this one
    // alone.
    std::ofstream{folder / "cap1-1.jpg"} << "an earlier series";
    CItem& item = Given(StepKind::StoreImage, [&](CItem& made) {
        StoreImageStep step{made};
        step.SetFolder(folder.string());
        step.SetPrefix("cap");
        step.SetFrames(2);
        step.SetOptions({StoreImageStep::Option::Save});
    });
    EXPECT_TRUE(RunStep(item));
    EXPECT_THAT(ws.desktop.TakeMessages(), IsEmpty());
    // Two frames were asked for, so there must be no third.
    EXPECT_FALSE(std::filesystem::exists(folder / "cap2-3.jpg"));
    for (int frame = 0; frame < 2; ++frame) {
        // File names count frames from 1, the store from 0: frame 0 is saved as cap2-1.jpg.
        const auto file = folder / fmt::format("cap2-{}.jpg", frame + 1);
        CLeadImage saved;
        ASSERT_TRUE(saved.Open(file, 24)) << file;
        ASSERT_EQ(saved.GetSize(), (Size{64, 48}));
        const std::span<const std::uint8_t> read = saved.GetPicture().Bytes();
        const std::span<const std::uint8_t> grabbed = ws.engine.GetImages(frame);
        ASSERT_EQ(read.size(), grabbed.size());
        // JPEG does not keep the exact bytes, so the mean difference per byte is compared and not
        // each byte. Exchanging red and blue, or the two halves, would give about 112, far above
        // the bound of 4.
        double difference = 0;
        for (std::size_t n = 0; n < read.size(); ++n)
            difference += std::abs(read[n] - grabbed[n]);
        EXPECT_LT(difference / static_cast<double>(read.size()), 4.0)
            << "the picture read back is the frame grabbed, the right way up, in its colours";
    }
}

TEST_F(CameraSteps, LoadImageStepsPlayTheStoreBackAndLeaveItAtTheEnd) {
    const Size picture = ws.Camera().GetImageSize();
    ASSERT_TRUE(ws.engine.InitImages(3, picture.width, picture.height, 24));
    // The return type is written out because a lambda would otherwise deduce CItem and return a
    // copy, and RunStep would then work on an item outside the program.
    const auto loader = [&](LoadImageStep::Mode mode, int chosen = 0) -> CItem& {
        return Given(StepKind::LoadImage, [&](CItem& made) {
            LoadImageStep step{made};
            step.SetWhich(mode);
            step.SetChosen(chosen);
        });
    };
    CItem& first = loader(LoadImageStep::Mode::First);
    CItem& next = loader(LoadImageStep::Mode::Next);
    CItem& chosen = loader(LoadImageStep::Mode::Chosen, 5);
    // The current frame is kept by the handler, which the load steps share, and not in the items.
    // That is how a Next step can carry on from where a First step left off.
    const auto& handler =
        static_cast<const CLoadImageFeature&>(*ws.engine.GetFeature(StepKind::LoadImage));
    std::vector<int> frames;
    // First goes to 0, each Next adds 1, and Chosen goes straight to its own index. The store has
    // three frames, 0 to 2, yet the steps that lead to 3, 4 and 5 also return true and their
    // number is kept.
    for (CItem* step : {&first, &next, &next, &next, &next, &first, &chosen}) {
        EXPECT_TRUE(RunStep(*step));
        frames.push_back(handler.CurrentFrame());
    }
    EXPECT_THAT(frames, ElementsAre(0, 1, 2, 3, 4, 0, 5));

    CFeature& feature = *ws.engine.GetFeature(chosen);
    EXPECT_THAT(feature.GetString(0, first), testing::HasSubstr("First"));
    EXPECT_THAT(feature.GetString(0, chosen), testing::HasSubstr("5"));
    ASSERT_TRUE(feature.GetSetup(chosen, 0));
    // The set-up counts pictures from 1, so index 5 is shown as No. 6.
    EXPECT_THAT(SetupLines(), ElementsAre("Load Image", "Image No. 6"));
    ASSERT_TRUE(feature.GetSetup(next, 0));
    EXPECT_THAT(SetupLines(), ElementsAre("Load Image", "Next"));
}

}  // namespace
}  // namespace kep
