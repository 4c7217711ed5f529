// The operation modes (editing, production and the run matrix), the measuring wizard, the picture
// across the whole window, and the end of a camera's video recording.
#include "app/document/commands/document_commands.h"
#include "app/document/document.h"
#include "app/document/view_roles.h"
#include "app/frames/cameras.h"
#include "app/frames/main_frame.h"
#include "app/frames/panes/page_tabs.h"
#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "devbase/vision/camera_codes.h"
#include "devbase/vision/vision.h"
#include "engine/core/item_bits.h"
#include "engine/engine.h"

#include <utility>

namespace kep {
namespace {

/// What the measuring wizard lets the operator pick.
constexpr KindBit kWizardPicks[] = {KindBit::Point, KindBit::Line, KindBit::Circle, KindBit::Area,
                                    KindBit::PointBuffer};

/// On a camera that records video, above 0 while a recording is under way.
constexpr auto kRecordingVideo = CameraAdjustment::SwitchesInputOnly;

/// Each mode has its own panes, page tabs and menus.
void ShowMode(CKEDoc& doc, OperationMode mode) {
    const bool changed = std::exchange(doc.Settings().general.mode, mode) != mode;
    // The tabs first, so that a page without a tab in this mode gives way before the layout.
    for (View* view : doc.Views()) {
        if (auto* tabs = dynamic_cast<CPanelPage*>(view))
            tabs->Invalidate();
    }
    CMainFrame& frame = doc.MainFrame();
    frame.ArrangeWindows();
    frame.UpdateMenuBar();
    doc.SendViewMessage(&ImageViewRole::OnRefreshLayout);
    // Kept on the disk at once, so that the mode does not depend on a clean exit.
    if (changed)
        App().SaveSettings();
}

/// Editing asks for the supervisor, and forgets a text program that production had loaded.
void ShowEditMode(CKEDoc& doc) {
    if (!doc.Settings().CheckPassword(PasswordLevel::Supervisor))
        return;
    doc.Engine().ClearTextProgram();
    ShowMode(doc, OperationMode::Edit);
}

/// The matrix mode shows the results page, the only one that it has.
void ShowMatrixMode(CKEDoc& doc) {
    doc.Settings().system.page = Page::Result;
    ShowMode(doc, OperationMode::Matrix);
}

/// The operator picks items, and then chooses what is made of them.
void ToggleBuildingWizard(CKEDoc& doc) {
    CEngine& engine = doc.Engine();
    if (engine.GetMode() == WorkMode::Pick) {
        engine.SetMode(WorkMode::Idle);
        doc.SendViewMessage(&ControlStripRole::EndPick);
        return;
    }
    engine.ClearMaskArray();
    for (const KindBit bit : kWizardPicks)
        engine.AddTeachMask(bit);
    engine.SetMode(WorkMode::Pick);
    doc.SendViewMessage(&ControlStripRole::ShowPickControls);
}

void ToggleMaximizedImage(CKEDoc& doc) {
    doc.SetImageMaximized(!doc.IsImageMaximized());
    doc.MainFrame().ArrangeWindows();
    doc.SendViewMessage(&ImageViewRole::OnRefreshLayout);
    doc.UpdateAllViews(Hint::Display);
}

/// A still picture can always fill the window; a live one only from a camera whose picture the
/// view scales.
bool MayMaximizeImage(const CKEDoc& doc) {
    const CVision& camera = App().Camera();
    const bool live = doc.Settings().IsLiveSource();
    if (live && camera.GetAdjustment(CameraAdjustment::KeepsLivePictureInPlace) > 0)
        return false;
    if (doc.GetImageMode() != ImageMode::None)
        return false;
    return !live || IsCopiedByWatch(camera) || DrawsItself(camera) ||
           camera.GetType() == CameraType::OverlayGrabber ||
           camera.GetAdjustment(CameraAdjustment::ScaledByView) > 0;
}

bool IsRecordingVideo() {
    const CVision& camera = App().Camera();
    return camera.GetAdjustment(CameraAdjustment::RecordsVideo) > 0 &&
           camera.GetAdjustment(kRecordingVideo) > 0 && camera.IsAlive();
}

/// An empty file name ends the recording.
void StopVideo() {
    App().Camera().SaveFile({}, -1);
}

CommandRow ModeCommand(CommandId id, OperationMode mode, Action run) {
    return {
        .id = id,
        .run = std::move(run),
        .checked =
            [mode] { return !App().Engine().IfOffline() && App().Settings().general.mode == mode; },
        .radio = true,
    };
}

}  // namespace

void AddModeCommands(CKEDoc& doc) {
    doc.AddCommands({
        ModeCommand(CommandId::EditMode, OperationMode::Edit, [&doc] { ShowEditMode(doc); }),
        ModeCommand(CommandId::ProductionMode, OperationMode::Production,
                    [&doc] { ShowMode(doc, OperationMode::Production); }),
        ModeCommand(CommandId::MatrixMode, OperationMode::Matrix, [&doc] { ShowMatrixMode(doc); }),
        {CommandId::BuildingWizard,
         [&doc] { ToggleBuildingWizard(doc); },
         {},
         [&doc] { return doc.Engine().GetMode() == WorkMode::Pick; }},
        {CommandId::MaximizeImage, [&doc] { ToggleMaximizedImage(doc); },
         [&doc] { return MayMaximizeImage(doc); }, [&doc] { return doc.IsImageMaximized(); }},
        {CommandId::StopVideo, StopVideo, IsRecordingVideo},
    });
}

}  // namespace kep
