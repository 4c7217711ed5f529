#include "app/frames/panes/laser_frame.h"

#include <QCloseEvent>

#include "app/document/document.h"
#include "app/frames/main_frame.h"
#include "app/frames/menus/command_bar.h"
#include "app/shell/system_settings.h"
#include "engine/core/machine/machine_model.h"

namespace kep {

CLaserFrame::CLaserFrame(CKEDoc& document, Pane pane) : CChildFrame{document, pane} {
    using enum CommandId;
    // The laser-only edition scans from its main bar and leaves the first line to Previous.
    const bool full = document.Settings().typeCode != Edition::LaserOnly;
    // clang-format off
    AddToolBar({
        OnlyIf(full, {LaserPoint, LaserLineScan, LaserAreaScan, OpenLaserData}),
        SaveLaserData, SetupLaserGraphics, SendLaserData, MeasureLaserLine, ShowLaserLine,
        ShowLaserGrid, ConvertToImage, IncreaseScale, DecreaseScale,
        OnlyIf(full, {FirstLaserLine}),
        PreviousLaserLine, NextLaserLine, LastLaserLine, ShowLaserArea, RotateLaserView,
        LaserZoomIn, LaserZoomOut, ShowLaserAxis, ScanLineNow, ScanAreaNow, Separator(),
        // The profile's own choices, which the page also offers.
        TwoSegments, ThreeSegments, TiltRemoval, ShowDots, ShowCurve,
    });
    // clang-format on
}

void CLaserFrame::closeEvent(QCloseEvent* event) {
    event->ignore();
    Document().MainFrame().ShowPage(Page::Measure);
    hide();
}

}  // namespace kep
