/*
 * Adds steps to the running application's program, either with an aimed image tool or through a
 * step kind's handler, and returns the stored step.
 */
#include "tests/kit/app/teaching.h"

#include <stdexcept>

#include "app/document/document.h"
#include "app/shell/main_app.h"
#include "engine/core/handlers/feature.h"
#include "engine/engine.h"
#include "engine/toolkinds/steps/tool_feature.h"
#include "tests/kit/engine/image_tools.h"

namespace kep {

CItem& TeachCircleToolAt(PartPoint center) {
    CEngine& engine = App().Engine();
    // These reference casts throw std::bad_cast when the application runs on another stage or
    // camera.
    auto& stage = dynamic_cast<SimStage&>(App().Motion());
    auto& camera = dynamic_cast<CSimCamera&>(*engine.Vision());
    const int before = engine.GetTotal();
    AimToolAt(engine, stage, camera, ToolType::Circle, center);
    engine.Edit(StepKind::Tool, CToolFeature::kMeasure);
    // The step count is the proof that Edit made exactly one step.
    if (engine.GetTotal() != before + 1)
        throw std::runtime_error{"No tool step was taught"};
    App().Document().MarkProgramChanged();
    return *engine.GetItem(engine.GetActiveLine());
}

CItem& MakeStep(StepKind kind, const std::string& name, const std::function<void(CItem&)>& fill) {
    CEngine& engine = App().Engine();
    CItem item;
    item.m_strName = name;
    fill(item);
    if (!engine.GetFeature(kind)->Create(std::move(item)))
        throw std::runtime_error{"The handler refused the step " + name};
    // The item was moved from, so the stored step is looked up by name; `fill` must therefore
    // leave m_strName alone.
    return *engine.GetItem(name);
}

}  // namespace kep
