// The While step, which closes a loop and says how often and where its lines are repeated. With an
// operand it is a ConditionStep as well, and of the fields below has only the step.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/loops/loop_pass.h"
#include "engine/core/records/run_records.h"
#include "engine/core/records/step_view.h"

namespace kep {

enum class LoopType { Counted = 0, CoordinateFile = 1, Pattern = 2 };

class WhileStep : public StepView {
public:
    using StepView::StepView;

    bool IsConditional() const { return !Item().m_arrName.empty(); }
    LoopType Type() const { return State<LoopType>(kTypeState); }
    void SetType(LoopType type) { SetState(kTypeState, type); }

    int Count() const { return Item().m_wLight[0]; }
    void SetCount(int passes) { Edit().m_wLight[0] = static_cast<std::uint16_t>(passes); }
    /// From one pass to the next. Of a pattern: the two pitches, and the height of every position.
    LoopOffset Step() const { return {Item().m_dPoint[0], Item().m_dPoint[1], Item().m_dPoint[2]}; }
    void SetStep(const LoopOffset& step) {
        Edit().m_dPoint = {step[0], step[1], step[2], Item().m_dPoint[3]};
    }

    const std::string& File() const { return Item().m_strText; }
    void SetFile(std::string path) { Edit().m_strText = std::move(path); }

    LoopPattern Pattern() const {
        return State(kPatternState) == 0 ? LoopPattern::Rectangle : LoopPattern::Circle;
    }
    void SetPattern(LoopPattern pattern) { SetState(kPatternState, pattern); }
    /// A circular pattern works these out when it runs.
    int Columns() const { return Item().m_wLight[2]; }
    int Rows() const { return Item().m_wLight[3]; }
    void SetGrid(int columns, int rows) {
        Edit().m_wLight[2] = static_cast<std::uint16_t>(columns);
        Edit().m_wLight[3] = static_cast<std::uint16_t>(rows);
    }
    double Diameter() const { return Item().m_dA; }
    void SetDiameter(double inches) { Edit().m_dA = inches; }

    /// A file of positions read backwards along X, or along Y.
    bool MirrorsX() const { return State(kMirrorXState) != 0; }
    bool MirrorsY() const { return State(kMirrorYState) != 0; }
    void SetMirror(bool x, bool y) {
        SetState(kMirrorXState, x);
        SetState(kMirrorYState, y);
    }
    /// Whether the operator may change the loop each time the program runs.
    bool AsksAtRun() const { return Item().m_wLight[1] != 0; }
    void SetAsksAtRun(bool asks) { Edit().m_wLight[1] = asks; }
    /// The operator's number for the loop.
    int Reference() const { return Item().m_wLight1[0]; }
    void SetReference(int number) { Edit().m_wLight1[0] = static_cast<std::uint16_t>(number); }

private:
    static constexpr int kTypeState = 0;
    static constexpr int kPatternState = 1;
    static constexpr int kMirrorXState = 2;
    static constexpr int kMirrorYState = 3;
};

}  // namespace kep
