#include "tests/kit/app/teaching.h"

#include <stdexcept>

#include "app/document/document.h"
#include "app/shell/main_app.h"
#include "engine/engine.h"
#include "engine/toolkinds/steps/tool_feature.h"
#include "tests/kit/engine/image_tools.h"

namespace kep {

CItem& TeachCircleToolAt(PartPoint center) {
    CEngine& engine = App().Engine();
    auto& stage = dynamic_cast<SimStage&>(App().Motion());
    auto& camera = dynamic_cast<CSimCamera&>(*engine.Vision());
    const int before = engine.GetTotal();
    AimToolAt(engine, stage, camera, ToolType::Circle, center);
    engine.Edit(StepKind::Tool, CToolFeature::kMeasure);
    if (engine.GetTotal() != before + 1)
        throw std::runtime_error{"No tool step was taught"};
    App().Document().MarkProgramChanged();
    return *engine.GetItem(engine.GetActiveLine());
}

}  // namespace kep
