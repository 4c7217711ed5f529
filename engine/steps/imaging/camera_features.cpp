/*
 * Runs three kinds of camera step: one sets the video and its adjustments, one holds the run while
 * a picture is shown, and one takes pictures over a grid of stage positions. Each feature works on
 * its CItem through a step view, so the item carries the state from Prepare to Run. For a grid,
 * Run gets the first position from StartPoint, walks rows and columns, and either saves each
 * picture or merges it into one image that SaveMosaic writes at the end.
 */
#include "engine/steps/imaging/camera_features.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <span>

#include <fmt/format.h>

#include "devbase/motion/motion.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/core/message_box.h"
#include "engine/engine.h"
#include "engine/tools/finders/tool_types.h"
#include "platform/drawing/rect.h"
#include "platform/files/files.h"
#include "platform/threads/clock.h"

namespace kep {
namespace {

constexpr auto& kSettings = CameraStep::kAdjustments;

// Rest given after the move thread is paused, and again after each focus, before a picture is
// taken.
constexpr Milliseconds kSettleTime = 200ms;
constexpr int kLongestSettleDelay = 50000;
// Bounds the search for a free file name, so a folder full of mosaics ends in a reported failure.
constexpr int kMostMosaicNumbers = 1000;

constexpr const char* kSaveFailed = "Fail to save Image";

/// A name that stays in the folder it is put in: no separator, no drive, and not "." or "..".
bool StaysInFolder(std::string_view name) {
    // An empty name passes; "a/b", "a\b" and "C:a" do not, whichever platform the path is for.
    return name.find_first_of("/\\:") == std::string_view::npos && name != "." && name != "..";
}

/// Where mosaics and the list of pictures go: the image folder unless a folder is set for them.
std::filesystem::path CollectionFolder(const CEngine& engine) {
    const CONTROL_STRUCT& control = engine.GetControl();
    // Pictures saved one per position do not go through here: Run hands SaveImage a bare name for
    // those.
    return control.collectionFolder.empty() ? control.imageFolder : control.collectionFolder;
}

}  // namespace

// Camera

CCameraFeature::CCameraFeature(CEngine& engine) : CFunctionFeature{engine, StepKind::Camera} {}

// Fills the step with the camera's present input and adjustments, which a whole setting applies
// again when it runs. Without a camera the item keeps the values it came with.
bool CCameraFeature::Prepare(CItem& item, Origin origin) {
    CameraStep step{item};
    step.SetSingleChange(origin == Origin::Given);
    if (const CVision* camera = Engine().Vision()) {
        step.SetInput(camera->GetInput());
        for (std::size_t n = 0; n < kSettings.size(); ++n)
            step.SetSetting(static_cast<int>(n), camera->GetAdjustment(kSettings[n]));
    }
    return true;
}

std::string CCameraFeature::GetString(int, const CItem& item) const {
    return fmt::format("{} ({})", GetItemName(), CameraStep{item}.Input() + 1);
}

std::vector<std::string> CCameraFeature::Describe(const CItem& item) const {
    return {GetItemName(), fmt::format("{} =    {}", GetItemName(), CameraStep{item}.Input() + 1)};
}

bool CCameraFeature::Run(CItem& item, RUN_STRUCT&) {
    CEngine& engine = Engine();
    const CameraStep step{item};
    // Freezing is decided before the camera is looked for and ends the step, so the input and
    // adjustments kept in the item are not applied.
    if (step.Freezes()) {
        engine.LiveImage(false);
        return true;
    }
    engine.LiveImage(true);
    CVision* camera = engine.Vision();
    if (!camera)
        return true;
    // The ways to apply the step are tested in this order: a camera reporting 1 or more here gets
    // just the input and an optional wait, even if the step is marked as a single change.
    if (camera->GetAdjustment(CameraAdjustment::SwitchesInputOnly) >= 1) {
        camera->ChangeInput(step.Input());
        if (step.SwitchDelay() != 0) {
            engine.SetWaitTime(Milliseconds{step.SwitchDelay()});
            engine.EnableWaitTime(true);
        }
    } else if (!step.IsSingleChange()) {
        camera->ChangeInput(step.Input());
        for (std::size_t n = 0; n < kSettings.size(); ++n)
            camera->SetAdjustment(kSettings[n], step.Setting(static_cast<int>(n)));
    } else {
        // Selector 0 picks the input, and 1 to 5 count kSettings from 1, so 2 reaches
        // kSettings[1], the contrast. The range is tested first because at() throws outside it;
        // any other selector changes nothing.
        const int selector = step.ChangeSelector();
        if (selector == 0)
            camera->ChangeInput(step.ChangeValue());
        else if (selector >= 1 && selector <= static_cast<int>(kSettings.size()))
            camera->SetAdjustment(kSettings.at(selector - 1), step.ChangeValue());
    }
    return true;
}

// Imaging

CImagingFeature::CImagingFeature(CEngine& engine)
    : CFunctionFeature{engine, StepKind::Imaging, {.notesUnit = true}} {}

bool CImagingFeature::Prepare(CItem& item, Origin origin) {
    if (origin != Origin::Given) {
        ImagingStep step{item};
        step.SetShowType(0);
        step.SetSource(0);
        // In the order ImagingStep reads them: 2 s of show, 0.3 s of blink, density 1.
        // SetTimesAndDensity carries the fourth number over unchanged.
        item.m_dPoint = {2.0, 0.3, 1.0, 0.0};
    }
    return true;
}

std::string CImagingFeature::GetString(int, const CItem& item) const {
    if (!Engine().GetControl().lineDetail)
        return GetItemName();
    const ImagingStep step{item};
    return CFeature::GetString(kWithoutName, GetItemName(), step.FromFile() ? step.File() : "",
                               item);
}

std::vector<std::string> CImagingFeature::Describe(const CItem& item) const {
    const ImagingStep step{item};
    if (step.FromFile())
        return {GetItemName(), step.File()};
    return {GetItemName()};
}

bool CImagingFeature::Run(CItem& item, RUN_STRUCT&) {
    CEngine& engine = Engine();
    // The pause type tells two visits apart. The first finds None, sets Message and returns false
    // to hold the run here; the next finds a pause, clears it and returns true. Any type other
    // than None counts as the second visit.
    if (engine.GetPauseType() == PauseType::None) {
        engine.SetPauseType(PauseType::Message);
        const ImagingStep step{item};
        if (step.FromFile()) {
            engine.SetFeatureString(step.File(), FeatureString::Title);
            engine.SetPauseString(step.File());
        }
        return false;
    }
    engine.SetPauseType(PauseType::None);
    // Cleared whatever the source, as a picture from a file put its path in the title on the first
    // visit.
    engine.SetFeatureString("", FeatureString::Title);
    return true;
}

// Capture

CaptureStep::Format CaptureStep::FileFormat() const {
    const int format = State(kFormatState);
    return format == 1 ? Format::Tiff : format == 2 ? Format::Bmp : Format::Jpeg;
}

const char* CaptureStep::Extension() const {
    switch (FileFormat()) {
    case Format::Tiff: return ".tif";
    case Format::Bmp: return ".bmp";
    case Format::Jpeg: break;
    }
    return ".jpg";
}

CDPoint CaptureStep::Offset() const {
    CDPoint values;
    values.GetValue(Item());
    return {values.x, values.y, values.z};
}

// Walks back over the digits at the end, but not past the first character, and puts the number
// plus one in their place: "Scan9" splits into "Scan" and 9 and becomes "Scan10".
std::string NextCapturePrefix(const std::string& prefix) {
    std::size_t digits = prefix.size();
    while (digits > 1 && prefix[digits - 1] >= '0' && prefix[digits - 1] <= '9')
        --digits;
    long long number = 0;
    // from_chars leaves the number at 0 when there are no digits, or too many for a long long, so
    // both cases go on with 1: "Scan" becomes "Scan1".
    std::from_chars(prefix.data() + digits, prefix.data() + prefix.size(), number);
    return prefix.substr(0, digits) + std::to_string(number + 1);
}

std::string CaptureName(const std::string& text, std::size_t keep) {
    std::string name = text;
    // A text no longer than `keep` gets an end of 0 and comes back as it is. "A b_D  2_I 13.jpg"
    // with a keep of 3 becomes "A0b_D002_I013.jpg".
    const std::size_t end = name.size() > keep ? name.size() - keep : 0;
    std::replace(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(end), ' ', '0');
    return name;
}

CCaptureFeature::CCaptureFeature(CEngine& engine)
    : CFunctionFeature{engine,
                       StepKind::Capture,
                       {.inserted = false, .picks = PickRule{" (0, 1", {KindBit::Point}, 0, 1}}} {}

// A Given step keeps its own values. Otherwise defaults come from the camera and the stage, and
// then the last Capture step, if there is one, supplies the prefix, format, grid, frame name,
// offset and spacing.
bool CCaptureFeature::Prepare(CItem& item, Origin origin) {
    CEngine& engine = Engine();
    engine.ClearTeachArray();
    if (origin == Origin::Given)
        return true;
    CaptureStep step{item};
    item.m_wLight = {};
    // Has to follow the clearing of m_wLight, whose first two words hold the grid; the other order
    // would leave a grid of 0 by 0.
    step.SetGrid(1, 1);
    const CONTROL_STRUCT& control = engine.GetControl();
    if (const CVision* camera = engine.Vision()) {
        item.m_dA = camera->GetImageWidth() * control.pixelX;
        // One picture width or height per step, so neighbours meet without overlap: 640 pixels of
        // 0.01 give 6.4. The row spacing is negative, which is why Run takes absolute values for
        // the circle.
        item.m_dB = -(camera->GetImageHeight() * control.pixelY);
    }
    CDPoint stage;
    engine.GetFlyPos(stage);
    engine.GetFrame(engine.GetEditLine(), stage, 0);
    // Kept relative to the frame of the edited line. StartPoint goes the other way with the frame
    // of the running line when the step names no source.
    stage.SetScale(item);

    const CItem* last = nullptr;
    // Searches backwards from the end of the whole program, not from the line being edited, and
    // passes over lines without an item.
    for (int line = engine.GetTotal() - 1; line >= 0 && !last; --line) {
        const CItem* earlier = engine.GetItem(line);
        if (earlier && earlier->m_wKind == StepKind::Capture)
            last = earlier;
    }
    if (!last) {
        step.SetPrefix(GetTextEntry(EngineText::Image));
        return true;
    }
    const CaptureStep previous{*last};
    step.SetPrefix(NextCapturePrefix(previous.Prefix()));
    step.CopyFileFormat(previous);
    step.SetGrid(previous.Columns(), previous.Rows());
    item.m_strRefName = last->m_strRefName;
    std::copy_n(last->m_dValue.begin(), 3, item.m_dValue.begin());
    item.m_dA = last->m_dA;
    item.m_dB = last->m_dB;
    return true;
}

bool CCaptureFeature::Complete(CItem& item, Origin origin) {
    // A failed calculation refuses the step whatever its origin.
    if (!Calculation(item, true))
        return false;
    // Machines that keep their results as text take no pictures of a grid.
    return origin == Origin::Given || !Engine().IfTextResults();
}

std::string CCaptureFeature::GetString(int, const CItem& item) const {
    const CaptureStep step{item};
    return fmt::format("{}: {} ({} x {})", GetItemName(), step.Prefix(), step.Columns(),
                       step.Rows());
}

std::vector<std::string> CCaptureFeature::Describe(const CItem& item) const {
    const CaptureStep step{item};
    return {GetItemName(), fmt::format("{} =  {} ({} x {})", GetItemName(), step.Prefix(),
                                       step.Columns(), step.Rows())};
}

CDPoint CCaptureFeature::Flattened(const CaptureStep& step, CDPoint point) {
    CEngine& engine = Engine();
    // The height has to be dropped inside the frame: zeroing z outside it would not put the point
    // on a tilted plane.
    engine.GetFrame(step.FrameName(), point);
    point.z = 0.0;
    engine.GetReverseFrame(step.FrameName(), point, 0);
    return point;
}

// Finds the first grid position in one of three ways: from the stage position kept in the item
// when no source is named, from the origin of the step's frame when the named source is not found,
// or from the source's point. The step's offset and the run's offset are added in each case.
CDPoint CCaptureFeature::StartPoint(const CItem& item, const RUN_STRUCT& run) {
    CEngine& engine = Engine();
    const CaptureStep step{item};
    const CDPoint shift =
        step.Offset() + CDPoint{run.m_dOffset[0], run.m_dOffset[1], run.m_dOffset[2]};
    if (item.m_arrName.empty()) {
        CDPoint stage;
        stage.GetScale(item);
        CDPoint start{stage.x, stage.y, stage.z};
        start = start + shift;
        engine.GetReverseFrame(run.m_nLine, start, 0);
        return start;
    }
    const CItem* source = engine.GetItem(item.m_arrName[0]);
    if (!source) {
        CDPoint start = shift;
        engine.GetReverseFrame(step.FrameName(), start, 0);
        return start;
    }
    CDPoint start;
    start.GetPoint(*source);
    if (!step.Tilted())
        return CDPoint{start.x, start.y, start.z} + shift;
    // With tilt the shift is added inside the frame, along its axes, after the source's own height
    // is dropped. Adding it before GetFrame would turn the offset along with the point.
    engine.GetFrame(step.FrameName(), start);
    start.z = 0.0;
    start = start + shift;
    engine.GetReverseFrame(step.FrameName(), start, 0);
    return start;
}

// Returns true on every path, so the program goes on after an unknown mode, a refused name, an
// absent camera or a failed save.
bool CCaptureFeature::Run(CItem& item, RUN_STRUCT& run) {
    CEngine& engine = Engine();
    const CaptureStep step{item};
    const int mode = step.Mode();
    if (mode != static_cast<int>(CaptureStep::SaveMode::EachPosition) &&
        mode != static_cast<int>(CaptureStep::SaveMode::Mosaic))
        return true;
    const bool mosaic = mode == static_cast<int>(CaptureStep::SaveMode::Mosaic);
    // The names come from the program file: none may lead out of the folder it is saved in.
    if (!StaysInFolder(step.Prefix()) || (mosaic && !StaysInFolder(step.Suffix()))) {
        EngineMessageBox(kSaveFailed);
        return true;
    }
    CVision* camera = engine.Vision();
    if (!camera)
        return true;
    CMotion* motion = engine.Motion();

    const int width = camera->GetImageWidth();
    const int height = camera->GetImageHeight();
    const int columns = step.Columns();
    const int rows = step.Rows();
    const double dx = step.ColumnSpacing();
    const double dy = step.RowSpacing();
    const CDPoint start = StartPoint(item, run);
    const std::filesystem::path collection = CollectionFolder(engine);
    const std::filesystem::path info = collection / (step.Prefix() + ".txt");

    engine.CreateImage(Size{columns * width, rows * height});
    // Paired with the call after the loops that passes false. Nothing in between returns; an early
    // exit added there would have to resume the thread first.
    engine.PauseMoveThread(true);
    Sleep(kSettleTime);
    if (step.Focuses())
        engine.EditTool(ToolType::Focus);

    // The circle inscribed in the grid, about its middle.
    const double centerX = start.x + (columns - 1) * dx / 2.0;
    const double centerY = start.y + (rows - 1) * dy / 2.0;
    // For 3 by 3 positions spaced 6 and -4, the middle lies 6 and -4 from the start and the radius
    // is min(18, 12) / 2 = 6. The corners, about 7.2 away, are left out, and the middles of the
    // sides, at 6 and 4, are taken.
    const double radius = std::min(columns * std::abs(dx), rows * std::abs(dy)) / 2.0;

    bool failed = false;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            CDPoint at{start.x + column * dx, start.y + row * dy, start.z};
            if (step.Tilted())
                at = Flattened(step, at);
            // Tests the grid before flattening, since the center and radius are worked out in it.
            // The factor just above 1 keeps positions exactly on the circle from being lost to
            // rounding.
            if (step.InCircle() && std::hypot(start.x + column * dx - centerX,
                                              start.y + row * dy - centerY) > radius * (1.0 + 1e-9))
                continue;
            if (motion) {
                // When this holds, x and y alone are sent, so start.z does not disturb the height
                // in use. Otherwise the target is cut to the axes the machine has, three at most.
                const bool flat = engine.IfToolInFocus() && engine.GetMode() != WorkMode::Idle;
                const std::array<double, 3> target{at.x, at.y, at.z};
                const std::size_t axes = flat ? 2 : std::min<std::size_t>(3, engine.GetAxes());
                motion->WaitAbsPos(std::span{target}.first(axes));
            }
            // Focusing needs the stage in place, so it follows the move; the thread is then paused
            // again and given time to settle before the picture.
            if (step.Focuses()) {
                engine.ProcessTool();
                engine.PauseMoveThread(true);
                Sleep(kSettleTime);
            }
            if (step.SettleDelay() > 0 && step.SettleDelay() < kLongestSettleDelay)
                Sleep(Milliseconds{step.SettleDelay()});

            const std::string tile =
                fmt::format("{}_D{:3}_I{:3}", step.Prefix(), row + 1, column + 1);
            if (!mosaic) {
                const std::string name = CaptureName(tile + step.Extension(), 3);
                // Failures add up, so one bad save does not end the grid and the user gets a
                // single message after it.
                failed |= !engine.SaveImage(name, SaveImageMode::NamedCamera);
                camera->Grab();
                if (step.KeepsInfo())
                    engine.SaveImageInfo(info, name);
            } else {
                // The tile's place in pixels: row 1 and column 2, counted from 0, with pictures of
                // 640 x 480 give (1280, 480). Positions outside the circle keep their cell but
                // merge nothing into it.
                engine.MergeImage(Rect::At({column * width, row * height}, {width, height}));
                camera->Grab();
                if (step.KeepsInfo())
                    engine.SaveImageInfo(info, CaptureName(tile));
            }
        }
    }
    camera->Grab();
    engine.PauseMoveThread(false);

    if (mosaic) {
        // Has to come before ClearImage, since SaveMosaic writes the working image that the tiles
        // were merged into.
        failed = !SaveMosaic(step);
        engine.ClearImage();
    }
    if (failed)
        EngineMessageBox(kSaveFailed);
    return true;
}

