#include "engine/textprog/commands/command_process.h"

#include <fmt/format.h>

#include <cmath>
#include <optional>
#include <tuple>

#include "engine/core/control.h"
#include "engine/core/message_box.h"
#include "engine/core/records/item.h"
#include "engine/devices/step_lights.h"
#include "engine/engine.h"
#include "engine/geometry/item_geometry.h"
#include "engine/textprog/commands/call_groups.h"
#include "engine/textprog/commands/setting_groups.h"
#include "engine/textprog/commands/step_groups.h"
#include "engine/textprog/commands/tool_command.h"
#include "engine/textprog/variable_array.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace kep {
namespace {

constexpr double kMillimetre = 25.4;
constexpr std::string_view kOperators = "+*/-";

/// The line's first word, up to a blank or "=", and whether an "=" follows it: an assigned name.
bool StartsWithKeyword(std::string_view upper, std::string_view keyword) {
    if (!upper.starts_with(keyword))
        return false;
    const std::size_t end = upper.find_first_of(" \t=");
    if (end == std::string_view::npos)
        return true;
    const std::size_t next = upper.find_first_not_of(" \t", end);
    return next == std::string_view::npos || upper[next] != '=';
}

CVariable* Variable(CEngine& engine, std::string_view name) {
    CVariableArray& variables = engine.GetVariables();
    return variables.Find(variables.LookUp(name), name);
}

/// A number, or the value of the variable of that name; integers and logicals by their integer.
double OperandValue(CEngine& engine, std::string_view text) {
    const CVariable* variable = Variable(engine, text);
    if (!variable)
        return ToDouble(text);
    const VariableKind kind = variable->GetKind();
    return kind == VariableKind::Integer || kind == VariableKind::Logical ? variable->integer
                                                                          : variable->x;
}

void Store(CVariable& variable, double value) {
    const VariableKind kind = variable.GetKind();
    if (kind == VariableKind::Integer || kind == VariableKind::Logical)
        variable.integer = Truncate(value);
    else
        variable.x = value;
}

/// The first of "+", "*", "/" and "-", in that order, that stands beyond the first character.
char ChosenOperator(std::string_view expression) {
    for (const char candidate : kOperators) {
        if (const std::size_t at = expression.find(candidate);
            at != std::string_view::npos && at > 0)
            return candidate;
    }
    return '\0';
}

/// None for a quotient by about 0, which leaves the variable as it was.
std::optional<double> Combine(char op, double a, double b) {
    switch (op) {
    case '+': return a + b;
    case '*': return a * b;
    case '-': return a - b;
    default: return std::abs(b) > 1e-10 ? std::optional{a / b} : std::nullopt;
    }
}

}  // namespace

CCommandProcess::CCommandProcess() = default;

CCommandProcess::~CCommandProcess() {
    Clear();
}

void CCommandProcess::Init() {
    const auto add = [this](std::unique_ptr<CCommand> group) {
        group->Init();
        group->SetUnit(m_unit);
        m_groups.push_back(std::move(group));
    };
    add(std::make_unique<CProgramCommand>());
    add(std::make_unique<CExcelCommand>());
    add(std::make_unique<CImageCommand>());
    add(std::make_unique<CSysCommand>());
    add(std::make_unique<CControlCommand>());
    add(std::make_unique<CToolCommand>());
    add(std::make_unique<CMeasureCommand>());
    add(std::make_unique<CFeatureCommand>());
    add(std::make_unique<CConstructCommand>());
    add(std::make_unique<CAuxiliaryCommand>());
    add(std::make_unique<CModifyCommand>());
}

void CCommandProcess::Clear() {
    for (const auto& group : m_groups)
        group->Clear();
    m_groups.clear();
}

CCommand* CCommandProcess::GroupFor(std::string_view line) const {
    for (const auto& group : m_groups) {
        if (group->IfMatch(line))
            return group.get();
    }
    return nullptr;
}

int CCommandProcess::FindGroup(std::string_view) const {
    return -1;
}

std::string CCommandProcess::GetName(int i) const {
    return i >= 0 && i < GetCommandSize() ? m_groups[static_cast<std::size_t>(i)]->GetName()
                                          : std::string{};
}

