/*
 * Names the stone shapes, locates the stone file and converts stone dimensions between stored and
 * shown values.
 */
#include "app/stones/stone_mode.h"

#include <numbers>

#include "app/stones/stone_measure_dialog.h"
#include "app/ui/language/phrase.h"
#include "platform/files/installation.h"

namespace kep {
namespace {

// Indexed by shape number, so the order must follow the numbering of the shapes.
constexpr TextId kShapeNames[kStoneShapes] = {
    TextId::Round, TextId::Pear,       TextId::Marquise, TextId::SquareCut, TextId::Heart,
    TextId::Oval,  TextId::EmeraldCut, TextId::Cushion,  TextId::Trillion,
};
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

}  // namespace

// Defined here, where `CStoneMeasureDlg` is complete, as the `unique_ptr` must be able to delete
// it.
StoneMode::StoneMode() = default;
StoneMode::~StoneMode() = default;

std::filesystem::path StoneFile() {
    return Installation::Current().SettingsFolder() / "stone.pst";
}

std::string StoneShapeName(int shape) {
    return shape >= 0 && shape < kStoneShapes ? Tr(kShapeNames[shape]) : std::string{};
}

double ShownStoneValue(double stored, bool angle, double unitFactor) {
    // With a factor of 25.4, a length of 0.5 shows as 12.7; an angle ignores the factor.
    return stored * (angle ? kDegreesPerRadian : unitFactor);
}

double StoredStoneValue(double shown, bool angle, double unitFactor) {
    return shown / (angle ? kDegreesPerRadian : unitFactor);
}

}  // namespace kep
