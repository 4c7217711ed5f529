// The round figure that a tool panel keeps on its form: a centre handle and a ring about it, in the
// panel's client pixels. It is not drawn; only its hit areas act, as the corner panel's ring does.
#pragma once

#include "platform/drawing/rect.h"

namespace kep {

class CToolShape {
public:
    void SetShape(int x, int y, int innerRadius, int outerRadius);
    /// The form's scroll offset, which is added to a client point before a hit test.
    void SetOrigin(int x, int y) { m_origin = {x, y}; }
    /// Index 0 or 1 sets the first handle, any larger one the second.
    void SetHandle(int index, int x, int y);
    void SetRound(bool on) { m_round = on; }
    void SetFlagA(bool on) { m_flagA = on; }
    void SetFlagB(bool on) { m_flagB = on; }

    bool HitCentre(int x, int y) const;
    bool HitRing(int x, int y) const;
    /// What to repaint after a change of the tool: the ring's square, 5 pixels larger all round.
    Rect GetCentreRect() const;

    Point Centre() const { return m_centre; }
    Point Origin() const { return m_origin; }
    int InnerRadius() const { return m_innerRadius; }
    int OuterRadius() const { return m_outerRadius; }
    int HandleRadius() const { return m_handleRadius; }
    Point Handle(int index) const { return m_handles[index <= 1 ? 0 : 1]; }

private:
    /// From the centre, truncated to whole pixels.
    int DistanceTo(int x, int y) const;

    Point m_centre;
    Point m_origin;
    int m_outerRadius = 0;
    int m_innerRadius = 0;
    int m_handleRadius = 6;
    Point m_handles[2];
    bool m_flagA = true;
    bool m_flagB = true;
    bool m_round = false;
};

}  // namespace kep
