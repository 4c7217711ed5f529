/*
 * Passes zoom requests to whichever device drives the zoom and brings the engine into line with
 * the lens that results. SetZoomIndex and SetFOV share one path: command the drive, let
 * FollowDrive wait and take over the pixel size, then set the engine's current lens. Without a
 * drive, the first only stores the index and switches the distortion map, while the second picks a
 * fixed lens through an output port. The commanded zoom is a separate stored index that moves
 * nothing by itself. CalibrateZoomOffset writes offsets for the lenses to the same drive.
 */
#include "engine/devices/zoom_facet.h"

#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/core/lists/indexing.h"
#include "engine/core/machine/camera_settings.h"
#include "engine/core/records/item.h"
#include "engine/devices/zoom_source.h"
#include "engine/engine.h"
#include "platform/scope_exit.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kep {
namespace {

constexpr int kZoomAxis = 0;
constexpr int kFixedLensCount = 6;

// The lens that a drive has selected. One that is not calibrated has no pixel size above 0.
struct SelectedLens {
    int index;
    double pixelX;
    double pixelY;
};

// Nothing when no device drives a zoom.
std::optional<SelectedLens> LensOfDrive(const CEngine& engine) {
    if (const CMotion* drive = ZoomController(engine))
        return SelectedLens{drive->GetZoomCurLens(), drive->GetZoomPixelX(),
                            drive->GetZoomPixelY()};
    if (const CZoom* drive = MotorisedZoom(engine))
        return SelectedLens{drive->GetCurLensIndex(), drive->GetCurPixelX(), drive->GetCurPixelY()};
    return std::nullopt;
}

// A lens that is not calibrated leaves the previous sizes in force, so that a pixel size of 0 does
// not reach the field and pitch calculations. Only x is tested, and y is taken along with it.
void UsePixelSize(CEngine& engine, double x, double y) {
    if (x <= 0)
        return;
    engine.GetControl().pixelX = x;
    engine.GetControl().pixelY = y;
}

// Waits until the drive has arrived, and measures with the lens that it arrived at.
SelectedLens FollowDrive(CEngine& engine) {
    if (CZoom* zoom = engine.Zoom())
        zoom->WaitMoveDone(kZoomAxis);
    // Throws when there is no drive, so callers must have found one first. The lens is read after
    // the wait, because during the move the drive may not yet report the new one.
    const SelectedLens lens = LensOfDrive(engine).value();
    UsePixelSize(engine, lens.pixelX, lens.pixelY);
    return lens;
}

// The field worked out from the image, for when no device reports one. A width below 640, even 0,
// counts as 640: at 0.0005 per pixel that gives 0.32.
double FieldOfImage(const CEngine& engine) {
    constexpr int kNarrowestImage = 640;
    return std::max(engine.GetCameraImageSize().width, kNarrowestImage) *
           engine.GetControl().pixelX;
}

std::optional<int> NearestFixedLens(const CEngine& engine, double pixelSize) {
    std::optional<int> nearest;
    double least = 1000.0;
    for (int lens = 0; lens < kFixedLensCount; ++lens) {
        const double difference = std::abs(engine.GetLens(lens).pixelX - pixelSize);
        if (difference < least) {
            least = difference;
            nearest = lens;
        }
    }
    return nearest;
}

void ChooseFixedLens(CEngine& engine, double fieldOfView) {
    CMotion* motion = engine.Motion();
    if (!motion || motion->GetSetting(MotionSetting::FixedLenses) == 0)
        return;
    // Field over image width is the pixel size wanted: 0.64 over 1280 pixels asks for 0.0005.
    const auto lens = NearestFixedLens(engine, fieldOfView / engine.GetCameraImageSize().width);
    if (!lens || *lens == engine.GetCurLens())
        return;
    UsePixelSize(engine, engine.GetLens(*lens).pixelX, engine.GetLens(*lens).pixelY);
    engine.SetCurLens(*lens);
    motion->Outport(kLensPort, *lens, 1);
}

// Offsets live in the drive itself, so without one nothing is stored.
void StoreLensOffset(CEngine& engine, int lens, int axis, double offset) {
    if (CMotion* controller = ZoomController(engine))
        controller->SetParameter(LensParameter(MotionParameter::LensOffsetX, lens, axis), offset);
    else if (CZoom* zoom = MotorisedZoom(engine))
        zoom->SetOffset(lens, axis, offset);
}

}  // namespace

