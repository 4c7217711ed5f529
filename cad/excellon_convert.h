// Reads the holes of an Excellon drill file as circles: hits, routed circles, a pattern repeated
// once, and mirrored copies. Routed contours and slots are outlines and give no holes, but for a
// slot too short to be one.
#pragma once

#include <map>
#include <optional>
#include <string_view>

#include "cad/text_convert.h"

namespace kep {

class CExcellonConvert : public CTextConvert {
public:
    bool Import() override;

private:
    /// Digits before and after the implied decimal point of a coordinate.
    struct DigitFormat {
        int integer = 0;
        int decimal = 0;
    };

    /// A tool's diameter as written, and how many of its unit make an inch: the unit in force
    /// where it was given, or, where none had been stated yet, the one in force where the tool is
    /// first taken up.
    struct ToolSize {
        double written = 0;
        std::optional<double> unitsPerInch;
    };

    /// Every import starts from these values.
    struct State {
        double unitsPerInch = 1.0;
        bool unitStated = false;
        std::optional<DigitFormat> digits;
        bool leadingZerosKept = false;  ///< as LZ states
        std::map<int, ToolSize> sizes;
        double diameter = 0;
        bool toolSelected = false;
        bool incremental = false;
        bool routerDown = false;
        Coordinates position{};
        Coordinates offset{};
        std::optional<std::size_t> patternStart;
        int circles = 0;
        int mirrors = 0;
        bool overflowed = false;
    };

    struct Point {
        std::optional<double> x;
        std::optional<double> y;
    };

    std::optional<std::string> ReadBlock();
    void ReadHeader();
    void ReadUnit(std::string_view line);
    void ReadDigitFormat(std::string_view line);
    void ReadFormatComment(std::string_view comment);
    DigitFormat Digits() const;
    /// Nothing while the file has stated no unit.
    std::optional<double> StatedUnitsPerInch() const;
    void Execute(std::string_view line);
    void SelectTool(std::string_view line);
    void LowerRouter(bool down);
    /// False when the line holds no coordinate.
    bool MoveTo(std::string_view line);
    void Drill(std::string_view line);
    void Slot(std::string_view line);
    Point ReadPoint(std::string_view line) const;
    bool Move(std::string_view line);
    void RouteCircle(std::string_view line);
    void SetOffset(std::string_view line);
    void RepeatPattern(std::string_view line);
    void Mirror(std::string_view line);

    /// A value with an implied decimal point, in inches.
    double ConvertPos(std::string_view text) const;
    /// A value that is written out, in inches.
    double PlainLength(std::string_view text) const;
    Coordinates Shift(std::string_view line) const;
    void MoveAxis(int axis, double value);
    void AddHole();
    void AddCircle(const Coordinates& centre, double diameter);

    State m_state;
    /// A coordinate without its decimal point was read, by the digits in force.
    mutable bool m_digitsAssumed = false;
};

}  // namespace kep
