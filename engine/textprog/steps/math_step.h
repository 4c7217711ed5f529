// What the fields of a Math step mean. The step gives a program variable the value of its
// assignment, "LEN = CIR1 + 2.5", each time it runs.
#pragma once

#include <string>
#include <utility>

#include "engine/core/records/result.h"
#include "engine/core/records/step_view.h"
#include "engine/geometry/point.h"
#include "engine/textprog/variable.h"

namespace kep {

class MathStep : public StepView {
public:
    using StepView::StepView;

    const std::string& Assignment() const { return Item().m_strText; }
    void SetAssignment(std::string text) { Edit().m_strText = std::move(text); }
    /// The name of the variable on the left.
    const std::string& Variable() const { return Item().m_strTitle; }
    void SetVariable(std::string name) { Edit().m_strTitle = std::move(name); }
    /// The kind of that variable, as the step was set up.
    VariableKind Kind() const { return static_cast<VariableKind>(Item().m_wLight[0]); }
    void SetKind(VariableKind kind) { Edit().m_wLight[0] = static_cast<std::uint16_t>(kind); }

    int UnitCode() const { return State(kUnitState); }
    void SetUnitCode(int code) { SetState(kUnitState, code); }
    /// Whether a run files the value as a result.
    bool MakesResult() const { return State(kResultState) != 0; }
    void SetMakesResult(bool on) { SetState(kResultState, on); }
    /// What a double is: a length, an angle, an area or a volume.
    ResultUnit ValueType() const { return State<ResultUnit>(kValueTypeState); }
    void SetValueType(ResultUnit type) { SetState(kValueTypeState, type); }

    /// Of an integer or a double.
    double Value() const { return Item().m_dValue[0]; }
    double& Value() { return Edit().m_dValue[0]; }
    /// What other steps read when they name this one: the value after the last evaluation.
    double Output() const { return Item().m_dData1; }
    void SetOutput(double value) { Edit().m_dData1 = value; }
    /// Of a logical.
    bool Truth() const { return Item().Succeeded(); }
    /// Of a point: x, y and z; the fourth value stays.
    CDPoint Point() const { return {Item().m_dPoint[0], Item().m_dPoint[1], Item().m_dPoint[2]}; }
    void SetPoint(const CDPoint& point) {
        Edit().m_dPoint = {point.x, point.y, point.z, Item().m_dPoint[3]};
    }
    void SetTruth(int value) { Edit().m_wStatus = static_cast<std::uint16_t>(value); }

private:
    static constexpr int kUnitState = 0;
    static constexpr int kResultState = 1;
    static constexpr int kValueTypeState = 2;
};

}  // namespace kep
