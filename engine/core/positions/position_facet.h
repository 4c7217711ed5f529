// Where the stage is, and where the thing that the camera sees lies. Every position here is in
// machine coordinates; axes are numbered X, Y, Z and the fourth axis.
#pragma once

#include "engine/core/facet.h"

#include <span>

namespace kep {

class CDPoint;
class CItem;

/// A shift along the machine's axes, in inches.
struct MachineOffset {
    double x = 0;
    double y = 0;
    double z = 0;
};

class PositionFacet : public Facet<PositionFacet> {
public:
    PositionFacet();

    /// The live stage position. A successful read becomes the command position, which stands in
    /// offline and when a read fails. A machine without a readable stage is at 0.
    double GetFlyPos(int axis);
    /// Fills as many of the machine's axes as fit; false only when there is no motion controller.
    bool GetFlyPos(std::span<double> position);
    void GetFlyPos(CDPoint& position);
    /// As many axes as `position` holds, from X on, from one reading of the stage: each as
    /// `GetFlyPos(axis)` gives it.
    void ReadFlyPos(std::span<double> position);

    /// The last stage position read or commanded. These two may be called from any thread.
    double GetCommandFlyPos(int axis) const;
    void SetCommandPos(int axis, double position);

    /// The stage position that belongs to the current image. With `stable`, each axis is read
    /// until two readings agree. A single-snap camera captures the position itself.
    virtual bool ReadCurrentFlyPos(bool stable);
    double GetCurrentFlyPos(int axis) const;
    void SetCurrentFlyPos(int axis, double position);

    double GetLaserPos(int axis) const;
    void SetLaserPos(int axis, double position);

    /// The centre of the active tool, from the live stage position.
    double GetPos(int axis);
    bool GetPos(std::span<double> position);
    /// The centre of the active tool, from the command position.
    double GetCommandPos(int axis);
    /// The edge point that the active tool found.
    double GetEdgePos(int axis);
    /// All four axes of it, the tool's offset from the stage worked out once.
    void GetEdgePos(CDPoint& position);

    /// What a shift in the image (pixels, y down) is on the machine: scaled by the pixel sizes and
    /// the axis signs, and turned by the camera's angle.
    MachineOffset ImageShiftToMachine(double dx, double dy);
    /// What is added to all that is seen through the current lens; 0 while lens offsets are off.
    MachineOffset GetLensOffset();

    /// The extent of the program's geometry, which always contains the origin.
    void ResetPosMinMax();
    void FindPosMinMax(const CItem& item);
    void FindPosMinMaxAll();
    double GetPosMin(int axis) const;
    double GetPosMax(int axis) const;

    virtual void EnableWaitManualMove(bool on);
    virtual bool IfWaitManualMove() const;
    /// Z is read from the second Z axis, which the motion controller names.
    virtual void EnableTwainZ(bool on);
    virtual bool IfTwainZ() const;

    /// Whether any of the first axes is further from its target than its dead band.
    virtual bool IfMoveStageRequired(std::span<const double> target);

    /// Pixel height over pixel width while tools are drawn to scale, otherwise 1.
    virtual double GetRatio();

    /// Where the running Tool step is going, for the views. An arc's target is its middle.
    const CDPoint& GetMovePoint() const;
    void SetMovePoint(const CDPoint& point);
    const CDPoint& GetTargetPoint() const;
    void SetTargetPoint(const CDPoint& point);

private:
    /// Whether a found edge takes this axis from the position of the current image.
    bool IsCaptured(int axis);
    /// The stage position that the found edge is converted at.
    double EdgeStagePos(int axis);

    struct State;
    Hidden<State> m_state;
};

}  // namespace kep
