// An arrangement being drawn up, with the measures and placement rules that the layouts share.
// A pane that a layout does not place stays hidden.
#pragma once

#include "app/frames/layouts/layout.h"

namespace kep::layout {

inline constexpr int kColumn = 315;  ///< of the read-out and what lies under it
inline constexpr int kNarrowColumn = 290;
/// The widest tool panel with its three columns side by side, its scroll bar and the bar along
/// its side: where a pane is this wide, no panel stacks its groups.
inline constexpr int kToolPanelColumn = 490;
inline constexpr int kImageMargin = 46;  ///< the tool bar beside the image
inline constexpr int kDrawingBarHeight = 32;
inline constexpr int kLightingHeight = 100;
inline constexpr int kQuadLightHeight = 260;
inline constexpr int kJogPadWidth = 100;
inline constexpr int kRenderPanelWidth = 156;
inline constexpr int kLowerBand = 215;
inline constexpr int kBottomBand = 225;
inline constexpr int kStatisticsWidth = 460;
/// No pane beside the image is squeezed below this, whatever the camera's shape.
inline constexpr int kLeastPaneWidth = 300;
/// A PAL frame: the largest image that the fixed-size layouts show whole.
inline constexpr Size kVideoFrame{768, 576};
inline constexpr Size kLeastImage{640, 480};

/// Camera types and kinds that the layouts tell apart.
inline constexpr int kFirstCaptureType = 20;
inline constexpr int kFirstWindowlessType = 100;
inline constexpr int kOwnWindowKind = 30;
inline constexpr int kFirstSelfDrawingKind = 100;

constexpr Rect UpperHalf(Rect r) {
    return {r.left, r.top, r.right, r.top + r.Height() / 2};
}
constexpr Rect LowerHalf(Rect r) {
    return {r.left, r.top + r.Height() / 2, r.right, r.bottom};
}
constexpr Rect FromLeftEdge(Rect r) {
    return {0, r.top, r.right, r.bottom};
}

class Plan : public Situation {
public:
    explicit Plan(const Situation& situation);
    Arrangement Finish() const;

    // Measures

    const int right;
    const int bottom;
    /// The height of the strip with the tabs and the run controls.
    int band;
    /// Where the live image goes on the comparison page.
    Rect compareBox;
    /// Height over width of the image; 3:4 unless the camera draws itself at a plausible shape.
    double aspect;

    template <class... Pages>
    bool On(Pages... pages) const {
        return ((page == pages) || ...);
    }
    bool HasLeftColumn() const;
    bool HasProgramList() const;
    bool Comparing() const { return imageMode == ImageMode::Compare; }
    bool CadOverlay() const { return imageMode == ImageMode::CadOverlay; }
    bool IsSmallClass() const { return Machine().IsCompact(); }
    bool IsLargeClass() const { return Machine().IsLarge(); }
    bool CameraHasOwnWindow() const { return camera.kind == kOwnWindowKind && liveSource; }
    bool CameraDrawsItself() const { return camera.kind >= kFirstSelfDrawingKind; }
    bool CameraIsWindowless() const { return camera.type >= kFirstWindowlessType; }
    bool HasQuadLight() const { return Machine().HasLights() && quadLightPanel; }
    bool HasLighting() const { return Machine().HasLights() && !quadLightPanel && lightType >= 1; }
    bool HasJogPad() const { return lightType >= 1 && !jogPadOff; }

    Rect Client() const { return Rect::Of(client); }
    Rect BelowBand() const { return {0, imageArea.top, right, bottom}; }
    Rect UnderImage(int left, int end) const { return {left, imageArea.bottom + 1, end, bottom}; }
    int TabsWidth() const { return roomyStrips ? 400 : 300; }
    int ToolPanelWidth() const { return roomyStrips ? 340 : 375; }
    int DrawingBarHeight() const { return drawingBar ? kDrawingBarHeight : 0; }
    /// The room that the lights take by their type, whether or not this model shows their panel.
    int LightsHeight() const;
    /// With a line for each axis and `extraLines` more.
    int ReadOutHeight(int extraLines = 0) const;
    /// The axes' rows held to `most`, and below them the laser's row where one is read.
    int CappedReadOutHeight(int most) const;
    Size RaisedImage() const;
    double SourceAspect() const;
    int HeightAt(int width) const { return static_cast<int>(width * aspect); }
    int WidthAt(int height) const { return static_cast<int>(height / aspect); }
    /// Where the measure view ends and the program list begins, in a column that starts at `top`.
    int ColumnSplit(int top) const;

