/*
 * Builds the light panel as a declarative form whose handlers send each change on to the lights.
 * The top and bottom levels go out directly, while the common ring level passes through a sender
 * that can hold it back. Load reads the levels back into the members the controls are bound to.
 */
#include "app/views/light_quad_view.h"

#include <fmt/format.h>

#include <QWidget>
#include <algorithm>

#include "app/document/document.h"
#include "app/frames/machine/lights.h"
#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "devbase/motion/motion.h"

namespace kep {

CLightQuadView::CLightQuadView(CKEDoc& document) : m_document{document} {
    using quadrants::kMostLevel;
    const form::Amount most{[this] { return Scale(); }};
    // Builds the row for one light. The handlers keep references to level and text, so both must
    // be members that live as long as the form; a local variable would dangle. The source number
    // counts from 0, the field name from 1: source 0 gives Level1.
    const auto plain = [&](LightChannel channel, int& level, std::string& text, int source) {
        return Row{
            Label(
                Phrase{[this, source] { return m_document.Settings().lighting.sources[source]; }}),
            Slider(channel == LightChannel::Top ? Id::Coaxis : Id::Back, level, 0, most)
                .Shows("")
                .Unlabelled()
                .OnChange([this, channel, &level] {
                    SetLightLevel(channel, level);
                    m_dragEnd.Note(Widget());
                }),
            Field(Phrase{fmt::format("Level{}", source + 1)}, text)
                .Spin(0, most)
                .Width(5)
                .Unlabelled()
                .OnChange([this, channel, &text] {
                    SetLightLevel(channel, LightLevelFromText(text, Scale()));
                    m_dragEnd.Note(Widget());
                }),
        }
            .ShownIf([channel] {
                const CMotion& motion = App().Motion();
                return channel == LightChannel::Top ? motion.IfLightTop() : motion.IfLightBot();
            });
    };
    SetLayout(Column{
        plain(LightChannel::Top, m_top, m_topText, 0),
        plain(LightChannel::Bottom, m_bottom, m_bottomText, 1),
        m_ring.Layout().ShownIf(
            [this] { return m_document.Settings().lighting.lightDlgSize <= 0; }),
        CommonLevelControls(
            m_common, m_commonText, kMostLevel, ArrowEnds::Stop,
            [this] {
                m_ring.SetAll(m_common);
                m_commonText = std::to_string(m_common);
                // The function passed on reads m_ring when it runs, so a delayed send carries the
                // latest levels.
                m_sender.Send(Widget(), [this] { m_ring.SendAll(); });
                m_dragEnd.Note(Widget());
            },
            [this] {
                m_ring.SetAll(m_common);
                m_sender.SendNow([this] { m_ring.SendAll(); });
            })
            .ShownIf([] { return QuadrantControls::IsCommon(); }),
    });
}

QWidget& CLightQuadView::Widget() {
    QWidget& widget = FormView::Widget();
    // The handlers above call Widget() on each change, so Watch runs repeatedly for the same
    // widget.
    m_jogKeys.Watch(widget);
    return widget;
}

int CLightQuadView::Scale() const {
    return LightScale(m_document.Settings());
}

void CLightQuadView::OnUpdate(Hint, const std::optional<CHint>&) {
    Reload();
}

void CLightQuadView::Load() {
    Scale();
    m_top = GetLightLevel(LightChannel::Top);
    m_bottom = GetLightLevel(LightChannel::Bottom);
    // Taken from the levels just read, so slider and number agree after a reload.
    m_topText = std::to_string(m_top);
    m_bottomText = std::to_string(m_bottom);
    // A held send still has to read m_ring; reloading the ring now could replace the levels it is
    // about to send.
    if (m_sender.IsHolding())
        return;
    m_ring.Load();
}

}  // namespace kep
