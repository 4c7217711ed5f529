#include "cad/nc_convert.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "cad/figures.h"
#include "devbase/util/constants.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace kep {
namespace {

double FixedPoint(std::string_view text) {
    if (text.starts_with('-'))
        return -FixedPoint(TrimLeft(text, "+-"));
    if (text.starts_with('+'))
        text.remove_prefix(1);
    if (Contains(text, ".") || text.size() <= 2)
        return ToDouble(text);
    return ToDouble(text.substr(0, 2)) + ToDouble(text.substr(2)) * 0.0001;
}

class Tools {
public:
    /// Nothing until a line has defined or selected a tool.
    std::optional<double> Size() const { return m_size; }

    /// Sizes are in the program's unit, or in mils where they say so.
    void Read(std::string_view line, double unitsPerInch) {
        constexpr std::size_t kSizeLetterColumn = 3;
        if (const auto size = Field(line, '='))
            Define(line.substr(0, line.find('=')), *size, unitsPerInch);
        else if (line.find('C') == kSizeLetterColumn)
            m_size = FixedPoint(*Field(line, 'C')) / unitsPerInch;
        else if (line.size() <= 4)
            Select(line);
    }

private:
    using Tool = std::pair<std::string, double>;

    void Define(std::string_view name, std::string_view size, double unitsPerInch) {
        constexpr std::size_t kMostTools = 1000;
        const bool inMils = Contains(size, "MI");
        if (!inMils && !Contains(size, " "))
            return;
        if (m_table.size() < kMostTools)
            m_table.emplace_back(name, ToDouble(size) / (inMils ? kMilsPerInch : unitsPerInch));
        m_size = m_size.value_or(0.0);
    }

    void Select(std::string_view name) {
        if (const auto tool = std::ranges::find(m_table, name, &Tool::first); tool != m_table.end())
            m_size = tool->second;
    }

    std::vector<Tool> m_table;
    std::optional<double> m_size;
};

}  // namespace

bool CNCConvert::Import() {
    Tools tools;
    double unitsPerInch = 1.0;
    bool unitStated = false;
    Coordinates position{};  // from the work origin
    Coordinates origin{};
    int hits = 0;
    while (const auto line = ReadCommand()) {
        if (Contains(*line, "M47"))
            continue;
        if (Contains(*line, "M30"))
            break;
        if (Contains(*line, "G21") || Contains(*line, "M71")) {
            unitsPerInch = kMmPerInch;
            unitStated = true;
        } else if (Contains(*line, "G20") || Contains(*line, "M72")) {
            unitsPerInch = 1.0;
            unitStated = true;
        }
        if (line->starts_with('T')) {
            tools.Read(*line, unitsPerInch);
            continue;
        }
        const auto x = Field(*line, 'X', "Y");
        const auto y = Field(*line, 'Y');
        if ((!x && !y) || (y && Contains(*y, "X")))
            continue;
        const auto value = [unitsPerInch](std::string_view text) {
            return FixedPoint(text) / unitsPerInch;
        };
        if (Contains(*line, "G93")) {  // sets the work origin, and drills nothing
            origin = {x ? value(*x) : 0.0, y ? value(*y) : 0.0, 0};
            continue;
        }
        if (!tools.Size()) {
            Tally().PassOver({"hit without a tool", "hits without a tool"});
            continue;
        }
        position = {x ? value(*x) : position[0], y ? value(*y) : position[1], 0};
        const Coordinates at{position[0] + origin[0], position[1] + origin[1], 0};
        if (!AddList(NumberedCircle(++hits, at, *tools.Size())))
            return false;
    }
    SetStatesUnit(unitStated);
    return true;
}

}  // namespace kep
