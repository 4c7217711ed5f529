// What the gem-stone grading mode keeps while the program runs: the nominal stones, the one chosen
// for the run, and the grading window.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/geometry/stones/stone.h"

namespace kep {

class CStoneMeasureDlg;

struct StoneMode {
    StoneMode();
    ~StoneMode();

    /// The chosen record; null when the choice lies outside the table.
    const CStone* Chosen() const { return table.Find(shape, index); }

    StoneTable table;
    int shape = 0;
    int index = 0;
    std::unique_ptr<CStoneMeasureDlg> measuring;
};

std::filesystem::path StoneFile();
/// The name of a shape in the operator's language.
std::string StoneShapeName(int shape);

/// A stone dimension as shown and typed: lengths in the shown unit, angles in degrees.
double ShownStoneValue(double stored, bool angle, double unitFactor);
double StoredStoneValue(double shown, bool angle, double unitFactor);

}  // namespace kep
