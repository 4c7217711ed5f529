#include "engine/core/machine/device_facet.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "devbase/laser/laser.h"
#include "devbase/motion/motion.h"
#include "devbase/vision/vision.h"
#include "devbase/zoom/zoom.h"
#include "engine/core/control.h"
#include "engine/core/machine/camera_settings.h"
#include "engine/engine.h"
#include "platform/drawing/rect.h"

namespace kep {
namespace {

constexpr std::size_t kCameraSlotCount = 5;

std::array<LENS_STRUCT, kLensTableSize> DefaultLenses() {
    constexpr int kNamedLenses = 10;
    const CONTROL_STRUCT defaults;
    std::array<LENS_STRUCT, kLensTableSize> lenses;
    for (int i = 0; i < kNamedLenses; ++i)
        lenses[i] = {std::to_string(i + 1), 1.0, defaults.pixelX, defaults.pixelY};
    return lenses;
}

template <class Device>
void Replace(std::unique_ptr<Device>& device, std::unique_ptr<Device> successor = nullptr) {
    if (device)
        device->Close();
    device = std::move(successor);
}

}  // namespace

struct DeviceFacet::State {
    std::unique_ptr<CMotion> motion;
    std::unique_ptr<CZoom> zoom;
    std::unique_ptr<CLaser> laser;
    std::array<std::unique_ptr<CVision>, kCameraSlotCount> cameras;
    CameraSlot currentSlot = CameraSlot::Still;
    CameraSlot previousSlot = CameraSlot::Still;

    std::array<LENS_STRUCT, kLensTableSize> lenses = DefaultLenses();
    int currentLens = 0;

    Size imageSize;
    Size programmedImageSize;
};

DeviceFacet::DeviceFacet() = default;

void DeviceFacet::AssignMotion(std::unique_ptr<CMotion> motion) {
    Replace(m_state->motion, std::move(motion));
}

void DeviceFacet::AssignZoom(std::unique_ptr<CZoom> zoom) {
    Replace(m_state->zoom, std::move(zoom));
}

void DeviceFacet::AssignLaser(std::unique_ptr<CLaser> laser) {
    Replace(m_state->laser, std::move(laser));
}

void DeviceFacet::AssignVision(CameraSlot slot, std::unique_ptr<CVision> camera) {
    if (camera)
        camera->SetPixelType(PixelType{Engine().GetControl().pixelType});
    Replace(m_state->cameras.at(static_cast<std::size_t>(slot)), std::move(camera));
    if (!ChangeVision(slot))
        Engine().FollowActiveCamera();
}

// The stage goes last: a camera, a laser or a zoom may be wired through its controller.
void DeviceFacet::CloseDevices() {
    for (auto& camera : m_state->cameras)
        Replace(camera);
    Engine().FollowActiveCamera();
    Replace(m_state->laser);
    Replace(m_state->zoom);
    Replace(m_state->motion);
}

CMotion* DeviceFacet::Motion() const {
    return m_state->motion.get();
}

CZoom* DeviceFacet::Zoom() const {
    return m_state->zoom.get();
}

CLaser* DeviceFacet::Laser() const {
    return m_state->laser.get();
}

CVision* DeviceFacet::Vision() const {
    return Vision(m_state->currentSlot);
}

CVision* DeviceFacet::Vision(CameraSlot slot) const {
    const auto index = static_cast<std::size_t>(slot);
    return index < kCameraSlotCount ? m_state->cameras[index].get() : nullptr;
}

bool DeviceFacet::ChangeVision(CameraSlot slot) {
    if (!Vision(slot))
        return false;
    m_state->previousSlot = std::exchange(m_state->currentSlot, slot);
    Engine().FollowActiveCamera();
    return true;
}

bool DeviceFacet::RestoreVision() {
    return ChangeVision(m_state->previousSlot);
}

int DeviceFacet::GetAxes() const {
    return std::min<int>(Engine().GetControl().axes, kMaxAxes);
}

bool DeviceFacet::IfMoveDone() {
    if (Engine().IfInMoveThread())
        return Engine().IfMoveThreadDone();
    return !Motion() || Motion()->IfMoveDone();
}

LENS_STRUCT& DeviceFacet::GetLens(int index) {
    return m_state->lenses.at(index);
}

const LENS_STRUCT& DeviceFacet::GetLens(int index) const {
    return m_state->lenses.at(index);
}

int DeviceFacet::GetCurLens() const {
    return m_state->currentLens;
}

void DeviceFacet::SetCurLens(int index) {
    m_state->currentLens = index;
    Engine().SetVideoMapIndex(index);
}

Size DeviceFacet::GetCameraImageSize() const {
    return Vision() ? Vision()->GetImageSize() : Size{};
}

Size DeviceFacet::GetImageSize() const {
    return m_state->imageSize;
}

void DeviceFacet::SetImageSize(Size size) {
    m_state->imageSize = size;
}

Size DeviceFacet::GetImageSizeProgrammed() const {
    return m_state->programmedImageSize;
}

void DeviceFacet::SetImageSizeProgrammed(Size size) {
    m_state->programmedImageSize = size;
}

}  // namespace kep
