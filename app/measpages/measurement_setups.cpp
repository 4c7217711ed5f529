/*
 * Maps measurement kinds to the routines that open their set-ups, and settles two cases where the
 * kind alone does not decide. MeasurementSetups hands out the table, whose routines take the
 * engine, the feature and the step. SetupAngleStep and SetupLinewidthKind stand in that table
 * themselves and look at the angle unit, the edition and the settings when called, so a changed
 * setting counts from the next set-up.
 */
#include "app/measpages/angle_page.h"
#include "app/measpages/basic_pages.h"
#include "app/measpages/math_page.h"
#include "app/measpages/pm_page.h"
#include "app/measpages/position_pages.h"
#include "app/measpages/rows_page.h"
#include "app/measpages/zone_page.h"
#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "app/stepdialogs/setup_routine.h"
#include "engine/core/control.h"
#include "engine/engine.h"

namespace kep {

bool SetupAngleStep(CEngine& engine, CFeature& feature, CItem& item) {
    // Degrees, minutes and seconds need a page of their own, since the plus/minus page edits an
    // angle as one decimal number.
    if (engine.GetControl().angleUnit == AngleUnit::DegreesMinutesSeconds)
        return SetupDmsAngleStep(engine, feature, item);
    return SetupPMStep(engine, feature, item);
}

bool SetupLinewidthKind(CEngine& engine, CFeature& feature, CItem& item) {
    const CSystemSettings& settings = App().Settings();
    // The order of the two tests matters: an Inspection engine that is not series 1 gets the point
    // tolerance page even when KeepsPrograms() is false. On series 1 the edition makes no
    // difference.
    if (engine.GetType() == Edition::Inspection && !settings.IsModelSeries1())
        return SetupLinewidthStep(engine, feature, item);
    if (!settings.KeepsPrograms())
        return SetupBasicMeasureStep(engine, feature, item);
    return SetupPMStep(engine, feature, item);
}

namespace {

using enum StepKind;

// A row holds a kind, its routine and, for some kinds, a second, basic routine. MeasureLinewidth
// names only one, and SetupLinewidthKind itself turns to SetupBasicMeasureStep when programs are
// not kept.
constexpr SetupRow kMeasurementRows[] = {
    {MeasureCircularity, SetupFormStep, SetupBasicFormStep},
    {MeasureStraightness, SetupFormStep, SetupBasicFormStep},
    {MeasureFlatness, SetupFormStep, SetupBasicFormStep},
    {MeasureConcentricity, SetupFormStep, SetupBasicFormStep},
    {MeasureParallelism, SetupFormStep, SetupBasicFormStep},
    {MeasurePerpendicularity, SetupFormStep, SetupBasicFormStep},
    {MeasureAngularity, SetupFormStep, SetupBasicFormStep},
    {MeasureCircularRunout, SetupFormStep, SetupBasicFormStep},
    {MeasureDistance, SetupDistanceStep, SetupBasicDistanceStep},
    {MeasureRgb, SetupDistanceStep},
    {MeasureSphere, SetupSphereStep},
    {MeasureCylinder, SetupCylinderStep},
    {MeasurePlane, SetupCylinderStep},
    {MeasureLine3D, SetupCylinderStep},
    {MeasureSlot, SetupSlotStep},
    {MeasureCircle, SetupCircleMeasureStep, SetupBasicMeasureStep},
    {MeasureCircle3D, SetupCircleMeasureStep, SetupBasicMeasureStep},
    {MeasureCone, SetupConeStep},
    {MeasureLine, SetupLineMeasureStep},
    {MeasureAngle, SetupAngleStep, SetupBasicAngleStep},
    {MeasureArea, SetupPMStep, SetupBasicMeasureStep},
    {MeasureHeight, SetupPMStep, SetupBasicMeasureStep},
    {MeasureEllipse, SetupPMStep, SetupBasicMeasureStep},
    {MeasureStatistics, SetupPMStep, SetupBasicMeasureStep},
    {MeasureLength, SetupPMStep, SetupBasicMeasureStep},
    {MeasureLinewidth, SetupLinewidthKind},
    {MeasureCurve, SetupCurveStep},
    {MeasureProfile, SetupCurveStep},
    {MeasureCount, SetupCurveStep},
    {MeasureCustom, SetupCustomStep},
    {MeasurePosition, SetupPositionMeasurement, SetupBasicPositionStep},
    {MeasurePoint, SetupPointMeasureStep},
    {MeasureThickness, SetupLinewidthStep},
    {MeasureAutoBall, SetupAutoBallStep},
    {MeasureSize, SetupSizeStep},
    {MeasureInput, SetupInputMeasureStep},
};

}  // namespace

// The span refers to a constexpr array with static storage, so callers may keep it.
std::span<const SetupRow> MeasurementSetups() {
    return kMeasurementRows;
}

}  // namespace kep
