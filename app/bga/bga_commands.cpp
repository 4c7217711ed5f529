// The commands that measure balls on the image with the ball tools, and the document's setting of
// the ball diameter that the BGA tools judge against.
#include <array>

#include "app/bga/bga_tolerance_dialog.h"
#include "app/document/commands/document_commands.h"
#include "app/document/document.h"
#include "app/frames/main_frame.h"
#include "app/stepdialogs/shown_number.h"
#include "engine/core/control.h"
#include "engine/engine.h"
#include "engine/tools/finders/tool_types.h"
#include "platform/text/numbers.h"

namespace kep {
namespace {

struct BallCommand {
    CommandId id;
    ToolType type;
};

constexpr std::array kBallCommands{
    BallCommand{CommandId::MeasureBall, ToolType::SingleBall},
    BallCommand{CommandId::MeasureBallGrid, ToolType::BallGrid},
    BallCommand{CommandId::BallCalibration, ToolType::BallCalibration},
};

/// The ball tool of the type, with no edges of an earlier ball.
void TakeBallTool(CEngine& engine, ToolType type) {
    engine.EditTool(type);
    engine.ClearToolEdgePoints();
}

/// From idle the image view measures balls with the tool of the type, where the operator clicks;
/// the same command again ends that, another ball command changes the tool.
void ToggleBallTool(CKEDoc& doc, ToolType type) {
    CEngine& engine = doc.Engine();
    if (engine.GetMode() == WorkMode::Idle) {
        engine.SetMode(WorkMode::BallTool);
        TakeBallTool(engine, type);
        doc.SendViewMessage(&ControlStripRole::ShowBallToolControls);
    } else if (engine.GetToolID() == type) {
        engine.SetMode(WorkMode::Idle);
        engine.EditTool(ToolType::Crosshair);
        doc.SendViewMessage(&ControlStripRole::EndBallTool);
    } else {
        TakeBallTool(engine, type);
        doc.SendViewMessage(&ControlStripRole::ShowBallToolControls);
    }
    doc.MainFrame().ArrangeWindows();
    doc.UpdateAllViews(Hint::Overlay);
}

bool MayToggleBallTool(const CKEDoc& doc) {
    const WorkMode mode = doc.Engine().GetMode();
    return mode == WorkMode::Idle || mode == WorkMode::BallTool;
}

void BallGridSetting(CKEDoc& doc) {
    CONTROL_STRUCT& control = doc.Engine().GetControl();
    const auto shown = [&control](double inches) {
        return ShownNumber{inches, control.unitFactor, control.resultDigits};
    };
    const ShownNumber nominal = shown(control.defaultNominal);
    const ShownNumber plus = shown(control.defaultPlus);
    const ShownNumber minus = shown(control.defaultMinus);
    CBGAToleranceDlg dialog;
    dialog.m_nominal = nominal.Text();
    dialog.m_plus = plus.Text();
    dialog.m_minus = minus.Text();
    if (!dialog.DoModal())
        return;
    control.defaultNominal = nominal.ReadBack(dialog.m_nominal);
    control.defaultPlus = plus.ReadBack(dialog.m_plus);
    control.defaultMinus = minus.ReadBack(dialog.m_minus);
}

}  // namespace

void AddBgaCommands(CKEDoc& doc) {
    for (const BallCommand& command : kBallCommands) {
        doc.AddCommands({{
            .id = command.id,
            .run = [&doc, type = command.type] { ToggleBallTool(doc, type); },
            .enabled = [&doc] { return MayToggleBallTool(doc); },
            .checked = [&doc, type = command.type] { return doc.Engine().GetToolID() == type; },
        }});
    }
    doc.AddCommands({
        {CommandId::BallGridSetting, [&doc] { BallGridSetting(doc); }, IsEngineIdle},
    });
}

}  // namespace kep
