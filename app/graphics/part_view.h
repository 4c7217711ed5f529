// The part graphics: every program step drawn as geometry in the part's frame, fitted to the stage
// or to the program, with up to three small viewports at fixed angles beside the main one. A click
// on a step makes it the active line, and during a teach picks it as a source. Over the drawing
// lie the stage's position, the target of a manual move and the rubber band of a zoom window.
#pragma once

#include <QTimer>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/document/view_roles.h"
#include "app/graphics/drawers/drawer_table.h"
#include "app/graphics/gl_view.h"
#include "engine/geometry/point.h"
#include "platform/drawing/rect.h"
#include "platform/threads/clock.h"
#include "support/picture/lead_image.h"

namespace kep {

struct CItem;
struct VIEWPORT_STRUCT;

/// Where the stage is, as the main window reads it.
CDPoint StagePoint();

/// Where a picture goes on a page: nine tenths of the page across or down, whichever it fills
/// first, centred the other way and a twentieth in.
Rect PrintedCaptureRect(Size picture, Size page);

/// How FitView places the drawing.
enum class FitMode { Reset = 0, ToFrame = 1, Keep = 2, Program = -1 };

/// Of the mark at the stage's position.
enum class StageMark { Upright, Diagonal };

/// How far the stage reaches along X, Y and Z, as the drawing is fitted to it.
struct StageReach {
    std::array<double, 3> min{};
    std::array<double, 3> max{};
};

/// The matrices with which the scene was last drawn, turned, for the marks put over it.
struct SceneMatrices {
    std::array<double, 16> modelView{};
    std::array<double, 16> projection{};
    std::array<int, 4> viewport{};
};

class CKEView : public CGLView, public PartGraphicsRole {
public:
    explicit CKEView(CKEDoc& document);
    ~CKEView() override;

    void OnUpdate(Hint hint, const std::optional<CHint>& lines) override;
    void DeleteDrawers() override { m_drawers.DeleteAll(); }
    void RenderStillImage() override;
    /// Only the stage mark: the target keeps the blink of the view's own timer.
    void FollowStage() override;
    void TakeColors() override;

    /// The program line drawn at that window point (y from the bottom), or nothing.
    std::optional<int> PickLine(int x, int yFromBottom);
    int HoverLine() const { return m_hoverLine; }
    const Rect& ViewportRect(int n) const { return m_rects.at(static_cast<std::size_t>(n)); }
    /// A click there switches the main window's maximised graphics.
    const Rect& CornerButton() const { return m_cornerButton; }
    /// Where the stage mark lies in the window, y from the top; nothing while none is shown.
    std::optional<Point> StageMarkAt() const { return m_markShown ? m_markAt : std::nullopt; }
    bool IsTargetMarkShown() const { return m_targetShown; }

    /// The cursor of the document's zoom, pan or rotate mode, at once rather than at the next move.
    void ShowModeCursor();

    /// Follows the stage and blinks the target of a manual move.
    void OnTimerTick();
    /// The picture that printing and saving use: the view less its right and bottom edges.
    bool CaptureView();
    /// The whole view, as the render page copies and saves it.
    bool CaptureWholeView();
    const CLeadImage& GetCapture() const { return m_capture; }
    void PrintView();
    void SaveView();
    /// Asks for a file name and saves the last capture under it.
    void SaveCapture();

protected:
    /// The best-fit view shares the view's workings and leaves the frame planes of its edition.
    enum class Twin { Main, BestFit };
    CKEView(CKEDoc& document, Twin twin);

    void SetupScene() override;
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

    // Where the best-fit view differs
    /// Half the side of the orthographic projection: the larger span over two.
    virtual double HalfSpan(const VIEWPORT_STRUCT& view) const;
    /// The stage's travel about its centre; on a machine without a stage, the camera's field.
    virtual StageReach Reach() const;
    virtual void DrawScene();
    /// The line of a name that the scene was drawn with.
    virtual std::optional<int> LineOfName(unsigned name) const;
    /// Whether the picture is shown in relief, which the mouse turns.
    virtual bool ShowsRelief() const;
    /// A left press that is no pan, turn or zoom.
    virtual void PressAt(Point at);
    /// Whether the mouse, moving with no button down, picks what it passes over.
    virtual bool HoversNow() const;
    /// Whether a click on the corner button maximises the graphics.
    virtual bool CornerToggles() const;

