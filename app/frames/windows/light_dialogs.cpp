#include "app/frames/windows/light_dialogs.h"

#include <fmt/format.h>

#include <QWidget>
#include <algorithm>

#include "app/frames/machine/lights.h"
#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "app/views/lighting_view.h"
#include "platform/drawing/canvas.h"

namespace kep {
namespace {

constexpr std::array kPlainLights{LightChannel::Top, LightChannel::Bottom, LightChannel::Auxiliary};
constexpr std::array kPlainNames{Id::Coaxis, Id::Back, Id::Surface};

/// Where each section's level stands around the ring, clockwise from the top.
constexpr Point kSectionCells[quadrants::kSections] = {{1, 0}, {2, 0}, {2, 1}, {2, 2},
                                                       {1, 2}, {0, 2}, {0, 1}, {0, 0}};

LightingSettings& Lighting() {
    return App().Settings().lighting;
}

int StepRound(int level, int step, int most) {
    const int next = level + step;
    if (next > most)
        return 0;
    return next < 0 ? most : next;
}

constexpr int kPlainRows = static_cast<int>(kPlainLights.size());

/// A slider from 0 to the light scale, with the level beside it. The operator names the channels
/// in the settings, in the order of the rows.
form::Slider LightRow(int row, int& level) {
    const Phrase name{[row] { return App().Settings().lighting.sources[row]; }};
    form::Slider slider{name, level, 0, form::Amount{[] { return LightScale(App().Settings()); }}};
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
                SetLightLevel(channel, m_levels[row]);
                Reload();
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
                 });
             }),
        Each(kSegments,
             [this](int segment) {
                 const int row = kPlainRows + segment;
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
    for (int segment = 0; segment < kSegments; ++segment)
        m_levels[kPlainRows + segment] = App().Motion().GetLightQuad(segment);
    Refresh();
}

CQuadLightDlg::CQuadLightDlg() : ToolWindow{"Quad Light", DialogButtons::None} {
    using quadrants::kMostLevel;
    m_segments = quadrants::SegmentMap(Lighting().lightDlgShape);
    const auto level = [this](int section) {
        return Field(fmt::format("Section{}", section), m_levels[section])
            .Spin(0, kMostLevel)
            .Wraps()
            .Width(5)
            .Unlabelled()
            .ShownIf(
                [section] { return quadrants::UsesSection(Lighting().lightDlgShape, section); })
            .EnabledIf([this] { return !IsCommon(); })
            .OnChange([this, section] {
                m_levels[section] = std::clamp(m_levels[section], 0, kMostLevel);
                SendSection(section);
            });
    };
    const auto cell = [&](int column, int row) -> form::Item {
        for (int section = 0; section < quadrants::kSections; ++section) {
            if (kSectionCells[section] == Point{column, row})
                return level(section);
        }
        const Size area{2 * quadrants::kRingRadius + 20, 2 * quadrants::kRingRadius + 20};
        return Painted("Ring", area,
                       [this](Canvas& canvas) {
                           const Size size = canvas.DeviceSize();
                           quadrants::PaintRing(canvas, {size.width / 2, size.height / 2},
                                                Lighting().lightDlgShape, IsCommon(), m_levels);
                       })
            .OnPress([this](Point at, Size size) { Click(at, size, true); })
            .OnRightPress([this](Point at, Size size) { Click(at, size, false); })
            .OnWheel([this](Point at, Size size, int delta) { Wheel(at, size, delta); })
            .OnDoubleClick([this](Point at, Size size) { DoubleClick(at, size); });
    };
    SetLayout(Column{
        Grid{
            Row{cell(0, 0), cell(1, 0), cell(2, 0)},
            Row{cell(0, 1), cell(1, 1), cell(2, 1)},
            Row{cell(0, 2), cell(1, 2), cell(2, 2)},
        }
            .ShownIf([this] { return !IsFolded(); }),
        Row{
            Row{
                Slider("Level", m_common, 0, kMostLevel).Shows("").Unlabelled().OnChange([this] {
                    CommonToAll(true);
                }),
                Field("Common", m_commonText)
                    .Spin(0, kMostLevel)
                    .Width(5)
                    .Unlabelled()
                    .OnChange([this] {
                        m_common = LightLevelFromText(m_commonText, kMostLevel);
                        CommonToAll(false);
                    }),
            }
                .EnabledIf([this] { return IsCommon(); }),
            Button(Phrase{[this] { return IsFolded() ? std::string{"S"} : std::string{"R"}; }},
                   [this] { ToggleSize(); })
                .Named("Size"),
        },
    });
}

bool CQuadLightDlg::IsCommon() const {
    return Lighting().lightDlgType > 0;
}

bool CQuadLightDlg::IsFolded() const {
    return Lighting().lightDlgSize > 0;
}

void CQuadLightDlg::Reload() {
    CMotion& motion = App().Motion();
    for (int section = 0; section < quadrants::kSections; ++section)
        m_levels[section] = motion.GetLightQuad(m_segments[section]);
    m_common = m_levels[0];
    m_commonText = std::to_string(m_levels[0]);
    Refresh();
}

void CQuadLightDlg::SendSection(int section) {
    App().Motion().SetLightQuad(m_segments[section], m_levels[section]);
}

void CQuadLightDlg::SendAll() {
    CMotion& motion = App().Motion();
    for (int segment = 0; segment < 4; ++segment)
        motion.SetLightQuad(segment, m_levels[segment]);
}

void CQuadLightDlg::CommonToAll(bool throttled) {
    m_common = std::clamp(m_common, 0, quadrants::kMostLevel);
    m_levels.fill(m_common);
    if (throttled)
        m_commonText = std::to_string(m_common);
    if (throttled && Window())
        m_sender.Send(*Window(), [this] { SendAll(); });
    else
        m_sender.SendNow([this] { SendAll(); });
}

void CQuadLightDlg::Click(Point at, Size area, bool raise) {
    const Point centre{area.width / 2, area.height / 2};
    const auto section = quadrants::SectionAt(centre, at, Lighting().lightDlgShape);
    if (!section)
        return;
    int& level = m_levels[*section];
    level = std::clamp(level + (raise ? 10 : -10), 0, quadrants::kMostLevel);
    SendSection(*section);
}

void CQuadLightDlg::Wheel(Point at, Size area, int delta) {
    if (IsCommon())
        return;
    const Point centre{area.width / 2, area.height / 2};
    if (const auto section = quadrants::SectionAt(centre, at, Lighting().lightDlgShape)) {
        m_levels[*section] =
            StepRound(m_levels[*section], delta > 0 ? 5 : -5, quadrants::kMostLevel);
        SendSection(*section);
    }
}

void CQuadLightDlg::DoubleClick(Point at, Size area) {
    if (!quadrants::InHub({area.width / 2, area.height / 2}, at))
        return;
    int& type = Lighting().lightDlgType;
    type = type != 0 ? 0 : 1;
}

void CQuadLightDlg::ToggleSize() {
    int& size = Lighting().lightDlgSize;
    size = size > 0 ? 0 : 1;
    // Folded, only the common level is left to set.
    if (size > 0)
        Lighting().lightDlgType = 1;
    Refresh();
    if (QWidget* window = Window())
        window->adjustSize();
}

}  // namespace kep
