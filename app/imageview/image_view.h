// The live image: the camera's picture, or the still image, at the main window's zoom, with the
// active tool over it. The operator moves, sizes and turns the tool here with the mouse.
//
// Positions come in four kinds. A client point is where the pointer is in the visible area. The
// image offset centres a picture that is smaller than the view. A view point is a client point
// less the image offset plus the scroll position: it is what the engine's hit tests and its
// Scaled operations take. An image point is a view point over the zoom, rounded.
#pragma once

#include <QCursor>
#include <QWidget>
#include <memory>
#include <optional>
#include <span>

#include "app/document/view_roles.h"
#include "app/imageview/image_layout.h"
#include "app/ui/views/view.h"
#include "engine/measure/measuring_template.h"
#include "platform/drawing/rect.h"
#include "platform/threads/clock.h"

class QScrollBar;
class QTimer;

namespace kep {

class Canvas;
class CDrawList;
class CDrawText;
class CEnlargeDlg;
class CEngine;
struct CItem;
class CKEDoc;
class ImageClient;
class Picture;
class Surface;
class ViewWindow;

/// Which way a press on the picture jogs each axis, -1, 0 or +1: where it lies within a band
/// along the picture's border.
Point EdgeJogDirections(Point inImage, Size image);

class CImageView : public QWidget, public View, public ImageViewRole {
public:
    explicit CImageView(CKEDoc& document);
    ~CImageView() override;

    QWidget& Widget() override { return *this; }
    void OnUpdate(Hint hint, const std::optional<CHint>& lines) override;
    /// Draws the picture and the tools again at the next paint.
    void Invalidate() override;

    void RepaintToolOverlay(bool withTool) override;
    void OnRefreshLayout() override;
    void RedrawCadOverlay() override;
    void DrawMeasuringTemplate(int what) override;
    /// Files the template's length, or its box's ratio, as a result.
    void OnAddTemplateResult() override;
    void ForgetDrawnShape() override;
    void StartBlink() override;
    void StopBlink() override;
    bool IsBlinking() const;
    /// 0 while the camera's picture shows, 1 while the comparison picture does.
    int BlinkPhase() const { return m_blinkPhase; }
    /// The part of the picture that the magnifier shows, in image pixels.
    Rect MagnifierFrame() const;
    /// Made on first use, and shown while the document's magnifier is on.
    CEnlargeDlg& Magnifier();
    const CMeasTemplate& MeasuringTemplate() const { return m_template; }
    /// The newest frame of a camera whose frames the watch thread copies.
    void ShowFrame(std::shared_ptr<const Picture> frame);
    /// The one that the picture shows; null until one has come.
    const Picture* LiveFrame() const { return m_liveFrame.get(); }
    /// Whether the active tool's centre lies in the visible area.
    bool IsToolVisible() const;

    /// The layers laid over the live video while the tools are drawn into the overlay: the tools
    /// always, and the graphics (CAD drawings) while their bit is on. Black is transparent.
    static constexpr int kToolLayer = 0x01;
    static constexpr int kGraphicsLayer = 0x10;
    /// In image pixels; what is drawn shows at the next paint.
    Surface& OverlayGraphics();
    /// Adds the layer's bit to the shown layers, or takes it away.
    void SetOverlayLayer(int layer, bool shown);
    int OverlayLayers() const { return m_overlayLayers; }

    /// Computes the zoom and the offsets, and tells the engine and the cameras where the picture
    /// lies on the screen.
    void RecalcLayout();
    const ImageLayout& Layout() const { return m_layout; }
    int GetImageLeft() const { return m_layout.offset.x; }
    int GetImageTop() const { return m_layout.offset.y; }
    /// The scroll position.
    Point GetViewOrigin() const;
    void ScrollImageTo(Point viewOrigin);
    /// Where an image pixel shows in the client area.
    int ImageToClientX(int x) const;
    int ImageToClientY(int y) const;
    /// Where in the client a copy or a save of the view takes the picture from.
    Rect OutputRect() const;

    /// What the cameras and the tools draw on.
    ViewWindow& Window();
    /// Brings the window's content up to date, as the next paint would, so that it can be read.
    void DrawIfAsked();
    /// The widget that receives the mouse, the size of the client area.
    QWidget& Client();

    // The mouse, in client points.
    void OnLButtonDown(Point client);
    void OnMouseMove(Point client);
    void OnLButtonUp(Point client);
    /// Teaches the active feature with the tool, well inside the picture.
    void OnLButtonDblClk(Point client);
    /// Adds a reading to the read-out's list.
    void OnMButtonDblClk();
    void OnMouseWheel(int delta);
    /// Of the drawing laid over the picture, in radians, counter-clockwise as seen.
    double CadAngle() const { return m_cadAngle; }
    /// On the tool's body the tool runs; elsewhere the picture's pop-up menu opens.
    void OnContextMenu(Point client, Point screen);

    /// Asks for the ball's true size and makes the pixel size from it. `pixels` is its size as the
    /// ball-calibration tool measured it; none when the tool failed.
    void CalibrateOnBall(std::optional<double> pixels);

private:
    friend class ImageClient;

