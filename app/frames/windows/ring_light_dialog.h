// The window of a ring light in eight sections, each with its own level and four concentric rings
// that are switched on and off one by one. The diagram shows every ring of every section, lit or
// dark; a click on a ring switches it (the right button switches that ring in every section), and
// a click elsewhere in a section switches all its rings on (the right button off). In Ring mode one
// level, with every ring on, is set for the whole light. The window can be folded down to that
// level.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "app/frames/machine/throttled_send.h"
#include "app/frames/windows/tool_window.h"

namespace kep {

class Canvas;

class CQuadLightingDlg : public ToolWindow {
public:
    static constexpr int kSections = 8;
    static constexpr int kRings = 4;
    static constexpr int kMostLevel = 255;
    static constexpr int kAllRings = 0xF;
    enum Mode { SectionMode = 0, RingMode = 1 };

    CQuadLightingDlg();
    /// Reads the controller's values again.
    void Reload() override;

    /// What one section exchanges with the controller: its level, and one bit a ring above it.
    static int SegmentValue(int level, int rings) { return level + 256 * rings; }
    int Level(int section) const { return m_levels[section]; }
    int Rings(int section) const { return m_rings[section]; }

    /// In the diagram's pixels, for the diagram of `area`.
    static Point RingCentre(Size area, int section, int ring);
    /// The section whose part of the diagram holds `at`.
    static std::optional<int> SectionAt(Size area, Point at);
    void Click(Point at, Size area, bool left);
    void Wheel(Point at, Size area, int delta);

private:
    bool IsFolded() const;
    void Paint(Canvas& canvas) const;
    void SendSection(int section);
    void SendAll();
    void EnterRingMode();
    void CommonToAll(bool throttled);
    void ToggleSize();

    std::array<int, kSections> m_levels{};
    std::array<int, kSections> m_rings{};
    int m_mode = SectionMode;
    int m_common = 0;
    std::string m_commonText;
    bool m_loaded = false;
    ThrottledSend m_sender;
};

}  // namespace kep