std::string CCommandProcess::GetMatch(int i) const {
    return i >= 0 && i < GetCommandSize() ? m_groups[static_cast<std::size_t>(i)]->GetMatch()
                                          : std::string{};
}

int CCommandProcess::GetSize(int i) const {
    return i >= 0 && i < GetCommandSize() ? m_groups[static_cast<std::size_t>(i)]->GetSize() : 0;
}

int CCommandProcess::GetType(int i) const {
    return i >= 0 && i < GetCommandSize()
               ? static_cast<int>(m_groups[static_cast<std::size_t>(i)]->GetType())
               : 0;
}

std::string CCommandProcess::GetMethod(int i, int j) const {
    return i >= 0 && i < GetCommandSize() ? m_groups[static_cast<std::size_t>(i)]->GetMethod(j)
                                          : std::string{};
}

std::string CCommandProcess::GetDefault(int i, int j) const {
    return i >= 0 && i < GetCommandSize() ? m_groups[static_cast<std::size_t>(i)]->GetDefault(j)
                                          : std::string{};
}

std::uint16_t CCommandProcess::GetFilter(int i, int j) const {
    return i >= 0 && i < GetCommandSize() ? m_groups[static_cast<std::size_t>(i)]->GetFilter(j)
                                          : std::uint16_t{0};
}

bool CCommandProcess::IfMatch(int i, std::string_view line) const {
    return i >= 0 && i < GetCommandSize() && m_groups[static_cast<std::size_t>(i)]->IfMatch(line);
}

void CCommandProcess::SetUnit(int unit) {
    m_unit = unit == 1 ? kMillimetre : 1.0;
    for (const auto& group : m_groups)
        group->SetUnit(m_unit);
}

bool CCommandProcess::Convert(CEngine& engine, std::string_view line, int lineNo) {
    const std::string upper = TrimLeft(Upper(line));
    const std::string text = TrimLeft(line);
    const auto after = [&](std::string_view keyword) { return text.substr(keyword.size()); };
    if (upper.starts_with("UNIT ")) {
        SetUnit(ToInt(after("UNIT ")));
        return true;
    }
    CONTROL_STRUCT& control = engine.GetControl();
    if (upper.starts_with("RESULTFORMAT ")) {
        control.resultFormat = ToInt(after("RESULTFORMAT "));
        return true;
    }
    // For this text program's runs only: the operator's own folder and name come back with the
    // next program, and only the operator's choice is kept in the settings.
    for (auto [keyword, field, standing] :
         {std::tuple{std::string_view{"RESULTNAME "}, &control.textProgramResultName,
                     &control.resultFileName},
          std::tuple{std::string_view{"RESULTPATH "}, &control.textProgramResultFolder,
                     &control.resultFolder}}) {
        if (!upper.starts_with(keyword))
            continue;
        const std::string value = after(keyword);
        if (value != (field->empty() ? *standing : *field))
            engine.SetRunCounter(1);
        *field = value;
        return true;
    }
    // A line of a group that is carried out at the run is passed over here, unless the group has no
    // such method: then the line is named like any other that cannot be read.
    CCommand* group = GroupFor(line);
    const bool unknownCall = group && group->GetType() == GroupType::Executed && !CheckValid(line);
    if ((StartsWithKeyword(upper, "PROGRAM") && !unknownCall) || StartsWithKeyword(upper, "END"))
        return true;
    if (upper.starts_with("DIM "))
        return Declare(engine, text, true);
    if (Upper(CommandWord(line)).starts_with("UPDATE.")) {
        engine.EnableUpdateTextProgram(true);
        return true;
    }
    if (upper.starts_with("MATH "))
        return DoMath(engine, text);
    if (IsVariableAssignment(engine, line))
        return HandleVariableAssignment(engine, line, lineNo);
    if (group && !unknownCall && group->Convert(engine, line))
        return true;
    // The caller names the line to the operator, counted as the operator counts it.
    if (group)
        m_message = group->GetError();
    return false;
}

bool CCommandProcess::CheckValid(std::string_view line) const {
    const std::string upper = TrimLeft(Upper(line));
    if (upper.starts_with("DIM "))
        return true;
    const CCommand* group = GroupFor(upper);
    if (!group || group->GetType() != GroupType::Executed)
        return false;
    const std::string method = group->MethodWord(upper);
    for (int row = 0; row < group->GetSize(); ++row) {
        if (Upper(group->GetMethod(row)) == method)
            return true;
    }
    return false;
}

