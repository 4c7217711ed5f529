// Choosing the magnification. The zoom is driven by the motion controller, by a zoom lens of its
// own, or not at all; a change of lens keeps the engine's pixel sizes and distortion map in step.
#pragma once

#include "engine/core/facet.h"

#include <span>

namespace kep {

/// Zoom indexes run from 0 to 10.
inline constexpr int kZoomIndexCount = 11;

class ZoomFacet : public Facet<ZoomFacet> {
public:
    ZoomFacet();

    /// The index that the zoom drive reports.
    int GetCurZoomIndex();
    /// Moves to an index, clamped to the valid ones, and waits for the drive.
    void SetZoomIndex(int index);

    /// The width of the field of view, in inches.
    double GetFOV();
    /// Moves to the lens for a field of view, and waits for the drive.
    void SetFOV(double fieldOfView);

    /// The index that a text program or a command asked for, and its field of view.
    int GetCommandZoom() const;
    void SetCommandZoom(int index);
    double GetCommandZoomFOV();

    /// `lines[z]` is a step that measured one and the same point at zoom index z. Gives every
    /// lens the offset that brings its measurement onto that of the reference lens, and skips
    /// lines without a step; false when the reference has none.
    bool CalibrateZoomOffset(std::span<const int, kZoomIndexCount> lines, int reference);

private:
    struct State;
    Hidden<State> m_state;
};

}  // namespace kep
