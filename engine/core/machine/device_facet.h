// The machine as the engine holds it: stage, zoom, laser, cameras and the lens table.
#pragma once

#include <memory>

#include "engine/core/facet.h"

namespace kep {

class CLaser;
class CMotion;
class CVision;
class CZoom;
struct LENS_STRUCT;
struct Size;

enum class CameraSlot { Still = 0, Live = 1, Simulation = 2, Line = 3, Spare = 4 };

/// The engine owns the devices it is given and closes them last. Any of them may be missing.
class DeviceFacet : public Facet<DeviceFacet> {
public:
    DeviceFacet();

    void AssignMotion(std::unique_ptr<CMotion> motion);
    void AssignZoom(std::unique_ptr<CZoom> zoom);
    void AssignLaser(std::unique_ptr<CLaser> laser);
    /// The camera also becomes the active one.
    void AssignVision(CameraSlot slot, std::unique_ptr<CVision> camera);

    CMotion* Motion() const;
    CZoom* Zoom() const;
    CLaser* Laser() const;
    /// The active camera.
    CVision* Vision() const;
    CVision* Vision(CameraSlot slot) const;

    /// False, and no change, when the slot is empty.
    bool ChangeVision(CameraSlot slot);
    /// Goes back to the camera that was active before; twice is no change.
    bool RestoreVision();

    /// At most four.
    int GetAxes() const;
    virtual bool IfMoveDone();

    /// `index` is below kLensTableSize.
    LENS_STRUCT& GetLens(int index);
    const LENS_STRUCT& GetLens(int index) const;
    int GetCurLens() const;
    /// Also selects that lens's distortion map.
    void SetCurLens(int index);

    /// Of the active camera; 0 x 0 without one.
    Size GetCameraImageSize() const;
    /// The image size that the stored tools are placed for; 0 x 0 until one is known.
    Size GetImageSize() const;
    void SetImageSize(Size size);
    Size GetImageSizeProgrammed() const;
    void SetImageSizeProgrammed(Size size);

protected:
    void CloseDevices();

private:
    struct State;
    Hidden<State> m_state;
};

}  // namespace kep
