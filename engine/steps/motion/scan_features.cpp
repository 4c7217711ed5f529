/*
 * Sets up and runs the two sweeping steps, which share their preparation, text and setup list
 * through a common base. The scan hands its whole run to the engine's DoVideoScan. The profiling
 * works through a fixed series itself: fill a bitmap from the camera, save it, raise Z, and
 * repeat.
 */
#include "engine/steps/motion/scan_features.h"

#include <filesystem>

#include <fmt/format.h>

#include "devbase/motion/motion.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/core/handlers/setup_list.h"
#include "engine/core/message_box.h"
#include "engine/devices/laser_settings.h"
#include "engine/engine.h"
#include "support/picture/lead_image.h"

namespace kep {

CSweepFeature::CSweepFeature(CEngine& engine, StepKind kind, std::string_view hint, bool inserted)
    : CFunctionFeature{engine,
                       kind,
                       {.inserted = inserted, .picks = PickRule{hint, {KindBit::EdgeTool}, 1, 1}}} {
}

bool CSweepFeature::Prepare(CItem& item, Origin origin) {
    // A given item keeps the lines and interval it came with; its flags are set later, in
    // Complete.
    if (origin == Origin::Given)
        return true;
    SetSysFlag(item);
    item.Set(ItemFlag::Enabled, true);
    item.Set(ItemFlag::Taught, true);
    ScanStep step{item};
    step.SetLines(ScanStep::kDefaultLines);
    step.SetInterval(ScanStep::kDefaultInterval);
    return true;
}

bool CSweepFeature::Complete(CItem& item, Origin origin) {
    if (origin == Origin::Given) {
        SetSysFlag(item);
        item.Set(ItemFlag::Enabled, true);
        item.Set(ItemFlag::Taught, true);
        item.Set(KindBit::Pattern, true);
    }
    return true;
}

std::string CSweepFeature::GetString(int form, const CItem& item) const {
    return CFeature::GetString(form, GetItemName(), "", item);
}

bool CSweepFeature::GetSetup(CItem& item, int) {
    return SetupList{Engine()}.GetGroupSetup(GetItemName(), item);
}

CScanFeature::CScanFeature(CEngine& engine)
    : CSweepFeature{engine, StepKind::Scan, " (= 1", false} {}

bool CScanFeature::Run(CItem& item, RUN_STRUCT&) {
    LASER_STRUCT laser{};
    return Engine().DoVideoScan(*this, item, laser);
}

C3DProfilingFeature::C3DProfilingFeature(CEngine& engine)
    : CSweepFeature{engine, StepKind::Profiling3D, " (= 0, 1", true} {}

std::string C3DProfilingFeature::GetString(int, const CItem&) const {
    return GetItemName() + "()";
}

bool C3DProfilingFeature::Run(CItem&, RUN_STRUCT&) {
    CEngine& engine = Engine();
    CMotion* motion = engine.Motion();
    CVision* camera = engine.Vision();
    if (!motion || !camera)
        return true;
    // Sized and deep as the camera's frames, which the image store need not be.
    const Size size = camera->GetImageSize();
    // Any depth other than 8 is treated as 24, so a camera that reports 32 bits is asked for 24.
    const int bits = camera->GetBits() == 8 ? 8 : 24;
    CLeadImage image;
    image.Create(size, bits);
    const std::filesystem::path folder = engine.GetControl().imageFolder;
    // Z is read once and each target is counted up from it, so positioning errors do not add up.
    // Pictures are taken 0.000 to 0.029 above the start, and the last raise ends at 30 * 0.001 =
    // 0.030.
    double z = motion->FlyPos(kAxisZ).value_or(0.0);
    bool saved = !image.IsEmpty();
    for (int plane = 0; plane < kPlanes; ++plane) {
        const bool filled =
            !image.IsEmpty() && camera->FillBitmap(image.AccessBitmap(), Rect::Of(size), bits);
        image.ReleaseBitmap();
        // The earlier result stands last, so one failed plane does not keep later planes from
        // being saved, yet the failure is remembered.
        saved = filled && image.Save(folder / fmt::format("3dc{}.jpg", plane)) && saved;
        z += kPlaneStep;
        motion->WaitAbsPos(kAxisZ, z);
    }
    // A failed picture brings up one message after the series; the step itself still succeeds.
    if (!saved)
        EngineMessageBox("Fail to save Image");
    return true;
}

}  // namespace kep
