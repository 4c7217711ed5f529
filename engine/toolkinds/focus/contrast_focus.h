// Focusing by contrast. The axis sweeps down through the tool's range, about the height at which it
// stands, while every frame is scored. A fine pass may follow, over a quarter of the range at a
// quarter of the speed. The axis ends where the image was sharpest, or else where it began.
#pragma once

#include <optional>

#include "engine/toolkinds/focus/focus_curve.h"

namespace kep {

class CEngine;
class CImageToolFeature;
class CLineEdgeFinder;

struct ContrastFocus {
    std::optional<double> height;  ///< None unless the focus was both found and reached.
    FocusCurve curve;              ///< Of the last sweep that saw any contrast; filtered.
    std::optional<int> peak;       ///< In that curve.
};

/// Also sets the engine's tool focus position. `finder` holds the tool's record.
ContrastFocus FocusByContrast(CEngine& engine, CImageToolFeature& tool, CLineEdgeFinder& finder,
                              int axis);

}  // namespace kep
