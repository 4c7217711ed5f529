// The calibration of the laser-beam focus. A line projected at an angle moves sideways in the
// image as the surface rises or falls, so its column tells the distance from best focus:
//
//     correction = (focus position - found column) * pixel size / tan(angle)
#pragma once

#include "engine/core/facet.h"

namespace kep {

class LaserFocusFacet : public Facet<LaserFocusFacet> {
public:
    LaserFocusFacet();

    /// Resets the positions and the angles, and nothing else.
    void InitLaserFocus();

    /// The positions, together with all that is not by lens.
    void ReadLaserFocusPosProfile();
    void WriteLaserFocusPosProfile() const;
    void ReadLaserFocusAngleProfile();
    void WriteLaserFocusAngleProfile() const;

    /// The image column of the beam on a surface in focus, by zoom index; 0 for any other index.
    double GetLaserFocusPos(int zoomIndex) const;
    void SetLaserFocusPos(int zoomIndex, double column);
    /// The beam's angle, in degrees.
    double GetLaserFocusAngle(int zoomIndex) const;
    void SetLaserFocusAngle(int zoomIndex, double degrees);

    /// The wait after switching the beam, in milliseconds.
    int GetLaserFocusDelay() const;
    /// A negative direction negates the correction.
    int GetLaserFocusDirection() const;
    void SetLaserFocusDirection(int direction);
    /// A larger correction is refused.
    double GetLaserFocusMaxRange() const;
    void SetLaserFocusMaxRange(double range);
    /// Show the computed values instead of moving the stage.
    bool GetLaserMessageBox() const;
    void SetLaserMessageBox(bool on);
    /// Write the focus data to a text file.
    bool GetLaserFocusDebug() const;
    void SetLaserFocusDebug(bool on);

private:
    struct State;
    Hidden<State> m_state;
};

}  // namespace kep
