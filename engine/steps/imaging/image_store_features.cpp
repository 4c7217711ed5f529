/*
 * Records a burst of camera frames into the engine's image stack, with optional times and input
 * readings for each frame, and shows frames from that stack again. The storing step sizes the
 * stack and fills it, then Report turns the series into results and SaveFrames writes the files.
 * The series are members refilled by each run, so Report has to follow the recording loop. The
 * loading step depends on what the stack holds at that moment and goes to the live image when its
 * frame is not there.
 */
#include "engine/steps/imaging/image_store_features.h"

#include <algorithm>
#include <filesystem>

#include <fmt/format.h>

#include "devbase/motion/motion.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/core/images/image_facet.h"
#include "engine/core/message_box.h"
#include "engine/engine.h"
#include "platform/drawing/rect.h"
#include "platform/files/files.h"
#include "platform/threads/clock.h"
#include "support/picture/lead_image.h"

namespace kep {
namespace {

using Option = StoreImageStep::Option;

constexpr Milliseconds kLongestInputWait = 10000ms;
constexpr Milliseconds kInputPoll = 1ms;
constexpr double kGramsPerPound = 453.59237;
constexpr auto kUnconverted = static_cast<ResultUnit>(100);
constexpr int kMostSeries = 100000;

/// A stored frame holds three bytes a pixel at 24 bits and one otherwise.
constexpr int FrameBits(int bits) {
    return bits == 24 ? 24 : 8;
}

void AddValue(CEngine& engine, std::string name, double value) {
    CResult result;
    result.m_strName = std::move(name);
    result.m_wUnit = kUnconverted;
    result.m_dActual = value;
    engine.AddResult(std::move(result));
}

}  // namespace

// Store Image

CStoreImageFeature::CStoreImageFeature(CEngine& engine)
    : CFunctionFeature{engine, StepKind::StoreImage, {.notesUnit = true}} {}

bool CStoreImageFeature::Prepare(CItem& item, Origin origin) {
    if (origin == Origin::Given)
        return true;
    StoreImageStep step{item};
    step.SetFolder(Engine().GetControl().imageFolder);
    step.SetPrefix("cap");
    step.SetFrames(30);
    step.SetDelay(0);
    step.SetInGrams(false);
    step.SetOptions({});
    return true;
}

std::string CStoreImageFeature::GetString(int, const CItem& item) const {
    return CFeature::GetString(kWithoutName, GetItemName(),
                               std::to_string(StoreImageStep{item}.Frames()), item);
}

std::vector<std::string> CStoreImageFeature::Describe(const CItem& item) const {
    return {GetItemName(), fmt::format("Number: {}", StoreImageStep{item}.Frames())};
}

bool CStoreImageFeature::Setup(CItem& item) {
    const bool confirmed = CFunctionFeature::Setup(item);
    StoreImageStep step{item};
    // The cap applies whatever the base Setup returned, and that answer is passed on unchanged.
    if (step.Frames() > StoreImageStep::kMostFrames) {
        step.SetFrames(StoreImageStep::kMostFrames);
        EngineMessageBox("Maximum image number is 1000");
    }
    return confirmed;
}

bool CStoreImageFeature::Run(CItem& item, RUN_STRUCT&) {
    CEngine& engine = Engine();
    StoreImageStep step{item};
    // Writes the cap back into the item, so a count that did not come through Setup is cut as
    // well.
    if (step.Frames() > StoreImageStep::kMostFrames)
        step.SetFrames(StoreImageStep::kMostFrames);
    CVision* camera = engine.Vision();
    if (!camera)
        return true;
    CMotion* motion = engine.Motion();

    // The stack holds no more frames than this, and neither do the series of readings.
    const int frames = std::min(step.Frames(), ImageFacet::kMaxStackImages);
    const int width = camera->GetImageWidth();
    const int height = camera->GetImageHeight();
    const int bits = FrameBits(camera->GetBits());
    // A stack whose shape already fits is kept and its frames are overwritten. Both depths go
    // through FrameBits, so a camera of 10 bits matches a stack of 8 and does not force a new one
    // on each run.
    if (engine.GetImagesCount() != frames || engine.GetImagesWidth() != width ||
        engine.GetImagesHeight() != height || FrameBits(engine.GetImagesBits()) != bits) {
        engine.ClearImages();
        engine.InitImages(frames, width, height, bits);
    }

    camera->CGrab();
    // The outcome of the wait is not looked at: after 10 s without the input, recording starts
    // anyway.
    if (step.Has(Option::WaitForInput) && motion)
        WaitUntil([motion] { return motion->Inport(0, 0) > 0; }, kLongestInputWait, kInputPoll);
    if (step.Has(Option::SetOutput) && motion)
        motion->Outport(0, 0, 1);

    // All three are sized even when their option is off or there is no motion, so entries that
    // were not read are 0 and Report can index any of them up to `frames`.
    m_times.assign(frames, 0);
    m_firstReadings.assign(frames, 0.0);
    m_secondReadings.assign(frames, 0.0);
    // Taken after the wait and the output, so neither counts in the recorded times.
    const TimePoint start = Now();
    for (int frame = 0; frame < frames; ++frame) {
        if (step.Has(Option::Time))
            m_times[frame] = static_cast<int>(Since(start).count());
        if (step.Has(Option::FirstReading) && motion)
            m_firstReadings[frame] = motion->Input(0, 0);
        if (step.Has(Option::SecondReading) && motion)
            m_secondReadings[frame] = motion->Input(0, 1);
        const std::span<std::uint8_t> stored = engine.GetImages(frame);
        // A frame without storage is passed over, yet its time and readings stay, so the series
        // keep their length.
        if (!stored.empty())
            camera->FillBitmap(stored, Rect::Of({width, height}), bits);
        // Comes on top of the time the readings and the picture take, so frames lie further apart
        // than the delay. It also follows the last frame, before the output is set back to 0.
        if (step.Delay() > 0)
            Sleep(Milliseconds{step.Delay()});
    }
    if (step.Has(Option::SetOutput) && motion)
        motion->Outport(0, 0, 0);
    camera->Grab();

    // Results are added before any file is written, so a failed save does not lose them.
    Report(step, frames);
    if (step.Has(Option::Save) && !SaveFrames(step, frames))
        EngineMessageBox("Fail to save Image");
    return true;
}

void CStoreImageFeature::Report(const StoreImageStep& step, int frames) {
    CEngine& engine = Engine();
    if (step.Has(Option::Time)) {
        for (int frame = 0; frame < frames; ++frame)
            AddValue(engine, fmt::format("Time{}", frame + 1), m_times[frame]);
    }
    // The conversion value turns a reading into grams, and pounds need a further division: with a
    // value of 907.18474, a reading of 1.0 reports 907.18474 in grams or 2 in pounds.
    const double factor =
        engine.GetControl().adConversionValue / (step.InGrams() ? 1.0 : kGramsPerPound);
    if (step.Has(Option::FirstReading)) {
        for (int frame = 0; frame < frames; ++frame)
            AddValue(engine, fmt::format("Read1-{}", frame + 1), factor * m_firstReadings[frame]);
    }
    if (step.Has(Option::SecondReading)) {
        for (int frame = 0; frame < frames; ++frame)
            AddValue(engine, fmt::format("Read2-{}", frame + 1), factor * m_secondReadings[frame]);
    }
}

bool CStoreImageFeature::SaveFrames(const StoreImageStep& step, int frames) {
    CEngine& engine = Engine();
    const std::filesystem::path folder = step.Folder();
    // Finds the first series whose frame 1 is not on disk, so earlier series are kept. With
    // "cap1-1.jpg" and "cap2-1.jpg" there, the files become "cap3-1.jpg", "cap3-2.jpg" and so on.
    // Later frames are not probed.
    int series = 1;
    while (series <= kMostSeries &&
           FileExists(folder / fmt::format("{}{}-1.jpg", step.Prefix(), series)))
        ++series;
    if (series > kMostSeries)
        return false;

    const int count = std::min(frames, engine.GetImagesCount());
    CLeadImage picture;
    if (count > 0 && !picture.Create(engine.GetImagesWidth(), engine.GetImagesHeight(),
                                     FrameBits(engine.GetImagesBits())))
        return false;
    // A stack shorter than asked for still has its frames written, but the result is false.
    bool saved = count == frames;
    for (int frame = 0; frame < count; ++frame) {
        const std::span<const std::uint8_t> stored = engine.GetImages(frame);
        const std::span<std::uint8_t> pixels = picture.AccessBitmap();
        // Copies no more than the smaller of the two buffers, so a difference in size cannot run
        // past either end.
        std::copy_n(stored.begin(), std::min(stored.size(), pixels.size()), pixels.begin());
        picture.ReleaseBitmap();
        // Save is called for each frame even after a failure, so one bad file does not hold back
        // the others.
        saved &=
            picture.Save(folder / fmt::format("{}{}-{}.jpg", step.Prefix(), series, frame + 1));
    }
    return saved;
}

// Load Image

CLoadImageFeature::CLoadImageFeature(CEngine& engine)
    : CFunctionFeature{engine, StepKind::LoadImage, {.notesUnit = true}} {}

namespace {

// `chosenBase` is added to the stored number, which counts from 0: a stored 4 reads "Image No. 5"
// with a base of 1 and "4" with a base of 0.
std::string Shown(const LoadImageStep& step, std::string_view chosenFormat, int chosenBase) {
    switch (step.Which()) {
    case LoadImageStep::Mode::First: return "First";
    case LoadImageStep::Mode::Next: return "Next";
    case LoadImageStep::Mode::Chosen: break;
    }
    return fmt::format(fmt::runtime(chosenFormat), step.Chosen() + chosenBase);
}

}  // namespace

std::string CLoadImageFeature::GetString(int, const CItem& item) const {
    return CFeature::GetString(kWithoutName, GetItemName(), Shown(LoadImageStep{item}, "{}", 0),
                               item);
}

std::vector<std::string> CLoadImageFeature::Describe(const CItem& item) const {
    return {GetItemName(), Shown(LoadImageStep{item}, "Image No. {}", 1)};
}

bool CLoadImageFeature::Run(CItem& item, RUN_STRUCT&) {
    CEngine& engine = Engine();
    const LoadImageStep step{item};
    switch (step.Which()) {
    case LoadImageStep::Mode::First: m_frame = 0; break;
    // m_frame outlives the run, so a First step followed by a loop of Next steps walks through the
    // stack one frame at a time.
    case LoadImageStep::Mode::Next: ++m_frame; break;
    case LoadImageStep::Mode::Chosen: m_frame = step.Chosen(); break;
    }
    // With 30 frames stored, 0 to 29 are shown and 30 brings back live video. Next goes on
    // counting past the end until a First or Chosen step sets the number again.
    if (m_frame < engine.GetImagesCount())
        engine.LoadImageA(1, m_frame, "");
    else
        engine.LiveImage(true);
    return true;
}

}  // namespace kep
