#include "app/measpages/pending.h"
#include "app/measpages/rows_page.h"
#include "app/measpages/zone_page.h"
#include "app/stepdialogs/setup_routine.h"

namespace kep {

namespace {

using enum StepKind;

constexpr SetupRow kMeasurementRows[] = {
    {MeasureCircularity, SetupFormStep, SetupBasicMeasurement},
    {MeasureStraightness, SetupFormStep, SetupBasicMeasurement},
    {MeasureFlatness, SetupFormStep, SetupBasicMeasurement},
    {MeasureConcentricity, SetupFormStep, SetupBasicMeasurement},
    {MeasureParallelism, SetupFormStep, SetupBasicMeasurement},
    {MeasurePerpendicularity, SetupFormStep, SetupBasicMeasurement},
    {MeasureAngularity, SetupFormStep, SetupBasicMeasurement},
    {MeasureCircularRunout, SetupFormStep, SetupBasicMeasurement},
    {MeasureDistance, SetupShapeStep, SetupBasicMeasurement},
    {MeasureRgb, SetupShapeStep},
    {MeasureSphere, SetupShapeStep},
    {MeasureCylinder, SetupShapeStep},
    {MeasurePlane, SetupShapeStep},
    {MeasureLine3D, SetupShapeStep},
    {MeasureSlot, SetupShapeStep},
    {MeasureCircle, SetupCircleStep, SetupBasicMeasurement},
    {MeasureCircle3D, SetupCircleStep, SetupBasicMeasurement},
    {MeasureCone, SetupCircleStep},
    {MeasureLine, SetupCircleStep},
    {MeasurePoint, SetupPointStep},
    {MeasureThickness, SetupPointStep},
    {MeasureAutoBall, SetupPointStep},
};

}  // namespace

// The measurement kinds whose sheets are built; the dispatcher answers any other as cancelled.
std::span<const SetupRow> MeasurementSetups() {
    return kMeasurementRows;
}

}  // namespace kep
