/*
 * Builds the level controls of a light from form items and keeps the levels they edit. The free
 * functions make single pieces with the limit as a parameter; the class ties them to a ring and
 * translates its sections to controller segments before sending. Ring and fields work on one level
 * array, and a change to a single section is sent at once. The form's callbacks point back into
 * the object, so it must outlive the form and not be moved.
 */
#include "app/frames/machine/quadrant_controls.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "app/ui/form/containers.h"
#include "app/ui/form/controls.h"
#include "app/views/lighting_view.h"
#include "devbase/motion/motion.h"
#include "platform/drawing/canvas.h"

namespace kep {
namespace {

using quadrants::kMostLevel;
using quadrants::kSections;

constexpr int kClickStep = 10;
constexpr int kSegments = 4;

LightingSettings& Lighting() {
    return App().Settings().lighting;
}

Point Middle(Size area) {
    return {area.width / 2, area.height / 2};
}

}  // namespace

// `common` and `text` are held by reference after the return, so they must live as long as the
// form. Dragging changes nothing in `text` here, so bringing the number up to date falls to
// `dragged`.
form::Item CommonLevelControls(int& common, std::string& text, int most, ArrowEnds ends,
                               std::function<void()> dragged, std::function<void()> typed) {
    form::Field number{"Common", text};
    number.Spin(0, most);
    if (ends == ArrowEnds::GoRound)
        number.Wraps();
    return form::Row{
        form::Slider("Level", common, 0, most).Shows("").Unlabelled().OnChange(std::move(dragged)),
        number.Width(5).Unlabelled().OnChange([&common, &text, most, typed = std::move(typed)] {
            common = LightLevelFromText(text, most);
            typed();
        }),
    };
}

form::Item SectionLevelField(int section, int& level, int most, std::function<void()> send) {
    return form::Field(fmt::format("Section{}", section), level)
        .Spin(0, most)
        .Wraps()
        .Width(5)
        .Unlabelled()
        .OnChange([&level, most, send = std::move(send)] {
            // Clamped before the send: with `most` at 100, an entry of 130 goes out as 100.
            level = std::clamp(level, 0, most);
            send();
        });
}

// Passing an end lands on the other end and drops the remainder: with `most` at 100, 98 goes up to
// 0, not 3, and 3 goes down to 100. Only the sign of `delta` counts.
void StepByWheel(int& level, int delta, int most) {
    constexpr int kWheelStep = 5;
    level += delta > 0 ? kWheelStep : -kWheelStep;
    if (level > most)
        level = 0;
    else if (level < 0)
        level = most;
}

form::Item AroundTheRing(const std::function<form::Item(int section)>& field, form::Item middle) {
    // Where each section's level stands, clockwise from the top.
    constexpr Point kCells[kSections] = {{1, 0}, {2, 0}, {2, 1}, {2, 2},
                                         {1, 2}, {0, 2}, {0, 1}, {0, 0}};
    const auto cell = [&](int column, int row) -> form::Item {
        // Cell (1, 1) is not in the table, so the search falls through to `middle`; cell (0, 0)
        // finds section 7.
        for (int section = 0; section < kSections; ++section) {
            if (kCells[section] == Point{column, row})
                return field(section);
        }
        return middle;
    };
    return form::Grid{
        form::Row{cell(0, 0), cell(1, 0), cell(2, 0)},
        form::Row{cell(0, 1), cell(1, 1), cell(2, 1)},
        form::Row{cell(0, 2), cell(1, 2), cell(2, 2)},
    };
}

// The shape is read once and the map is built from it, so `m_shape` must stay declared before
// `m_segments`.
QuadrantControls::QuadrantControls(bool clicksWhenCommon)
    : m_clicksWhenCommon{clicksWhenCommon},
      m_shape{Lighting().lightDlgShape},
      m_segments{quadrants::SegmentMap(m_shape)} {}

bool QuadrantControls::IsCommon() {
    return Lighting().lightDlgType > 0;
}

// Eight sections read four segments, so neighbours share one: with shape 0, sections 0 and 7 both
// read segment 1.
void QuadrantControls::Load() {
    const CMotion& motion = App().Motion();
    for (int section = 0; section < kSections; ++section)
        m_levels[section] = motion.GetLightQuad(m_segments[section]);
}

void QuadrantControls::SetAll(int level) {
    m_levels.fill(std::clamp(level, 0, kMostLevel));
}

// The index is a segment here, not a section, and bypasses the map. This relies on all levels
// being equal, as SetAll leaves them.
void QuadrantControls::SendAll() const {
    CMotion& motion = App().Motion();
    for (int segment = 0; segment < kSegments; ++segment)
        motion.SetLightQuad(segment, m_levels[segment]);
}

void QuadrantControls::SendSection(int section) const {
    App().Motion().SetLightQuad(m_segments[section], m_levels[section]);
}

form::Item QuadrantControls::Layout() {
    const auto field = [this](int section) {
        return SectionLevelField(section, m_levels[section], kMostLevel,
                                 [this, section] { SendSection(section); })
            .ShownIf(quadrants::UsesSection(m_shape, section))
            .EnabledIf([] { return !IsCommon(); });
    };
    const int side = 2 * quadrants::kRingRadius + 20;
    return AroundTheRing(
        field, form::Painted("Ring", {side, side},
                             [this](Canvas& canvas) {
                                 quadrants::PaintRing(canvas, Middle(canvas.DeviceSize()), m_shape,
                                                      IsCommon(), m_levels);
                             })
                   .OnPress([this](Point at, Size size) { Click(at, size, true); })
                   .OnRightPress([this](Point at, Size size) { Click(at, size, false); })
                   .OnWheel([this](Point at, Size size, int delta) { Wheel(at, size, delta); })
                   .OnDoubleClick([this](Point at, Size size) { DoubleClick(at, size); }));
}

void QuadrantControls::Click(Point at, Size area, bool raise) {
    if (IsCommon() && !m_clicksWhenCommon)
        return;
    if (const auto section = quadrants::SectionAt(Middle(area), at, m_shape)) {
        int& level = m_levels[*section];
        // Clicks stop at the ends, where the arrows and the wheel go round.
        level = std::clamp(level + (raise ? kClickStep : -kClickStep), 0, kMostLevel);
        SendSection(*section);
    }
}

void QuadrantControls::Wheel(Point at, Size area, int delta) {
    if (IsCommon())
        return;
    if (const auto section = quadrants::SectionAt(Middle(area), at, m_shape)) {
        StepByWheel(m_levels[*section], delta, kMostLevel);
        SendSection(*section);
    }
}

void QuadrantControls::DoubleClick(Point at, Size area) {
    if (!quadrants::InHub(Middle(area), at))
        return;
    int& type = Lighting().lightDlgType;
    // A nonzero type goes back to 0, so 2 becomes 0. SectionAt finds nothing in the hub, so no
    // level is stepped there.
    type = type != 0 ? 0 : 1;
}

}  // namespace kep
