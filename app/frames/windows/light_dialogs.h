// The floating windows that set the light levels, one slider a channel. A move goes to the light
// controller at once, so that the operator sees it in the live image; the windows keep no levels of
// their own and read the controller again after every change and whenever it is changed elsewhere.
#pragma once

#include <array>
#include <string>

#include "app/frames/machine/quadrant_controls.h"
#include "app/frames/machine/throttled_send.h"
#include "app/frames/windows/tool_window.h"

namespace kep {

/// The top, bottom and auxiliary light. A light that is not fitted shows its level but cannot be
/// moved.
class CLightingDlg : public ToolWindow {
public:
    CLightingDlg();
    void Reload() override;

private:
    std::array<int, 3> m_levels{};
};

/// The three plain lights and up to five segment lights, a row for each segment that the
/// controller has.
class CMultiLightDlg : public ToolWindow {
public:
    static constexpr int kSegments = 5;

    CMultiLightDlg();
    void Reload() override;

private:
    std::array<int, 3 + kSegments> m_levels{};
};

/// A ring light of four segments, drawn as a ring of four quadrants placed as the light is
/// mounted. Each quadrant has its level with arrows; a click on the ring raises or lowers it by
/// ten, the wheel by five. In the common mode, chosen by a double click in the middle, one slider
/// sets the whole ring. The window can be folded down to that slider.
class CQuadLightDlg : public ToolWindow {
public:
    CQuadLightDlg();
    /// Reads the controller's levels again.
    void Reload() override;

    const QuadrantControls& Ring() const { return m_ring; }

private:
    bool IsFolded() const;
    /// The slider's position to every section; a slider drag sends at most every 100 ms.
    void CommonToAll(bool throttled);
    void ToggleSize();

    QuadrantControls m_ring{true};
    int m_common = 0;
    std::string m_commonText = "0";
    ThrottledSend m_sender;
};

}  // namespace kep
