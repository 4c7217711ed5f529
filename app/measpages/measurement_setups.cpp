#include "app/stepdialogs/setup_routine.h"

namespace kep {

// The measurement kinds whose sheets are built; the dispatcher answers any other as cancelled.
std::span<const SetupRow> MeasurementSetups() {
    return {};
}

}  // namespace kep