bool CCommandProcess::Exec(CEngine& engine, std::string_view line, int) {
    const std::string upper = TrimLeft(Upper(line));
    if (upper.starts_with("DIM "))
        return Declare(engine, upper, false);
    CCommand* group = GroupFor(upper);
    return group && group->Exec(engine, upper);
}

bool CCommandProcess::Declare(CEngine& engine, std::string_view line, bool converting) {
    const std::vector<std::string> words = [&] {
        std::vector<std::string> found;
        for (const std::string& word : Split(ReplaceAll(Trim(line.substr(4)), "\t", " "), ' ')) {
            if (!word.empty())
                found.push_back(word);
        }
        return found;
    }();
    std::size_t as = 0;
    while (as < words.size() && Upper(words[as]) != "AS")
        ++as;
    if (as == words.size() || as == 0)
        return false;
    std::string name;
    for (std::size_t n = 0; n < as; ++n)
        name += (n ? " " : "") + words[n];
    std::string type;
    for (std::size_t n = as + 1; n < words.size(); ++n)
        type += Upper(words[n]) + " ";
    CVariableArray& variables = engine.GetVariables();
    if (Contains(type, "INTEGER"))
        variables.AddInt(name, 0);
    else if (Contains(type, "DOUBLE"))
        variables.AddDouble(name, 0.0);
    else if (Contains(type, "STRING"))
        variables.AddString(name, "");
    else if (Contains(type, "POINT"))
        variables.AddPoint(name, 0.0, 0.0, 0.0);
    else if (Contains(type, "BOOL"))
        variables.AddBool(name, 0);
    else
        return !converting;
    return true;
}

bool CCommandProcess::IsVariableAssignment(CEngine& engine, std::string_view line) const {
    const std::size_t equals = line.find('=');
    return equals != std::string_view::npos && equals > 0 &&
           Variable(engine, line.substr(0, equals)) != nullptr;
}

bool CCommandProcess::HandleVariableAssignment(CEngine& engine, std::string_view line, int lineNo) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || equals == 0)
        return false;
    CVariable* variable = Variable(engine, line.substr(0, equals));
    if (!variable)
        return false;
    const std::string_view written = line.substr(equals + 1);
    std::string right = Trim(written);
    if (variable->GetKind() == VariableKind::Point) {
        variable->lineIndex = lineNo;
        const std::vector<std::string> fields = Split(right, ',');
        double* coordinates[] = {&variable->x, &variable->y, &variable->z};
        for (std::size_t n = 0; n < fields.size() && n < 3; ++n)
            *coordinates[n] = ToDouble(fields[n]) / m_unit;
        return true;
    }
    bool negative = false;
    if (right.starts_with('+') || right.starts_with('-')) {
        negative = right.starts_with('-');
        right = TrimLeft(std::string_view{right}.substr(1));
    }
    if (ChosenOperator(right) != '\0')
        return Compute(engine, *variable, right, negative);
    if (const CVariable* source = Variable(engine, right)) {
        variable->x = negative ? -source->x : source->x;
        variable->integer = negative ? -source->integer : source->integer;
        variable->lineIndex = lineNo;
        return true;
    }
    const double value = ToDouble(written);
    switch (variable->GetKind()) {
    case VariableKind::Integer:
    case VariableKind::Logical:
        variable->integer = Truncate(value);
        variable->lineIndex = lineNo;
        break;
    case VariableKind::Double:
        variable->x = value / m_unit;
        variable->lineIndex = lineNo;
        break;
    default: break;
    }
    return true;
}

bool CCommandProcess::DoMath(CEngine& engine, std::string_view line) {
    const std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos)
        return false;
    const std::string rest = Trim(line.substr(blank + 1));
    const std::size_t equals = rest.find('=');
    if (equals == std::string::npos || equals == 0)
        return false;
    CVariable* variable = Variable(engine, TrimRight(std::string_view{rest}.substr(0, equals)));
    if (!variable)
        return false;
    return Compute(engine, *variable, Trim(std::string_view{rest}.substr(equals + 1)), false);
}

