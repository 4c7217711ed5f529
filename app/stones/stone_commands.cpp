// The document's gem-stone grading: choose the nominal stone, then grade stone after stone.
#include <memory>

#include <QWidget>

#include "app/document/commands/document_commands.h"
#include "app/document/document.h"
#include "app/frames/main_frame.h"
#include "app/shell/main_app.h"
#include "app/stones/stone_list_dialog.h"
#include "app/stones/stone_measure_dialog.h"
#include "app/stones/stone_mode.h"
#include "engine/core/control.h"
#include "engine/devices/digital_io.h"
#include "engine/engine.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

/// Where the grading window first stands: by the main window's right edge, clear of the picture
/// of the stone in the middle.
void PlaceByRightEdge(QWidget& window, const QWidget& main) {
    constexpr int kFromRight = 30;
    constexpr int kFromTop = 180;
    const QRect frame = main.frameGeometry();
    window.move(frame.left() + frame.width() - window.frameGeometry().width() - kFromRight,
                frame.top() + kFromTop);
}

void MeasureStones(CKEDoc& doc, StoneMode& mode) {
    CEngine& engine = doc.Engine();
    CStoneListDlg list{mode, engine.GetControl().unitFactor};
    if (!list.DoModal())
        return;
    if (!mode.Chosen()) {
        ShowMessage("The selection is out of range");
        return;
    }
    App().SendCommand(CommandId::CircleTool);
    engine.GetDigitalIO().Init(0);
    SetGradeOutputs(engine, StoneGrade::None);
    if (!mode.measuring) {
        mode.measuring = std::make_unique<CStoneMeasureDlg>(mode, engine, doc);
        mode.measuring->Show();
        PlaceByRightEdge(*mode.measuring->Window(), doc.MainFrame());
    }
    mode.measuring->Show();
    mode.measuring->Reset();
}

}  // namespace

void AddStoneCommands(CKEDoc& doc) {
    auto mode = std::make_shared<StoneMode>();
    doc.AddCommands({
        {CommandId::MeasureStone, [&doc, mode] { MeasureStones(doc, *mode); }, IsEngineIdle},
    });
}

}  // namespace kep
