// What lies over the part graphics: the stage's position, the target of a manual move, the rubber
// band of a zoom window, the corner button and the separators of the small viewports. The marks
// invert what lies under them, so that they show on any colour.
#include <GL/gl.h>
#include <GL/glu.h>
#include <fmt/printf.h>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <numbers>

#include "app/document/document.h"
#include "app/frames/main_frame.h"
#include "app/graphics/bitmap_font.h"
#include "app/graphics/part_view.h"
#include "app/shell/system_settings.h"
#include "app/ui/commands/icons.h"
#include "devbase/vision/vision.h"
#include "engine/engine.h"

namespace kep {
namespace {

constexpr int kWindowlessCamera = 100;
// Counted from m_startTick; until it has passed, neither FollowStage nor OnTimerTick does anything
// for the stage mark or the target.
constexpr Milliseconds kQuietStart{2000};
constexpr Milliseconds kBlink{250};
constexpr int kStageMarkReach = 20;  // pixels
constexpr int kTargetReach = 10;
constexpr int kTallestMark = 10000;
constexpr int kAngleTextLeft = 20;
constexpr int kAngleTextTop = 2;

/// Lines in window pixels, y downwards, for as long as it lives; the scene's matrices come back.
class WindowPixels {
public:
    // Saves whatever it changes before changing it: the viewport by hand, both matrices on their
    // stacks, and the switches, colour, line and logic state as attributes. The swapped bottom and
    // top in glOrtho make y run downwards, as the mouse has it.
    WindowPixels(int width, int height) {
        glGetIntegerv(GL_VIEWPORT, m_viewport.data());
        glViewport(0, 0, width, height);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glOrtho(0, width, height, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_COLOR_BUFFER_BIT);
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_LINE_STIPPLE);
    }
    // The matrix mode is not among the saved attributes, so it is set before each pop to reach the
    // right stack. The modelview matrix is left as the current one.
    ~WindowPixels() {
        glPopAttrib();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glViewport(m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]);
    }
    WindowPixels(const WindowPixels&) = delete;
    WindowPixels& operator=(const WindowPixels&) = delete;

private:
    std::array<GLint, 4> m_viewport{};
};

// Half a pixel in, at the pixel's centre, so that rounding cannot move a line to the neighbouring
// row or column.
void PixelVertex(Point p) {
    glVertex2d(p.x + 0.5, p.y + 0.5);
}

/// Each pixel drawn meanwhile becomes the inverse of what it was, so that drawing twice restores
/// it. The alpha stays, or the window would show through where the picture is composed.
class Inverting {
public:
    Inverting() {
        glEnable(GL_COLOR_LOGIC_OP);
        glLogicOp(GL_INVERT);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    }
    ~Inverting() {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDisable(GL_COLOR_LOGIC_OP);
    }
    Inverting(const Inverting&) = delete;
    Inverting& operator=(const Inverting&) = delete;
};

// OpenGL allows no state changes between glBegin and glEnd, so the inversion is set up before and
// lasts until after. A pixel shared by two of the lines is inverted twice and looks untouched, as
// at the centre of a cross.
void InvertLines(std::initializer_list<std::pair<Point, Point>> lines) {
    const Inverting inverting;
    glBegin(GL_LINES);
    for (const auto& [from, to] : lines) {
        PixelVertex(from);
        PixelVertex(to);
    }
    glEnd();
}

// A closed loop of 48 chords, 7.5 degrees apart; the last point is not repeated, as GL_LINE_LOOP
// closes it.
void InvertCircle(Point centre, int radius) {
    constexpr int kSteps = 48;
    const Inverting inverting;
    glBegin(GL_LINE_LOOP);
    for (int i = 0; i < kSteps; ++i) {
        const double t = 2 * std::numbers::pi * i / kSteps;
        glVertex2d(centre.x + 0.5 + radius * std::cos(t), centre.y + 0.5 + radius * std::sin(t));
    }
    glEnd();
}

/// The corner button's face, the bottom row first as glDrawPixels takes it.
const QImage& CornerButtonFace() {
    // Painted at the first call and kept. Four bytes a pixel make rows of 60 bytes, which fit
    // OpenGL's default alignment of four without padding.
    static const QImage face = [] {
        QImage image(15, 14, QImage::Format_RGBA8888);
        image.fill(QColor(212, 208, 200));
        QPainter painter(&image);
        painter.setPen(QColor(128, 128, 128));
        // The outline adds a pixel to the size given, so 14 by 13 runs along the very edge of the
        // 15 by 14 image.
        painter.drawRect(0, 0, 14, 13);
        LoadIcon("maximize_image").paint(&painter, QRect(2, 1, 12, 12));
        painter.end();
        return image.mirrored(false, true);
    }();
    return face;
}

}  // namespace

bool CKEView::OffersStageMarks() const {
    return App().Camera().GetType() < kWindowlessCamera;
}

bool CKEView::ShowsCornerButton() const {
    const CSystemSettings& settings = m_document.Settings();
    // A button that is to maximise the graphics is offered only where the layout lets it.
    return OffersStageMarks() && settings.Machine().HasCornerButton() &&
           settings.system.page != Page::Probe &&
           (!CornerToggles() || App().MainFrame().MayMaximizeGraphics());
}

