// Writes points, lines, circles and arcs as an otherwise empty Release 11/12 DXF drawing.
#pragma once

#include <string>
#include <string_view>

#include "cad/cad_convert.h"

namespace kep {

class DxfWriter {
public:
    DxfWriter();

    void Point(const Coordinates& location);
    void Line(const Coordinates& start, const Coordinates& end);
    void Circle(const Coordinates& centre, double radius);
    void Arc(const Coordinates& centre, double radius, double startDegrees, double endDegrees);

    /// The whole file.
    std::string Finish() &&;

private:
    void Group(int code, std::string_view value);
    void Group(int code, double value);
    void Group(int xCode, const Coordinates& point);
    void BeginEntity(std::string_view name, const Coordinates& first);

    std::string m_text;
};

/// The group codes of DXF that kep reads or writes. A point's y and z follow its x by 10 and 20.
enum DxfCode {
    kDxfEntity = 0,
    kDxfName = 2,
    kDxfLayer = 8,
    kDxfFirstX = 10,
    kDxfSecondX = 11,
    kDxfRadius = 40,
    kDxfStartAngle = 50,
    kDxfEndAngle = 51,
    kDxfFlags = 70,
    kDxfExtrusionX = 210,
};
inline constexpr int kDxfAxisStep = 10;

}  // namespace kep
