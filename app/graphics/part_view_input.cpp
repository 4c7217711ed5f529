// The mouse over the part graphics: picking, hovering, panning, turning and the zoom window.
#include <GL/gl.h>
#include <GL/glu.h>
#include <QMouseEvent>
#include <algorithm>
#include <array>

#include "app/document/document.h"
#include "app/graphics/part_view.h"
#include "app/shell/system_settings.h"
#include "engine/engine.h"

namespace kep {
namespace {

constexpr int kPickBuffer = 64;
constexpr double kPickSize = 6;
constexpr int kLongProgram = 1000;
constexpr int kShowItems = 1;

}  // namespace

std::optional<int> CKEView::PickLine(int x, int yFromBottom) {
    if (m_mainWidth == 0 || m_mainHeight == 0)
        return std::nullopt;
    makeCurrent();
    std::array<GLuint, kPickBuffer> hits{};
    glSelectBuffer(kPickBuffer, hits.data());
    glRenderMode(GL_SELECT);

    const Rect& rect = m_rects[0];
    SetGlViewport(rect);
    std::array<GLint, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    const VIEWPORT_STRUCT& view = m_document.GetGraphViewport(0);
    const double a = std::max(view.span[0], view.span[1]) / 2;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPickMatrix(x, yFromBottom, kPickSize, kPickSize, viewport.data());
    if (m_aspect > 1)
        glOrtho(-a * m_aspect, a * m_aspect, -a, a, -a, a);
    else
        glOrtho(-a, a, -a / m_aspect, a / m_aspect, -a, a);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glScaled(view.scale, view.scale, view.scale);
    DrawScene();
    const GLint count = glRenderMode(GL_RENDER);

    // A record holds its name count, two depths and the names. Name 0 is what no step drew.
    std::optional<int> picked;
    for (GLint record = 0, at = 0; record < count && at + 3 < kPickBuffer; ++record) {
        const auto names = static_cast<GLint>(hits[static_cast<std::size_t>(at)]);
        if (names > 0 && hits[static_cast<std::size_t>(at + 3)] != 0) {
            const int k = static_cast<int>(hits[static_cast<std::size_t>(at + 3)]) - 1;
            picked = k < static_cast<int>(m_itemNames.size())
                         ? m_document.Engine().FindItem(m_itemNames[static_cast<std::size_t>(k)])
                         : k;
            break;
        }
        at += 3 + names;
    }
    glMatrixMode(GL_MODELVIEW);
    doneCurrent();
    m_pickedLine = picked;
    return picked;
}

void CKEView::ClickItem(int line) {
    CEngine& engine = m_document.Engine();
    engine.ChangeActiveTo(line);
    UpdateOtherViews(Hint::Everything);
    update();
    const WorkMode mode = engine.GetMode();
    if (mode == WorkMode::Teach || mode == WorkMode::Pick)
        m_document.AddStepToTeach(-1);
}

void CKEView::HoverAt(int x, int yFromBottom) {
    const std::optional<int> picked = PickLine(x, yFromBottom);
    const int line = picked.value_or(-1);
    if (line != m_hoverLine) {
        m_hoverLine = line;
        update();
    }
}

void CKEView::Pan(QPoint from, QPoint to) {
    // Orthographic, so a pixel is the same length everywhere.
    VIEWPORT_STRUCT& view = m_document.GetGraphViewport(0);
    const double a = std::max(view.span[0], view.span[1]) / 2;
    const double perPixel = 2 * a / std::min(m_mainWidth, m_mainHeight) / view.scale;
    const double dx = (to.x() - from.x()) * perPixel;
    const double dy = (from.y() - to.y()) * perPixel;
    view.offset[0] += view.flipY ? -dx : dx;
    view.offset[1] += view.flipX ? -dy : dy;
    m_drawers.DeleteAll();
    update();
}

void CKEView::ZoomToWindow(QPoint corner) {
    m_document.SetZoomWindow(false);
    const Rect& rect = m_rects[0];
    const double bandWidth = std::abs(corner.x() - m_zoomStart.x());
    const double bandHeight = std::abs(corner.y() - m_zoomStart.y());
    if (rect.right < 10 || rect.bottom < 10 || bandWidth < 0.001 || bandHeight < 0.001)
        return;
    VIEWPORT_STRUCT& view = m_document.GetGraphViewport(0);
    const double a = std::max(view.span[0], view.span[1]) / 2;
    const double perPixel = 2 * a / std::min(m_mainWidth, m_mainHeight) / view.scale;
    const QPointF centre{rect.left + rect.Width() / 2.0, rect.Height() / 2.0};
    const QPointF band = QPointF(m_zoomStart + corner) / 2;
    view.offset[0] += (centre.x() - band.x()) * perPixel;
    view.offset[1] -= (centre.y() - band.y()) * perPixel;
    view.scale *= std::min(rect.Width() / bandWidth, rect.Height() / bandHeight);
    m_document.SetGraphZoomMode(GraphZoom::Dragged);
    update();
}

void CKEView::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    m_lastMouse = at;
    m_moved = false;
    if (event->button() != Qt::LeftButton)
        return;
    m_leftDown = true;
    m_zoomStart = at;
    if (m_document.IsZoomDragging()) {
        m_document.SetZoomDragging(false);
        return;
    }
    if (m_document.IsPanMode() || m_document.IsRotateMode())
        return;
    if (m_document.Settings().windows.showGraphics == 0)
        return;
    // Long programs are not picked while the mouse only passes over them.
    if (m_document.Engine().GetTotal() > kLongProgram)
        m_hoverLine = PickLine(at.x(), height() - at.y()).value_or(-1);
    if (m_hoverLine >= 0) {
        const int line = m_hoverLine;
        if (m_document.Engine().GetTotal() > kLongProgram)
            m_hoverLine = -1;
        ClickItem(line);
    }
}

void CKEView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (m_leftDown) {
        if (m_document.IsZoomWindow()) {
            // The band is shown by the release.
        } else if (m_document.IsPanMode()) {
            Pan(m_lastMouse, at);
        } else if (m_document.IsRotateMode()) {
            VIEWPORT_STRUCT& view = m_document.GetGraphViewport(0);
            const double turn = (at.x() - m_lastMouse.x()) * 0.5;
            view.angles[1] += view.flipY ? -turn : turn;
            view.angles[0] += (at.y() - m_lastMouse.y()) * 0.5;
            update();
        }
    } else if (!m_document.IsPanMode() && !m_document.IsRotateMode() &&
               m_document.Settings().windows.showGraphics == kShowItems &&
               m_document.Engine().GetTotal() < kLongProgram) {
        HoverAt(at.x(), height() - at.y());
    }
    m_lastMouse = at;
    m_moved = true;
}

void CKEView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    m_leftDown = false;
    if (m_document.IsZoomWindow())
        ZoomToWindow(event->position().toPoint());
}

}  // namespace kep