// Takes a machine point through the main viewport's frame and offset, then through the matrices
// kept from the last drawing, so the mark agrees with the picture on the screen. Gives nothing
// before a scene has been drawn or when the point falls outside the main viewport.
std::optional<Point> CKEView::ProjectToWindow(const CDPoint& machinePoint) const {
    if (m_scene.viewport[2] == 0 || m_scene.viewport[3] == 0)
        return std::nullopt;
    const VIEWPORT_STRUCT& view = m_document.GetGraphViewport(0);
    CDPoint p = machinePoint;
    m_document.Engine().GetDrawFrame(view.frame, p, false);
    p.Offset(view.offset[0], view.offset[1], view.offset[2]);
    std::array<double, 3> window{};
    if (gluProject(p.x, p.y, p.z, m_scene.modelView.data(), m_scene.projection.data(),
                   m_scene.viewport.data(), &window[0], &window[1], &window[2]) != GL_TRUE)
        return std::nullopt;
    const Rect& main = m_rects[0];
    const Point fromBottom{static_cast<int>(window[0]), static_cast<int>(window[1])};
    if (!main.Contains(fromBottom))
        return std::nullopt;
    // OpenGL counts y from the bottom and the marks from the top: with a bottom of 600, a y of 150
    // becomes 450.
    return Point{fromBottom.x, main.bottom - fromBottom.y};
}

// A manual move under way takes precedence and gives the diagonal cross whatever the height; the
// upright one needs a row between 1 and 9999.
std::optional<StageMark> CKEView::StageMarkShape(Point at) const {
    const CEngine& engine = m_document.Engine();
    if (engine.IfWaitManualMove() && engine.GetMoveType() == MoveType::Manual)
        return StageMark::Diagonal;
    if (at.y > 0 && at.y < kTallestMark)
        return StageMark::Upright;
    return std::nullopt;
}

void CKEView::FollowStage() {
    if (!m_threeD && Since(m_startTick) >= kQuietStart)
        MoveStageMark();
}

// Draws nothing itself: it works out where the mark would lie now and asks for a paint if its
// presence, place or shape differs from what DrawStageMarker noted. A stage at rest therefore
// costs no repaints.
void CKEView::MoveStageMark() {
    if (!OffersStageMarks())
        return;
    const std::optional<Point> at = ProjectToWindow(StagePoint());
    const std::optional<StageMark> shape = at ? StageMarkShape(*at) : std::nullopt;
    const bool shown = at && shape;
    if (shown != m_markShown || (shown && (*at != *m_markAt || *shape != m_markShape)))
        update();
}

void CKEView::OnTimerTick() {
    if (m_threeD) {
        update();
        return;
    }
    if (Since(m_startTick) < kQuietStart)
        return;
    MoveStageMark();
    const CEngine& engine = m_document.Engine();
    if (engine.GetMoveType() == MoveType::Manual && engine.IfWaitManualMove()) {
        // Returning without renewing m_targetTick lets the time add up over several ticks until
        // the 250 ms have passed, and only then is the mark switched.
        if (Since(m_targetTick) <= kBlink)
            return;
        m_targetShown = !m_targetShown;
        update();
    } else if (m_targetShown) {
        m_targetShown = false;
        update();
    }
    // Also renewed while no move is awaited, so the first blink comes a full interval after the
    // wait begins.
    m_targetTick = Now();
}

void CKEView::DrawOverlays() {
    const CSystemSettings& settings = m_document.Settings();
    CEngine& engine = m_document.Engine();
    // Lives to the end of the method, so all that is drawn below may use window pixels.
    const WindowPixels pixels{width(), height()};
    if (settings.windows.showScrollBar && App().MainFrame().IsGraphMaximized() &&
        m_document.GetGraphViewport(0).frame < 1)
        DrawViewAngles();
    if (!settings.windows.show3DText && !settings.IsEditionCode1()) {
        if (ShowsCornerButton() && engine.GetMode() != WorkMode::Run)
            DrawCornerButton();
        DrawStageMarker();
    }
    if (SmallViewportCount() > 0)
        DrawSeparators();
    if (m_targetShown && OffersStageMarks())
        DrawTargetMarker();
    if (m_leftDown && m_document.IsZoomWindow())
        DrawZoomRectangle();
}

void CKEView::DrawStageMarker() {
    // Position, shape and visibility are noted as drawn, for MoveStageMark to compare with at the
    // next tick.
    m_markAt = OffersStageMarks() ? ProjectToWindow(StagePoint()) : std::nullopt;
    const std::optional<StageMark> shape = m_markAt ? StageMarkShape(*m_markAt) : std::nullopt;
    if (!shape)
        return;
    const auto [x, y] = *m_markAt;
    const int d = kStageMarkReach;
    // The arms reach 20 pixels each way: at (100, 80) the upright cross runs from 80 to 120 across
    // and from 60 to 100 down.
    if (*shape == StageMark::Diagonal)
        InvertLines({{{x - d, y - d}, {x + d, y + d}}, {{x - d, y + d}, {x + d, y - d}}});
    else
        InvertLines({{{x - d, y}, {x + d, y}}, {{x, y - d}, {x, y + d}}});
    m_markShape = *shape;
    m_markShown = true;
}

