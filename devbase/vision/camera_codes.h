// The numbered settings and commands of the camera interface. A camera ignores those it does not
// know and answers 0 for them. Some numbers mean different things to different cameras.
#pragma once

namespace kep {

/// For `CVision::GetAdjustment` and `SetAdjustment`.
enum class CameraAdjustment {
    Hue = 0,
    Saturation = 1,
    Brightness = 2,
    Contrast = 3,
    Sharpness = 6,

    SetupKind = 65,  ///< 1: the capture set-up page; 2: the camera's own dialog.
    RecordsVideo = 66,
    SwitchesInputOnly = 67,
    AttachingWindow = 70,
    AveragesItself = 90,
    AveragingIndex = 91,
    MapsPointsItself = 95,
    FixedZoom = 96,
    FillsClientArea = 97,
    KeepsLivePictureInPlace = 98,  ///< Above 0, its live picture cannot have the window to itself.
    PreviewType = 99,

    // A camera that maps points itself takes and gives them in hundredths of a pixel.
    MapPoint = 100,
    MapPointX = 101,
    MapPointY = 102,
    /// A camera with a set-up of its own is told which one is about to be shown (as `SetupKind`).
    ShowsSetup = 101,

    ViewWidth = 100,
    ViewHeight = 110,
    ShowOverlay = 105,  ///< 0 clears the marks; anything else shows what has been drawn.

    MagnifierCorner = 121,  ///< 1 to 4: top left, top right, bottom left, bottom right.
    MagnifierHidden = 122,
    MagnifierX = 123,
    MagnifierY = 124,
    ScrollsFullSize = 128,

    ImageWidth = 200,
    ImageHeight = 201,

    DrivesLights = 300,
    FirstLight = 301,

    PaintsBackground = 501,
    ScaledByView = 502,
    KeepsFourByThree = 503,
    NeedsNoKeyColor = 504,
    DrawsHandles = 505,  ///< Tool handles go through the camera, not straight onto the window.
    ProgramEnds = 999,
};

/// For `CVision::Start` and `Stop`, which bracket a stretch of drawing or a way of viewing.
enum class CameraActivity {
    Drawing0 = 0,
    Drawing1 = 1,
    DrawTool = 2,  ///< `Start` wipes the marks; `Stop` shows those drawn since.
    Drawing3 = 3,
    Drawing4 = 4,
    DrawAllTools = 5,  ///< The same, and the marks are then kept against every other wipe.
    Drawing6 = 6,
    ClearMarks = 10,
    ResetMarks = 11,  ///< `Stop` also ends the protection of `DrawAllTools`.
    ToolDrawing = 21,

    ViewLive = 40,
    ViewOverlaid = 41,
    ViewDifference = 42,
    ViewReference = 43,
};

/// Which value of a colour pixel stands for its grey level.
enum class PixelType { Grey = 0, FirstByte = 1, SecondByte = 2, ThirdByte = 3 };

enum class LineType { Solid = 0, Dotted = 1, Dashed = 2 };

/// Colour indexes of `CVision::SetColor`; tools store them.
struct ToolColor {
    enum : int { Red = 0, Green = 1, Blue = 2, Black = 3, White = 4, Cyan = 10 };
};

/// Answers of `CVision::GetType`. Everything above `Bitmap` is a live camera.
struct CameraType {
    /// From FirstDigital on, a camera has the sliders of a digital camera, not of a frame grabber.
    enum : int {
        StillPicture = 0,
        Bitmap = 1,
        OverlayGrabber = 2,
        FirstDigital = 20,
        Capture = 22
    };
};

/// Answers of `CVision::GetClearType`, also called the camera's kind.
struct CameraKind {
    enum : int { Plain = 1, DrawsItself = 100 };
};

}  // namespace kep