struct ZoomFacet::State {
    int commanded = 0;
    // GetCurZoomIndex returns this only when there is no zoom device at all; a zoom lens without a
    // motor still reports its own index.
    int withoutDrive = 0;
};

ZoomFacet::ZoomFacet() = default;

int ZoomFacet::GetCurZoomIndex() {
    if (const CMotion* controller = ZoomController(Engine()))
        return controller->GetZoomCurLens();
    const CZoom* zoom = Engine().Zoom();
    return zoom ? zoom->GetCurLensIndex() : m_state->withoutDrive;
}

void ZoomFacet::SetZoomIndex(int index) {
    CEngine& engine = Engine();
    if (index == engine.GetCurLens())
        return;
    // The clamp follows the comparison, so asking for 15 while lens 10 is current still commands
    // the drive, to 10.
    index = std::clamp(index, 0, kZoomIndexCount - 1);

    if (CMotion* controller = ZoomController(engine)) {
        controller->ChangeZoomLens(index);
    } else if (CZoom* zoom = MotorisedZoom(engine)) {
        zoom->MoveToLens(index);
    } else {
        m_state->withoutDrive = index;
        engine.SetVideoMapIndex(index);
        return;
    }
    FollowDrive(engine);
    engine.SetCurLens(index);
}

double ZoomFacet::GetFOV() {
    double field = 0;
    if (const CMotion* controller = ZoomController(Engine()))
        field = controller->GetZoomFov();
    else if (const CZoom* zoom = Engine().Zoom())
        field = zoom->GetCurFov();
    // A drive that reports no field, or 0, gives way to the field worked out from the image.
    return field > 0 ? field : FieldOfImage(Engine());
}

void ZoomFacet::SetFOV(double fieldOfView) {
    CEngine& engine = Engine();
    const std::optional<SelectedLens> before = LensOfDrive(engine);
    if (!before) {
        ChooseFixedLens(engine, fieldOfView);
        return;
    }

    // Without a controller, `before` can only have come from a motorised zoom, so engine.Zoom() is
    // not null in the other branch.
    if (CMotion* controller = ZoomController(engine))
        controller->ChangeZoomFov(fieldOfView);
    else
        engine.Zoom()->MoveToFov(fieldOfView);

    const SelectedLens lens = FollowDrive(engine);
    // A frame held from before shows the part at another scale.
    if (lens.index != before->index && engine.Vision())
        engine.Vision()->StopSingleSnap();
    // The drive chooses the lens for a field, so the index it reports is the one recorded.
    engine.SetCurLens(lens.index);
}

int ZoomFacet::GetCommandZoom() const {
    return m_state->commanded;
}

void ZoomFacet::SetCommandZoom(int index) {
    m_state->commanded = index;
}

double ZoomFacet::GetCommandZoomFOV() {
    if (CMotion* controller = ZoomController(Engine())) {
        // A controller tells only of its current lens, so that is changed with the motor off.
        const ScopeExit restore{[controller, lens = controller->GetZoomCurLens()] {
            // The lens goes back while the motor is still off; with the moves switched on first,
            // this change would run the motor.
            controller->ChangeZoomLens(lens);
            controller->SetSetting(MotionSetting::ZoomMovesOn, 1);
        }};
        controller->SetSetting(MotionSetting::ZoomMovesOff, 0);
        controller->ChangeZoomLens(m_state->commanded);
        // The field is read before `restore` runs, so it belongs to the commanded lens.
        return controller->GetZoomFov();
    }
    const CZoom* zoom = Engine().Zoom();
    return zoom ? zoom->GetFov(m_state->commanded) : FieldOfImage(Engine());
}

// The offset is the reference point minus the measured one: with X at 2.0000 for the reference and
// 1.9985 for lens 4, lens 4 gets 0.0015 and the reference lens 0. The reference is looked up
// before the loop, so a false result leaves the stored offsets unchanged.
bool ZoomFacet::CalibrateZoomOffset(std::span<const int, kZoomIndexCount> lines, int reference) {
    const CItem* standard = Engine().GetItem(ValueAt(lines, reference, kNoLine));
    if (!standard)
        return false;
    for (int lens = 0; lens < kZoomIndexCount; ++lens) {
        const CItem* measured = Engine().GetItem(lines[lens]);
        // A lens without a measurement keeps the offset it had.
        if (!measured)
            continue;
        for (const int axis : {kAxisX, kAxisY, kAxisZ})
            StoreLensOffset(Engine(), lens, axis,
                            standard->m_dPoint[axis] - measured->m_dPoint[axis]);
    }
    return true;
}

}  // namespace kep
