// Calibrating the camera's pixel size. On fixed optics it is measured on a target and kept in the
// lens table; a zoom lens is calibrated step by step on pages of its own.
#include <cmath>
#include <memory>
#include <optional>

#include "app/document/commands/document_commands.h"
#include "app/document/document.h"
#include "app/measpages/probe_calibration_pages.h"
#include "app/measpages/rect_calibration.h"
#include "app/measpages/zoom_calibration_page.h"
#include "app/measpages/zoom_offset_page.h"
#include "app/measpages/zoom_steps.h"
#include "app/shell/system_settings.h"
#include "app/ui/language/phrase.h"
#include "devbase/motion/motion.h"
#include "devbase/zoom/zoom.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/engine.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

// The optics count as fixed only when the zoom device says so and the motion system drives no zoom
// either; one of the two is enough to send Calibrate to the step pages.
bool HasFixedOptics() {
    return App().Zoom().GetType() == kZoomFixed && !App().Motion().IfZoomEnabled();
}

/// The target's own Y size is kept only for a rectangle.
void KeepTarget(OpticsSettings& optics, const CCalibrateRectPage& page) {
    optics.calType = page.m_type;
    optics.calSizeX = page.m_sizeX;
    // With X 5 and Y 3 on the page, a rectangle stores 5 and 3 and another shape 5 and 5, so the
    // page opens next time without a stale Y size.
    optics.calSizeY = page.m_type == CCalibrateRectPage::kRectangle ? page.m_sizeY : page.m_sizeX;
}

void CalibrateFixedOptics(CKEDoc& doc, LensOffsetCalibration& lens) {
    OpticsSettings& optics = doc.Settings().optics;
    CCalibrateRectPage page{doc.Engine(), App().Zoom(), lens};
    page.m_type = optics.calType;
    page.m_sizeX = optics.calSizeX;
    page.m_sizeY = optics.calSizeY;
    page.SetTitle({});
    CKESheet sheet{EngineText::Calibration, 0, SheetButtons::TakenAtOk};
    sheet.AddPage(page);
    // On Cancel nothing has been written to the engine, the lens entry or the kept target; the
    // views are only redrawn.
    if (!sheet.DoModal()) {
        doc.UpdateAllViews(Hint::Overlay);
        return;
    }
    CONTROL_STRUCT& control = doc.Engine().GetControl();
    control.pixelX = page.m_newPixelX;
    control.pixelY = page.m_newPixelY;
    // The engine measures with its control's pixel size, while the lens entry keeps the value for
    // that lens, so both are set alike. With no current lens only the engine takes it.
    if (LensCalibration* current = optics.CurrentLens()) {
        current->pixelX = page.m_newPixelX;
        current->pixelY = page.m_newPixelY;
    }
    KeepTarget(optics, page);
    doc.ApplyLensSettings();
    doc.UpdateAllViews(Hint::Display);
}

/// On a target of the size kept for quick calibration `index`, measured in the middle of the
/// picture.
bool QuickCalibrate(CKEDoc& doc, int index, LensOffsetCalibration& lens) {
    OpticsSettings& optics = doc.Settings().optics;
    // The commands pass indexes 0 to 3, so the table must hold at least four targets.
    const QuickCalibration& target = optics.quickCalibrations.at(index);
    CONTROL_STRUCT& control = doc.Engine().GetControl();
    CCalibrateRectPage page{doc.Engine(), App().Zoom(), lens};
    constexpr double kLeastSize = 1e-8;
    // An X size of practically zero means that the target was never entered, and the operator is
    // told before being asked to place anything.
    if (target.sizeX < kLeastSize) {
        ShowMessage(Tr(TextId::SetCalibrationRectFirst), Buttons::Ok, Severity::Warning);
        return false;
    }
    if (ShowMessage(Tr(TextId::PlaceCalibrationRect), Buttons::OkCancel) != Answer::Ok)
        return false;
    const bool round = target.type == 1;
    const double sizeX = target.sizeX;
    // A circle is described by its X size alone, which then stands for the height too.
    const double sizeY = round ? target.sizeX : target.sizeY;
    // A finder that fails has said why.
    const std::optional<TargetSize> measured =
        round ? page.FindCircleTarget() : page.FindRectTarget();
    constexpr double kLeastPixels = 1e-6;
    // Both extents are divisors below, so a target found with next to no width or height is
    // refused just like one not found.
    if (!measured || measured->x < kLeastPixels || measured->y < kLeastPixels) {
        doc.UpdateAllViews(Hint::Display);
        // Only a finder that returned a size has stayed silent, so the message is shown for that
        // case alone and the operator isn't told twice.
        if (measured)
            ShowMessage(Tr(TextId::CalibrationFails), Buttons::Ok, Severity::Warning);
        return false;
    }
    // The result is size per pixel: a target 2 units wide that spans 400 pixels gives 2 / 400 =
    // 0.005.
    const double pixelX = sizeX / measured->x;
    const double pixelY = sizeY / measured->y;
    doc.UpdateAllViews(Hint::Display);
    // A calibration that fails its own check keeps nothing.
    if (PixelRatioExceedsLimit(optics, pixelX, pixelY)) {
        ShowMessage(Tr(TextId::PixelRatioExceedsLimit), Buttons::Ok, Severity::Warning);
        return false;
    }
    // Written only after every check has passed, so each earlier return leaves the former pixel
    // size in force.
    control.pixelX = pixelX;
    control.pixelY = pixelY;
    if (LensCalibration* current = optics.CurrentLens()) {
        current->pixelX = control.pixelX;
        current->pixelY = control.pixelY;
    }
    ShowMessage(Tr(TextId::CalibrationCompleted));
    doc.ApplyLensSettings();
    return true;
}

