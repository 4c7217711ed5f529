#include "cad/excellon_convert.h"

#include <cmath>
#include <utility>

#include "cad/figures.h"
#include "devbase/util/constants.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace kep {
namespace {

constexpr double kUndefinedDiameter = 0.001;

int ToolNumber(std::string_view line) {
    return ToInt(line.substr(1));
}

double Diameter(const CEntity& circle) {
    return 2.0 * circle.m_fValue[kRadiusValue];
}

}  // namespace

bool CExcellonConvert::Import() {
    m_state = {};
    while (const auto line = ReadBlock()) {
        if (Contains(*line, "M30") && !Contains(*line, "M02") && !Contains(*line, "M25"))
            break;
        Execute(*line);
        if (m_state.overflowed)
            return false;
    }
    return true;
}

std::optional<std::string> CExcellonConvert::ReadBlock() {
    auto line = ReadCommand();
    while (line && line->starts_with(';'))
        line = ReadCommand();
    return line;
}

void CExcellonConvert::Execute(std::string_view line) {
    if (Contains(line, "M02"))
        Contains(line, "M80") || Contains(line, "M90") ? Mirror(line) : RepeatPattern(line);
    else if (Contains(line, "M25"))
        m_state.patternStart = Entities().size();
    else if (Contains(line, "M48"))
        ReadHeader();
    else if (line.starts_with('T'))
        SelectTool(line);
    else if (Contains(line, "G00") || Contains(line, "G01"))
        Move(line);
    else if (Contains(line, "G32") || Contains(line, "G33"))
        RouteCircle(line);
    else if (Contains(line, "G90") || Contains(line, "G91"))
        m_state.incremental = !Contains(line, "G90");
    else if (Contains(line, "G93"))
        SetOffset(line);
    else if (!Contains(line, "G92"))
        Drill(line);
}

void CExcellonConvert::ReadHeader() {
    for (auto line = ReadBlock(); line && !Contains(*line, "%"); line = ReadBlock()) {
        if (Contains(*line, "METRIC") || Contains(*line, "INCH")) {
            m_state.unitsPerInch = Contains(*line, "METRIC") ? kMmPerInch : 1.0;
            ReadDigitFormat(*line);
        } else if (Contains(*line, "M71")) {
            m_state.unitsPerInch = kMmPerInch;
        } else if (Contains(*line, "M70") || Contains(*line, "M72")) {
            m_state.unitsPerInch = 1.0;
        } else if (const auto size = Field(*line, 'C'); size && line->starts_with('T')) {
            m_state.diameters[ToolNumber(*line)] = PlainLength(*size);
        }
    }
}

// The unit line may end in a template of the digits, as METRIC,LZ,000.000 does.
void CExcellonConvert::ReadDigitFormat(std::string_view line) {
    const auto decimals = Field(line, '.');
    if (!decimals)
        return;
    m_state.decimalDigits = static_cast<int>(decimals->size());
    m_state.totalDigits = static_cast<int>(Field(line, '0').value_or(line).size());
}

double CExcellonConvert::PlainLength(std::string_view text) const {
    return ToDouble(text) / m_state.unitsPerInch;
}

double CExcellonConvert::ConvertPos(std::string_view text) const {
    if (Contains(text, "."))
        return PlainLength(text);
    int decimals =
        m_state.decimalDigits >= 1 && m_state.decimalDigits <= 3 ? m_state.decimalDigits : 4;
    // A value that keeps its leading zeros has left out the trailing ones.
    const std::string digits = TrimLeft(text, "+-");
    if (digits.starts_with('0') && std::ssize(digits) < m_state.totalDigits)
        decimals -= m_state.totalDigits - static_cast<int>(digits.size());
    return PlainLength(text) / std::pow(10.0, decimals);
}

void CExcellonConvert::SelectTool(std::string_view line) {
    double& diameter =
        m_state.diameters.try_emplace(ToolNumber(line), kUndefinedDiameter).first->second;
    if (const auto size = Field(line, 'C'))
        diameter = ConvertPos(*size);
    m_state.diameter = diameter;
    m_state.toolSelected = true;
}

