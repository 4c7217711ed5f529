/*
 * Draws the pad and turns mouse presses on its squares into jogs of the stage. One table gives
 * each arrow its place and its axis directions, and a button's number is its index there, so
 * painting, hit testing and moving agree. A press records the square and the mouse button and
 * starts the jog; release or leaving the square stops it and clears that state. While one mouse
 * button is held, the other is ignored.
 */
#include "app/views/jog_pad.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <array>
#include <cmath>

#include "app/document/document.h"
#include "app/frames/main_frame.h"
#include "app/shell/main_app.h"
#include "devbase/motion/motion.h"
#include "engine/engine.h"

namespace kep {
namespace {

constexpr int kSide = 21;
// One more than the side, which leaves a pixel between squares, so no point lies in two of them.
constexpr int kStep = 22;
constexpr int kCentreButton = 8;
constexpr int kAllButtons = 9;
constexpr int kStopAll = -1;

struct Square {
    int dx, dy;  ///< in steps from the centre
    int x, y;    ///< the directions of the stage's X and Y
};
// Screen y grows downwards. In each row x is the opposite of dx and y equals dy: the right arrow
// drives X by -1, the lower one Y by +1.
constexpr std::array<Square, kCentreButton> kArrows{{
    {1, 0, -1, 0},
    {1, -1, -1, -1},
    {0, -1, 0, -1},
    {-1, -1, 1, -1},
    {-1, 0, 1, 0},
    {-1, 1, 1, 1},
    {0, 1, 0, 1},
    {1, 1, -1, 1},
}};

void DrawArrow(QPainter& painter, const QRect& square, int dx, int dy) {
    const QPointF centre = QRectF{square}.center();
    const double angle = std::atan2(dy, dx);
    // Turns a point given along and across the arrow into widget coordinates. For the upper arrow
    // (0, -1) the angle is -90 degrees, so the tip at (8, 0) lands 8 pixels above the centre.
    const auto at = [&](double along, double across) {
        return centre + QPointF{along * std::cos(angle) - across * std::sin(angle),
                                along * std::sin(angle) + across * std::cos(angle)};
    };
    QPainterPath arrow;
    arrow.moveTo(at(8, 0));
    arrow.lineTo(at(-6, 5));
    arrow.lineTo(at(-6, -5));
    arrow.closeSubpath();
    painter.fillPath(arrow, QColor{0, 0, 128});
}

}  // namespace

QRect JogPadSquare(int button, QPoint centre) {
    // The centre's number is one past the end of kArrows, so it must be tested before the table is
    // read. Button 1 round (30, 35) gets its corner at (52, 13).
    const QPoint offset = button == kCentreButton
                              ? QPoint{}
                              : QPoint{kArrows[button].dx * kStep, kArrows[button].dy * kStep};
    return {centre + offset, QSize{kSide, kSide}};
}

std::vector<PadMove> JogPadMoves(int button, bool slow) {
    if (button == kCentreButton)
        return {{kAxisZ, slow ? 1 : -1, JogSpeed::High}};
    const JogSpeed speed = slow ? JogSpeed::Fine : JogSpeed::High;
    // A diagonal arrow yields two moves, X before Y, at the same speed; a straight one yields a
    // single move.
    std::vector<PadMove> moves;
    if (kArrows[button].x != 0)
        moves.push_back({kAxisX, kArrows[button].x, speed});
    if (kArrows[button].y != 0)
        moves.push_back({kAxisY, kArrows[button].y, speed});
    return moves;
}

CMoveView::CMoveView(CKEDoc& document, QPoint centre) : m_document{document}, m_centre{centre} {
    setObjectName("JogPad");
    setAutoFillBackground(true);
}

int CMoveView::ButtonCount() const {
    // The centre has the highest number, so a lower count drops it from painting and hit testing
    // alike.
    return m_document.Engine().GetAxes() > 2 ? kAllButtons : kCentreButton;
}

bool CMoveView::Running() const {
    return m_document.Engine().GetRunFlag();
}

void CMoveView::paintEvent(QPaintEvent*) {
    QPainter painter{this};
    for (int button = 0; button < ButtonCount(); ++button) {
        const QRect square = Square(button);
        painter.fillRect(square, palette().button());
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(square.adjusted(0, 0, -1, -1));
        painter.setRenderHint(QPainter::Antialiasing);
        if (button == kCentreButton)
            painter.fillRect(square.adjusted(6, 6, -6, -6), QColor{0, 0, 128});
        else
            DrawArrow(painter, square, kArrows[button].dx, kArrows[button].dy);
        // Switched off again so that the frame of the next square is drawn sharp.
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
    if (m_pressed >= 0) {
        // Combining with white inverts the colours of the held square; this comes last because it
        // works on what is already painted.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.fillRect(Square(m_pressed), Qt::white);
    }
}

void CMoveView::mousePressEvent(QMouseEvent* event) {
    const bool left = event->button() == Qt::LeftButton;
    if ((!left && event->button() != Qt::RightButton) || Running() ||
        (left ? m_rightHeld : m_leftHeld))
        return;
    m_pressed = -1;
    (left ? m_leftHeld : m_rightHeld) = true;
    for (int button = 0; button < ButtonCount(); ++button) {
        if (Square(button).contains(event->position().toPoint())) {
            m_pressed = button;
            update();
            break;
        }
    }
    // Comes before any jog starts, and also when the press missed the squares.
    if (CMotion* motion = m_document.Engine().Motion())
        motion->StickOff();
    if (m_pressed >= 0) {
        for (const PadMove& move : JogPadMoves(m_pressed, !left))
            App().MainFrame().StartJog(move.axis, move.direction, move.speed);
    }
}

void CMoveView::mouseReleaseEvent(QMouseEvent* event) {
    const bool left = event->button() == Qt::LeftButton;
    if ((!left && event->button() != Qt::RightButton) || (left ? m_rightHeld : m_leftHeld))
        return;
    // A jog that a run overtook is still stopped: nothing else would stop it.
    if (Running() && m_pressed < 0)
        return;
    if (m_pressed >= 0)
        App().MainFrame().StopJog(kStopAll);
    m_pressed = -1;
    (left ? m_leftHeld : m_rightHeld) = false;
    update();
}

void CMoveView::mouseMoveEvent(QMouseEvent* event) {
    if (m_pressed < 0 || Square(m_pressed).contains(event->position().toPoint()))
        return;
    App().MainFrame().StopJog(kStopAll);
    // The repaint is only queued here and runs after m_pressed is cleared, so the square is no
    // longer inverted. Moving back into it with the button still down does not restart the jog;
    // that takes a new press.
    update();
    m_pressed = -1;
    m_leftHeld = m_rightHeld = false;
}

void CMoveView::contextMenuEvent(QContextMenuEvent* event) {
    // The right button jogs slowly; it offers no menu.
    event->accept();
}

}  // namespace kep