// Small models and series 1 may calibrate with a program loaded; other machines only while the
// program has no steps.
bool MayQuickCalibrate(const CKEDoc& doc) {
    const CSystemSettings& settings = doc.Settings();
    const bool ready = !doc.IsImageModeActive() && !doc.Engine().IfOffline();
    if (settings.IsSmallModel() || settings.IsModelSeries1())
        return ready;
    return ready && doc.Engine().GetTotal() == 0;
}

bool HasZoomOffsets(const CSystemSettings& settings) {
    return settings.Machine().HasVideoCalibration();
}

/// Whatever the answer, the engine measures on with the pixel size of the step where the zoom
/// stands.
void CalibrateZoomLens(CKEDoc& doc, LensOffsetCalibration& lens) {
    CEngine& engine = doc.Engine();
    CMotion& motion = App().Motion();
    // Both pages work on this one set of steps. It is declared before them and so is destroyed
    // after them.
    const std::unique_ptr<ZoomSteps> steps =
        ZoomSteps::Of(motion, App().Zoom(), doc.Settings().optics);
    CCalibrateZoomPage zoomPage{engine, motion, *steps, lens};
    CCalibrateZoomOffsetPage offsetPage{engine, *steps};
    offsetPage.m_enable = engine.GetControl().zoomOffset;
    CKESheet sheet{EngineText::Calibration};
    sheet.AddPage(zoomPage);
    if (HasZoomOffsets(doc.Settings()))
        sheet.AddPage(offsetPage);
    // The flag is read back under the same condition that added the offset page; where the page
    // wasn't shown, the control's flag stays as it was.
    if (sheet.DoModal() && HasZoomOffsets(doc.Settings()))
        engine.GetControl().zoomOffset = offsetPage.m_enable;

    // The pixel size is asked of whichever device drives the zoom, after the sheet has closed, so
    // that it reflects any change made there.
    const bool byMotion = motion.IfZoomEnabled();
    const double pixelX = byMotion ? motion.GetZoomPixelX() : App().Zoom().GetCurPixelX();
    const double pixelY = byMotion ? motion.GetZoomPixelY() : App().Zoom().GetCurPixelY();
    // Both axes must be positive or neither is taken: 0.005 with 0 leaves the engine's former pair
    // untouched.
    if (pixelX > 0 && pixelY > 0) {
        engine.GetControl().pixelX = pixelX;
        engine.GetControl().pixelY = pixelY;
    }
    doc.UpdateAllViews(Hint::Display);
}

// The password is asked before the optics are looked at, and a refusal ends the command without a
// redraw or a change.
void Calibrate(CKEDoc& doc, LensOffsetCalibration& lens) {
    if (!doc.Settings().CheckPassword(PasswordLevel::Supervisor))
        return;
    if (HasFixedOptics())
        CalibrateFixedOptics(doc, lens);
    else
        CalibrateZoomLens(doc, lens);
}

/// The pages keep what they calibrate themselves.
void CalibrateProbe(CKEDoc& doc) {
    CProbeTipCalPage tipPage{doc.Engine()};
    CProbeOffsetCalPage offsetPage{doc.Engine()};
    CKESheet sheet{Id::ProbeCalibration};
    sheet.AddPage(tipPage);
    sheet.AddPage(offsetPage);
    // The answer isn't used: the views are redrawn on either button.
    sheet.DoModal();
    doc.UpdateAllViews(Hint::Display);
}

}  // namespace

void AddCalibrationCommands(CKEDoc& doc) {
    // What the offset calibration took on the first lens holds for the others after it.
    auto lens = std::make_shared<LensOffsetCalibration>();
    // Makes the action for one target. The index is copied into it, and the shared lens state
    // lives as long as any command holds it; the document is held by reference and must outlive
    // its commands. The password is asked at each press, not here.
    const auto quick = [&doc, lens](int index) {
        return [&doc, lens, index] {
            if (doc.Settings().CheckPassword(PasswordLevel::Supervisor))
                QuickCalibrate(doc, index, *lens);
        };
    };
    const auto mayQuick = [&doc] { return MayQuickCalibrate(doc); };
    // Video calibration needs only a live engine and a free image view, so unlike most machines'
    // quick calibration it is offered with steps in the program.
    doc.AddCommands({
        {CommandId::QuickCalibration1, quick(0), mayQuick},
        {CommandId::QuickCalibration2, quick(1), mayQuick},
        {CommandId::QuickCalibration3, quick(2), mayQuick},
        {CommandId::QuickCalibration4, quick(3), mayQuick},
        {CommandId::VideoCalibration, [&doc, lens] { Calibrate(doc, *lens); },
         [&doc] { return !doc.IsImageModeActive() && !doc.Engine().IfOffline(); }},
        {CommandId::ProbeCalibration, [&doc] { CalibrateProbe(doc); },
         [&doc] { return IsFree(doc); }},
    });
}

}  // namespace kep
