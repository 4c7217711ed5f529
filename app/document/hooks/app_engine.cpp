// The hooks that concern the machine, the frames and the drawing of tools.
#include "app/document/hooks/app_engine.h"

#include "app/document/document.h"
#include "app/shell/system_settings.h"
#include "app/ui/desktop/ui_thread.h"
#include "devbase/motion/motion.h"
#include "devbase/vision/vision.h"
#include "engine/geometry/frame.h"
#include "engine/measure/measuring_template.h"

namespace kep {
namespace {

void ShowNewFrames(CKEDoc& doc) {
    doc.SendViewMessage(&ReadOutRole::FramesChanged);
    doc.UpdateAllViews(Hint::Display);
}

}  // namespace

CAppEngine::~CAppEngine() {
    // The threads must stop in this body, while the overrides still exist. After it, a hook they
    // call would reach the base class's version, or members already destroyed.
    StopRunThread();
    StopMoveThread();
}

// The document is looked up inside the call, on the thread that uses it. Callers capture their
// locals by reference, which holds only because the call waits for the action to end.
void CAppEngine::OnDocument(const std::function<void(CKEDoc&)>& action) {
    CallOnUi([&] {
        if (CDocument* document = GetDocument())
            action(static_cast<CKEDoc&>(*document));
    });
}

int CAppEngine::AddFrame(CFrame frame) {
    const int total = CEngine::AddFrame(std::move(frame));
    OnDocument(ShowNewFrames);
    return total;
}

int CAppEngine::DeleteFrame(std::string_view name) {
    const int number = CEngine::DeleteFrame(name);
    OnDocument(ShowNewFrames);
    return number;
}

void CAppEngine::UpdateFrame() {
    CEngine::UpdateFrame();
    OnDocument([](CKEDoc& doc) { doc.UpdateAllViews(Hint::Display); });
}

MoveType CAppEngine::GetMoveType() const {
    // A positive ManualStage setting counts like a missing stage, even on a machine that has a
    // motorised one.
    if (!Machine().HasStage() || Motion()->GetSetting(MotionSetting::ManualStage) > 0)
        return MoveType::None;
    return Machine().HasMotorisedStage() ? MoveType::Motorised : MoveType::Manual;
}

// True means that the target was handed to the motion device, not that the stage has arrived.
bool CAppEngine::MoveStage(std::span<const double> position, Positioning positioning) {
    if (positioning == Positioning::Relative)
        Motion()->SetPos(position);
    else
        Motion()->SetAbsPos(position);
    return true;
}

bool CAppEngine::MoveStage(int axis, double position, Positioning positioning) {
    if (positioning == Positioning::Relative)
        Motion()->SetPos(axis, position);
    else
        Motion()->SetAbsPos(axis, position);
    return true;
}

void CAppEngine::RepaintTool() {
    // Camera kinds from DrawsItself upwards get no repaint message.
    if (Vision()->GetClearType() < CameraKind::DrawsItself)
        OnDocument(
            [](CKEDoc& doc) { doc.SendViewMessage(&ImageViewRole::RepaintToolOverlay, true); });
}

void CAppEngine::ToolDrawColor(int color) {
    if (!App().Settings().videoOverlayInUse)
        CEngine::ToolDrawColor(color);
}

// On a still picture the image view draws the measurements itself.
void CAppEngine::ToolDrawOthers(int what) {
    // This message goes out whether or not a camera runs; the overlay further down needs one that
    // is alive.
    if (App().Settings().vision.measureTemplate != 0)
        OnDocument([what](CKEDoc& doc) {
            doc.SendViewMessage(&ImageViewRole::DrawMeasuringTemplate, what);
        });
    const CVision* camera = Vision();
    if (!App().Settings().display.drawMeasure || !camera || !camera->IsAlive())
        return;
    // The overlay draws through this engine, so its drawing calls come back to the ToolDraw hooks
    // here.
    CMeasTemplate overlay;
    overlay.SetEngine(this);
    overlay.DrawMeasurement();
}

}  // namespace kep
