/*
 * Turns a line that describes a tool into a step, by first setting up the engine's current tool
 * and then recording it. IfMatch notes whether the line is the relative form, Convert picks the
 * kind and has Parse read the fields, and the numbers are applied to the tool in the order that
 * the kind defines. A relative line carries three offsets and an item name after those numbers.
 * Since m_relative is kept between the calls, IfMatch must have seen the same line before Convert
 * runs.
 */
#include "engine/textprog/commands/tool_command.h"

#include <array>
#include <cmath>

#include "engine/core/handlers/feature.h"
#include "engine/engine.h"
#include "engine/toolkinds/steps/tool_step.h"
#include "engine/tools/base/placement.h"
#include "engine/tools/base/tool_parameters.h"
#include "engine/tools/finders/tool.h"
#include "engine/tools/finders/tool_types.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace kep {
namespace {

constexpr std::string_view kRelativeMatch = "TOOLREL.";

// The count is how many numbers a plain line of this kind must give. In a relative line the three
// offsets start right after them.
struct ToolKind {
    std::string_view keyword;
    ToolType type;
    int count;
};

constexpr std::array<ToolKind, 6> kKinds{{
    {"CROSSHAIR", ToolType::Crosshair, 5},
    {"EDGE", ToolType::Edge, 11},
    {"CIRCLE", ToolType::Circle, 11},
    {"ARC", ToolType::Arc, 12},
    {"LINEWIDTH", ToolType::Linewidth, 11},
    {"FOCUS", ToolType::Focus, 10},
}};

/// Eighths of a turn, from degrees written in any turn: the tool reads a negative direction as
/// a command to turn by a step, and one of a full turn or more as none.
double Direction(double degrees) {
    // fmod keeps the sign of its first argument, hence the added turn: -90 becomes 270 and gives
    // 6, while 450 becomes 90 and gives 2.
    const double turn = std::fmod(degrees, 360.0);
    return (turn < 0.0 ? turn + 360.0 : turn) / 45.0;
}

}  // namespace

void CToolCommand::Init() {
    constexpr std::uint16_t kRow = method_filter::kConverted;
    for (const char* method : {"Crosshair", "Edge", "Arc", "Circle", "Linewidth", "Focus"})
        AddMethod(method, "0,0,0,0", std::string{method} + "(0,0,0,0", kRow);
}

// Sets m_relative on every call, so the answer for an earlier line does not stay behind.
bool CToolCommand::IfMatch(std::string_view line) {
    const std::string word = Upper(CommandWord(line));
    m_relative = word.starts_with(kRelativeMatch);
    return m_relative || CCommand::IfMatch(line);
}

// Reads numbers and variables by position and collects the other fields as item names. A name is
// allowed only after the first nParams fields: a relative crosshair needs 8 numbers, so in
// "0,1,2,320,240,1,0,0,E1" the ninth field is the item E1 and the count is 9.
bool CToolCommand::Parse(CEngine& engine, std::string_view line, int nParams, int) {
    m_error.clear();
    m_items.clear();
    m_parameters.fill(0.0);
    if (!ParseName(line, m_name)) {
        m_error = "No name assign";
        return false;
    }
    // The search starts after the equals sign, so a point in the tool's name is not taken for the
    // one before the method. Without an equals sign, npos + 1 wraps to 0 and the whole line is
    // searched.
    const std::size_t point = line.find('.', line.find('=') + 1);
    if (point == std::string_view::npos) {
        m_error = "Invalid command";
        return false;
    }
    std::string rest;
    if (!TakeFields(line.substr(point + 1), rest))
        return false;
    m_parameterCount = 0;
    for (const std::string& field : Split(rest, ',')) {
        const std::string piece = Trim(field);
        double value = 0.0;
        if (IsNumber(piece)) {
            value = ToDouble(piece);
        } else if (!IsVariable(engine, piece, value)) {
            // A word that is neither a number nor a variable, among the required fields, fails the
            // line; going on would let it stand for a number.
            if (m_parameterCount < nParams)
                return false;
            m_items.push_back(piece);
        }
        // Values beyond the store are names or surplus: they count, and keep no value.
        if (m_parameterCount < kMaxParameters)
            m_parameters.at(static_cast<std::size_t>(m_parameterCount)) = value;
        ++m_parameterCount;
    }
    return true;
}

