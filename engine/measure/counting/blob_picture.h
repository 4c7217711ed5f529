// The picture that the counting steps analyse, and where its objects lie on the machine.
#pragma once

#include "engine/geometry/point.h"

namespace kep {

class CAnalysisVision;
class CEngine;

/// Brings the camera's picture into the engine's analysis image: a fresh frame from a live camera,
/// the stored picture on show otherwise. The region is the active area tool, or else the whole
/// picture; both count rows from the top. The analysis is started in `mode`, its objects still to
/// be found. With `correctLight`, a live frame goes through the lighting correction when the
/// settings ask.
CAnalysisVision& StartBlobAnalysis(CEngine& engine, int mode, bool correctLight = false);

/// Whether the active camera takes its pictures live.
bool HasLiveCamera(const CEngine& engine);

/// Whether the analysis still holds the `found` objects that a counting step counted in it. A
/// step that closed the analysis since (Measure Count does) leaves none to read.
bool HoldsObjects(const CAnalysisVision& analysis, int found);

/// The centre of an object found, in machine coordinates.
CDPoint ObjectPosition(CEngine& engine, const CAnalysisVision& analysis, int index);

}  // namespace kep