    /// The whole picture, from the start.
    void Draw(Surface& surface);
    void DrawImage(Surface& surface);
    void DrawTools();
    void DrawNoCameraHint(Canvas& canvas);
    /// The ruler, scale, lines or circles that the ruler settings choose.
    void DrawGridOverlay(Canvas& canvas) const;
    /// The operator's annotations, and the one being drawn.
    void DrawAnnotations(Canvas& canvas) const;
    void ForgetEdgePoints();
    /// As the settings ask: the tool is brought back into view, or the view to the tool.
    void KeepToolInView();
    void DrawAllTools();
    /// The balls that the ball-grid tool measured last, while it is chosen.
    void DrawBallGrid();
    void DrawMarks(Surface& surface);
    void DrawOverlayGraphics(Surface& surface);
    void DrawPickCrosses(Canvas& canvas) const;
    void DrawMeasurementPreviews(Canvas& canvas) const;
    /// The template is on, and the picture is the plain one or the overlay's.
    bool ShowsTemplate() const;
    /// Gives the template the zoom, the pixel size, the image's size and the unit.
    void SetUpTemplate();
    void DrawTemplateOverlay(Canvas& canvas);
    /// Through at most ten of them; nothing with fewer than three.
    void DrawCircleThroughTools(Canvas& canvas, std::span<const Point> centres) const;
    void DrawEdgePoints(Canvas& canvas) const;
    /// Along the active tool's row, or else its column.
    void DrawProfile(Canvas& canvas, bool alongRow) const;
    void DrawFocusGraph(Canvas& canvas) const;
    /// Where the centre of the step's tool shows; none when it has no tool.
    std::optional<Point> GetToolCentre(const CItem& item) const;
    Point ImageToClient(Point image) const;
    void AttachCameras(ViewWindow* window);

    Point ToViewPoint(Point client) const;
    Point ToImagePoint(Point client) const;
    /// Runs a ball tool where the operator clicked.
    void OnBallToolClick(Point image);
    void QuickPick(Point image);
    void StartEdgeJog(Point inImage);
    void RotateStep(Point current);
    void StretchStep(Point current);
    void MoveStep(Point client);
    bool PansCadOverlay() const;
    void PanStep(Point client);
    void TurnCadOverlay(int delta);
    void AddCadOverlayCommands();
    void UpdateCursor(Point client);
    QCursor CursorAt(Point client);
    static bool IsQuickPickArmed(const CEngine& engine);
    /// The tool panel and the read-out show the tool's new values.
    void TellToolChanged();

    // Drawing annotations, in image points.
    void OnDrawPress(Point image);
    void OnDrawDrag(Point image);
    void OnDrawRelease(Point image);
    /// Closes a polygon or a curve of three points or more; false when there is none to close.
    bool CloseDrawnShape();
    /// Adds the shape being drawn; a text asks for its text first.
    void FinishDrawnShape();
    void TellIfAnnotationsHidden() const;
    void EditAnnotation(Point image);
    void EndDrawing();

    // The comparison picture, over or in turn with the camera's.
    void DrawCameraImage(Canvas& canvas, const Rect& target, bool still);
    void DrawBlinkImage(Canvas& canvas, const Rect& target);
    void DrawOverlayImage(Canvas& canvas, const Rect& camera);
    void OnBlinkTick();
    void ShowBlinkPhaseOnCamera();
    /// A press in the blink mode pauses the blink or resumes it.
    void ToggleBlinkTimer();
    void ShowMagnifier();
    void DrawMagnifier(Canvas& canvas);
    bool IsOverMagnifier(Point image) const;
    void DragMagnifier(Point image);
    void LayOutPicture();

    CKEDoc& m_document;
    ImageClient* m_client;
    QScrollBar* m_horizontal;
    QScrollBar* m_vertical;
    ImageLayout m_layout;
    bool m_laidOut = false;
    /// While the picture is laid out, and whether a resize meanwhile asked for it again.
    bool m_laying = false;
    bool m_layAgain = false;
    std::shared_ptr<const Picture> m_liveFrame;
    TimePoint m_lastFrame;
    std::unique_ptr<Surface> m_overlayGraphics;
    int m_overlayLayers = kToolLayer;

    // The drag. `m_last` is a client point less the image offset: at the press, then where the
    // last step left the tool. It is kept in fractions, so that at a zoom above 1 the tool
    // follows the pointer instead of gaining a pixel on every step.
    bool m_buttonDown = false;
    bool m_moved = false;
    bool m_edgeJog = false;
    /// The press that a teaching double click left behind is released without acting.
    bool m_skipButtonUp = false;
    bool m_rotateGrab = false;
    bool m_stretchGrab = false;
    bool m_moveGrab = false;
    bool m_sizeGrab = false;
    int m_moveType = -1;
    /// The image pixel under the pointer when the tool last followed it.
    Point m_lastImage;
    Point m_pressed;
    double m_startDirection = 0;
    double m_startAngle = 0;

    // The drawing laid over the picture: in pan mode the mouse drags it, in rotate mode the wheel
    // turns it about its centre, never more than an eighth of a turn either way.
    bool m_cadPan = false;
    bool m_cadRotate = false;
    double m_cadAngle = 0;
    /// Where the drawing stood when the pan began, in pixels from the picture's middle.
    double m_cadPanStartX = 0;
    double m_cadPanStartY = 0;

    /// Its handles stay where the operator left them while it is off.
    CMeasTemplate m_template;

    std::unique_ptr<CDrawText> m_drawing;  ///< the annotation being drawn
    std::optional<std::size_t> m_movedAnnotation;
    Point m_moveLast;
    std::string m_lastText;  ///< offered again for the next text

    QTimer* m_blinkTimer;
    int m_blinkPhase = 0;

    std::unique_ptr<CEnlargeDlg> m_enlarge;
    Point m_magnifier;      ///< the frame's corner
    Point m_magnifierGrab;  ///< where the last step of a drag left the pointer
};

}  // namespace kep