    // Decisions

    /// `area`, or the compare box on the comparison page.
    void SetImageArea(Rect area);
    void SetReadOut(int width, int height) { readOutArea = {0, band, width, band + height}; }
    /// An image area at the right edge, for a video frame and its margin.
    Rect VideoArea(bool withMargin, int height) const;
    /// A compare box around the image at its own size.
    Rect BoxAround(Size image) const;
    /// The same, down to the bottom for a camera that scrolls its full-size image.
    Rect ScrollingBoxAround(Size image) const;
    /// The upper left two thirds by three quarters of the window.
    Rect ProportionalBox() const { return {0, band + 1, right - right / 3, bottom - bottom / 4}; }
    /// The image area's height for a PAL frame, or else for an NTSC one.
    int VideoHeight() const {
        return RaisedImage().height < kVideoFrame.height ? 484 : kVideoFrame.height;
    }
    bool HasImageMargin() const { return On(Page::Measure, Page::Result, Page::Program); }
    void KeepGraphicsMaximizedIf(bool kept) { graphicsMaximized = graphicsMaximized && kept; }
    /// A windowless camera leaves nothing to show on the program page.
    void LeaveProgramPageIfWindowless();
    /// For the layouts that show no page tabs and whose menus turn no page.
    void LeavePicturePages();

    // Placements

    void Place(Pane pane, Rect rect, bool shown = true);
    void Hide(Pane pane) { m_result[pane].shown = false; }
    /// Whether the pane has been placed and shown so far.
    bool Shows(Pane pane) const { return m_result[pane].shown == true; }
    void SizeImage(Size size, bool resetZoom = true);
    void SetRender3D() { m_result.render3D = On(Page::Render3D); }
    void RefreshViews() { m_result.refreshViews = true; }

    bool ImageFillsWindow() const { return imageMaximized && !On(Page::Report); }
    /// Places the control strip and the image alone, and says so, when the image is maximised.
    bool PlaceMaximizedImage(bool keepAspect = false, bool alsoHideForCad = false);

    void PlaceStrips(int split, bool shown = true);
    void PlaceLights(int left, int top, int end);
    /// The lights, the measure view and the program list, one under the other below the read-out.
    void PlaceLeftColumn(int lightingEnd, int quadLightEnd);
    void PlaceJogPadAtImage();

    /// Whether a layout may move the image view. If not, it is hidden or left alone as need be.
    bool MayPlaceImage();
    bool IsImagePage() const;
    /// The image area, the whole width or the compare box, by the page.
    Rect ImageRect() const;
    /// The same, but under a CAD overlay the image keeps the height of the image area.
    Rect WideImageRect() const;
    /// Comparing, the image takes the upper half of `rect`.
    void PlaceImage(Rect rect, bool alsoShown = false);
    /// The CAD view takes the image's place unless the camera overlays the drawing itself.
    void HideImageUnderCad(bool evenWithOverlay = false);
    void PlaceSecondImage(Rect onComparisonPage);
    void PlaceSecondImageUnderBox();
    void PlaceShowView(Rect area, bool keepAspect = true);
    Rect CadRect() const;
    bool ShowsCad() const;
    void PlaceCad(int margin = 0);
    /// The show, CAD, best-fit, render, laser and report views, where most layouts have them.
    void PlaceOverlaysAndPages(int cadMargin = 0);

    void PlaceToolPanel(Rect rect);
    void PlaceResults(Rect rect, bool alsoShown = false);
    /// `own`, unless the page or maximising, from `maximizedLeft` on, gives it a larger place.
    Rect GraphicsRect(Rect own, int maximizedLeft) const;
    void PlaceGraphics(Rect rect, bool onPage) {
        Place(Pane::Graphics, rect, onPage && offersGraphics);
    }
    /// The same, but a windowless camera needs the view on every page.
    void PlaceGraphicsOrCamera(Rect rect, bool onPage);
    bool IsGraphicsPage() const { return On(Page::Measure, Page::Probe, Page::Render3D); }

private:
    Arrangement m_result;
};

}  // namespace kep::layout