// An unknown kind is accepted and adds nothing. For a known one, the line is checked completely
// before the engine's tool is touched.
bool CToolCommand::Convert(CEngine& engine, std::string_view line) {
    const ToolKind* found = FindKeyword(MethodWord(line), kKinds);
    if (!found)
        return true;
    const ToolKind& kind = *found;
    // An edge takes 11 numbers, and 14 in the relative form.
    const int required = kind.count + (m_relative ? 3 : 0);
    if (!Parse(engine, line, required, 0))
        return false;
    // Parse has refused names among the first fields, so a count that reaches this minimum means
    // that each required field gave a number.
    if (m_parameterCount < required) {
        m_error = "No enough parameters";
        return false;
    }
    const auto value = [this](int n) { return m_parameters.at(static_cast<std::size_t>(n)); };
    const auto integer = [&](int n) { return Truncate(value(n)); };
    // A set of bits: 1 is pause, 2 export and 4 in view, so 5 means pause and in view. A crosshair
    // uses bit 1 alone, and a focus tool uses 1, 8 and 16.
    const int flags = integer(1);
    // A tool type that this engine does not have makes no step.
    if (!engine.EditTool(kind.type)) {
        m_error = "Error";
        return false;
    }
    // Sets the colour and the position; the size is set by the cases themselves, since a crosshair
    // has none.
    const auto placeAndSize = [&] {
        engine.SetToolColor(integer(2));
        engine.MoveTool0({integer(3), integer(4)});
    };
    const auto straightFlags = [&] {
        engine.EnableToolPause((flags & 1) != 0);
        engine.EnableToolExport((flags & 2) != 0);
        engine.EnableToolInView((flags & 4) != 0);
    };
    // Index of the first of the three offsets. Each case must set it to the count its kind has in
    // kKinds, or a relative line would take a tool number for an offset.
    int offsets = 0;
    switch (kind.type) {
    case ToolType::Crosshair:
        engine.SetToolEdgeType(integer(0));
        engine.EnableToolPause((flags & 1) != 0);
        placeAndSize();
        offsets = 5;
        break;
    case ToolType::Edge:
    case ToolType::Linewidth:
        engine.SetToolEdgeType(integer(0));
        straightFlags();
        placeAndSize();
        engine.SizeTool(ToolSize{integer(5), integer(6)});
        engine.RotateTool(Direction(value(7)));
        engine.SetToolPolarity(static_cast<Polarity>(integer(8)));
        engine.SetToolInterval(integer(9));
        engine.SetToolOutlier(value(10));
        if (kind.type == ToolType::Edge && m_parameterCount >= 12)
            engine.SetToolRank({integer(11), 7});
        offsets = 11;
        break;
    case ToolType::Circle:
        engine.SetToolCircle(static_cast<CircleFit>(integer(0)));
        straightFlags();
        placeAndSize();
        engine.SizeTool(ToolSize{integer(5), integer(6)});
        // A circle has no direction, so its seventh index holds the scan sign. In an arc that
        // index is the direction, and the scan sign, polarity and interval follow one place later.
        engine.SetToolScanSign(integer(7) != 0);
        engine.SetToolPolarity(static_cast<Polarity>(integer(8)));
        engine.SetToolInterval(integer(9));
        engine.SetToolOutlier(value(10));
        offsets = 11;
        break;
    case ToolType::Arc:
        engine.SetToolCircle(static_cast<CircleFit>(integer(0)));
        straightFlags();
        placeAndSize();
        engine.SizeTool(ToolSize{integer(5), integer(6)});
        engine.RotateTool(Direction(value(7)));
        engine.SetToolScanSign(integer(8) != 0);
        // The end is the start plus the sweep and is not brought back into one turn: a direction
        // of 270 with a sweep of 180 gives 6 and 10.
        engine.SetToolAngle({Direction(value(7)), Direction(value(7)) + value(9) / 45.0});
        engine.SetToolPolarity(static_cast<Polarity>(integer(10)));
        engine.SetToolInterval(integer(11));
        engine.SetToolOutlier(m_parameterCount > 12 ? value(12) : 0.0);
        offsets = 12;
        break;
    // Focus is the one kind of the table left for this case.
    default:
        engine.SetToolFocusType(static_cast<FocusType>(integer(0)));
        engine.EnableToolPause((flags & 1) != 0);
        engine.EnableToolMultipEdge((flags & 8) != 0);
        engine.EnableToolCentroid((flags & 16) != 0);
        placeAndSize();
        engine.SizeTool(ToolSize{integer(5), integer(6)});
        engine.RotateTool(Direction(value(7)));
        engine.SetToolFocusParam({value(8), value(9)});
        offsets = 10;
        break;
    }
    if (!m_error.empty())
        engine.SetToolPromptString(m_error);
    // The step records the tool where it was placed, not where it found its edge last.
    if (CTool* tool = engine.GetTool())
        tool->SetCenter(ToEdge(tool->GetPos()));
    CItem item;
    item.m_strName = m_name;
    // A plain tool is finished here, and item names after its numbers are not used.
    if (!m_relative)
        return AddStep(engine, StepKind::Tool, std::move(item));
    // The offset needs an item to refer to, so a relative line without a name adds no step. Of
    // several names the first is taken.
    if (m_items.empty())
        return false;
    item.m_arrName.push_back(m_items.front());
    // The tool's numbers are pixels, codes and angles; its offset is a length in the program's
    // unit.
    ToolStep{item}.SetOffset(
        {value(offsets) / m_unit, value(offsets + 1) / m_unit, value(offsets + 2) / m_unit});
    return AddStep(engine, StepKind::RelativeTool, std::move(item));
}

}  // namespace kep
