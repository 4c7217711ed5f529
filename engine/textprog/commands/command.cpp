#include "engine/textprog/commands/command.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/handlers/feature.h"
#include "engine/core/lists/indexing.h"
#include "engine/engine.h"
#include "engine/output/links/shared_value.h"
#include "engine/textprog/commands/given_settings.h"
#include "engine/textprog/variable_array.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace kep {
namespace {

constexpr std::string_view kWordEnds = " \t(";

/// Where the command word begins.
std::size_t CommandStart(std::string_view line) {
    const std::size_t equals = line.find('=');
    std::size_t from = 0;
    if (equals != std::string_view::npos && equals > 0) {
        const std::string head = Trim(line.substr(0, equals));
        if (!head.empty() && head.find_first_of(kWordEnds) == std::string::npos)
            from = equals + 1;
    }
    const std::size_t start = line.find_first_not_of(kBlanks, from);
    return start == std::string_view::npos ? line.size() : start;
}

}  // namespace

std::string CommandWord(std::string_view line) {
    const std::string_view rest = line.substr(CommandStart(line));
    return std::string{rest.substr(0, rest.find_first_of(kWordEnds))};
}

bool MatchesKeyword(std::string_view method, std::string_view keyword) {
    if (!keyword.starts_with('.'))
        return Contains(method, keyword);
    keyword.remove_prefix(1);
    return method.starts_with(keyword);
}

bool HasKeyword(std::string_view method, std::span<const std::string_view> keywords) {
    return std::ranges::any_of(
        keywords, [method](std::string_view keyword) { return MatchesKeyword(method, keyword); });
}

CCommand::CCommand(std::string name, std::string match, GroupType type)
    : m_name{std::move(name)}, m_match{std::move(match)}, m_type{type} {}

CCommand::~CCommand() = default;

void CCommand::Clear() {
    m_methods.clear();
    m_items.clear();
    CloseReadMemMapFile();
    CloseWriteMemMapFile();
}

void CCommand::AddMethod(std::string name, std::string defaults, std::string example,
                         std::uint16_t filter) {
    m_methods.push_back({std::move(name), std::move(defaults), std::move(example), filter});
}

std::string CCommand::GetMethod(int row) const {
    const MethodRow* method = ElementAt(m_methods, row);
    return method ? method->name : std::string{};
}

std::string CCommand::GetDefault(int row) const {
    const MethodRow* method = ElementAt(m_methods, row);
    return method ? method->defaults : std::string{};
}

std::string CCommand::GetExample(int row) const {
    const MethodRow* method = ElementAt(m_methods, row);
    return method ? method->example : std::string{};
}

std::uint16_t CCommand::GetFilter(int row) const {
    const MethodRow* method = ElementAt(m_methods, row);
    return method ? method->filter : std::uint16_t{0};
}

bool CCommand::IfMatch(std::string_view line) {
    return !m_match.empty() && Upper(CommandWord(line)).starts_with(m_match);
}

bool CCommand::Exec(CEngine&, std::string_view) {
    return true;
}

bool CCommand::Convert(CEngine&, std::string_view) {
    return true;
}

std::string CCommand::MethodWord(std::string_view line) const {
    const std::string word = Upper(CommandWord(line));
    const std::size_t point = word.find('.');
    return point == std::string::npos ? std::string{} : word.substr(point + 1);
}

bool CCommand::Parse(CEngine& engine, std::string_view line, int nParams, int nItems) {
    m_error.clear();
    m_items.clear();
    std::string name;
    if (ParseName(line, name))
        m_name = name;
    const std::size_t start = CommandStart(line);
    const std::size_t point = line.find('.', start);
    if (point == std::string_view::npos || point == 0) {
        m_error = "Invalid command";
        return false;
    }
    std::string rest = TrimLeft(line.substr(point + 1));
    const std::size_t blank = rest.find(' ');
    if (blank == std::string::npos && (nParams > 0 || nItems > 0)) {
        m_error = "Invalid parameters";
        return false;
    }
    if (blank != std::string::npos)
        rest = Trim(std::string_view{rest}.substr(blank + 1));
    m_parameterCount = 0;
    const int wanted = std::min(nParams, kMaxParameters);
    for (const std::string& field : Split(rest, ',')) {
        const std::string piece = Trim(field);
        if (m_parameterCount < wanted) {
            double value = 0.0;
            if (IsNumber(piece))
                value = ToDouble(piece);
            else if (!IsVariable(engine, piece, value))
                return false;
            m_parameters.at(static_cast<std::size_t>(m_parameterCount++)) = value;
        } else {
            m_items.push_back(piece);
        }
    }
    return true;
}

bool CCommand::ParseName(std::string_view line, std::string& name) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || equals == 0)
        return false;
    name = Trim(line.substr(0, equals));
    return true;
}

bool CCommand::ParseParameter(std::string_view line, std::string& args) {
    const std::size_t start = CommandStart(line);
    const std::size_t point = line.find('.', start);
    if (point == std::string_view::npos || point == 0)
        return false;
    const std::string rest = TrimLeft(line.substr(point + 1));
    const std::size_t blank = rest.find(' ');
    if (blank == std::string::npos || blank == 0)
        return false;
    args = Trim(std::string_view{rest}.substr(blank + 1));
    return true;
}

