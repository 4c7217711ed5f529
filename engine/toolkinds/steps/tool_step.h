// What the item of a Tool or Relative Tool step holds. Its lights are in devices/step_lights.h.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/records/step_view.h"
#include "engine/geometry/item_geometry.h"
#include "engine/geometry/point.h"

namespace kep {

class ToolStep : public StepView {
public:
    using StepView::StepView;

    /// The first tool of a program has rules of its own for moving and pausing.
    static constexpr std::uint32_t kFirstTool = 1;

    /// The key of the step's tool record.
    std::uint32_t ToolNumber() const { return Item().m_dwTool; }
    /// Shown when the run pauses at this step.
    const std::string& Prompt() const { return Item().m_strText; }
    void SetPrompt(std::string text) { Edit().m_strText = std::move(text); }

    // How the machine is set

    /// Where the stage stands to measure, in the frame that is in force at the step's line.
    CDPoint StagePosition() const { return Scale(); }
    void SetStagePosition(const CDPoint& position) { position.SetScale(Edit()); }
    /// A Relative Tool has this instead: from its reference's point to the tool, in the step's
    /// frame. Without a reference it counts from the frame's origin.
    CDPoint Offset() const { return Scale(); }
    void SetOffset(const CDPoint& offset) { offset.SetScale(Edit()); }
    double FieldOfView() const { return Item().m_dFOV; }
    void SetFieldOfView(double inches) { Edit().m_dFOV = inches; }
    /// Of a Relative Tool step, read only by its dialog: how its offset was last typed.
    int TypedCoordinates() const { return State(kTypedCoordinatesState); }
    void SetTypedCoordinates(int mode) { SetState(kTypedCoordinatesState, mode); }
    bool UsesSecondZ() const { return State<bool>(kSecondZState); }
    void SetUsesSecondZ(bool on) { SetState(kSecondZState, on); }

    // What the tool found, in machine coordinates. An edge's line is `LineOf(item)`.

    bool Found() const { return Item().Succeeded(); }
    /// A miss voids the step's values at once; a hit makes them valid only once they are stored.
    void SetFound(bool found) {
        Edit().SetSucceeded(found);
        if (!found)
            Edit().SetValid(false);
    }
    CDPoint Position() const { return PointOf(Item()); }
    void SetPosition(const CDPoint& point) { point.SetPoint(Edit()); }
    /// The reading that the last run took into the position's z.
    double LaserHeight() const { return Item().m_dData; }
    void SetLaserHeight(double inches) { Edit().m_dData = inches; }
    /// An inner or outer circle was fitted, or an edge type other than the mean was used.
    bool HasSpecialFit() const { return State<bool>(kSpecialFitState); }
    void SetSpecialFit(bool on) { SetState(kSpecialFitState, on); }
    /// The state that holds the switch, whole, for a measurement that takes the tool's result over.
    int FitState() const { return State(kSpecialFitState); }

    // Circles, arcs and balls
    double Diameter() const { return Item().m_dValue[0]; }
    void SetDiameter(double inches) { Edit().m_dValue[0] = inches; }
    double Circularity() const { return Item().m_dValue[1]; }
    /// Of the scanned sector, in radians.
    double StartAngle() const { return Item().m_dA; }
    double EndAngle() const { return Item().m_dB; }
    void SetSector(double start, double end) {
        Edit().m_dA = start;
        Edit().m_dB = end;
    }

    // Line widths
    double Width() const { return Item().m_dValue[0]; }
    double MinWidth() const { return Item().m_dValue[1]; }
    double MaxWidth() const { return Item().m_dValue[2]; }

    // Ellipses
    double MajorAxis() const { return Item().m_dValue[0]; }
    double MinorAxis() const { return Item().m_dValue[1]; }
    void SetAxes(double major, double minor) {
        Edit().m_dValue[0] = major;
        Edit().m_dValue[1] = minor;
    }
    /// Of the major axis, from the picture's x towards its top, 0 to pi.
    double AxisAngle() const { return Item().m_dValue[2]; }

    /// Of everything that encloses one.
    double Area() const { return Item().m_dValue[3]; }

private:
    static constexpr int kSpecialFitState = 1;
    static constexpr int kSecondZState = 16;
    static constexpr int kTypedCoordinatesState = 0;

    CDPoint Scale() const {
        CDPoint scale;
        scale.GetScale(Item());
        return scale;
    }
};

}  // namespace kep
