/*
 * Carries out the System, Control and Modify lines, which change the engine's settings or its
 * modifier list and add no step. For a Control line, Convert picks the method by keyword, reads an
 * on/off text itself or has Parse collect the numbers, then writes positions, lights or zoom into
 * the engine. A Modify line is split by the inherited Parse, and Create turns its two names into a
 * modifier. Numbers pass from Control's Parse to Convert through m_parameters and
 * m_parameterCount, so entries at or past the count do not belong to the current line.
 */
#include "engine/textprog/commands/setting_groups.h"

#include <array>
#include <cmath>

#include "engine/core/control.h"
#include "engine/core/records/item.h"
#include "engine/devices/light_facet.h"
#include "engine/engine.h"
#include "engine/textprog/modifier.h"
#include "engine/textprog/variable_array.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace kep {
namespace {

constexpr std::uint16_t kRow = method_filter::kConverted;
constexpr std::string_view kNames = "0,0,0,0,names";
constexpr std::string_view kPoint = "Point(0,0,0,0,name1";
// Axes are numbered 0 to 3; a move that names another number has no effect.
constexpr int kAxes = 4;

enum class ControlMethod {
    MoveTool,
    LockAxis,
    UnlockAxis,
    MoveAllAbs,
    MoveAbs,
    MoveAllInc,
    MoveInc,
    GetAllInc,
    GetAllAbs,
    LightTop,
    LightBack,
    LightAux,
    Lights,
    Zoom,
};

struct ControlKeyword {
    std::string_view keyword;
    ControlMethod method;
    int needed = 0;  ///< Values after the keyword, for the methods that take numbers.
};

/// The longer keywords come before those they begin with.
constexpr std::array<ControlKeyword, 14> kControlKeywords{{
    {".MOVETOOL", ControlMethod::MoveTool},
    {".LOCKAXIS", ControlMethod::LockAxis},
    {".UNLOCKAXIS", ControlMethod::UnlockAxis},
    {".MOVEALLABS", ControlMethod::MoveAllAbs, 1},
    {".MOVEABS", ControlMethod::MoveAbs, 2},
    {".MOVEALLINC", ControlMethod::MoveAllInc, 1},
    {".MOVEINC", ControlMethod::MoveInc, 2},
    {".GETALLINC", ControlMethod::GetAllInc},
    {".GETALLABS", ControlMethod::GetAllAbs},
    {".LIGHTTOP", ControlMethod::LightTop, 1},
    {".LIGHTBACK", ControlMethod::LightBack, 1},
    {".LIGHTAUX", ControlMethod::LightAux, 1},
    {".LIGHTS", ControlMethod::Lights, 1},
    {".ZOOM", ControlMethod::Zoom, 1},
}};

/// ".LIGHTS" sets the top, bottom and auxiliary lights in turn.
constexpr int kCommandedLights = 3;

/// The text after the line's first blank.
bool TextAfterBlank(std::string_view line, std::string& text) {
    // "Control.MoveTool 1" gives "1". A line without a blank has no value to give, and the caller
    // fails.
    const std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos)
        return false;
    text = Trim(line.substr(blank + 1));
    return true;
}

}  // namespace

void CSysCommand::Init() {
    AddMethod("Point", std::string{kNames}, std::string{kPoint}, kRow);
}

void CControlCommand::Init() {
    for (const char* method : {"MoveAbs", "MoveAbsAll", "MoveInc", "MoveIncAll", "LightTop",
                               "LightBack", "LightAux", "Lights"})
        AddMethod(method, std::string{kNames}, std::string{kPoint}, kRow);
}

// Writes the fields after the point into m_parameters in their order. With P a point variable
// holding 1, 2, 3, the fields "5,-P" are stored as 5, -1, -2, -3 and the count is 4.
bool CControlCommand::Parse(CEngine& engine, std::string_view line, int, int) {
    const std::size_t point = line.find('.');
    if (point == std::string_view::npos || point == 0) {
        m_error = "Invalid command";
        return false;
    }
    std::string rest;
    if (!TakeFields(line.substr(point + 1), rest))
        return false;
    m_parameterCount = 0;
    // Values past kMaxParameters are dropped and not counted, so m_parameterCount stays a valid
    // bound for reading the store.
    const auto store = [this](double value) {
        if (m_parameterCount < kMaxParameters)
            m_parameters.at(static_cast<std::size_t>(m_parameterCount++)) = value;
    };
    for (const std::string& field : Split(rest, ',')) {
        std::string piece = Trim(field);
        double sign = 1.0;
        // The sign comes off first because a variable is looked up by its bare name; it is then
        // applied to each value the variable gives.
        if (piece.starts_with('-')) {
            sign = -1.0;
            piece = Trim(std::string_view{piece}.substr(1));
        }
        if (IsNumber(piece)) {
            store(sign * ToDouble(piece));
            continue;
        }
        std::array<double, 3> values{};
        int count = 0;
        if (!IsVariable(engine, piece, count, values.data()))
            return false;
        // A text variable gives no number and takes no place: with S a string, "1,S,2" stores 1
        // and 2 with a count of 2.
        if (engine.GetVariables().LookUp(piece) == VariableKind::String)
            continue;
        for (int n = 0; n < count; ++n)
            store(sign * values.at(static_cast<std::size_t>(n)));
    }
    return true;
}

