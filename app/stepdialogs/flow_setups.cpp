#include "app/stepdialogs/flow_setups.h"

#include <cmath>

#include "app/stepdialogs/flow_dialogs.h"
#include "devbase/util/text_helpers.h"
#include "engine/core/control.h"
#include "engine/engine.h"
#include "engine/steps/flow/while_step.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace kep {
namespace {

/// Typed degrees are taken with pi as 3.1415926, as the measurement pages take them, so that the
/// same typed text stores the same angle everywhere.
constexpr double kDegreesPerRadian = 180.0 / 3.1415926;
/// Loops shorter than one pass run once.
constexpr int kFewestPasses = 1;

/// Display units per internal unit of a compared value.
double ShownPerStored(ResultUnit unit, double lengthFactor) {
    switch (unit) {
    case ResultUnit::Length: return lengthFactor;
    case ResultUnit::Angle: return kDegreesPerRadian;
    case ResultUnit::Area: return lengthFactor * lengthFactor;
    case ResultUnit::Volume: return lengthFactor * lengthFactor * lengthFactor;
    }
    return 1;
}

/// The compared value of a condition as its dialog shows and reads it. A whole-number operand is
/// shown cut to a whole number and stored as typed, in no unit.
class ComparedValue {
public:
    ComparedValue(const ConditionStep& step, double lengthFactor)
        : m_whole{step.Category() == OperandCategory::Integer},
          m_factor{m_whole ? 1 : ShownPerStored(step.Unit(), lengthFactor)},
          m_text{m_whole ? Printf("%d", static_cast<int>(step.Value()))
                         : Printf("%.*f", step.Decimals(), step.Value() * m_factor)} {}

    const std::string& Text() const { return m_text; }

    /// Stores the typed value and its decimals; a text left as it was shown changes nothing.
    void Store(ConditionStep& step, const std::string& typed) const {
        if (typed == m_text)
            return;
        step.SetValue(ToDouble(typed) / m_factor);
        step.SetDecimals(get_dynamic_digit(typed, typed, typed));
    }

private:
    bool m_whole;
    double m_factor;
    std::string m_text;
};

/// Of the comparisons offered; a list that offered none keeps the stored one.
void StoreComparison(ConditionStep& step, int chosen) {
    if (chosen >= 0)
        step.SetOperator(chosen);
}

bool HasZ(const CEngine& engine) {
    return engine.GetAxes() > 2;
}

bool SetupConditionalLoop(CEngine& engine, CItem& item) {
    ConditionStep condition{item};
    WhileStep loop{item};
    const ComparedValue value{condition, engine.GetControl().unitFactor};
    CConditionDlg dialog{condition.Category(), true, HasZ(engine)};
    dialog.m_comparison = condition.Operator();
    dialog.m_operand = condition.Operand();
    dialog.m_value = value.Text();
    dialog.m_lengthFactor = engine.GetControl().unitFactor;
    const LoopOffset offset = loop.Step();
    dialog.m_offsetX = offset[0];
    dialog.m_offsetY = offset[1];
    dialog.m_offsetZ = offset[2];
    if (!dialog.DoModal())
        return false;
    StoreComparison(condition, dialog.m_comparison);
    value.Store(condition, dialog.m_value);
    loop.SetStep({dialog.m_offsetX, dialog.m_offsetY, dialog.m_offsetZ});
    return true;
}

bool SetupCountedLoop(CEngine& engine, CItem& item) {
    WhileStep loop{item};
    CLoopDlg dialog{engine.GetControl().unitFactor, HasZ(engine)};
    dialog.m_type = static_cast<int>(loop.Type());
    dialog.m_file = loop.File();
    dialog.m_count = loop.Count();
    const LoopOffset offset = loop.Step();
    dialog.m_offsetX = offset[0];
    dialog.m_offsetY = offset[1];
    dialog.m_offsetZ = offset[2];
    dialog.m_changeAtRun = loop.AsksAtRun();
    dialog.m_pattern = static_cast<int>(loop.Pattern());
    dialog.m_mirrorX = loop.MirrorsX();
    dialog.m_mirrorY = loop.MirrorsY();
    dialog.m_size = loop.Diameter();
    dialog.m_columns = loop.Columns();
    dialog.m_rows = loop.Rows();
    dialog.m_reference = loop.Reference();
    if (!dialog.DoModal())
        return false;
    // A type beyond the three offered was not chosen, and stays.
    if (dialog.m_type >= 0 && dialog.m_type <= static_cast<int>(LoopType::Pattern))
        loop.SetType(static_cast<LoopType>(dialog.m_type));
    loop.SetFile(dialog.m_file);
    loop.SetCount(dialog.m_count < kFewestPasses ? kFewestPasses : dialog.m_count);
    loop.SetStep({dialog.m_offsetX, dialog.m_offsetY, dialog.m_offsetZ});
    loop.SetAsksAtRun(dialog.m_changeAtRun);
    if (dialog.m_pattern >= 0)
        loop.SetPattern(static_cast<LoopPattern>(dialog.m_pattern));
    loop.SetMirror(dialog.m_mirrorX, dialog.m_mirrorY);
    loop.SetDiameter(dialog.m_size);
    loop.SetGrid(dialog.m_columns, dialog.m_rows);
    loop.SetReference(dialog.m_reference);
    return true;
}

}  // namespace

bool SetupIfStep(CEngine& engine, CFeature&, CItem& item) {
    ConditionStep condition{item};
    const ComparedValue value{condition, engine.GetControl().unitFactor};
    CConditionDlg dialog{condition.Category(), false, false};
    dialog.m_comparison = condition.Operator();
    dialog.m_operand = condition.Operand();
    dialog.m_value = value.Text();
    if (!dialog.DoModal())
        return false;
    StoreComparison(condition, dialog.m_comparison);
    value.Store(condition, dialog.m_value);
    return true;
}

bool SetupWhileStep(CEngine& engine, CFeature&, CItem& item) {
    return WhileStep{item}.IsConditional() ? SetupConditionalLoop(engine, item)
                                           : SetupCountedLoop(engine, item);
}

}  // namespace kep