void CExcellonConvert::MoveAxis(int axis, double value) {
    m_state.position[axis] = value + (m_state.incremental ? m_state.position[axis] : 0.0);
}

void CExcellonConvert::Drill(std::string_view line) {
    if (!line.starts_with('X') && !line.starts_with('Y'))
        return;
    if (line.starts_with('X'))
        MoveAxis(0, ConvertPos(*Field(line, 'X', "Y")));
    if (const auto y = Field(line, 'Y'))
        MoveAxis(1, ConvertPos(*y));
    if (m_state.toolSelected)
        AddHole();
}

// True when the line gave both coordinates. An x alone counts only with a comma after it.
bool CExcellonConvert::Move(std::string_view line) {
    const std::string_view x = Field(line, 'X').value_or("");
    const auto y = Field(x, 'Y');
    if (y || Contains(x, ","))
        MoveAxis(0, PlainLength(x));
    if (y)
        MoveAxis(1, PlainLength(*y));
    return y.has_value();
}

void CExcellonConvert::RouteCircle(std::string_view line) {
    if (!Move(line))
        return;
    if (const auto diameter = Field(*Field(line, 'Y'), 'A'))
        m_state.diameter = PlainLength(*diameter);
    AddHole();
}

void CExcellonConvert::SetOffset(std::string_view line) {
    const std::string_view x = Field(line, 'X').value_or("");
    const auto y = Field(x, 'Y');
    if (y || Contains(x, ","))
        m_state.offset[0] = PlainLength(x);
    if (y)
        m_state.offset[1] = PlainLength(*y);
}

Coordinates CExcellonConvert::Shift(std::string_view line) const {
    const std::string_view afterX = Field(line, 'X').value_or(line);
    return {ConvertPos(Field(line, 'X', "YM").value_or("")),
            ConvertPos(Field(afterX, 'Y', "M").value_or("")), 0};
}

void CExcellonConvert::RepeatPattern(std::string_view line) {
    const auto start = std::exchange(m_state.patternStart, std::nullopt);
    const Coordinates shift = Shift(line);
    for (std::size_t i = start.value_or(Entities().size()), end = Entities().size(); i < end; ++i) {
        const CEntity& hole = Entities()[i];
        if (hole.m_wType != EntityType::Circle)
            continue;
        const auto [x, y, z] = CoordinatesAt(hole, kCentreValue);
        AddCircle({x + shift[0], y + shift[1], z}, Diameter(hole));
    }
}

void CExcellonConvert::Mirror(std::string_view line) {
    const std::size_t repeat = line.find("M02");
    const Coordinates about = Shift(line.substr(repeat + 1));
    const bool inX = Contains(line, "M80");
    const bool inY = Contains(line, "M90");
    const std::size_t originals = Entities().size();

    CEntity mark{.m_wType = kMirrorMarker};
    mark.m_fValue[kMirrorNumberValue] = static_cast<float>(++m_state.mirrors);
    m_state.overflowed |= !AddList(mark);
    for (std::size_t i = 0; i < originals; ++i) {
        const CEntity& hole = Entities()[i];
        if (hole.m_wType != EntityType::Circle)
            continue;
        const auto [x, y, z] = CoordinatesAt(hole, kCentreValue);
        AddCircle({inX ? about[0] - x : x, inY ? about[1] - y : y, 0}, Diameter(hole));
    }
    mark.m_wType = kMirrorRecord;
    SetCoordinates(mark, kCentreValue, about);
    mark.m_fValue[kMirrorCountValue] =
        repeat >= 2 ? static_cast<std::uint16_t>(ToInt(line.substr(1))) : 2;
    m_state.overflowed |= !AddList(mark);
}

void CExcellonConvert::AddHole() {
    const auto& [x, y, z] = m_state.position;
    AddCircle({x + m_state.offset[0], y + m_state.offset[1], z}, m_state.diameter);
}

void CExcellonConvert::AddCircle(const Coordinates& centre, double diameter) {
    m_state.overflowed |= !AddList(NumberedCircle(++m_state.circles, centre, diameter / 2));
}

}  // namespace kep
