/*
 * Each of the three lights has a slider and a number field, both of which end in SetLightLevel, a
 * refresh of the light dialog and a note to LightDragEnd. That note starts a timer which, once the
 * edits have paused, takes the mouse and the joystick back on certain controllers. Load runs the
 * other way and fills the levels and their texts from the lights. Widget() also sets up the filter
 * that keeps the cursor keys from the panel.
 */
#include "app/views/lighting_view.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>
#include <cctype>

#include "app/document/document.h"
#include "app/frames/machine/lights.h"
#include "app/frames/main_frame.h"
#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "app/ui/cursor_keys.h"
#include "devbase/motion/motion.h"

namespace kep {
namespace {

// Serves both as the timer's period and as the pause that it looks for.
constexpr int kQuietMs = 250;
/// The controllers whose joystick must be switched off again after the panel took the mouse.
constexpr int kFirstStickType = 40;
constexpr int kLastStickType = 49;
/// The controllers from which the panels leave the cursor and page keys unheard.
constexpr int kFirstSelfJoggingType = 30;

// Indexed by the numeric value of LightChannel, like m_levels, m_texts and the light sources in
// the settings, so all four must keep one order.
constexpr std::array kNames{Id::Coaxis, Id::Back, Id::Surface};

}  // namespace

int LightLevelFromText(const std::string& text, int most) {
    int value = 0;
    for (const char c : text) {
        // The cast matters because isdigit is undefined for a negative char.
        if (!std::isdigit(static_cast<unsigned char>(c)))
            break;
        // The cap keeps the next multiplication by ten within an int, however many digits are
        // typed. With a most of 100, "75%" gives 75, "250" gives 100 and "-5" gives 0.
        value = std::min(value * 10 + (c - '0'), 1'000'000);
    }
    return std::clamp(value, 0, most);
}

CLightingView::CLightingView(CKEDoc& document) : m_document{document} {
    const auto channel = [this](LightChannel which) {
        const auto index = static_cast<std::size_t>(which);
        const Phrase label{[this, index] {
            const std::string& name = m_document.Settings().lighting.sources[index];
            return name.empty() ? std::string{} : name.substr(0, 1);
        }};
        // A function rather than a number, so the limit can follow a scale that changes in the
        // settings.
        const form::Amount most{[this] { return Scale(); }};
        return Row{
            Slider(label, m_levels[index], 0, most)
                .Shows("")
                .Named(kNames[index])
                .OnChange([this, which, index] {
                    SetLightLevel(which, m_levels[index]);
                    m_document.MainFrame().RefreshLightDialog();
                    m_dragEnd.Note(Widget());
                }),
            Field(kNames[index], m_texts[index])
                .Spin(0, most)
                .Width(3)
                .Unlabelled()
                .OnChange([this, which, index] {
                    SetLightLevel(which, LightLevelFromText(m_texts[index], Scale()));
                    m_document.MainFrame().RefreshLightDialog();
                    m_dragEnd.Note(Widget());
                }),
        }
            .ShownIf([this, which] { return Fitted(which); });
    };
    // The order of the rows on the panel, which is independent of the order in the arrays.
    SetLayout(Column{
        channel(LightChannel::Top),
        channel(LightChannel::Auxiliary),
        channel(LightChannel::Bottom),
    });
}

int CLightingView::Scale() const {
    return LightScale(m_document.Settings());
}

bool CLightingView::Fitted(LightChannel channel) const {
    const CMotion& motion = App().Motion();
    switch (channel) {
    case LightChannel::Top: return motion.IfLightTop();
    case LightChannel::Bottom: return motion.IfLightBot();
    case LightChannel::Auxiliary: return motion.IfLightAux() && motion.GetLightQuadTotal() >= 0;
    }
    return false;
}

void JogKeysOnly::Watch(QWidget& panel) {
    // Ahead of the main window's filter, which was installed before.
    if (!m_panel)
        qApp->installEventFilter(this);
    m_panel = &panel;
}

bool JogKeysOnly::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    // A key that nobody takes climbs from parent to parent; it counts once.
    QWidget* focus = m_panel ? m_panel->window()->focusWidget() : nullptr;
    // The filter hears the events of the whole application, so a key counts when it is addressed
    // to the focus widget and that widget is the panel or lies inside it.
    if (!IsCursorKey(key.key()) || !focus || watched != focus ||
        (focus != m_panel && !m_panel->isAncestorOf(focus)))
        return false;
    if (App().Motion().GetType() < kFirstSelfJoggingType)
        App().MainFrame().HandleJogKey(key);
    // The key is swallowed for every controller type, even where no jog was sent, so no slider or
    // number sees it.
    return true;
}

QWidget& CLightingView::Widget() {
    QWidget& widget = FormView::Widget();
    m_jogKeys.Watch(widget);
    return widget;
}

// The timer's callback holds a bare pointer to this object, so the timer must not outlive it. If
// the owner widget went first and took the timer along, the QPointer is null and the delete does
// nothing.
LightDragEnd::~LightDragEnd() {
    // The pane goes later than the panel.
    delete m_quiet;
}

void LightDragEnd::Note(QWidget& owner) {
    m_lastChange.start();
    if (!m_quiet) {
        m_quiet = new QTimer{&owner};
        m_quiet->setInterval(kQuietMs);
        QObject::connect(m_quiet, &QTimer::timeout, [this] { OnQuiet(); });
    }
    // A running timer is left alone and just the time of the last change moves on, so a long drag
    // costs no restarts.
    if (!m_quiet->isActive())
        m_quiet->start();
}

void LightDragEnd::OnQuiet() {
    // The timer repeats until a tick finds a long enough pause. With a last change 200 ms after
    // the start, the tick at 250 ms sees 50 ms and waits, and the one at 500 ms sees 300 ms and
    // ends the drag.
    if (m_lastChange.elapsed() <= kQuietMs)
        return;
    CMotion& motion = App().Motion();
    if (motion.GetType() >= kFirstStickType && motion.GetType() <= kLastStickType) {
        if (QWidget* grabber = QWidget::mouseGrabber())
            grabber->releaseMouse();
        motion.StickOff();
    }
    m_quiet->stop();
}

void CLightingView::OnUpdate(Hint, const std::optional<CHint>&) {
    Reload();
}

void CLightingView::Load() {
    // Called for its effect on the settings, which hold a maximum within its limits before the
    // levels are read.
    Scale();
    m_levels = {GetLightLevel(LightChannel::Top), GetLightLevel(LightChannel::Bottom),
                GetLightLevel(LightChannel::Auxiliary)};
    for (std::size_t i = 0; i < m_levels.size(); ++i)
        m_texts[i] = std::to_string(m_levels[i]);
}

}  // namespace kep
