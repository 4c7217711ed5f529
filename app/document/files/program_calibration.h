// A program brings the pixel sizes that it was taught with, which need not be those of the lens
// that is on the machine now.
#pragma once

namespace kep {

class CKEDoc;

struct PixelSize {
    double x = 0;
    double y = 0;
};

/// To be called once the engine holds the program's sizes. On a machine with fixed lenses, asks
/// which calibration to measure with if they differ from `before`.
void ReconcileCalibration(CKEDoc& doc, PixelSize before);

}  // namespace kep