bool CControlCommand::Convert(CEngine& engine, std::string_view line) {
    using enum ControlMethod;
    // An unlisted keyword succeeds without effect. So do the two Get methods, before their fields
    // are read.
    const ControlKeyword* found = FindKeyword(MethodWord(line), kControlKeywords);
    if (!found || found->method == GetAllInc || found->method == GetAllAbs)
        return true;
    if (found->method == MoveTool || found->method == LockAxis || found->method == UnlockAxis) {
        std::string text;
        if (!TextAfterBlank(line, text))
            return false;
        if (found->method == MoveTool) {
            double value = 0.0;
            // A number is used as written, while a name is looked up and its value truncated. A
            // result of 1 or more sets moveTool and a lower one clears it.
            const bool named = !IsNumber(text) && IsVariable(engine, text, value);
            const int flag = named ? Truncate(value) : ToInt(text);
            engine.GetControl().moveTool = flag >= 1;
        } else if (ToInt(text) == 2) {
            // Axis 2 is the one that can be locked here; another number is accepted and changes
            // nothing.
            engine.EnableToolInFocus(found->method == LockAxis);
        }
        return true;
    }
    if (!Parse(engine, line, 0, 0))
        return false;
    // Parse resets the count but not the store, so without this check value(n) could return a
    // number left by an earlier line.
    if (m_parameterCount < found->needed) {
        m_error = "No enough parameters";
        return false;
    }
    const auto value = [this](int n) { return m_parameters.at(static_cast<std::size_t>(n)); };
    const auto moveTo = [&](int axis, double position) {
        if (axis >= 0 && axis < kAxes)
            engine.SetCommandPos(axis, position);
    };
    // Gives 0 for an axis out of range, so that the engine is not asked for one; moveTo then drops
    // the result.
    const auto current = [&](int axis) {
        return axis >= 0 && axis < kAxes ? engine.GetCommandPos(axis) : 0.0;
    };
    switch (found->method) {
    case MoveAllAbs:
        // Two values leave axes 2 and 3 as they were, and a fifth is ignored. With m_unit at 25.4,
        // "25.4,50.8" commands axis 0 to 1.0 and axis 1 to 2.0.
        for (int axis = 0; axis < std::min(m_parameterCount, kAxes); ++axis)
            moveTo(axis, value(axis) / m_unit);
        break;
    case MoveAbs: moveTo(Truncate(value(0)), value(1) / m_unit); break;
    case MoveAllInc:
        for (int axis = 0; axis < std::min(m_parameterCount, kAxes); ++axis)
            moveTo(axis, current(axis) + value(axis) / m_unit);
        break;
    case MoveInc:
        // The step is added to the commanded position: with axis 1 commanded to 2.0 and m_unit at
        // 25.4, "1,12.7" commands it to 2.5.
        moveTo(Truncate(value(0)), current(Truncate(value(0))) + value(1) / m_unit);
        break;
    case LightTop: engine.SetLightCommand(kTopLight, Truncate(value(0))); break;
    case LightBack: engine.SetLightCommand(kBottomLight, Truncate(value(0))); break;
    case LightAux: engine.SetLightCommand(kAuxLight, Truncate(value(0))); break;
    case Lights:
        // A single value sets the first light and leaves the other two alone; values after the
        // third are ignored.
        for (int channel = 0; channel < std::min(m_parameterCount, kCommandedLights); ++channel)
            engine.SetLightCommand(channel, Truncate(value(channel)));
        break;
    case Zoom: engine.SetCommandZoom(Truncate(value(0))); break;
    // These methods have returned above. Naming them keeps the switch complete without a default,
    // so a compiler can point out a new method that has no case.
    case MoveTool:
    case LockAxis:
    case UnlockAxis:
    case GetAllInc:
    case GetAllAbs: break;
    }
    return true;
}

void CModifyCommand::Init() {
    AddMethod("Point", std::string{kNames}, std::string{kPoint}, kRow);
}

bool CModifyCommand::Convert(CEngine& engine, std::string_view line) {
    static constexpr std::array<std::string_view, 2> kKeywords{".VARIABLE", ".TOOL"};
    // Both keywords are treated alike, and another Modify method is accepted without adding a
    // modifier.
    if (!HasKeyword(MethodWord(line), kKeywords))
        return true;
    return Parse(engine, line, 0, 2) && Create(engine, StepKind::None, 0, 2);
}

// Needs exactly nItems names, which Convert gives as 2: the variable first, then the feature.
bool CModifyCommand::Create(CEngine& engine, StepKind, int, int nItems) {
    if (static_cast<int>(m_items.size()) != nItems)
        return false;
    auto modifier = std::make_unique<CModifier>();
    modifier->name = m_items[0];
    modifier->feature = m_items[1];
    CVariableArray& variables = engine.GetVariables();
    const VariableKind kind = variables.LookUp(modifier->name);
    // The value is the one the variable has while the line is converted. A name that is not found
    // still adds a modifier, whose type, index, value and flag keep their defaults.
    if (const CVariable* variable = variables.Find(kind, modifier->name)) {
        modifier->type = kind;
        modifier->index = variable->lineIndex;
        modifier->value = variable->x;
        modifier->flag = variable->integer;
    }
    engine.GetModifierArray().Add(std::move(modifier));
    return true;
}

}  // namespace kep