    /// What every paint of the scene begins with: the digits of the labels, the layout of the
    /// viewports and the place of the corner button.
    void PreparePaint();
    /// Its OpenGL viewport and projection, from its record as it stands.
    void UseViewport(int n);
    /// Takes the settings' switches for the labels, the point marks and the flips into the main
    /// viewport's record, and turns the scene as it says.
    VIEWPORT_STRUCT& TakeSceneSettings();
    /// Names start with 0, which no step has, and the drawers draw what the settings show.
    void StartScenePicking();
    void DrawItem(CItem& item, int line, bool toolOutlines);
    void DrawLinkedItems(const CItem& item);
    void DrawLaserLines();
    void ApplyColour(const GlColour& colour) const;
    /// Makes the line active, and adds it to a teach that is under way.
    void ClickItem(int line);
    void DrawOverlays();

    CDrawerTable m_drawers;
    bool m_threeD = false;
    int m_hoverLine = -1;

private:
    /// The view less `rightEdge` and `bottomEdge` pixels.
    bool Capture(int rightEdge, int bottomEdge);
    void MoveStageMark();
    void AddViewCommands();
    int SmallViewportCount() const;
    void LayOut(int width, int height);
    /// Fits the main viewport first, then uses the viewport.
    void SetupGraphViewport(int n);
    void FitView(FitMode mode);
    void DrawItem(CItem& item, int line);
    void FitSmallViewports();
    void TakeProgramExtent(DrawExtent& box);
    /// Every step, in the order of the program, with its line as the drawers' current line.
    template <class Visit>
    void ForEachItem(Visit visit);
    void DrawViewpoint(int n);
    /// The colour that says how far a run has come, and which line is active or under the mouse.
    const GlColour& LineColour(int line) const;
    void RotateScene(const VIEWPORT_STRUCT& view) const;
    /// Orthographic over the larger span, widened on the longer side of the rectangle.
    void SetProjection(const VIEWPORT_STRUCT& view, const Rect& rect) const;
    void SetGlViewport(const Rect& rect) const;
    /// "KEP" and the model number, turning, while the program is empty.
    void SetCaptionViewport() const;
    void DrawCaption();

    // What is drawn over the scene, in window pixels
    bool ShowsCornerButton() const;
    std::optional<Point> ProjectToWindow(const CDPoint& machinePoint) const;
    std::optional<StageMark> StageMarkShape(Point at) const;
    void DrawCornerButton();
    void DrawViewAngles();
    void DrawSeparators() const;
    void DrawStageMarker();
    /// While the operator is to move the stage there; each tick shows or hides it.
    void DrawTargetMarker() const;
    /// The rubber band of a zoom window being dragged.
    void DrawZoomRectangle() const;

    // The mouse
    bool OffersStageMarks() const;
    void HoverAt(int x, int yFromBottom);
    void Pan(Point from, Point to);
    void Rotate(Point from, Point to);
    void ZoomToWindow(Point corner);
    void UpdateCursor(Point at);
    void ToggleMaximumView();
    bool IsMaximumView() const;

    std::array<Rect, 4> m_rects{};
    Rect m_cornerButton;
    Size m_labelArea;                      ///< of the main viewport, when its labels were placed
    std::vector<std::string> m_itemNames;  ///< of the lines, as last drawn, for picking
    SceneMatrices m_scene;
    bool m_fitPending = false;  ///< an update came since the last paint
    bool m_refit = true;
    bool m_fittedToFrame = true;
    double m_aspect = 1;
    double m_mainWidth = 1;
    double m_mainHeight = 1;
    std::optional<int> m_pickedLine;

    bool m_markShown = false;
    std::optional<Point> m_markAt;
    StageMark m_markShape = StageMark::Upright;
    bool m_targetShown = false;
    TimePoint m_startTick;
    TimePoint m_targetTick;
    QTimer m_captionTimer;

    Point m_lastMouse;
    Point m_zoomStart;
    Point m_zoomCorner;
    bool m_leftDown = false;
    bool m_rightDown = false;
    bool m_moved = false;

    CLeadImage m_capture;
};

}  // namespace kep
