// What the operator of a workstation does to teach tools.

#include <algorithm>
#include <stdexcept>

#include "engine/core/records/result.h"
#include "engine/toolkinds/steps/tool_feature.h"
#include "tests/kit/engine/image_tools.h"
#include "tests/kit/engine/workstation.h"

namespace kep {
namespace {

/// Leaves room for the part to lie this many pixels off in a later run.
constexpr int kHalfBand = 35;

// Checks that exactly one step came in since `stepsBefore` was counted: with 4 before, only a
// total of 5 passes. The caller must read the total before teaching starts. The step returned is
// the one on the active line.
CItem& NewStep(Workstation& ws, int stepsBefore) {
    if (ws.engine.GetTotal() != stepsBefore + 1)
        throw std::runtime_error{"No step was taught"};
    return *ws.engine.GetItem(ws.engine.GetActiveLine());
}

}  // namespace

/// About the first edge to the right of the image centre.
static ToolSize RingOverEdge(CEngine& engine, CSimCamera& camera) {
    camera.Snap();
    const FrameView frame = camera.PinFrame();
    const auto [x, y] = engine.GetImageCenter();
    // Uses the centre's own coordinates as the room to the left and top borders: a centre of (320,
    // 240) allows a radius of 237.
    const int largest = std::min(x, y) - 3;
    int radius = 1;
    // Walks right until a pixel differs from the centre pixel by at least 40 grey levels, and
    // stops at `largest` when none does.
    while (radius < largest && std::abs(frame.At(x + radius, y) - frame.At(x, y)) < 40)
        ++radius;
    // With `largest` at 237, an edge at 60 gives a ring from 25 to 95, and one at 20 gives 2 to
    // 55, because the inner radius is held at 2.
    return {std::max(radius - kHalfBand, 2), std::min(radius + kHalfBand, largest)};
}

void AimToolAt(CEngine& engine, SimStage& stage, CSimCamera& camera, ToolType type,
               PartPoint position, double scanAngle) {
    stage.JumpTo({position.x, position.y, stage.FlyPos(kAxisZ).value_or(0.0)});
    engine.UpdateFlyMoveThreadPos();
    engine.EditTool(type);
    // A circle's ring is measured in a picture taken here, so the stage has to be at the part
    // point already. Other types take the engine's size, read after `EditTool` has selected the
    // type.
    const ToolSize size =
        type == ToolType::Circle ? RingOverEdge(engine, camera) : engine.GetToolSize();
    if (!engine.PlaceTool({engine.GetImageCenter(), size, RadiansToDirection(scanAngle)}))
        throw std::out_of_range{"No tool of that type"};
}

CItem& Workstation::TeachActiveTool() {
    const int before = engine.GetTotal();
    engine.Edit(StepKind::Tool, CToolFeature::kMeasure);
    return NewStep(*this, before);
}

CItem& Workstation::TeachToolAt(ToolType type, PartPoint position, double scanAngle) {
    AimToolAt(engine, Stage(), Camera(), type, position, scanAngle);
    return TeachActiveTool();
}

CItem& Workstation::HitToolAt(ToolType type, PartPoint position, double scanAngle) {
    // Counts hits and not steps, because a hit belongs to the feature being taught. Its item is
    // then found through the last picked name.
    const int before = engine.GetTeachTotal();
    AimToolAt(engine, Stage(), Camera(), type, position, scanAngle);
    engine.Edit(StepKind::Tool, CToolFeature::kMeasure);
    if (engine.GetTeachTotal() != before + 1)
        throw std::runtime_error{"No hit was taught"};
    return Item(engine.GetPickedNames().back());
}

CItem& Workstation::TeachCircleAt(PartPoint center) {
    const int before = engine.GetTotal();
    engine.ClearNameArray();
    engine.SetMode(WorkMode::Teach);
    engine.Teach(StepKind::Circle);
    HitToolAt(ToolType::Circle, center);
    // The hit may already have ended teach mode, so `TeachDone` is called only while the mode
    // still holds.
    if (engine.GetMode() == WorkMode::Teach)
        engine.TeachDone();
    return NewStep(*this, before);
}

CItem& Workstation::TeachShownStep(StepKind kind, const std::vector<std::string>& sources,
                                   double tolerance) {
    const int before = engine.GetTotal();
    // Set before `Teach` so that it is in place for the whole of the teaching. It gives each
    // result the same tolerance on both sides: 0.1 sets plus and minus to 0.1.
    engine.onSetup = [tolerance](CItem& item) {
        for (CResult& result : item.m_arrResult) {
            result.SetOutput(OutputFlag::Shown);
            result.m_dPlus = result.m_dMinus = tolerance;
        }
        return true;
    };
    engine.SetMode(WorkMode::Teach);
    engine.ClearNameArray();
    for (const std::string& name : sources)
        engine.AddNameString(name, true);
    engine.Teach(kind);
    const bool done = engine.TeachDone();
    // Callback and mode are reset before `done` is checked, so the throw below does not leave this
    // tolerance to later steps.
    engine.onSetup = nullptr;
    engine.SetMode(WorkMode::Idle);
    if (!done)
        throw std::runtime_error{"The step was not taught"};
    return NewStep(*this, before);
}

}  // namespace kep
