// The light panel of a machine whose ring light has four segments: the top and the bottom light,
// each a slider and a number with arrows, and the ring drawn as four quadrants placed as the light
// is mounted. Each quadrant has its level with arrows; a click on the ring raises it by ten (the
// right button lowers it), the wheel by five. A double click in the middle of the ring switches
// to one common level for the whole ring. Every change goes to the light controller at once.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "app/frames/machine/quadrant_controls.h"
#include "app/frames/machine/throttled_send.h"
#include "app/ui/views/form_view.h"
#include "app/views/lighting_view.h"

namespace kep {

class CKEDoc;

class CLightQuadView : public FormView {
public:
    explicit CLightQuadView(CKEDoc& document);

    QWidget& Widget() override;
    void OnUpdate(Hint hint, const std::optional<CHint>& lines) override;

    const QuadrantControls& Ring() const { return m_ring; }

private:
    int Scale() const;
    void Load() override;

    CKEDoc& m_document;
    QuadrantControls m_ring{false};
    int m_top = 0;
    int m_bottom = 0;
    std::string m_topText = "0";
    std::string m_bottomText = "0";
    int m_common = 0;
    std::string m_commonText = "0";
    ThrottledSend m_sender;
    LightDragEnd m_dragEnd;
    JogKeysOnly m_jogKeys;
};

}  // namespace kep
