// The calibration of a zoom lens, step by step, and of the offsets between its steps.
#pragma once

namespace kep {

class CKEDoc;

/// Until its pages are there, the calibration command leaves a zoom lens alone.
inline constexpr bool kCalibratesZoom = false;

/// Shows the zoom's calibration pages, and takes the pixel size of the lens step where the zoom
/// stands.
void CalibrateZoomLens(CKEDoc& doc);

}  // namespace kep
