/*
 * Settles which pixel sizes hold after a program has been loaded. The engine's control already
 * carries the program's sizes, and the caller passes in those from before the load. With zoom
 * optics the program's sizes stand; with nearly equal sizes the earlier ones return; otherwise the
 * operator chooses between the current calibration, the program's and the nearest lens in the
 * settings.
 */
#include "app/document/files/program_calibration.h"

#include <algorithm>
#include <cmath>

#include "app/document/document.h"
#include "app/frames/main_frame.h"
#include "app/shell/system_settings.h"
#include "app/ui/form/form_dialog.h"
#include "devbase/motion/motion.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/engine.h"

namespace kep {
namespace {

constexpr double kSameCalibration = 0.00001;
constexpr double kFarthestLens = 1.0;

enum class Calibration { Current, Program, Nearest };

class CCalibrationChoiceDlg : public FormDialog {
public:
    CCalibrationChoiceDlg() : FormDialog{EngineText::Calibration, DialogButtons::Ok} {
        SetLayout(Column{
            Label(Id::CalibrationDiffers).Wrapped(),
            Radios(m_choice,
                   {Id::UseCurrentCalibration, Id::UseProgramCalibration, Id::FindACalibration}),
        });
    }

    // Leaving the dialog without OK counts as keeping the current calibration.
    Calibration Ask() { return DoModal() ? m_choice : Calibration::Current; }

private:
    Calibration m_choice = Calibration::Current;
};

double Distance(PixelSize a, PixelSize b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Changes curLens only when the nearest lens is closer than kFarthestLens; a distance that is not
// a number also fails the test.
bool SelectNearestLens(OpticsSettings& optics, PixelSize wanted) {
    const auto distance = [&](const LensCalibration& lens) {
        return Distance({lens.pixelX, lens.pixelY}, wanted);
    };
    const auto* nearest = std::ranges::min_element(optics.lenses, {}, distance);
    if (!(distance(*nearest) < kFarthestLens))
        return false;
    optics.curLens = static_cast<int>(nearest - optics.lenses.data());
    return true;
}

}  // namespace

void ReconcileCalibration(CKEDoc& doc, PixelSize before) {
    CONTROL_STRUCT& control = doc.Engine().GetControl();
    const PixelSize taught{control.pixelX, control.pixelY};
    const bool zoomFollows = App().Motion().IfZoomEnabled() || App().Zoom().GetType() > kZoomFixed;
    if (zoomFollows)
        return;
    // Sizes of 0.005 and 0.005004 on both axes lie about 0.0000057 apart and count as the same.
    if (Distance(taught, before) < kSameCalibration) {
        // The same lens, measured again since the program was taught: the newer figure stands.
        control.pixelX = before.x;
        control.pixelY = before.y;
        return;
    }

    const Calibration choice = CCalibrationChoiceDlg{}.Ask();
    if (choice == Calibration::Program) {
        doc.MainFrame().SelectProgramLens(taught.x, taught.y);
        return;
    }
    // With no lens near enough, this choice ends like the current calibration.
    const bool otherLens =
        choice == Calibration::Nearest && SelectNearestLens(doc.Settings().optics, taught);
    // What holds if the current lens lies outside the table.
    control.pixelX = before.x;
    control.pixelY = before.y;
    // Comes after SelectNearestLens, so that a newly chosen curLens is already in the settings.
    doc.UseCurrentLens();
    if (otherLens)
        doc.MainFrame().SyncLens(true);
}

}  // namespace kep
