/*
 * Edits a light of eight sections through a clickable diagram, level fields and a common slider.
 * Levels and ring bits are held in two arrays indexed by section; painting reads them, input
 * changes them, and they are then packed and sent to the motion controller. Section mode allows
 * single changes, while Ring mode evens out all sections and leaves the common level to set.
 * Reload fills the arrays from the controller.
 */
#include "app/frames/windows/ring_light_dialog.h"

#include <algorithm>
#include <cmath>

#include "app/frames/machine/quadrant_controls.h"
#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "devbase/motion/motion.h"
#include "platform/drawing/canvas.h"
#include "platform/drawing/pen.h"

namespace kep {
namespace {

constexpr int kOuterRadius = 92;
constexpr int kHubRadius = 15;
constexpr int kRingRadius = 8;
// The four ring centres lie 25, 43, 61 and 79 pixels out. With a radius of 8 the innermost circle
// clears the hub of 15 and the outermost ends at 87, inside the outer 92.
constexpr int kFirstRing = 25;
constexpr int kRingSpacing = 18;
/// The diagonals' angle as the diagram has always drawn it.
constexpr double kDiagonal = 0.785;
constexpr Color kLit{255, 255, 0};

int& FoldSetting() {
    // The quadrant light window uses this same setting, so folding one of them also decides how
    // the other opens.
    return App().Settings().lighting.lightDlgSize;
}

Point Middle(Size area) {
    return {area.width / 2, area.height / 2};
}

Rect Circle(Point centre, int radius) {
    return {centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius};
}

Color LevelColor(int level) {
    // Zero stands apart as a dark 105; from level 1 on, red runs from 128 to 128 + 127 = 255,
    // which just fits the byte.
    return {static_cast<std::uint8_t>(level == 0 ? 105 : 128 + level / 2), 0, 0};
}

}  // namespace

CQuadLightingDlg::CQuadLightingDlg() : ToolWindow{"Quad Lighting", DialogButtons::None} {
    const auto field = [this](int section) {
        return SectionLevelField(section, m_levels[section], kMostLevel,
                                 [this, section] { SendSection(section); })
            .EnabledIf([this] { return m_mode == SectionMode; });
    };
    // 192 pixels, which leaves 4 on each side of the outer circle.
    const int side = 2 * kOuterRadius + 8;
    const form::Item diagram =
        Painted("Rings", {side, side}, [this](Canvas& canvas) { Paint(canvas); })
            .OnPress([this](Point at, Size size) { Click(at, size, true); })
            .OnRightPress([this](Point at, Size size) { Click(at, size, false); })
            .OnWheel([this](Point at, Size size, int delta) { Wheel(at, size, delta); });
    // Choosing Ring runs EnterRingMode, but choosing Section has no handler here, so section
    // editing goes on from the evened levels and rings.
    SetLayout(Column{
        Column{
            AroundTheRing(field, diagram),
            Row{
                Radio("Section", m_mode, SectionMode),
                Radio("Ring", m_mode, RingMode).OnChange([this] { EnterRingMode(); }),
            },
        }
            .ShownIf([] { return FoldSetting() <= 0; }),
        Row{
            CommonLevelControls(
                m_common, m_commonText, kMostLevel, ArrowEnds::GoRound,
                [this] { CommonToAll(true); }, [this] { CommonToAll(false); })
                .EnabledIf([this] { return m_mode == RingMode; }),
            Button(Phrase{[] { return std::string{FoldSetting() > 0 ? "S" : "R"}; }},
                   [this] { ToggleSize(); })
                .Named("Size"),
        },
    });
}

bool CQuadLightingDlg::IsFolded() const {
    return FoldSetting() > 0;
}

void CQuadLightingDlg::Reload() {
    const CMotion& motion = App().Motion();
    for (int section = 0; section < kSections; ++section) {
        const int value = motion.GetLightQuad(section);
        // Undoes SegmentValue: 1480 is 200 + 256 * 5, so the level is 200 and the ring bits are 5,
        // rings 0 and 2. Bits above the four rings are dropped.
        m_levels[section] = value & 0xFF;
        m_rings[section] = (value >> 8) & kAllRings;
    }
    m_common = m_levels[0];
    m_commonText = std::to_string(m_levels[0]);
    // A window that was left folded opens folded, where only the common level can be set.
    if (!m_loaded && IsFolded())
        EnterRingMode();
    // Entering Ring mode overwrites the sections and sends them, so it may happen on the first
    // load alone; later reloads just read.
    m_loaded = true;
    Refresh();
}

Point CQuadLightingDlg::RingCentre(Size area, int section, int ring) {
    const Point centre = Middle(area);
    const double d = kFirstRing + kRingSpacing * ring;
    const double across = d * std::cos(kDiagonal), down = d * std::sin(kDiagonal);
    const struct {
        double x, y;
    } offsets[kSections] = {{0, -d}, {across, -down}, {d, 0},  {across, down},
                            {0, d},  {-across, down}, {-d, 0}, {-across, -down}};
    // The table runs clockwise from the top with y growing downwards, the same numbering as
    // SectionAt. In a 192 pixel diagram, section 2, ring 1 lies at (96 + 43, 96) = (139, 96).
    const auto [dx, dy] = offsets[section];
    return {static_cast<int>(centre.x + dx), static_cast<int>(centre.y + dy)};
}

std::optional<int> CQuadLightingDlg::SectionAt(Size area, Point at) {
    const Point centre = Middle(area);
    const double dx = at.x - centre.x, dy = at.y - centre.y;
    const double distance = std::hypot(dx, dy);
    // The hub and everything beyond the outer circle belong to no section, and clicks and wheel
    // turns there change nothing unless a ring is hit.
    if (distance < kHubRadius || distance > kOuterRadius)
        return std::nullopt;
    // Clockwise from the top, in eighths of a turn.
    const double turn = std::atan2(dx, -dy) / (2 * std::acos(-1.0)) * kSections;
    // Adding 0.5 centres each section on its direction. The angle is negative on the left half and
    // % keeps the sign, hence the second step: straight left gives -2, then (-2 + 8) % 8 = 6.
    return (static_cast<int>(std::floor(turn + 0.5)) % kSections + kSections) % kSections;
}

void CQuadLightingDlg::Paint(Canvas& canvas) const {
    const Size area = canvas.DeviceSize();
    const Point centre = Middle(area);
    canvas.SetPen(Pen{kBlack});
    canvas.SetBrush(Brush{kWhite});
    canvas.Ellipse(Circle(centre, kOuterRadius));
    canvas.Ellipse(Circle(centre, kHubRadius));
    for (int section = 0; section < kSections; ++section) {
        canvas.SetBrush(Brush{LevelColor(m_levels[section])});
        for (int ring = 0; ring < kRings; ++ring) {
            // Ring n is bit n of the section's value. The fill shows the level and the outline
            // shows lit or dark, so a dark ring still carries its section's level colour.
            const bool lit = (m_rings[section] >> ring) & 1;
            canvas.SetPen(Pen{lit ? kLit : kBlack, 2});
            canvas.Ellipse(Circle(RingCentre(area, section, ring), kRingRadius));
        }
    }
}

void CQuadLightingDlg::Click(Point at, Size area, bool left) {
    if (m_mode != SectionMode)
        return;
    bool hit = false;
    for (int section = 0; section < kSections; ++section) {
        for (int ring = 0; ring < kRings; ++ring) {
            const Point c = RingCentre(area, section, ring);
            if (std::abs(at.x - c.x) >= kRingRadius || std::abs(at.y - c.y) >= kRingRadius)
                continue;
            hit = true;
            if (left) {
                m_rings[section] ^= 1 << ring;
            } else {
                // Each section flips its own bit, so sections that differed in this ring still
                // differ afterwards.
                for (int& rings : m_rings)
                    rings ^= 1 << ring;
            }
        }
    }
    // Elsewhere in a section, all its rings at once.
    if (!hit) {
        const auto section = SectionAt(area, at);
        if (!section)
            return;
        m_rings[*section] = left ? kAllRings : 0;
    }
    // A right click may have changed all eight sections, so all are sent.
    SendAll();
}

void CQuadLightingDlg::Wheel(Point at, Size area, int delta) {
    if (m_mode != SectionMode)
        return;
    const auto section = SectionAt(area, at);
    if (!section)
        return;
    StepByWheel(m_levels[*section], delta, kMostLevel);
    SendSection(*section);
}

// Level and ring bits travel in one value, so a change of level sends the section's rings along
// with it.
void CQuadLightingDlg::SendSection(int section) {
    App().Motion().SetLightQuad(section, SegmentValue(m_levels[section], m_rings[section]));
}

void CQuadLightingDlg::SendAll() {
    for (int section = 0; section < kSections; ++section)
        App().Motion().SetLightQuad(section, SegmentValue(m_levels[section], m_rings[section]));
}

void CQuadLightingDlg::EnterRingMode() {
    m_mode = RingMode;
    // The first section's level becomes the common one. The other sections' levels and the ring
    // pattern are overwritten and do not come back on leaving Ring mode.
    m_common = m_levels[0];
    m_commonText = std::to_string(m_common);
    m_levels.fill(m_common);
    m_rings.fill(kAllRings);
    m_sender.SendNow([this] { SendAll(); });
}

void CQuadLightingDlg::CommonToAll(bool throttled) {
    m_common = std::clamp(m_common, 0, kMostLevel);
    // The ring bits are left alone, as entering Ring mode has already switched them all on.
    m_levels.fill(m_common);
    if (throttled)
        m_commonText = std::to_string(m_common);
    // Without a window there is nothing to throttle against, so the values go out at once. SendAll
    // reads the arrays when it runs, so a delayed send takes the latest level.
    if (throttled && Window())
        m_sender.Send(*Window(), [this] { SendAll(); });
    else
        m_sender.SendNow([this] { SendAll(); });
}

void CQuadLightingDlg::ToggleSize() {
    int& folded = FoldSetting();
    // Unfolding leaves the mode as it is, so the window comes back in Ring mode.
    folded = folded > 0 ? 0 : 1;
    // Folded, only the common level is left to set.
    if (folded > 0)
        EnterRingMode();
    Refresh();
    FitHeight();
}

}  // namespace kep
