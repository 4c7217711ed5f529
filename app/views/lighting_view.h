// The compact light panel beside the live image: the top, bottom and auxiliary light, each a
// slider and a number with arrows. Every change goes to the light controller at once, and to the
// camera too when the camera drives lights of its own.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <array>
#include <optional>
#include <string>

#include "app/frames/machine/lights.h"
#include "app/ui/views/form_view.h"

namespace kep {

class CKEDoc;

/// The number at the start of the text, 0 when there is none, within 0 and `most`.
int LightLevelFromText(const std::string& text, int most);

/// A drag or a row of edits of a light ends when nothing has changed for a quarter of a second;
/// a controller that hands the joystick to the mouse then gets it back.
class LightDragEnd {
public:
    ~LightDragEnd();
    void Note(QWidget& owner);

private:
    void OnQuiet();

    QPointer<QTimer> m_quiet;
    QElapsedTimer m_lastChange;
};

/// The cursor and page keys move none of a light panel's sliders and numbers: there they only jog
/// the stage, on every controller that does not jog by itself, whatever the main window offers.
class JogKeysOnly : public QObject {
public:
    void Watch(QWidget& panel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_panel;
};

class CLightingView : public FormView {
public:
    explicit CLightingView(CKEDoc& document);

    QWidget& Widget() override;

    void OnUpdate(Hint hint, const std::optional<CHint>& lines) override;

private:
    /// The channel maximum, brought within 20 and 100 in the settings too.
    int Scale() const;
    bool Fitted(LightChannel channel) const;
    void Load() override;

    CKEDoc& m_document;
    std::array<int, 3> m_levels{};
    std::array<std::string, 3> m_texts{"0", "0", "0"};
    LightDragEnd m_dragEnd;
    JogKeysOnly m_jogKeys;
};

}  // namespace kep
