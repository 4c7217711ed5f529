// The levels of a ring light of four segments as its window and its light panel show them: the
// ring, with the level of each used section beside it. A click on the ring raises a section by
// ten (the right button lowers it), the wheel steps it by five, and a double click in the middle
// switches between single sections and one common level. Every change goes to the controller.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "app/frames/machine/quadrant_ring.h"
#include "app/ui/form/item.h"

namespace kep {

/// How the arrows of a number behave at its limits.
enum class ArrowEnds { Stop, GoRound };

/// The slider and the number with arrows that set one level for a whole light. `dragged` follows a
/// move of the slider, `typed` an edit of the number, whose value is in `common` by then.
form::Item CommonLevelControls(int& common, std::string& text, int most, ArrowEnds ends,
                               std::function<void()> dragged, std::function<void()> typed);

/// The number with arrows of one section's level, which goes round from `most` to 0; `send`
/// follows every change, with the level held to range by then.
form::Item SectionLevelField(int section, int& level, int most, std::function<void()> send);

/// One turn of the wheel moves a level by five, round from `most` to 0 and back.
void StepByWheel(int& level, int delta, int most);

/// The eight sections' fields (made by `field`) set round `middle`, clockwise from the top.
form::Item AroundTheRing(const std::function<form::Item(int section)>& field, form::Item middle);

class QuadrantControls {
public:
    /// With `clicksWhenCommon` the ring's clicks step a section in the common mode too.
    explicit QuadrantControls(bool clicksWhenCommon);

    const quadrants::Levels& Levels() const { return m_levels; }
    const std::array<int, quadrants::kSections>& SegmentMap() const { return m_segments; }
    /// One level for the whole ring.
    static bool IsCommon();

    /// From the controller.
    void Load();
    /// Every section at one level, which the four segments are then sent.
    void SetAll(int level);
    void SendAll() const;

    /// The ring amid the levels of the used sections.
    form::Item Layout();

    /// As the ring takes them, in its own pixels.
    void Click(Point at, Size area, bool raise);
    void Wheel(Point at, Size area, int delta);
    void DoubleClick(Point at, Size area);

private:
    void SendSection(int section) const;

    bool m_clicksWhenCommon;
    int m_shape;
    std::array<int, quadrants::kSections> m_segments{};
    quadrants::Levels m_levels{};
};

}  // namespace kep
