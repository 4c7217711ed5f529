// The Adjustment command: the picture settings of the camera in use, in whichever window suits it.
#include "app/document/commands/document_commands.h"
#include "app/document/document.h"
#include "app/frames/cameras.h"
#include "app/frames/machine/machine_dialogs.h"
#include "app/frames/main_frame.h"
#include "app/setup/system/camera_pages.h"
#include "app/setup/system/setup_context.h"
#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "app/ui/form/form_sheet.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/engine.h"

namespace kep {
namespace {

/// Of `GetClearType`: a digital camera whose settings the set-up's camera page holds.
constexpr int kPagedCameraKind = 30;

/// One camera page in a sheet of its own.
template <class Page>
void RunCameraSheet(CKEDoc& doc) {
    CEngine& engine = doc.Engine();
    SetupContext context{engine,       doc.Settings(), App().Motion(),
                         App().Zoom(), App().Camera(), engine.GetControl().unitFactor};
    Page page{context};
    page.Load(context);
    CKESheet sheet{Id::Adjustment};
    sheet.AddPage(page);
    if (sheet.DoModal())
        page.Store(context);
}

/// The camera says how it is adjusted: on the capture device's page, in its own dialog, on the
/// set-up's camera page, in the digital camera's dialog, or with the floating picture sliders.
void AdjustCamera(CKEDoc& doc) {
    CVision& camera = App().Camera();
    const int setup = camera.GetAdjustment(CameraAdjustment::SetupKind);
    if (setup == 1) {
        camera.SetAdjustment(CameraAdjustment::ShowsSetup, 1);
        RunCameraSheet<CSysDShowPage>(doc);
    } else if (setup == 2) {
        camera.SetAdjustment(CameraAdjustment::ShowsSetup, 2);
    } else if (camera.GetClearType() == kPagedCameraKind && doc.Settings().IsLiveSource()) {
        RunCameraSheet<CSysCameraPage>(doc);
    } else if (IsDigital(camera)) {
        RunCameraAdjustDialog();
    } else {
        CMainFrame& frame = doc.MainFrame();
        frame.ShowAdjustmentDialog(!frame.IsAdjustmentVisible());
    }
}

}  // namespace

void AddCameraAdjustCommands(CKEDoc& doc) {
    doc.AddCommand({CommandId::CameraAdjustment, [&doc] { AdjustCamera(doc); },
                    [&doc] { return doc.Settings().IsLiveSource(); },
                    [&doc] { return doc.MainFrame().IsAdjustmentVisible(); }});
}

}  // namespace kep