bool CCommand::TakeFields(std::string_view method, std::string& fields) {
    const std::size_t blank = method.find(' ');
    if (blank == std::string_view::npos || blank == 0) {
        m_error = "Invalid parameters";
        return false;
    }
    fields = Trim(method.substr(blank + 1));
    if (const std::size_t quote = fields.find('"'); quote != std::string::npos && quote > 0) {
        const std::string_view quoted = std::string_view{fields}.substr(quote + 1);
        m_error = std::string{quoted.substr(0, quoted.find('"'))};
        fields.resize(quote);
    }
    return true;
}

bool CCommand::CheckItemExist(CEngine& engine) const {
    return engine.GetItem(m_name) != nullptr;
}

bool CCommand::CheckFeatureExist(CEngine& engine, int first) {
    for (std::size_t i = static_cast<std::size_t>(std::max(first, 0)); i < m_items.size(); ++i) {
        if (!engine.GetItem(m_items[i])) {
            m_error = "Feature does not exist!";
            return false;
        }
    }
    return true;
}

bool CCommand::Create(CEngine& engine, StepKind kind, int nParams, int nItems) {
    if (nParams > 0 && m_parameterCount < nParams) {
        m_error = "No enough parameters";
        return false;
    }
    if (nItems > 0 && static_cast<int>(m_items.size()) < nItems + 1) {
        m_error = "No enough items";
        return false;
    }
    if (!CheckFeatureExist(engine, 1))
        return false;
    CItem item;
    item.m_strName = m_name;
    if (!m_items.empty()) {
        item.m_strRefName = m_items.front();
        item.m_arrName.assign(m_items.begin() + 1, m_items.end());
    }
    if (nParams >= 3) {
        GivenSettings{item}.SetStates({Truncate(m_parameters.at(0)), Truncate(m_parameters.at(1)),
                                       Truncate(m_parameters.at(2))});
    }
    m_items.clear();
    return AddStep(engine, kind, std::move(item));
}

bool CCommand::AddStep(CEngine& engine, StepKind kind, CItem item) {
    item.m_wKind = kind;
    CFeature* handler = engine.GetFeature(kind);
    const int before = engine.GetTotal();
    // A kind without a handler, or whose handler adds nothing, makes no step: the line fails.
    if (!handler || !handler->Create(std::move(item)) || engine.GetTotal() == before) {
        m_error = "Error";
        return false;
    }
    return true;
}

bool CCommand::IfNeedItemGeneration() const {
    for (const std::string& name : m_items) {
        if (Contains(name, "#"))
            return true;
    }
    return false;
}

bool CCommand::IsNumber(std::string_view text) {
    return text.empty() || Contains("0123456789+-.", text.substr(0, 1));
}

bool CCommand::IsVariable(CEngine& engine, std::string_view text, double& value) {
    int count = 0;
    std::array<double, 3> values{value, 0.0, 0.0};
    if (!IsVariable(engine, text, count, values.data()))
        return false;
    if (count == 1)
        value = values[0];
    return true;
}

bool CCommand::IsVariable(CEngine& engine, std::string_view text, int& count, double* values) {
    if (IsNumber(text))
        return false;
    CVariableArray& variables = engine.GetVariables();
    const VariableKind kind = variables.LookUp(text);
    const CVariable* variable = variables.Find(kind, text);
    if (!variable)
        return false;
    switch (kind) {
    case VariableKind::Integer:
    case VariableKind::Logical:
        count = 1;
        values[0] = variable->integer;
        break;
    case VariableKind::Double:
        count = 1;
        values[0] = variable->x;
        break;
    case VariableKind::Point:
        count = 3;
        values[0] = variable->x;
        values[1] = variable->y;
        values[2] = variable->z;
        break;
    default: count = 1; break;
    }
    return true;
}

bool CCommand::GetVariable(std::string_view line, std::string& name) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return false;
    name = Trim(line.substr(0, equals));
    return true;
}

int CCommand::GetParameters(std::string_view line, std::string& a) {
    const std::size_t open = line.find('(');
    if (open == std::string_view::npos)
        return 0;
    const std::size_t close = line.find(')', open + 1);
    if (close == std::string_view::npos)
        return 0;
    a = Trim(line.substr(open + 1, close - open - 1));
    return 1;
}

int CCommand::GetParameters(std::string_view line, std::string& a, std::string& b) {
    const std::size_t open = line.find('(');
    if (open == std::string_view::npos)
        return 0;
    const std::string_view inside = line.substr(open + 1);
    const std::size_t comma = inside.find(',');
    if (comma != std::string_view::npos) {
        a = Trim(inside.substr(0, comma));
        const std::string_view after = inside.substr(comma + 1);
        const std::size_t close = after.find(')');
        if (close == std::string_view::npos)
            return 0;
        b = Trim(after.substr(0, close));
        return 2;
    }
    const std::size_t close = inside.find(')');
    if (close == std::string_view::npos)
        return 0;
    a = Trim(inside.substr(0, close));
    return 1;
}

bool CCommand::ReadMemMapFile(std::string_view name, long& value) {
    if (!m_read)
        m_read = SharedValue::OpenExisting(name);
    if (!m_read)
        return false;
    value = m_read->Read();
    return true;
}

bool CCommand::WriteMemMapFile(std::string_view name, long value) {
    if (!m_write)
        m_write = SharedValue::OpenOrCreate(name);
    if (!m_write)
        return false;
    m_write->Write(static_cast<std::int32_t>(value));
    return true;
}

void CCommand::CloseReadMemMapFile() {
    m_read.reset();
}

void CCommand::CloseWriteMemMapFile() {
    m_write.reset();
}

}  // namespace kep