void CKEView::DrawTargetMarker() const {
    const std::optional<Point> target = ProjectToWindow(m_document.Engine().GetTargetPoint());
    if (!target)
        return;
    const auto [x, y] = *target;
    InvertLines({{{x - kTargetReach, y}, {x + kTargetReach, y}},
                 {{x, y - kTargetReach}, {x, y + kTargetReach}}});
    // The same reach as the arms, so the cross ends on the circle.
    InvertCircle(*target, kTargetReach);
}

void CKEView::DrawZoomRectangle() const {
    const Rect band = Rect{m_zoomStart.x, m_zoomStart.y, m_zoomCorner.x, m_zoomCorner.y};
    // Each side starts where the one before ended. A plain OpenGL line leaves out its last pixel,
    // so the corners are inverted once and not twice, which would make them vanish.
    InvertLines({{{band.left, band.top}, {band.right, band.top}},
                 {{band.right, band.top}, {band.right, band.bottom}},
                 {{band.right, band.bottom}, {band.left, band.bottom}},
                 {{band.left, band.bottom}, {band.left, band.top}}});
}

void CKEView::DrawCornerButton() {
    const WindowPixels pixels{width(), height()};
    const QImage& face = CornerButtonFace();
    // The lower left corner, because glDrawPixels builds its rows upwards in the window even
    // though y runs downwards here.
    glRasterPos2i(m_cornerButton.left, m_cornerButton.bottom);
    glDrawPixels(face.width(), face.height(), GL_RGBA, GL_UNSIGNED_BYTE, face.constBits());
}

void CKEView::DrawViewAngles() {
    const auto& angles = m_document.GetGraphViewport(0).angles;
    const std::string text = fmt::sprintf("(%.1f,  %.1f,  %.1f)", angles[0], angles[1], angles[2]);
    const TextRoom room = MeasureBitmapText("Arial", 12, true, text);
    // A black box of the text's measured size goes first, so the yellow digits can be read over
    // any drawing.
    glColor3f(0, 0, 0);
    glRecti(kAngleTextLeft, kAngleTextTop, kAngleTextLeft + room.width,
            kAngleTextTop + room.height);
    // Set before glRasterPos2i, which takes over the current colour for the bitmaps; a colour set
    // after it would not reach the text.
    glColor3f(1, 1, 0);
    glRasterPos2i(kAngleTextLeft, kAngleTextTop + room.ascent);
    DrawBitmapText(m_drawers.m_fonts.small, text);
}

void CKEView::DrawSeparators() const {
    glColor3f(m_normal.r, m_normal.g, m_normal.b);
    glLineWidth(2);
    glBegin(GL_LINES);
    const Rect& main = m_rects[0];
    glVertex2i(main.left, main.top);
    glVertex2i(main.left, main.bottom);
    const int n = SmallViewportCount();
    // Stops before the last one, which needs no line beneath it: three small viewports get lines
    // under the first and second.
    for (int i = 1; i < n; ++i) {
        const Rect& small = m_rects[static_cast<std::size_t>(i)];
        glVertex2i(small.left, small.bottom);
        glVertex2i(small.right, small.bottom);
    }
    glEnd();
    glLineWidth(1);
}

void CKEView::DrawCaption() {
    SetCaptionViewport();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // These turns stand outside the push below, so they remain in the matrix after the call, while
    // the shift to the left is undone.
    glRotated(3, 0, 0, 1);
    glRotated(3, 1, 0, 0);
    if (OutlineFont() == 0)
        return;
    glPushMatrix();
    glTranslated(-1, 0, 0);
    const auto elapsed = Since(m_startTick);
    // Blue for the first 10 seconds, then green, red from 20 and yellow from 30. With no time
    // elapsed the clock is started here.
    if (elapsed > Milliseconds{30000})
        glColor3f(1, 1, 0);
    else if (elapsed > Milliseconds{20000})
        glColor3f(1, 0, 0);
    else if (elapsed > Milliseconds{10000})
        glColor3f(0, 1, 0);
    else if (elapsed > Milliseconds{0})
        glColor3f(0, 0, 1);
    else
        m_startTick = Now();
    // Cut to five characters, so at most two digits of the model show: 123 gives "KEP12".
    const std::string text = fmt::sprintf("KEP%d", m_document.Settings().model).substr(0, 5);
    glPushAttrib(GL_LIST_BIT);
    // Each byte of the text is added to this base and calls the list of that number, so the
    // character code picks the glyph. The attribute push keeps the base from leaking into other
    // list calls.
    glListBase(OutlineFont());
    glCallLists(static_cast<GLsizei>(text.size()), GL_UNSIGNED_BYTE, text.data());
    glPopAttrib();
    glPopMatrix();
    glFlush();
}

}  // namespace kep
