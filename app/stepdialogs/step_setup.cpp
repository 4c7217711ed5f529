#include "app/stepdialogs/step_setup.h"

#include <algorithm>
#include <array>

#include "engine/core/records/item.h"

namespace kep {
namespace {

using enum StepKind;

/// Every kind but these is set up without a dialog.
constexpr StepKind kKindsWithDialogs[] = {RelativeTool,
                                          Point,
                                          Line,
                                          Circle,
                                          Arc,
                                          Group,
                                          DefineFeature,
                                          LaserLine,
                                          LaserArea,
                                          GageBall,
                                          GageDiameter,
                                          LaserSetting,
                                          Frame,
                                          Zero,
                                          TranslateFrame,
                                          RotateFrame,
                                          Offset,
                                          Intersect,
                                          Rotate,
                                          While,
                                          Prompt,
                                          Comment,
                                          Input,
                                          Delay,
                                          CalibrateX,
                                          CalibrateY,
                                          SetCalibration,
                                          InPort,
                                          OutPort,
                                          If,
                                          Elseif,
                                          Camera,
                                          SendCommand,
                                          GetCommand,
                                          Goto,
                                          Execute,
                                          Math,
                                          FormFit,
                                          Imaging,
                                          DdeCommand,
                                          Capture,
                                          SendData,
                                          Command,
                                          Ocr,
                                          PatternLoad,
                                          PatternMatch,
                                          AddResult,
                                          InitVariable,
                                          PopResult,
                                          ReadBarcode,
                                          SendMsg,
                                          SetMotion,
                                          Control,
                                          Scan,
                                          Profiling3D,
                                          MeasureDistance,
                                          MeasureCircle,
                                          MeasurePosition,
                                          MeasureAngle,
                                          MeasureArea,
                                          MeasureLinewidth,
                                          MeasureCircularity,
                                          MeasureStraightness,
                                          MeasureFlatness,
                                          MeasureConcentricity,
                                          MeasureParallelism,
                                          MeasurePerpendicularity,
                                          MeasureAngularity,
                                          MeasureHeight,
                                          MeasureEllipse,
                                          MeasureSlot,
                                          MeasureCircularRunout,
                                          MeasureSize,
                                          MeasureStatistics,
                                          MeasureInput,
                                          MeasureCurve,
                                          MeasureProfile,
                                          MeasureCone,
                                          MeasureSphere,
                                          MeasureCylinder,
                                          MeasureLength,
                                          Count,
                                          MeasurePoint,
                                          MeasureLine,
                                          MeasurePlane,
                                          MeasureCircle3D,
                                          MeasureLine3D,
                                          MeasureAutoBall,
                                          MeasureDetecting,
                                          MeasureCustom,
                                          MeasureRgb,
                                          StoreImage,
                                          LoadImage,
                                          CheckCount,
                                          MeasureCount,
                                          MeasureThickness};

/// Indexed by kind; null where no folder gives a row.
using RowIndex = std::array<const SetupRow*, kStepKindLimit>;

RowIndex MakeIndex() {
    RowIndex index{};
    for (const auto rows : {StepDialogSetups(), MeasurementSetups()}) {
        for (const SetupRow& row : rows)
            index.at(static_cast<int>(row.kind)) = &row;
    }
    return index;
}

}  // namespace

bool HasSetupDialog(StepKind kind) {
    return std::ranges::find(kKindsWithDialogs, kind) != std::end(kKindsWithDialogs);
}

SetupRoutine ChooseRoutine(const SetupRow& row, SetupScope scope, bool basicMachine) {
    if (basicMachine && row.basic)
        return row.basic;
    if (scope != SetupScope::OneStep && row.selected)
        return row.selected;
    return row.routine;
}

const SetupRow* FindSetupRow(StepKind kind) {
    static const RowIndex index = MakeIndex();
    const int number = static_cast<int>(kind);
    return number >= 0 && number < kStepKindLimit ? index[number] : nullptr;
}

bool RunStepSetup(CEngine& engine, SetupScope scope, CFeature& feature, CItem& item,
                  bool basicMachine) {
    if (!HasSetupDialog(item.m_wKind))
        return true;
    const SetupRow* row = FindSetupRow(item.m_wKind);
    return row && ChooseRoutine(*row, scope, basicMachine)(engine, feature, item);
}

}  // namespace kep
