/*
 * Renders the document's drawing list with OpenGL and ties the scroll bars to the simulated stage.
 * BuildViewport measures the figures and has CadGeometry place them. Scrolled then turns the bar
 * positions into a pan, commanded stage positions and the document's viewport record. paintGL uses
 * that placement for the camera picture, the figures and, last, the tools. m_rebuild guards the
 * whole path: BuildViewport does nothing unless it is set and the view is visible, so code that
 * changes the drawing, zoom or size sets it first.
 */
#include "app/cad/cad_view.h"

#include <GL/gl.h>

#include <QContextMenuEvent>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "app/cad/tool_display_scope.h"
#include "app/cad/zoom_dialog.h"
#include "app/document/context_menus.h"
#include "app/document/document.h"
#include "app/document/state/viewport.h"
#include "app/document/view_roles.h"
#include "app/graphics/part_view.h"
#include "app/shell/system_settings.h"
#include "app/ui/desktop/qt_desktop.h"
#include "app/ui/desktop/qt_picture.h"
#include "devbase/util/numeric.h"
#include "devbase/vision/camera_codes.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/engine.h"
#include "engine/output/draw_list.h"
#include "platform/drawing/picture.h"
#include "platform/text/numbers.h"

namespace kep {
namespace {

constexpr int kBarThickness = 14;
constexpr int kBarRange = 360;
constexpr int kPageStep = 5;
constexpr int kFollowMilliseconds = 100;
// A stage this close to the point where it was locked, or closer, does not scroll the drawing.
constexpr double kLeastStageMove = 0.0001;
constexpr double kDepth = 1e6;

/// Lends a camera a window to draw the tools on, unshifted, and gives it back however the drawing
/// ends.
class LentCamera {
public:
    // The camera's window is read here, in the initialiser list, before the body replaces it; the
    // destructor has no other record of it.
    LentCamera(CVision& camera, ViewWindow& window) : m_camera{camera}, m_window{camera.GetWnd()} {
        camera.GetOffset(m_offset.x, m_offset.y);
        camera.SetWnd(&window);
        camera.SetOffset(0, 0);
    }
    ~LentCamera() {
        m_camera.SetOffset(m_offset.x, m_offset.y);
        m_camera.SetWnd(m_window);
    }
    // A copy would give the window and offset back a second time, possibly while the other object
    // still lends them.
    LentCamera(const LentCamera&) = delete;
    LentCamera& operator=(const LentCamera&) = delete;

private:
    CVision& m_camera;
    ViewWindow* m_window;
    Point m_offset;
};

}  // namespace

CCADView::CCADView(CKEDoc& document) : CGLView{document} {
    const CSystemSettings& settings = document.Settings();
    m_normal = GlColourOf(settings.display.cadOverlayColor);
    m_zoom = settings.display.cadOverlayZoom;
    m_drawers.Build(document);
    m_drawers.SetDefaultMode(DrawerMode::Cad);
    m_drawers.SetMode(DrawerMode::Cad);
    setMinimumSize(1, 1);

    m_horizontal = new QScrollBar(Qt::Horizontal, this);
    m_vertical = new QScrollBar(Qt::Vertical, this);
    for (QScrollBar* bar : {m_horizontal, m_vertical}) {
        bar->setRange(0, kBarRange);
        // The bars get their first range and value before valueChanged is connected, so building
        // the view does not run Scrolled.
        bar->setValue(kBarRange / 2);
        bar->setSingleStep(1);
        bar->setPageStep(kPageStep);
        // Without tracking, dragging the slider reports its value on release, so the stage is
        // commanded once and not at each step on the way.
        bar->setTracking(false);
        bar->hide();
        connect(bar, &QScrollBar::valueChanged, this, [this] { Scrolled(); });
    }
    m_follow.setInterval(kFollowMilliseconds);
    connect(&m_follow, &QTimer::timeout, this, [this] { FollowStage(); });

    AddCommands({
        {CommandId::CadZoom,
         [this] {
             // The dialog's callback both stores the zoom in the settings, which the constructor
             // reads for the next view, and applies it to this one.
             CZoomDlg dialog{[this](double zoom) {
                 m_document.Settings().display.cadOverlayZoom = zoom;
                 SetZoom(zoom);
             }};
             dialog.DoModal();
         },
         [this] { return IsOverlay(); }},
        {CommandId::CadColor, [this] { ChooseColour(); }, [this] { return IsOverlay(); }},
        {CommandId::LockToStage, [this] { ToggleLock(); }, [this] { return IsOverlay(); },
         [this] { return m_locked; }},
    });
}

CCADView::~CCADView() = default;

bool CCADView::IsOverlay() const {
    return m_document.GetImageMode() == ImageMode::CadOverlay;
}

bool CCADView::IsActive() const {
    return m_document.Engine().IfOffline() || IsOverlay();
}

void CCADView::OnUpdate(Hint hint, const std::optional<CHint>&) {
    // An inactive view forgets its placement, so that on becoming active again it measures the
    // drawing afresh instead of using an old one.
    if (!IsActive()) {
        m_rebuild = true;
        m_geometry.reset();
        return;
    }
    m_normal = GlColourOf(m_document.Settings().display.cadOverlayColor);
    // Other hints only repaint. The placement stays, because it depends on the drawing, the
    // camera, the view size and the zoom.
    if (hint == Hint::DrawingsChanged || hint == Hint::Display || hint == Hint::Everything) {
        m_rebuild = true;
        BuildViewport(true);
    }
    update();
    if (!m_document.Settings().Machine().HasStage())
        ShowScrollBars(m_document.Engine().GetTotal() == 0);
}

void CCADView::SetZoom(double zoom) {
    m_zoom = zoom;
    // Must come before BuildViewport, which otherwise returns at once. If the view is hidden the
    // flag stays set and a later call does the work.
    m_rebuild = true;
    BuildViewport(true);
    update();
}

void CCADView::BuildViewport(bool keepScroll) {
    if (!m_rebuild || !isVisible())
        return;
    CEngine& engine = m_document.Engine();
    const CDrawList& drawings = m_document.GetDrawList();
    // The low ends start at 1000 and the high ends at -1000, inside out, for the figures to widen
    // from.
    DrawExtent bounds{1000, 1000, -1000, -1000, 1000, -1000};
    for (const CDraw& figure : drawings)
        m_drawers.GetExtents(figure, bounds);
    m_showHorizontal = m_showVertical = false;
    const CONTROL_STRUCT& control = engine.GetControl();
    const std::optional<CadViewGeometry> geometry =
        CadGeometry(bounds, {.camera = engine.GetCameraImageSize(),
                             .pixelX = control.pixelX,
                             .pixelY = control.pixelY,
                             .view = {width(), height()},
                             .zoom = m_zoom,
                             .overlay = IsOverlay()});
    // A failed placement leaves m_geometry as it was and m_rebuild set, so the next call tries
    // again.
    if (!geometry)
        return;
    m_dragPicture = {};
    // An empty list also leaves the flag set, so figures that arrive later are measured.
    if (!drawings.empty())
        m_rebuild = false;
    m_geometry = geometry;
    // Both axes start from the scroll origin. Scrolled then overrides the axes that have a bar,
    // and an axis without one keeps this position.
    engine.SetCommandPos(0, geometry->stageOrigin[0]);
    engine.SetCommandPos(1, geometry->stageOrigin[1]);

    const Size drawing = geometry->DrawingPixels();
    const Size view = geometry->view;
    if (drawing.width > view.width || drawing.height > view.height) {
        const CSystemSettings& settings = m_document.Settings();
        // On a machine without a stage the bars serve only while GetTotal is 0. Here both show
        // flags stay false, so Scrolled applies no pan.
        if (!settings.Machine().HasStage() && engine.GetTotal() > 0) {
            ShowScrollBars(false);
        } else {
            // The range is the number of pixels that do not fit. A drawing 1000 pixels wide in a
            // view of 800 gives 0 to 200, and its middle, 100, shows the drawing centred.
            const auto place = [keepScroll](QScrollBar& bar, int room, bool& shown) {
                if (room <= 0)
                    return;
                shown = true;
                // Setting the range or value would call Scrolled with only one bar ready; the
                // single call at the end of BuildViewport covers both.
                const QSignalBlocker quiet{bar};
                bar.setRange(0, room);
                // With keepScroll the value stays, though Qt still clamps it to the new range.
                if (!keepScroll)
                    bar.setValue(room / 2);
            };
            place(*m_horizontal, drawing.width - view.width, m_showHorizontal);
            place(*m_vertical, drawing.height - view.height, m_showVertical);
            ShowScrollBars(true);
        }
    }
    Scrolled();
}

void CCADView::ShowScrollBars(bool shown) {
    if (!shown) {
        m_horizontal->hide();
        m_vertical->hide();
        return;
    }
    // The horizontal bar stops short of the vertical one, so they do not overlap in the corner.
    const int across = width() - (m_showVertical ? kBarThickness : 0);
    m_horizontal->setGeometry(0, height() - kBarThickness, across, kBarThickness);
    m_vertical->setGeometry(width() - kBarThickness, 0, kBarThickness, height());
    m_horizontal->setVisible(m_showHorizontal);
    m_vertical->setVisible(m_showVertical);
}

/// The drawing moves under the view as the bars do, and the stage with it.
void CCADView::Scrolled() {
    if (!m_geometry)
        return;
    CEngine& engine = m_document.Engine();
    // Pan is counted from the middle of the range, where the drawing is centred. At 150 in a range
    // of 0 to 200 with pixels of 0.001 inch, the pan is 0.05 inch.
    const auto fromMiddle = [](const QScrollBar& bar) {
        return bar.value() - (bar.minimum() + bar.maximum()) / 2;
    };
    m_dragPicture = {};
    CadViewGeometry& g = *m_geometry;
    // The pan is computed whole from the bars and not added to, so calling this again without a
    // scroll changes nothing.
    g.pan = {m_showHorizontal ? fromMiddle(*m_horizontal) * g.pixel[0] : 0.0,
             m_showVertical ? fromMiddle(*m_vertical) * g.pixel[1] : 0.0};
    // The stage is counted from the bar's minimum, not its middle, because stageOrigin is the
    // position at the scroll origin.
    if (m_showHorizontal)
        engine.SetCommandPos(
            0, (m_horizontal->value() - m_horizontal->minimum()) * g.pixel[0] + g.stageOrigin[0]);
    if (m_showVertical)
        engine.SetCommandPos(
            1, (m_vertical->value() - m_vertical->minimum()) * g.pixel[1] + g.stageOrigin[1]);
    VIEWPORT_STRUCT& record = m_document.GetCadViewport();
    const auto offsets = g.Offsets();
    record.rect = Rect::Of(g.view);
    record.frame = -1;
    record.offset = {offsets[0], offsets[1], 0};
    record.span = g.span;
    // CadGeometry makes the view at least one pixel each way, so neither divisor is zero.
    record.spanPerPixel = {g.span[0] / g.view.width, g.span[1] / g.view.height};
    record.unitsPerPixel = 1 / g.pixelsPerUnit[0];
    record.scale = g.scale;
    update();
}

void CCADView::FollowStage() {
    if (!m_locked || !m_geometry)
        return;
    const CSystemSettings& settings = m_document.Settings();
    const CDPoint stage = StagePoint();
    // Each target is measured from the position and scroll noted at locking, so rounding does not
    // build up. With a factor of 1000 scroll steps per inch, a move of 0.0505 gives 50.5, cut to
    // 50 steps past the locked scroll.
    const auto follow = [&](QScrollBar& bar, bool shown, double now, double at, double factor,
                            int lockedPosition) {
        if (!shown || std::abs(now - at) <= kLeastStageMove)
            return;
        // A changed value reaches Scrolled through valueChanged, which moves the drawing.
        bar.setValue(static_cast<int>((now - at) * factor) + lockedPosition);
    };
    const double scaling = settings.display.cadOverlayScaling;
    follow(*m_horizontal, m_showHorizontal, stage.x, m_lockedAt[0],
           scaling / m_geometry->pixel[0] * settings.display.cadOverlayX, m_lockedScroll[0]);
    follow(*m_vertical, m_showVertical, stage.y, m_lockedAt[1],
           settings.display.cadOverlayY / m_geometry->pixel[1] * scaling, m_lockedScroll[1]);
}

void CCADView::ToggleLock() {
    m_locked = !m_locked;
    if (!m_locked) {
        m_follow.stop();
        return;
    }
    // Stage and scroll are noted together before the timer starts, since FollowStage measures from
    // this pair.
    const CDPoint stage = StagePoint();
    m_lockedAt = {stage.x, stage.y};
    m_lockedScroll = {m_horizontal->value(), m_vertical->value()};
    m_follow.start();
}

void CCADView::ChooseColour() {
    CSystemSettings& settings = m_document.Settings();
    const std::optional<Color> chosen =
        ChooseColor(Color::FromStored(settings.display.cadOverlayColor));
    if (!chosen)
        return;
    settings.display.cadOverlayColor = chosen->Stored();
    m_normal = GlColourOf(settings.display.cadOverlayColor);
    // Over the live picture the drawing is laid by the picture, where it stands now.
    if (IsOverlay())
        m_document.SendViewMessage(&ImageViewRole::RedrawCadOverlay);
    update();
}

void CCADView::resizeGL(int width, int height) {
    QOpenGLWidget::resizeGL(width, height);
    m_dragPicture = {};
    m_rebuild = true;
    // A new size changes the scroll room, so the bars go back to the middle.
    BuildViewport(false);
    const CSystemSettings& settings = m_document.Settings();
    ShowScrollBars(settings.Machine().HasStage() || m_document.Engine().GetTotal() == 0);
}

void CCADView::ApplyProjection() const {
    const Size view = m_geometry->view;
    glViewport(0, 0, view.width, view.height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The drawing's origin lies on the centre of pixel (width / 2, height / 2).
    const double left = -(view.width / 2 + 0.5);
    // For a view of 800 by 600 the horizontal limits are -400.5 and 399.5 and the vertical ones
    // 300.5 and -299.5, one unit per pixel, with Y upwards.
    const double top = view.height / 2 + 0.5;
    glOrtho(left, left + view.width, top - view.height, top, -kDepth, kDepth);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The model matrix turns inches into pixels, so the drawers can give drawing coordinates.
    // Depth has no pixel size of its own and takes the X factor.
    glScaled(m_geometry->pixelsPerUnit[0], m_geometry->pixelsPerUnit[1],
             m_geometry->pixelsPerUnit[0]);
}

void CCADView::paintGL() {
    if (!IsActive()) {
        m_rebuild = true;
        return;
    }
    const bool overlay = IsOverlay();
    m_background = overlay ? GlColour{1, 0, 1} : GlColour{1, 1, 1};
    const CDrawList& drawings = m_document.GetDrawList();
    // A changed number of figures is noticed here even without a hint. A change that keeps the
    // number needs OnUpdate to set m_rebuild.
    if (!m_geometry || drawings.size() < 2 || drawings.size() != m_lastCount) {
        m_rebuild = true;
        BuildViewport(true);
        m_lastCount = drawings.size();
    }
    // Off line a dragged tool only moves over the drawing, which is rendered once for the drag.
    const bool dragging = m_leftDown && !overlay && m_geometry;
    // The first paint of a drag renders the figures and keeps the result; the following paints
    // only put it back until something empties it.
    if (dragging && !m_dragPicture.isNull()) {
        DrawWindowPixels(m_dragPicture);
    } else {
        glClearColor(m_background.r, m_background.g, m_background.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Without a placement the cleared background is all that is painted, since ApplyProjection
        // reads m_geometry unchecked.
        if (!m_geometry)
            return;
        if (overlay)
            DrawCameraPicture();
        ApplyProjection();
        DrawEntities();
        if (dragging)
            KeepDragPicture();
    }
    // The tools come after KeepDragPicture, so the kept picture does not hold a tool at an old
    // place.
    DrawTools();
}

ToolDisplayScope CCADView::ShownHere() {
    return {m_document.Engine(), ToolScale()};
}

double CCADView::ToolScale() const {
    return IsOverlay() && m_geometry ? m_geometry->scale : 1.0;
}

// Truncates where OnImage rounds. At a scale of 1.5, image pixel 5 lies at view pixel 7, and 7
// divided by 1.5 is 4.67, which rounds back to 5.
Point CCADView::OnView(Point image) const {
    const double scale = ToolScale();
    return {Truncate(image.x * scale), Truncate(image.y * scale)};
}

Point CCADView::OnImage(Point view) const {
    const double scale = ToolScale();
    return {round_to_int(view.x / scale), round_to_int(view.y / scale)};
}

QImage CCADView::TakePicture() {
    // grabFramebuffer renders the widget again, so the picture comes from a fresh paintGL.
    return grabFramebuffer();
}

// A camera that draws itself keeps its tools on the picture's own layers. Any other draws them on
// the window it is given, so it is given what this view shows.
void CCADView::DrawTools() {
    CEngine& engine = m_document.Engine();
    CVision& camera = App().Camera();
    if (camera.GetClearType() >= CameraKind::DrawsItself || !m_geometry) {
        engine.ShowTool();
        return;
    }
    const Size size{width(), height()};
    QImage rendered{size.width, size.height, QImage::Format_RGB32};
    // Four bytes per pixel keep the rows aligned to four. OpenGL returns the bottom row first,
    // hence the bottom-up view handed to the layer.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, size.width, size.height, GL_BGRA, GL_UNSIGNED_BYTE, rendered.bits());
    Surface& layer = m_toolWindow.Client();
    layer.Resize(size);
    layer.DrawPicture(
        PictureView::BottomUp(
            {rendered.constBits(), static_cast<std::size_t>(rendered.sizeInBytes())}, size, 32),
        Rect::Of(size), std::nullopt);
    {
        // These two end in reverse order: the tool scale is dropped while the camera still has the
        // lent window, and both are gone before the layer is read back.
        const LentCamera lent{camera, m_toolWindow};
        const ToolDisplayScope shown = ShownHere();
        engine.ShowTool();
    }
    layer.Read([this](const PictureView& pixels) {
        // DrawWindowPixels takes rows bottom first, as KeepDragPicture reads them, so the top-down
        // picture is flipped.
        DrawWindowPixels(ToQt(pixels).mirrored().convertToFormat(QImage::Format_RGBA8888));
    });
}

/// Where the camera does not draw its own picture under the view, the view shows it.
void CCADView::DrawCameraPicture() {
    CVision& camera = App().Camera();
    Picture frame{camera.GetImageSize(), 24};
    // If the camera gives no picture, the background colour stays behind the drawing.
    if (frame.IsEmpty() || !camera.FillBitmap(frame.Bytes(), Rect::Of(frame.GetSize()), 24))
        return;
    const Size view = m_geometry->view;
    glViewport(0, 0, view.width, view.height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, view.width, 0, view.height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The picture takes the scale alone. The operator's zoom acts on the drawing, through
    // pixelsPerUnit.
    const auto zoom = static_cast<float>(m_geometry->scale);
    glPixelZoom(zoom, zoom);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const double shownHeight = frame.GetSize().height * m_geometry->scale;
    // The picture hangs from the top edge: 450 pixels in a view of 600 start at 150. A start below
    // 0 would make the raster position invalid and nothing would be drawn, so a taller picture
    // starts at 0.
    glRasterPos2d(0, std::max(0.0, view.height - shownHeight));
    glDrawPixels(frame.GetSize().width, frame.GetSize().height, GL_BGR, GL_UNSIGNED_BYTE,
                 frame.Bytes().data());
    // The pixel zoom is state of the context and would enlarge later pixel drawing too.
    glPixelZoom(1, 1);
}

void CCADView::DrawEntities() {
    const CSystemSettings& settings = m_document.Settings();
    // The label and point settings are copied at each paint, so a change shows without placing the
    // drawing again.
    VIEWPORT_STRUCT& record = m_document.GetCadViewport();
    record.pointType = settings.windows.viewPointType;
    record.textPosition = settings.windows.viewTextPos;
    record.showLabels = settings.windows.viewLabel;
    record.showValues = settings.windows.viewValue;
    record.showLineNumbers = settings.windows.viewNumber;
    const GlColour colour = IsOverlay() ? m_normal : GlColour{0, 0, 0};
    glColor3f(colour.r, colour.g, colour.b);
    glPushMatrix();
    for (const CDraw& figure : m_document.GetDrawList())
        m_drawers.DrawGL(figure);
    glPopMatrix();
    glFlush();
}

void CCADView::contextMenuEvent(QContextMenuEvent* event) {
    const CSystemSettings& settings = m_document.Settings();
    ContextMenu menu = ContextMenu::CadOverlay;
    if (!IsOverlay()) {
        menu = settings.system.page == Page::BestFit ? ContextMenu::Bestfit
               : settings.Machine().HasStage()       ? ContextMenu::Offline
                                                     : ContextMenu::Offline10;
    }
    ShowContextMenu(menu, {event->globalPos().x(), event->globalPos().y()});
}

}  // namespace kep
