// Where the panes of the main window go: a pure function of the screen, the machine and the page.
// The main window sets its toolbars by ToolbarsFor, measures what is left, and applies Arrange.
#pragma once

#include <array>
#include <optional>

#include "app/frames/view_modes.h"
#include "engine/core/machine/machine_model.h"
#include "platform/drawing/rect.h"

namespace kep {

struct CameraFacts {
    int type = 0;  ///< CVision::GetType
    int kind = 1;  ///< CVision::GetClearType
    Size image{640, 480};
    bool scrollsFullSize = false;
    bool scaledByView = false;
};

struct Situation {
    Size client;  ///< the main window less its menu and toolbars
    int desktopWidth = 0;
    ScreenClass screenClass = ScreenClass::Standard1024;
    bool wideScreen = false;
    bool largeScreen = false;
    bool dualMonitor = false;
    bool doubleImage = false;  ///< display mode 2
    bool roomyStrips = false;  ///< ComputerType is not 0
    bool largeReadOut = false;

    int model = 1;
    int typeCode = 7;
    MachineModel Machine() const { return MachineModel{model, typeCode}; }
    bool offersGraphics = true;  ///< neither a small model nor one of series 1
    int axes = 2;
    bool laserReadOut = false;  ///< a laser is fitted, whose reading has a row of its own
    int lightType = 0;
    bool quadLightPanel = false;
    bool jogPadOff = false;  ///< bit 0x08 of motion setting 2
    CameraFacts camera;      ///< the program's camera object
    CameraFacts source;      ///< the engine's camera source 1
    bool liveSource = true;  ///< ImageSource is 0
    bool overlayActive = false;
    Point imageOffset;
    int imageAreaHeight = 480;
    bool offline = false;
    bool specialMode = false;  ///< the engine is in the work mode of the special image modes

    Page page = Page::Measure;
    BarMode barMode = BarMode::MainBar;
    ImageMode imageMode = ImageMode::None;
    bool imageMaximized = false;
    bool graphicsMaximized = false;
    bool drawingBar = false;
    bool resultStrip = true;  ///< ResultType is not 0
    bool hideReadOut = false;

    /// What the last arrangement left, for the layouts that do not set them.
    Rect imageArea;
    Rect readOutArea;
};

/// Each is left as it is when it has no value.
struct Toolbars {
    std::optional<bool> main;
    std::optional<bool> lens;
};

/// Each is left as it is when it has no value.
struct Placement {
    std::optional<Rect> rect;
    std::optional<bool> shown = false;
};

struct Arrangement {
    Placement& operator[](Pane pane) { return panes[static_cast<int>(pane)]; }
    const Placement& operator[](Pane pane) const { return panes[static_cast<int>(pane)]; }

    std::array<Placement, kPaneCount> panes;
    Rect imageArea;
    Rect readOutArea;
    Page page = Page::Measure;
    bool graphicsMaximized = false;

    /// The camera and the engine are to be told that the image view has this size now.
    std::optional<Size> imageViewSize;
    /// ... and a live capture camera goes to zoom 1:1 with it.
    bool resetZoom = true;
    /// Whether the still image is rendered in 3-D, where the layout decides it. The tool panel is
    /// to be shown afresh with it.
    std::optional<bool> render3D;
    /// The views are to be told to refresh.
    bool refreshViews = false;
};

Toolbars ToolbarsFor(const Situation& situation);
Arrangement Arrange(const Situation& situation);

}  // namespace kep