bool CCaptureFeature::SaveMosaic(const CaptureStep& step) {
    CEngine& engine = Engine();
    // The first two loop passes number the mosaic: 2 and 5 give "_D002_I005", a single pass 5
    // gives "_D000_I005". Further passes are not part of the name.
    const std::vector<int> passes = engine.GetLoopPasses();
    std::string suffix;
    if (passes.empty())
        suffix = "_D000_I000";
    else if (passes.size() == 1)
        suffix = fmt::format("_D000_I{:3}", passes[0]);
    else
        suffix = fmt::format("_D{:3}_I{:3}", passes[0], passes[1]);
    // Done before the step's own suffix is joined, so blanks in that suffix and in the prefix
    // stay; just the padding of the pass numbers turns into zeros.
    suffix = CaptureName(suffix);
    if (!step.Suffix().empty())
        suffix += "_" + step.Suffix();

    const std::filesystem::path folder = CollectionFolder(engine);
    const std::string stem = step.Prefix() + suffix;
    std::filesystem::path file = folder / (stem + step.Extension());
    if (!step.Overwrites() && FileExists(file)) {
        // An empty path means no free name yet. It keeps the loop going and, if all the numbers
        // are taken, makes the function return false without a save. With "Part_D000_I000.bmp"
        // taken, "Part_D000_I000_1.bmp" is tried next.
        file.clear();
        for (int number = 1; number <= kMostMosaicNumbers && file.empty(); ++number) {
            std::filesystem::path next =
                folder / fmt::format("{}_{}{}", stem, number, step.Extension());
            if (!FileExists(next))
                file = std::move(next);
        }
    }
    return !file.empty() && engine.SaveImage(file.string(), SaveImageMode::WorkingImage);
}

}  // namespace kep
