// The mouse over the part graphics: picking, hovering, panning, turning, the zoom window, the
// corner button, moving the tool of a machine without a picture, and the pop-up menu.
#include <GL/gl.h>
#include <GL/glu.h>
#include <QContextMenuEvent>
#include <QCursor>
#include <QMouseEvent>
#include <algorithm>
#include <array>

#include "app/document/commands/document_commands.h"
#include "app/document/context_menus.h"
#include "app/document/document.h"
#include "app/frames/main_frame.h"
#include "app/graphics/part_view.h"
#include "app/shell/system_settings.h"
#include "app/ui/commands/icons.h"
#include "app/ui/desktop/qt_picture.h"
#include "devbase/motion/motion.h"
#include "devbase/vision/vision.h"
#include "engine/engine.h"

namespace kep {
namespace {

// Counted in words of the selection buffer, not in hits: a hit with one name takes four words, so
// 16 such hits fit.
constexpr int kPickBuffer = 64;
// The side, in pixels, of the square round the mouse, so a line about 3 pixels away still counts
// as hit.
constexpr double kPickSize = 6;
constexpr int kLongProgram = 1000;
constexpr int kShowItems = 1;
constexpr int kWindowlessCamera = 100;
constexpr int kLeastZoomRect = 10;
// Band sizes are differences of whole pixels, so this turns away just a side of length zero.
constexpr double kLeastBand = 0.001;
constexpr QPoint kCursorCentre{12, 12};

Point At(const QMouseEvent& event) {
    const QPoint p = event.position().toPoint();
    return {p.x(), p.y()};
}

}  // namespace

// Draws the scene once more in OpenGL's selection mode, where nothing reaches the screen and the
// named shapes that touch the pick square leave hit records. The projection must match that of the
// picture, or the line found would lie beside the one under the mouse. The mouse handlers call
// this outside a paint, so the context is made current here.
std::optional<int> CKEView::PickLine(int x, int yFromBottom) {
    if (m_mainWidth == 0 || m_mainHeight == 0)
        return std::nullopt;
    makeCurrent();
    std::array<GLuint, kPickBuffer> hits{};
    // OpenGL wants the buffer named before selection mode begins.
    glSelectBuffer(kPickBuffer, hits.data());
    glRenderMode(GL_SELECT);

    SetGlViewport(m_rects[0]);
    std::array<GLint, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    const VIEWPORT_STRUCT& view = m_document.GetGraphViewport(0);
    const double a = HalfSpan(view);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Multiplied in before glOrtho, this stretches the pick square over the whole clip volume, so
    // that shapes outside it are clipped away and leave no hit.
    gluPickMatrix(x, yFromBottom, kPickSize, kPickSize, viewport.data());
    // The shorter side shows 2a and the longer one is widened: with a = 50 and an aspect of 2, x
    // runs from -100 to 100 and y from -50 to 50; with 0.5 it is the other way round.
    if (m_aspect > 1)
        glOrtho(-a * m_aspect, a * m_aspect, -a, a, -a, a);
    else
        glOrtho(-a, a, -a / m_aspect, a / m_aspect, -a, a);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glScaled(view.scale, view.scale, view.scale);
    const SceneMatrices drawn = m_scene;
    DrawScene();
    m_scene = drawn;  // the marks stay where the picture has them
    // The number of records, or -1 when they overflowed the buffer; the loop below then does not
    // run and nothing is picked.
    const GLint count = glRenderMode(GL_RENDER);

    // A record holds its name count, two depths and the names. Name 0 is what no step drew, such
    // as the origin's axes, which must not hide a step that lies over them.
    std::optional<int> picked;
    for (GLint record = 0, at = 0; record < count && at + 3 < kPickBuffer; ++record) {
        const auto names = static_cast<GLint>(hits[static_cast<std::size_t>(at)]);
        // Records come in drawing order and their depths are not compared, so the first step hit
        // wins. With {1, z, z, 0} followed by {1, z, z, 5}, the first is passed over, `at` moves
        // to 4, and name 5 goes to LineOfName.
        if (names > 0 && hits[static_cast<std::size_t>(at + 3)] != 0) {
            picked = LineOfName(hits[static_cast<std::size_t>(at + 3)]);
            break;
        }
        at += 3 + names;
    }
    glMatrixMode(GL_MODELVIEW);
    doneCurrent();
    m_pickedLine = picked;
    return picked;
}

// A name is one above its index, which leaves 0 free for what is no step: name 5 takes entry 4 of
// m_itemNames and asks the engine for the step called that. A name past the end of the table gives
// its index as the line. The name must not be 0, which PickLine sees to.
std::optional<int> CKEView::LineOfName(unsigned name) const {
    const int k = static_cast<int>(name) - 1;
    return k < static_cast<int>(m_itemNames.size())
               ? m_document.Engine().FindItem(m_itemNames[static_cast<std::size_t>(k)])
               : k;
}

void CKEView::ClickItem(int line) {
    CEngine& engine = m_document.Engine();
    // The active line changes before the views are told, so that they redraw with the new one.
    engine.ChangeActiveTo(line);
    UpdateOtherViews(Hint::Everything);
    update();
    const WorkMode mode = engine.GetMode();
    if (mode == WorkMode::Teach || mode == WorkMode::Pick)
        m_document.AddStepToTeach(-1);
    FollowCurrentStep(m_document);
}

// Asks for a paint only when the line under the mouse has changed, as the pick itself already
// costs a drawing of the scene. No hit is kept as -1.
void CKEView::HoverAt(int x, int yFromBottom) {
    const std::optional<int> picked = PickLine(x, yFromBottom);
    const int line = picked.value_or(-1);
    if (line != m_hoverLine) {
        m_hoverLine = line;
        update();
    }
}

void CKEView::Pan(Point from, Point to) {
    // Orthographic, so a pixel is the same length everywhere.
    VIEWPORT_STRUCT& view = m_document.GetGraphViewport(0);
    // The shorter side shows twice the half-span at scale 1. With a half-span of 50, 500 pixels
    // and a scale of 2, a pixel is worth 0.1, so a drag of 30 pixels shifts the offset by 3.
    const double perPixel = 2 * HalfSpan(view) / std::min(m_mainWidth, m_mainHeight) / view.scale;
    const double dx = (to.x - from.x) * perPixel;
    const double dy = (from.y - to.y) * perPixel;
    // A flip about Y mirrors X, and one about X mirrors Y; the sign turns with it so that the
    // drawing still follows the mouse.
    view.offset[0] += view.flipY ? -dx : dx;
    view.offset[1] += view.flipX ? -dy : dy;
    m_drawers.DeleteAll();
    update();
}

void CKEView::Rotate(Point from, Point to) {
    CSystemSettings& settings = m_document.Settings();
    // The relief takes its angles from the settings, so the other views are told as well.
    // Otherwise the angles are in the main viewport's record, at half a unit a pixel: 40 pixels to
    // the right add 20 to angles[1], or take 20 off when flipped about Y.
    if (ShowsRelief()) {
        auto& angle = settings.windows.renderAngle;
        angle[1] += (from.x - to.x) / 2;
        angle[0] += (from.y - to.y) / 2;
        UpdateOtherViews(Hint::Overlay);
        update();
        return;
    }
    VIEWPORT_STRUCT& view = m_document.GetGraphViewport(0);
    const double turn = (to.x - from.x) * 0.5;
    view.angles[1] += view.flipY ? -turn : turn;
    view.angles[0] += (to.y - from.y) * 0.5;
    update();
}

void CKEView::ZoomToWindow(Point corner) {
    // Done before the size checks, so that a click without a drag also ends the mode, with the
    // view as it was.
    m_document.SetZoomWindow(false);
    const Rect& rect = m_rects[0];
    const double bandWidth = std::abs(corner.x - m_zoomStart.x);
    const double bandHeight = std::abs(corner.y - m_zoomStart.y);
    if (rect.right < kLeastZoomRect || rect.bottom < kLeastZoomRect || bandWidth < kLeastBand ||
        bandHeight < kLeastBand) {
        update();  // the band goes
        return;
    }
    VIEWPORT_STRUCT& view = m_document.GetGraphViewport(0);
    const double perPixel = 2 * HalfSpan(view) / std::min(m_mainWidth, m_mainHeight) / view.scale;
    const double centreX = rect.left + rect.Width() / 2.0;
    const double centreY = rect.Height() / 2.0;
    const double bandX = (m_zoomStart.x + corner.x) / 2.0;
    const double bandY = (m_zoomStart.y + corner.y) / 2.0;
    // Brings the middle of the band to the middle of the viewport. The length of a pixel comes
    // from the scale in which the band was drawn, so it is worked out before the scale changes.
    view.offset[0] += (centreX - bandX) * perPixel;
    view.offset[1] -= (centreY - bandY) * perPixel;
    // The smaller ratio keeps the whole band in sight: 200 by 100 pixels in a viewport of 800 by
    // 600 give 4 and 6, and the scale grows by 4.
    view.scale *= std::min(rect.Width() / bandWidth, rect.Height() / bandHeight);
    unsetCursor();
    m_document.SetGraphZoomMode(GraphZoom::Dragged);
    update();
}

// The first match wins, so the corner button's cursor goes before that of a mode, and zooming
// before panning and turning.
void CKEView::UpdateCursor(Point at) {
    if (m_document.Settings().Machine().IsLarge() && m_cornerButton.Contains(at) &&
        ShowsCornerButton())
        setCursor(Qt::SizeAllCursor);
    else if (m_document.IsZoomDragging())
        setCursor(LoadCursor("cursor_zoom", kCursorCentre));
    else if (m_document.IsZoomWindow())
        setCursor(LoadCursor("cursor_zoom_window", kCursorCentre));
    else if (m_document.IsPanMode())
        setCursor(LoadCursor("cursor_move", kCursorCentre));
    else if (m_document.IsRotateMode())
        setCursor(LoadCursor("cursor_rotate", kCursorCentre));
    else
        unsetCursor();
}

void CKEView::ShowModeCursor() {
    UpdateCursor(FromQt(mapFromGlobal(QCursor::pos())));
}

void CKEView::enterEvent(QEnterEvent* event) {
    UpdateCursor(FromQt(event->position().toPoint()));
    CGLView::enterEvent(event);
}

void CKEView::mousePressEvent(QMouseEvent* event) {
    const Point at = At(*event);
    m_lastMouse = at;
    m_moved = false;
    if (event->button() == Qt::RightButton) {
        m_rightDown = true;
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    m_leftDown = true;
    m_zoomStart = m_zoomCorner = at;
    if (m_document.IsZoomDragging()) {
        m_document.SetZoomDragging(false);
        unsetCursor();
        return;
    }
    // The drag itself is handled in mouseMoveEvent; a press in these modes must not pick a step.
    if (m_document.IsPanMode() || m_document.IsRotateMode())
        return;
    PressAt(at);
}

void CKEView::PressAt(Point at) {
    if (m_document.Settings().windows.showGraphics == 0)
        return;
    // Long programs are not picked while the mouse only passes over them.
    if (m_document.Engine().GetTotal() > kLongProgram)
        m_hoverLine = PickLine(at.x, height() - at.y).value_or(-1);
    if (m_hoverLine >= 0) {
        // Copied first, because a long program clears the hover line before ClickItem repaints,
        // and so shows no step as lying under the mouse.
        const int line = m_hoverLine;
        if (m_document.Engine().GetTotal() > kLongProgram)
            m_hoverLine = -1;
        ClickItem(line);
    }
}

void CKEView::mouseMoveEvent(QMouseEvent* event) {
    const Point at = At(*event);
    // The caption turns until the mouse first comes by.
    m_captionTimer.stop();
    UpdateCursor(at);
    CSystemSettings& settings = m_document.Settings();
    if (m_leftDown) {
        if (m_document.IsZoomWindow()) {
            m_zoomCorner = at;
            update();
        } else if (m_document.IsPanMode()) {
            Pan(m_lastMouse, at);
        } else if (m_document.IsRotateMode()) {
            Rotate(m_lastMouse, at);
        } else if (!OffersStageMarks() && settings.IsLiveSource()) {
            // Without a picture of its own, the tool is placed here.
            CEngine& engine = m_document.Engine();
            engine.MoveToolRelative(at - m_lastMouse);
            engine.ShowTool();
            m_document.UpdateAllViews(Hint::Overlay);
        }
    } else if (HoversNow()) {
        HoverAt(at.x, height() - at.y);
    }
    // Renewed last: Pan, Rotate and the tool's move work on the distance since the previous event.
    m_lastMouse = at;
    m_moved = true;
}

bool CKEView::HoversNow() const {
    return !m_document.IsPanMode() && !m_document.IsRotateMode() &&
           m_document.Settings().windows.showGraphics == kShowItems &&
           m_document.Engine().GetTotal() < kLongProgram;
}

bool CKEView::CornerToggles() const {
    return OffersStageMarks() && m_document.Settings().Machine().CornerButtonMaximisesGraphics();
}

void CKEView::mouseReleaseEvent(QMouseEvent* event) {
    const Point at = At(*event);
    if (event->button() == Qt::RightButton) {
        m_rightDown = false;
        m_lastMouse = at;
        m_moved = false;
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    m_leftDown = false;
    m_zoomCorner = at;
    // Tested before the corner button, so a zoom band that ends over the button zooms and does not
    // maximise.
    if (m_document.IsZoomWindow()) {
        ZoomToWindow(at);
        return;
    }
    if (m_cornerButton.Contains(at) && CornerToggles() && ShowsCornerButton()) {
        m_drawers.DeleteAll();
        App().MainFrame().ToggleGraphMaximize();
    }
}

void CKEView::mouseDoubleClickEvent(QMouseEvent* event) {
    CEngine& engine = m_document.Engine();
    if (event->button() == Qt::LeftButton && m_document.Settings().Machine().HasStage() &&
        engine.GetMode() == WorkMode::Idle && engine.GetTotal() > 0) {
        m_document.TestStep();
        // There may be no motion, hence the test before the call.
        if (CMotion* motion = engine.Motion())
            motion->StickOff();
        m_document.UpdateAllViews(Hint::Overlay);
    }
}

void CKEView::contextMenuEvent(QContextMenuEvent* event) {
    const CSystemSettings& settings = m_document.Settings();
    if (!OffersStageMarks() || ShowsRelief())
        return;
    const ContextMenu menu = !settings.Machine().HasStage() ? ContextMenu::Graph
                             : settings.IsModelSeries1() || settings.IsModelSeries2()
                                 ? ContextMenu::Graph2D
                                 : ContextMenu::Graph3D;
    ShowContextMenu(menu, FromQt(event->globalPos()));
}

}  // namespace kep
