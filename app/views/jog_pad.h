// A jog pad of eight arrows round a button for Z. While a square is held the stage moves; letting
// go, or leaving the square, stops it. The left button moves fast, the right one slowly.
#pragma once

#include <QRect>
#include <QWidget>
#include <vector>

#include "app/ui/views/view.h"

namespace kep {

enum class JogSpeed;
class CKEDoc;

struct PadMove {
    int axis;
    int direction;
    JogSpeed speed;

    bool operator==(const PadMove&) const = default;
};

/// Where the centre square of the pad beside the read-out has its top left corner.
inline constexpr QPoint kDockedJogPadCentre{30, 35};

/// The squares round a centre square whose top left corner is `centre`: the arrows from the
/// right one anticlockwise, then the centre.
QRect JogPadSquare(int button, QPoint centre = kDockedJogPadCentre);
/// What holding the square starts. The centre moves Z down with the left button and up with the
/// right one, fast either way.
std::vector<PadMove> JogPadMoves(int button, bool slow);

class CMoveView : public QWidget, public View {
public:
    /// `centre`: the top left corner of the centre square.
    explicit CMoveView(CKEDoc& document, QPoint centre = kDockedJogPadCentre);

    QWidget& Widget() override { return *this; }
    /// The square held, or -1.
    int Pressed() const { return m_pressed; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    /// Eight on a machine of two axes, which has no centre square.
    int ButtonCount() const;
    bool Running() const;

    QRect Square(int button) const { return JogPadSquare(button, m_centre); }

    CKEDoc& m_document;
    QPoint m_centre;
    int m_pressed = -1;
    bool m_leftHeld = false;
    bool m_rightHeld = false;
};

}  // namespace kep