bool CCommandProcess::Compute(CEngine& engine, CVariable& variable, std::string_view expression,
                              bool negativeFirst) const {
    const char op = ChosenOperator(expression);
    if (op == '\0')
        return true;
    double a = 0.0;
    double b = 0.0;
    if (!GetMathValues(engine, expression, a, b))
        return false;
    if (const std::optional<double> result = Combine(op, negativeFirst ? -a : a, b))
        Store(variable, *result);
    return true;
}

bool CCommandProcess::GetMathValues(CEngine& engine, std::string_view expression, double& a,
                                    double& b) const {
    const std::size_t cut = expression.find_first_of(kOperators);
    if (cut == std::string_view::npos || cut == 0)
        return false;
    a = OperandValue(engine, Trim(expression.substr(0, cut)));
    b = OperandValue(engine, Trim(expression.substr(cut + 1)));
    return true;
}

bool CCommandProcess::Update(CEngine& engine, std::string_view line, int) {
    if (!engine.IfNeedUpdateTextProgram())
        return false;
    const std::string upper = TrimLeft(Upper(line));
    const std::string word = Upper(CommandWord(line));
    if (!word.starts_with("UPDATE."))
        return false;
    if (!word.starts_with("UPDATE.VARIABLE"))
        return true;
    return UpdateVariable(engine, TrimLeft(line));
}

bool CCommandProcess::UpdateVariable(CEngine& engine, std::string_view line) {
    const std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos)
        return false;
    const std::string rest = TrimLeft(line.substr(blank + 1));
    const std::size_t equals = rest.find('=');
    if (equals == std::string::npos)
        return false;
    const std::string name = TrimRight(std::string_view{rest}.substr(0, equals));
    CVariable* variable = Variable(engine, name);
    if (!variable)
        return false;
    const std::string call = TrimLeft(std::string_view{rest}.substr(equals + 1));
    const std::size_t space = call.find(' ');
    if (space == std::string::npos)
        return false;
    const std::string function = Upper(call.substr(0, space));
    const std::string arguments = TrimLeft(std::string_view{call}.substr(space + 1));
    const std::size_t comma = arguments.find(',');
    if (comma == std::string::npos)
        return false;
    const std::string itemName = Trim(std::string_view{arguments}.substr(0, comma));
    const std::string argument = Trim(std::string_view{arguments}.substr(comma + 1));
    const int index = variable->lineIndex;
    const bool onLine = index >= 0 && index < engine.GetTextProgramTotal();
    if (function == "GETLIGHT") {
        const int channel = ToInt(argument);
        const CItem* item = engine.GetItem(itemName);
        if (channel < 0 || channel > 3 || !item || !engine.GetFeature(*item))
            return false;
        const int level = LitStep{*item}.Level(channel);
        if (level == variable->integer)
            return false;
        variable->integer = level;
        if (onLine)
            engine.SetTextProgramLine(index, fmt::format("{}={}", variable->GetName(), level));
        return true;
    }
    if (function == "GETALLINC") {
        const CItem* first = engine.GetItem(itemName);
        const CItem* second = engine.GetItem(argument);
        if (!first || !second)
            return false;
        const CDPoint from = PointOf(*first);
        const CDPoint to = PointOf(*second);
        variable->x = to.x - from.x;
        variable->y = to.y - from.y;
        variable->z = to.z - from.z;
        // Written in the program's unit, as it is read back.
        if (onLine)
            engine.SetTextProgramLine(
                index,
                fmt::format("{}={:.4f},{:.4f},{:.4f}", variable->GetName(), variable->x * m_unit,
                            variable->y * m_unit, variable->z * m_unit));
        return true;
    }
    return true;
}

void CCommandProcess::Parse(std::string_view text, std::vector<std::string>& lines) {
    std::string rest = TrimRight(text, " \t\r\n");
    while (true) {
        rest = TrimLeft(rest, " \t\r\n");
        const std::size_t end = rest.find("\r\n");
        if (end == std::string::npos) {
            lines.push_back(rest);
            return;
        }
        lines.push_back(rest.substr(0, end));
        rest = rest.substr(end + 2);
    }
}

}  // namespace kep
