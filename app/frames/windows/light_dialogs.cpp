/*
 * Builds three light windows whose sliders are bound to level arrays or to a common level. In the
 * two windows with plain rows, a change is sent to the light and the levels are then read back, so
 * the sliders end up showing what is reported for the light. The quadrant window instead leaves
 * the single levels to its ring controls and passes its common level through a sender that can
 * throttle.
 */
#include "app/frames/windows/light_dialogs.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/frames/machine/lights.h"
#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"

namespace kep {
namespace {

// Row order ties these two arrays together, along with the operator's names in the settings and
// the first entries of m_levels; a change of order has to be made in all of them.
constexpr std::array kPlainLights{LightChannel::Top, LightChannel::Bottom, LightChannel::Auxiliary};
constexpr std::array kPlainNames{Id::Coaxis, Id::Back, Id::Surface};

LightingSettings& Lighting() {
    return App().Settings().lighting;
}

constexpr int kPlainRows = static_cast<int>(kPlainLights.size());

/// A slider from 0 to the light scale, with the level beside it. The operator names the channels
/// in the settings, in the order of the rows.
form::Slider LightRow(int row, int& level) {
    // Given as a function, so the name is looked up in the settings when the text is asked for.
    // The row is captured by value because the parameter is gone by then.
    const Phrase name{[row] { return App().Settings().lighting.sources[row]; }};
    form::Slider slider{name, level, 0, form::Amount{[] { return LightScale(App().Settings()); }}};
    // Segments are numbered from 1 after the three plain rows: row 3 is "Segment1" and row 7 is
    // "Segment5".
    slider.Named(row < kPlainRows ? Phrase{kPlainNames[row]}
                                  : Phrase{fmt::format("Segment{}", row - kPlainRows + 1)});
    return slider;
}

bool Fitted(LightChannel channel) {
    const CMotion& motion = App().Motion();
    switch (channel) {
    case LightChannel::Top: return motion.IfLightTop();
    case LightChannel::Bottom: return motion.IfLightBot();
    case LightChannel::Auxiliary: return motion.IfLightAux();
    }
    return false;
}

}  // namespace

CLightingDlg::CLightingDlg() : ToolWindow{Id::Lighting, DialogButtons::None} {
    SetLayout(Form{Each(kPlainRows, [this](int row) {
        const LightChannel channel = kPlainLights[row];
        return LightRow(row, m_levels[row])
            .EnabledIf([channel] { return Fitted(channel); })
            .OnChange([this, row, channel] {
                // The new level must be sent before Reload, which overwrites m_levels; the other
                // way round the user's move would be lost.
                SetLightLevel(channel, m_levels[row]);
                Reload();
                RefreshLightPane();
            });
    })});
}

void CLightingDlg::Reload() {
    for (int row = 0; row < kPlainRows; ++row)
        m_levels[row] = GetLightLevel(kPlainLights[row]);
    Refresh();
}

CMultiLightDlg::CMultiLightDlg() : ToolWindow{Id::Lighting, DialogButtons::None} {
    SetLayout(Form{
        Each(kPlainRows,
             [this](int row) {
                 return LightRow(row, m_levels[row]).OnChange([this, row] {
                     SetLightLevel(kPlainLights[row], m_levels[row]);
                     Reload();
                     RefreshLightPane();
                 });
             }),
        Each(kSegments,
             [this](int segment) {
                 const int row = kPlainRows + segment;
                 // Rows beyond the controller's segments are hidden: with a total of 4, segments 0
                 // to 3 show and segment 4 does not.
                 return LightRow(row, m_levels[row])
                     .ShownIf([segment] { return App().Motion().GetLightQuadTotal() > segment; })
                     .OnChange([this, row, segment] {
                         App().Motion().SetLightQuad(segment, m_levels[row]);
                         Reload();
                     });
             }),
    });
}

void CMultiLightDlg::Reload() {
    for (int row = 0; row < kPlainRows; ++row)
        m_levels[row] = GetLightLevel(kPlainLights[row]);
    // Hidden segments are read as well, so the whole array is refreshed whatever the controller
    // has.
    for (int segment = 0; segment < kSegments; ++segment)
        m_levels[kPlainRows + segment] = App().Motion().GetLightQuad(segment);
    Refresh();
}

CQuadLightDlg::CQuadLightDlg() : ToolWindow{"Quad Light", DialogButtons::None} {
    using quadrants::kMostLevel;
    SetLayout(Column{
        m_ring.Layout().ShownIf([this] { return !IsFolded(); }),
        Row{
            CommonLevelControls(
                m_common, m_commonText, kMostLevel, ArrowEnds::GoRound,
                [this] { CommonToAll(true); }, [this] { CommonToAll(false); })
                .EnabledIf([] { return QuadrantControls::IsCommon(); }),
            Button(Phrase{[this] { return IsFolded() ? std::string{"S"} : std::string{"R"}; }},
                   [this] { ToggleSize(); })
                .Named("Size"),
        },
    });
}

bool CQuadLightDlg::IsFolded() const {
    // Folding is kept in the settings, not in the window, so it outlasts this object.
    return Lighting().lightDlgSize > 0;
}

void CQuadLightDlg::Reload() {
    m_ring.Load();
    // The first quadrant speaks for the ring here, even if the others differ. The ring has to be
    // loaded first.
    m_common = m_ring.Levels()[0];
    m_commonText = std::to_string(m_common);
    Refresh();
}

void CQuadLightDlg::CommonToAll(bool throttled) {
    m_common = std::clamp(m_common, 0, quadrants::kMostLevel);
    m_ring.SetAll(m_common);
    // The text follows the slider on throttled calls; on the others it is left as it stands.
    if (throttled)
        m_commonText = std::to_string(m_common);
    // A throttled send needs a window to work with, so without one the levels go out at once. The
    // lambda reads the ring when it runs, so a delayed send carries the levels of that moment.
    if (throttled && Window())
        m_sender.Send(*Window(), [this] { m_ring.SendAll(); });
    else
        m_sender.SendNow([this] { m_ring.SendAll(); });
}

void CQuadLightDlg::ToggleSize() {
    int& size = Lighting().lightDlgSize;
    size = size > 0 ? 0 : 1;
    // Folded, only the common level is left to set.
    if (size > 0)
        Lighting().lightDlgType = 1;
    Refresh();
    // The height is fitted after the refresh, once the ring has been shown or hidden.
    FitHeight();
}

}  // namespace kep
