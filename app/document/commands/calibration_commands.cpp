// Calibrating the camera's pixel size. On fixed optics it is measured on a target and kept in the
// lens table; a zoom lens is calibrated step by step on pages of its own.
#include <memory>

#include "app/document/commands/document_commands.h"
#include "app/document/commands/zoom_calibration.h"
#include "app/document/document.h"
#include "app/measpages/rect_calibration.h"
#include "app/shell/system_settings.h"
#include "devbase/motion/motion.h"
#include "devbase/zoom/zoom.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/engine.h"

namespace kep {
namespace {

bool HasFixedOptics() {
    return App().Zoom().GetType() == kZoomFixed && !App().Motion().IfZoomEnabled();
}

/// The target's own Y size is kept only for a rectangle.
void KeepTarget(OpticsSettings& optics, const CCalibrateRectPage& page) {
    optics.calType = page.m_type;
    optics.calSizeX = page.m_sizeX;
    optics.calSizeY = page.m_type == CCalibrateRectPage::kRectangle ? page.m_sizeY : page.m_sizeX;
}

void CalibrateFixedOptics(CKEDoc& doc, LensOffsetCalibration& lens) {
    OpticsSettings& optics = doc.Settings().optics;
    CCalibrateRectPage page{doc.Engine(), App().Zoom(), lens};
    page.m_type = optics.calType;
    page.m_sizeX = optics.calSizeX;
    page.m_sizeY = optics.calSizeY;
    page.SetTitle({});
    CKESheet sheet{EngineText::Calibration};
    sheet.AddPage(page);
    if (!sheet.DoModal()) {
        doc.UpdateAllViews(Hint::Overlay);
        return;
    }
    CONTROL_STRUCT& control = doc.Engine().GetControl();
    control.pixelX = page.m_newPixelX;
    control.pixelY = page.m_newPixelY;
    if (LensCalibration* current = optics.CurrentLens()) {
        current->pixelX = page.m_newPixelX;
        current->pixelY = page.m_newPixelY;
    }
    KeepTarget(optics, page);
    doc.ApplyLensSettings();
    doc.UpdateAllViews(Hint::Display);
}

void Calibrate(CKEDoc& doc, LensOffsetCalibration& lens) {
    if (!doc.Settings().CheckPassword(PasswordLevel::Supervisor))
        return;
    if (HasFixedOptics())
        CalibrateFixedOptics(doc, lens);
    else
        CalibrateZoomLens(doc);
}

}  // namespace

void AddCalibrationCommands(CKEDoc& doc) {
    // What the offset calibration took on the first lens holds for the others after it.
    auto lens = std::make_shared<LensOffsetCalibration>();
    doc.AddCommands({
        {CommandId::VideoCalibration, [&doc, lens] { Calibrate(doc, *lens); },
         [&doc] {
             return !doc.IsImageModeActive() && !doc.Engine().IfOffline() &&
                    (kCalibratesZoom || HasFixedOptics());
         }},
    });
}

}  // namespace kep
