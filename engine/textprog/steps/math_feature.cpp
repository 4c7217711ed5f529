/*
 * Creates, evaluates and shows steps that assign to a program variable. Edit and Create both
 * prepare an item and add it to the program, but only Edit goes through Setup, which asks for the
 * assignment and evaluates it. Setup and Run reach Evaluate through Calculation, which does
 * nothing unless they have set the run flag first. Evaluate loads the step's text into the
 * engine's variable array, has it parsed there, and writes the outcome to both the variable and
 * the step. The array holds one current assignment that all Math steps share, so each evaluation
 * must load its own text before reading the elements.
 */
#include "engine/textprog/steps/math_feature.h"

#include <fmt/format.h>

#include "devbase/util/constants.h"
#include "engine/core/control.h"
#include "engine/core/handlers/setup_list.h"
#include "engine/engine.h"
#include "engine/geometry/item_geometry.h"
#include "engine/textprog/steps/math_step.h"
#include "engine/textprog/variable_array.h"

namespace kep {
namespace {

/// The degrees of an angle as the set-up list has always shown them.
constexpr double kShownDegreesPerRadian = 180.0 / 3.1415926;

// It must be 64 bits wide so that its complement keeps the upper half of the kind word; the
// complement of a 32-bit constant would be 0 and clear everything.
constexpr std::uint64_t kLowerKindWord = 0xFFFF'FFFF;

}  // namespace

CMathFeature::CMathFeature(CEngine& engine)
    : CFunctionFeature{engine, StepKind::Math, {.slot = NameSlot::Math}} {}

// Create calls this on an item that is already filled, so the unit code, result switch and value
// type set here replace those the item brought.
void CMathFeature::Prepare(CItem& item) {
    MathStep step{item};
    SetSysFlag(item);
    step.SetUnitCode(static_cast<int>(Engine().GetControl().unit));
    step.SetMakesResult(true);
    step.SetValueType(ResultUnit::Length);
}

bool CMathFeature::Edit(StepKind, int) {
    CItem item = NewItem(NameSlot::Math);
    Prepare(item);
    SetRunFlag(true);
    if (!Setup(item))
        return Discard(item);
    SetRunFlag(false);
    CItem* added = AddToProgram(std::move(item));
    // The item has been moved from, so only the program's copy may be read now, and it is null
    // when the step was not added.
    if (added && Engine().GetControl().outputAtTeach && MathStep{*added}.MakesResult())
        AddResult(*added);
    return added != nullptr;
}

bool CMathFeature::Create(CItem item) {
    Adopt(item, NameSlot::Math);
    Prepare(item);
    return AddToProgram(std::move(item)) != nullptr;
}

bool CMathFeature::Setup(CItem& item) {
    if (!AskSetup(item))
        return false;
    MathStep step{item};
    // A repeated set-up may change the variable's kind, so the old bits go before the new one is
    // set. Without this a step turned from integer to double could carry both Count and Value.
    item.m_dwKind.word &= ~kLowerKindWord;
    switch (step.Kind()) {
    case VariableKind::Integer: item.Set(KindBit::Count); break;
    case VariableKind::Double: item.Set(KindBit::Value); break;
    case VariableKind::Logical: item.Set(KindBit::TrueFalse); break;
    case VariableKind::Point: item.Set(KindBit::Point); break;
    default: break;
    }
    item.Set(KindBit::Math);
    CVariableArray& variables = Engine().GetVariables();
    variables.SetAssignment(step.Assignment());
    // Evaluate looks the variable up by this name, so it has to be stored before the calculation
    // below.
    step.SetVariable(variables.GetLeft());
    SetRunFlag(true);
    // The outcome is not passed on: an assignment that cannot be evaluated still completes the
    // set-up, and Calculation marks the item as not valid.
    Calculation(item, true);
    SetRunFlag(false);
    return true;
}

bool CMathFeature::Calculation(CItem& item, bool) {
    // Without the run flag this reports success and leaves value, variable and validity alone.
    if (!IfRunFlag())
        return true;
    const bool evaluated = Evaluate(item);
    item.SetValid(evaluated);
    return evaluated;
}

/// A step that fails leaves its variable as it was.
bool CMathFeature::Evaluate(CItem& item) {
    MathStep step{item};
    CVariableArray& variables = Engine().GetVariables();
    variables.SetAssignment(step.Assignment());
    // A text that is no assignment leaves nothing to evaluate, and fails below.
    variables.ParseAssignment();
    const Elements& elements = variables.GetAssignment().Elements();
    const Operators& operators = variables.GetAssignment().Operators();
    const std::string& name = step.Variable();
    switch (step.Kind()) {
    case VariableKind::Integer: {
        int value = 0;
        // The lookup proves that the left side is a variable of this kind; the value it reads is
        // replaced by the evaluation.
        if (!variables.GetInt(name, value) || !EvaluateInt(elements, operators, value))
            return false;
        variables.ChangeInt(name, value);
        step.Value() = value;
        break;
    }
    case VariableKind::Double:
        // The variable's present value goes into the step first, and remains there if the
        // evaluation fails. On success LEN = LEN + 25.4, with LEN at 2 inches and 25.4 units to
        // the inch, stores 3.
        if (!variables.GetDouble(name, step.Value()) ||
            !EvaluateDouble(elements, operators, step.Value()))
            return false;
        variables.ChangeDouble(name, step.Value());
        break;
    case VariableKind::Logical: {
        int value = 0;
        if (!variables.GetBool(name, value) || !EvaluateBool(elements, operators, value))
            return false;
        variables.ChangeBool(name, value);
        // The truth is kept in the item's status, which ResolveOperands reads when another logical
        // assignment names this step.
        step.SetTruth(value);
        break;
    }
    case VariableKind::Point: {
        CDPoint point = step.Point();
        const bool known = variables.GetPoint(name, point.x, point.y, point.z);
        step.SetPoint(point);
        if (!known || !EvaluatePoint(elements, item))
            return false;
        // EvaluatePoint writes to the item and not to this local copy, so the point has to be read
        // again before it goes to the variable.
        point = step.Point();
        variables.ChangePoint(name, point.x, point.y, point.z);
        break;
    }
    default: break;  // A string has no arithmetic.
    }
    // Failures have returned by now, so a failed step keeps its former output; StepNamed keeps
    // other steps from using it.
    step.SetOutput(step.Value());
    return true;
}

bool CMathFeature::Run(CItem& item, RUN_STRUCT&) {
    SetRunFlag(true);
    const bool evaluated = Calculation(item, true);
    SetRunFlag(false);
    if (MathStep{item}.MakesResult())
        AddResult(item);
    return evaluated;
}

/// For a logical or a point the value is the last number that the step computed.
void CMathFeature::AddResult(const CItem& item) {
    CEngine& engine = Engine();
    const CONTROL_STRUCT& control = engine.GetControl();
    const MathStep step{item};
    CResult result{ResultType::None,    step.ValueType(),    0, step.Value(), step.Value(),
                   control.defaultPlus, control.defaultMinus};
    result.m_strName = item.m_strName;
    result.m_strTitle = GetTextEntry(EngineText::Math);
    result.SetDigit(engine.GetResultTemplate().GetDigit());
    result.SetOutput(OutputFlag::Metric, GetFlag(item, ItemFlag::Metric));
    // The tolerance is worked out before the result is moved into the engine, and needs the value,
    // limits and digits set above.
    engine.CalTolerance(result);
    engine.AddResult(std::move(result));
}

std::string CMathFeature::GetString(int, const CItem& item) const {
    if (!Engine().GetControl().lineDetail)
        return item.m_strName;
    return fmt::format("{} : {}", item.m_strName, MathStep{item}.Assignment());
}

// Lists the step's name, its assignment and then the present value. Integers and lengths are read
// from the variable, the other kinds from the step.
bool CMathFeature::GetSetup(CItem& item, int) {
    CEngine& engine = Engine();
    const CONTROL_STRUCT& control = engine.GetControl();
    MathStep step{item};
    engine.ClearSetupArray();
    engine.AddSetupString(item.m_strName);
    engine.AddSetupString(step.Assignment());

    const std::string& name = step.Variable();
    const int digits = control.displayDigits;
    const auto show = [&](double value, int decimals) {
        engine.AddSetupString(fmt::format("{} = {:.{}f}", name, value, decimals));
    };
    const CVariableArray& variables = engine.GetVariables();
    const double factor = control.unitFactor;
    switch (step.Kind()) {
    case VariableKind::Integer:
        if (int value = 0; variables.GetInt(name, value))
            engine.AddSetupString(fmt::format("{} = {}", name, value));
        break;
    case VariableKind::Double:
        switch (step.ValueType()) {
        case ResultUnit::Length:
            // Listing a length also brings the step up to date: the variable may have changed
            // since the last run, and its value now becomes the step's output too. If the variable
            // is gone this fails, with the name and assignment already listed.
            if (!variables.GetDouble(name, step.Value()))
                return false;
            step.SetOutput(step.Value());
            show(step.Value() * factor, digits);
            break;
        case ResultUnit::Angle:
            if (control.angleUnit == AngleUnit::Degrees)
                show(step.Output() * kShownDegreesPerRadian, digits);
            else
                engine.AddSetupString(fmt::format(
                    "{} = {}", name, DegMinSecText(step.Output() * kShownDegreesPerRadian)));
            break;
        // Areas scale by the factor squared, so 1 square inch shows as 645.16 at 25.4 units to the
        // inch, and volumes by its cube. Both get twice the decimals of a length.
        case ResultUnit::Area: show(step.Output() * factor * factor, 2 * digits); break;
        case ResultUnit::Volume: show(step.Output() * factor * factor * factor, 2 * digits); break;
        default: show(step.Output(), digits); break;
        }
        break;
    case VariableKind::Logical:
        engine.AddSetupString(fmt::format(
            "{} = {}", name, GetTextEntry(step.Truth() ? EngineText::Pass : EngineText::Fail)));
        break;
    case VariableKind::Point: SetupList{engine}.GetPointSetup(PointOf(item)); break;
    default: break;
    }
    return true;
}

}  // namespace kep
