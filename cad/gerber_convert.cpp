#include "cad/gerber_convert.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "cad/figures.h"
#include "devbase/util/constants.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace kep {
namespace {

constexpr std::string_view kDigits = "0123456789";

struct AxisFormat {
    void Read(std::string_view line, char axis) {
        const std::string_view counts = Field(line, axis).value_or("").substr(0, 2);
        if (counts.size() == 2 && counts.find_first_not_of(kDigits) == counts.npos) {
            integerDigits = counts[0] - '0';
            decimalDigits = counts[1] - '0';
        }
    }

    double Value(std::string_view text, bool leadingZerosOmitted) const {
        const double sign = text.starts_with('-') ? -1 : 1;
        std::string digits = TrimLeft(text, "+-");
        digits.resize(std::min(digits.size(), digits.find_first_not_of(kDigits)));
        const double divisor = std::pow(10.0, decimalDigits);
        if (leadingZerosOmitted)
            return sign * ToDouble(digits) / divisor;
        return sign * (ToDouble(Left(digits, integerDigits)) +
                       ToDouble(Mid(digits, integerDigits, decimalDigits)) / divisor);
    }

    std::size_t integerDigits = 3;
    std::size_t decimalDigits = 6;
};

/// Cuts the text into blocks at each "*", across line ends; a "%" also ends one.
class BlockReader {
public:
    template <class Handle>
    void Read(std::string_view text, Handle&& handle) {
        for (const char c : text) {
            if (c == '*' || c == '%')
                Flush(handle);
            else if (c != '\r' && c != '\n')
                m_block += c;
        }
    }

    template <class Handle>
    void Flush(Handle&& handle) {
        const std::string block = Upper(Trim(m_block));
        m_block.clear();
        if (!block.empty())
            handle(block);
    }

private:
    std::string m_block;
};

class Plotter {
public:
    /// True when the block makes a pad, at `position` and of `radius`.
    bool Read(std::string_view block) {
        if (block.starts_with("AD"))
            DefineAperture(block);
        else if (block.starts_with("FS"))
            ReadFormat(block);
        else if (block.starts_with("MO"))
            ReadUnit(block);
        else if (block.starts_with("G04") || !Contains("GXYDM", block.substr(0, 1)))
            return false;  // a comment, or an attribute or parameter that places nothing
        else if (Contains(block, "G75"))
            m_multiQuadrant = true;
        else if (Contains(block, "G74"))
            m_multiQuadrant = false;
        else if (Contains(block, "G01") && block.find_first_of("XY") != block.npos)
            return MoveTo(block) && m_multiQuadrant;
        else if (block.find_first_of("XY") != block.npos)
            MoveTo(block);
        else if (Contains(block, "M02"))
            m_multiQuadrant = false;
        else
            SelectAperture(block);
        return false;
    }

    Coordinates position{};
    double radius = 0;
    /// By a %MO block.
    bool unitStated = false;

private:
    /// Every block with a coordinate moves the pen; what it leaves out stays where the pen is.
    bool MoveTo(std::string_view block) {
        if (const auto x = Field(block, 'X'))
            position[0] = m_x.Value(*x, m_leadingZerosOmitted) / m_unitsPerInch;
        if (const auto y = Field(block, 'Y'))
            position[1] = m_y.Value(*y, m_leadingZerosOmitted) / m_unitsPerInch;
        SelectAperture(block);
        return true;
    }

    void DefineAperture(std::string_view block) {
        const auto shape = Field(block, 'C');
        if (!shape || !shape->starts_with(','))
            return;
        radius = ToDouble(shape->substr(1)) / m_unitsPerInch / 2;
        m_radii[ToInt(TrimLeft(block, "AD"))] = radius;
    }

    void SelectAperture(std::string_view block) {
        constexpr int kFirstAperture = 10;
        const int code = ToInt(Field(block, 'D').value_or(""));
        if (code >= kFirstAperture && m_radii.contains(code))
            radius = m_radii[code];
    }

    void ReadFormat(std::string_view block) {
        m_leadingZerosOmitted = Contains(block, "FSL");
        m_x.Read(block, 'X');
        m_y.Read(block, 'Y');
    }

    void ReadUnit(std::string_view block) {
        if (Contains(block, "MM"))
            m_unitsPerInch = kMmPerInch;
        else if (Contains(block, "IN"))
            m_unitsPerInch = 1.0;
        else
            return;
        unitStated = true;
    }

    double m_unitsPerInch = 1.0;
    AxisFormat m_x;
    AxisFormat m_y;
    bool m_leadingZerosOmitted = false;
    bool m_multiQuadrant = false;
    std::map<int, double> m_radii;
};

/// The number of a D code in the block, or nothing.
std::optional<int> DCode(std::string_view block) {
    const auto code = Field(block, 'D');
    return code ? ParseInt(code->substr(0, code->find_first_not_of(kDigits))) : std::nullopt;
}

}  // namespace

// A flash places the aperture's image, and a circular draw, a region or a straight draw that
// ends in no pad outlines; none is a pad of this reader. The operation of a block that names none
// is the one before it, and so is the interpolation (G01, G02, G03), which may stand in a block
// of its own. A block that names its operation does it where the pen stands, without coordinates:
// a move and then D03 is a flash.
void CGerberConvert::PassOver(std::string_view block, bool padMade) {
    constexpr int kDraw = 1;
    constexpr int kFlash = 3;
    if (block.starts_with("SR") && block.find_first_of("XY") != block.npos)
        Tally().PassOver({"step and repeat", "steps and repeats"});
    if (block.starts_with("G04") || !Contains("GXYD", block.substr(0, 1)))
        return;
    const std::optional<int> code = DCode(block);
    const bool operates = code && *code >= kDraw && *code <= kFlash;
    if (operates)
        m_operation = *code;
    if (Contains(block, "G01"))
        m_circular = false;
    else if (Contains(block, "G02") || Contains(block, "G03"))
        m_circular = true;
    if (Contains(block, "G36")) {
        m_inRegion = true;
        Tally().PassOver({"region", "regions"});
    }
    if (Contains(block, "G37"))
        m_inRegion = false;
    if (padMade || m_inRegion || (!operates && block.find_first_of("XY") == block.npos))
        return;
    if (m_operation == kFlash)
        Tally().PassOver({"flash", "flashes"});
    else if (m_operation == kDraw && m_circular)
        Tally().PassOver({"arc", "arcs"});
    else if (m_operation == kDraw)
        Tally().PassOver({"draw", "draws"});
}

bool CGerberConvert::Import(CadDataType destination) {
    Plotter plotter;
    BlockReader blocks;
    int pads = 0;
    bool stored = true;
    m_operation = 1;
    m_circular = false;
    m_inRegion = false;
    const auto handle = [&](std::string_view block) {
        if (!stored)
            return;
        const bool padMade = plotter.Read(block);
        PassOver(block, padMade);
        if (!padMade)
            return;
        const CEntity pad = NumberedCircle(++pads, plotter.position, plotter.radius);
        stored = destination == CadDataType::RecordStore ? AddData(pad) : AddList(pad);
    };
    while (const auto line = ReadLine())
        blocks.Read(*line, handle);
    blocks.Flush(handle);
    SetStatesUnit(plotter.unitStated);
    return stored;
}

}  // namespace kep
