#include "app/views/light_quad_view.h"

#include <fmt/format.h>

#include <QWidget>
#include <algorithm>

#include "app/document/document.h"
#include "app/frames/machine/lights.h"
#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "devbase/motion/motion.h"
#include "platform/drawing/canvas.h"

namespace kep {
namespace {

constexpr int kClickStep = 10;
constexpr int kWheelStep = 5;

/// Where each section's level stands around the ring, clockwise from the top.
constexpr Point kSectionCells[quadrants::kSections] = {{1, 0}, {2, 0}, {2, 1}, {2, 2},
                                                        {1, 2}, {0, 2}, {0, 1}, {0, 0}};

Point Middle(Size area) {
    return {area.width / 2, area.height / 2};
}

}  // namespace

CLightQuadView::CLightQuadView(CKEDoc& document) : m_document{document} {
    using quadrants::kMostLevel;
    LightingSettings& lighting = m_document.Settings().lighting;
    m_segments = quadrants::SegmentMap(lighting.lightDlgShape);
    const form::Amount most{[this] { return Scale(); }};
    const auto plain = [&](LightChannel channel, int& level, std::string& text, int source) {
        return Row{
            Label(Phrase{[this, source] { return m_document.Settings().lighting.sources[source]; }}),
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
    const auto level = [this](int section) {
        return Field(fmt::format("Section{}", section), m_levels[section])
            .Spin(0, kMostLevel)
            .Wraps()
            .Width(5)
            .Unlabelled()
            .ShownIf([this, section] {
                return quadrants::UsesSection(m_document.Settings().lighting.lightDlgShape,
                                              section);
            })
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
                           quadrants::PaintRing(canvas, Middle(canvas.DeviceSize()),
                                                m_document.Settings().lighting.lightDlgShape,
                                                IsCommon(), m_levels);
                       })
            .OnPress([this](Point at, Size size) { Click(at, size, true); })
            .OnRightPress([this](Point at, Size size) { Click(at, size, false); })
            .OnWheel([this](Point at, Size size, int delta) { Wheel(at, size, delta); })
            .OnDoubleClick([this](Point at, Size size) { DoubleClick(at, size); });
    };
    SetLayout(Column{
        plain(LightChannel::Top, m_top, m_topText, 0),
        plain(LightChannel::Bottom, m_bottom, m_bottomText, 1),
        Grid{
            Row{cell(0, 0), cell(1, 0), cell(2, 0)},
            Row{cell(0, 1), cell(1, 1), cell(2, 1)},
            Row{cell(0, 2), cell(1, 2), cell(2, 2)},
        }
            .ShownIf([this] { return m_document.Settings().lighting.lightDlgSize <= 0; }),
        Row{
            Slider("Level", m_common, 0, kMostLevel)
                .Shows("")
                .Unlabelled()
                .OnChange([this] {
                    m_levels.fill(m_common);
                    m_commonText = std::to_string(m_common);
                    m_sender.Send(Widget(), [this] { SendCommon(); });
                    m_dragEnd.Note(Widget());
                }),
            Field("Common", m_commonText)
                .Spin(0, kMostLevel)
                .Width(5)
                .Unlabelled()
                .OnChange([this] {
                    m_common = LightLevelFromText(m_commonText, kMostLevel);
                    m_levels.fill(m_common);
                    m_sender.SendNow([this] { SendCommon(); });
                }),
        }
            .ShownIf([this] { return IsCommon(); }),
    });
}

int CLightQuadView::Scale() const {
    return LightScale(m_document.Settings());
}

bool CLightQuadView::IsCommon() const {
    return m_document.Settings().lighting.lightDlgType > 0;
}

void CLightQuadView::SendSection(int section) {
    App().Motion().SetLightQuad(m_segments[section], m_levels[section]);
}

void CLightQuadView::SendCommon() {
    CMotion& motion = App().Motion();
    for (int segment = 0; segment < 4; ++segment)
        motion.SetLightQuad(segment, m_levels[segment]);
}

void CLightQuadView::Click(Point at, Size area, bool raise) {
    if (IsCommon())
        return;
    const int shape = m_document.Settings().lighting.lightDlgShape;
    if (const auto section = quadrants::SectionAt(Middle(area), at, shape)) {
        int& level = m_levels[*section];
        level = std::clamp(level + (raise ? kClickStep : -kClickStep), 0, quadrants::kMostLevel);
        SendSection(*section);
    }
}

void CLightQuadView::Wheel(Point at, Size area, int delta) {
    if (IsCommon())
        return;
    const int shape = m_document.Settings().lighting.lightDlgShape;
    if (const auto section = quadrants::SectionAt(Middle(area), at, shape)) {
        int& level = m_levels[*section];
        level += delta > 0 ? kWheelStep : -kWheelStep;
        if (level > quadrants::kMostLevel)
            level = 0;
        else if (level < 0)
            level = quadrants::kMostLevel;
        SendSection(*section);
    }
}

void CLightQuadView::DoubleClick(Point at, Size area) {
    if (!quadrants::InHub(Middle(area), at))
        return;
    int& type = m_document.Settings().lighting.lightDlgType;
    type = type > 0 ? 0 : 1;
}

void CLightQuadView::OnUpdate(Hint, const std::optional<CHint>&) {
    Reload();
}

void CLightQuadView::Load() {
    Scale();
    m_top = GetLightLevel(LightChannel::Top);
    m_bottom = GetLightLevel(LightChannel::Bottom);
    m_topText = std::to_string(m_top);
    m_bottomText = std::to_string(m_bottom);
    if (m_sender.IsHolding())
        return;
    const CMotion& motion = App().Motion();
    for (int section = 0; section < quadrants::kSections; ++section)
        m_levels[section] = motion.GetLightQuad(m_segments[section]);
}

}  // namespace kep
