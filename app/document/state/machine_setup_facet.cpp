/*
 * Copies lens and axis calibration from the settings into the engine and the motion configuration,
 * then decides which source supplies the engine's pixel size. Setup applies the lens table and
 * axis ratios first and picks the pixel size last. Parking Z is a separate step that asks the
 * operator before it moves the stage.
 */
#include "app/document/state/machine_setup_facet.h"

#include <cmath>

#include "app/shell/system_settings.h"
#include "devbase/motion/motion.h"
#include "engine/core/control.h"
#include "engine/engine.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {
constexpr double kParkedWithin = 0.001;

void SetPixelSize(CEngine& engine, double x, double y) {
    engine.GetControl().pixelX = x;
    engine.GetControl().pixelY = y;
}

}  // namespace

void MachineSetupFacet::ApplyLensSettings() {
    const OpticsSettings& optics = Settings().optics;
    for (int index = 0; index < kLensTableSize; ++index) {
        LENS_STRUCT& lens = Engine().GetLens(index);
        lens.name = optics.lenses[index].name;
        lens.pixelX = optics.lenses[index].pixelX;
        lens.pixelY = optics.lenses[index].pixelY;
    }
    Engine().SetCurLens(optics.curLens);
}

void MachineSetupFacet::ApplyAxisRatios() {
    for (int axis = 0; axis < kMaxAxes; ++axis)
        App().Motion().GetAxisConfig(axis).calibration = Settings().motion.linearMaps[axis].Ratio();
}

void MachineSetupFacet::UseCurrentLens() {
    // Without a current lens the engine keeps the pixel size it already has.
    if (const LensCalibration* lens = Settings().optics.CurrentLens())
        SetPixelSize(Engine(), lens->pixelX, lens->pixelY);
}

// The pixel size comes from the motion controller's zoom if that is enabled and reports one, then
// from a zoom that is not fixed, and otherwise from the lens table.
void MachineSetupFacet::SetUpMachine() {
    CMotion& motion = App().Motion();
    const CZoom& zoom = App().Zoom();

    ApplyLensSettings();
    ApplyAxisRatios();
    std::int32_t& zFlags = motion.GetAxisConfig(kAxisZ).flags;
    // Only the kPositiveZ bit follows the setting; the axis's other flags stay as they are.
    zFlags = Settings().motion.softLimitZ ? zFlags | AXIS_CONFIG::kPositiveZ
                                          : zFlags & ~AXIS_CONFIG::kPositiveZ;

    // A zoom that stands at no lens has no pixel size.
    if (motion.IfZoomEnabled() && motion.GetZoomPixelX() > 0)
        SetPixelSize(Engine(), motion.GetZoomPixelX(), motion.GetZoomPixelY());
    else if (zoom.GetType() != kZoomFixed && zoom.GetCurPixelX() > 0)
        SetPixelSize(Engine(), zoom.GetCurPixelX(), zoom.GetCurPixelY());
    else
        UseCurrentLens();
}

// An axis without a scale counts from wherever it stands at the next start.
void MachineSetupFacet::OfferToParkZ() {
    CMotion& motion = App().Motion();
    if (!Settings().Machine().ParksZ() || motion.GetAxisConfig(kAxisZ).hasScale)
        return;
    // A missing position counts as 0 and raises no question. A reading of 0.0005 counts as parked,
    // while 0.002 or -0.002 asks.
    if (std::abs(motion.FlyPos(kAxisZ).value_or(0.0)) > kParkedWithin &&
        ShowMessage("Do you want to move Z to 0?", Buttons::YesNo) == Answer::Yes) {
        motion.SetAbsPos(kAxisZ, 0.0);
        motion.WaitAbsPos(kAxisZ, 0.0);
    }
}

}  // namespace kep
