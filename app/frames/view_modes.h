// What the main window is showing. The numbers are stored in the profile.
#pragma once

namespace kep {

enum class Page {
    Measure = 0,
    Result = 1,
    Image = 2,  ///< the live image across the whole width
    Laser = 3,
    Program = 4,
    Statistics = 6,
    Comparison = 8,
    BallGrid = 9,
    Report = 10,
    Graphics = 11,
    Probe = 12,
    Render3D = 13,
    BestFit = 14,
};

/// What the live image is compared with.
enum class ImageMode { None, CadOverlay, OverlayImage, Subtract, Blink, Compare };

/// Which toolbars are shown; it also chooses the layout.
enum class BarMode { MainBar, NoBars, LensBar, NoMainBar };

/// By the screen's width, and whether it is wider than 3:2.
enum class ScreenClass {
    Unclassed,
    Standard1024,
    Standard1280,
    Standard1600,
    Wide1280,
    Wide1440,
    Wide1680,
    Wide1920,
    Wide2560,
};

/// The views of the document, each of which lives in a borderless pane of the main window.
enum class Pane {
    Tabs,          ///< CPanelPage
    VerticalTabs,  ///< CPanelPageV
    Control,       ///< CFeatureView, the teach and run strip
    ReadOut,       ///< CDroView
    JogPad,        ///< CMoveView
    Lighting,      ///< CLightingView
    QuadLight,     ///< CLightQuadView
    Measure,       ///< CMeasView
    Step,          ///< CStepView
    Program,       ///< CProgramView
    Image,         ///< CImageView
    Show,          ///< CShowView, for a camera that paints a window of its own
    Cad,           ///< CCADView
    BestFit,       ///< CBestfitView
    SecondImage,   ///< CImage1View
    ToolPanel,     ///< the panel of the active tool
    DrawingBar,    ///< CToolBarView
    RunSettings,   ///< CSettingView
    Results,       ///< CResultView
    Statistics,    ///< CStatView
    Graphics,      ///< CKEView
    RenderPanel,   ///< CPanel3DRender
    Laser,         ///< CLaserView
    Report,        ///< CReportView
};
inline constexpr int kPaneCount = static_cast<int>(Pane::Report) + 1;

}  // namespace kep
