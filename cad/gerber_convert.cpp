#include "cad/gerber_convert.h"

#include <algorithm>
#include <cmath>
#include <map>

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

class Plotter {
public:
    /// True when the line makes a pad, at `position` and of `radius`.
    bool Read(std::string_view line) {
        if (line.starts_with("G04"))  // a comment
            return false;
        if (Contains(line, "G75"))
            m_multiQuadrant = true;
        else if (Contains(line, "G74"))
            return false;
        else if (Contains(line, "G01") && line.find_first_of("XY") != line.npos)
            return m_multiQuadrant && MoveTo(line);
        else if (Contains(line, "AD"))
            DefineAperture(line);
        else if (Contains(line, "%FS") || (Contains(line, "FS") && Contains(line, "DA")))
            ReadFormat(line);
        else if (Contains(line, "MO"))
            ReadUnit(line);
        else if (Contains(line, "M02"))
            m_multiQuadrant = false;
        else
            SelectAperture(line);
        return false;
    }

    Coordinates position{};
    double radius = 0;

private:
    bool MoveTo(std::string_view line) {
        if (const auto x = Field(line, 'X'))
            position[0] = m_x.Value(*x, m_leadingZerosOmitted) / m_unitsPerInch;
        if (const auto y = Field(line, 'Y'))
            position[1] = m_y.Value(*y, m_leadingZerosOmitted) / m_unitsPerInch;
        SelectAperture(line);
        return true;
    }

    void DefineAperture(std::string_view line) {
        const auto shape = Field(line, 'C');
        if (!shape || !shape->starts_with(','))
            return;
        radius = ToDouble(shape->substr(1)) / m_unitsPerInch / 2;
        m_radii[ToInt(TrimLeft(line.substr(line.find("AD")), "AD"))] = radius;
    }

    void SelectAperture(std::string_view line) {
        constexpr int kFirstAperture = 10;
        const int code = ToInt(Field(line, 'D').value_or(""));
        if (code >= kFirstAperture && m_radii.contains(code))
            radius = m_radii[code];
    }

    void ReadFormat(std::string_view line) {
        m_leadingZerosOmitted = Contains(line, "FSL");
        m_x.Read(line, 'X');
        m_y.Read(line, 'Y');
        if (Contains(line, "MO"))  // the two often share a line
            ReadUnit(line);
    }

    void ReadUnit(std::string_view line) {
        if (Contains(line, "MM"))
            m_unitsPerInch = kMmPerInch;
        else if (Contains(line, "IN"))
            m_unitsPerInch = 1.0;
    }

    double m_unitsPerInch = 1.0;
    AxisFormat m_x;
    AxisFormat m_y;
    bool m_leadingZerosOmitted = false;
    bool m_multiQuadrant = false;
    std::map<int, double> m_radii;
};

}  // namespace

bool CGerberConvert::Import(CadDataType destination) {
    Plotter plotter;
    int pads = 0;
    while (const auto line = ReadCommand()) {
        if (!plotter.Read(*line))
            continue;
        const CEntity pad = NumberedCircle(++pads, plotter.position, plotter.radius);
        if (!(destination == CadDataType::RecordStore ? AddData(pad) : AddList(pad)))
            return false;
    }
    return true;
}

}  // namespace kep
