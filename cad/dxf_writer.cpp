/*
 * Builds the drawing as one growing string of group codes and values. The constructor writes the
 * empty sections and leaves ENTITIES open, each figure appends its groups there, and Finish closes
 * the section and moves the text out. Figures must therefore be written before Finish, which uses
 * the writer up.
 */
#include "cad/dxf_writer.h"

#include <fmt/format.h>

#include <cmath>
#include <utility>

#include "platform/text/numbers.h"

namespace kep {
namespace {

/// With as few decimals as the value needs, from one to six.
std::string RealText(double value) {
    constexpr double kInfinity = 1e20;
    constexpr int kMostDecimals = 6;
    if (std::abs(value) >= kInfinity)
        return fmt::format("{:E}", std::copysign(kInfinity, value));
    // Tries one decimal more until nothing is left behind the point: 1.25 gives 12.5, then 125,
    // and is written with two. A whole 2 still becomes 2.0.
    int decimals = 1;
    for (double scaled = value * 10;
         decimals < kMostDecimals && std::abs(scaled - Truncate(scaled)) > 1e-12; scaled *= 10)
        ++decimals;
    return fmt::format("{:.{}f}", value, decimals);
}

}  // namespace

DxfWriter::DxfWriter() {
    for (const std::string_view empty : {"HEADER", "TABLES", "BLOCKS"}) {
        Group(kDxfEntity, "SECTION");
        Group(kDxfName, empty);
        Group(kDxfEntity, "ENDSEC");
    }
    Group(kDxfEntity, "SECTION");
    Group(kDxfName, "ENTITIES");
}

void DxfWriter::Point(const Coordinates& location) {
    BeginEntity("POINT", location);
}

void DxfWriter::Line(const Coordinates& start, const Coordinates& end) {
    BeginEntity("LINE", start);
    Group(kDxfSecondX, end);
}

void DxfWriter::Circle(const Coordinates& centre, double radius) {
    BeginEntity("CIRCLE", centre);
    Group(kDxfRadius, radius);
}

// The angles are written as they come, in degrees, whereas an arc entity holds radians.
void DxfWriter::Arc(const Coordinates& centre, double radius, double startDegrees,
                    double endDegrees) {
    BeginEntity("ARC", centre);
    Group(kDxfRadius, radius);
    Group(kDxfStartAngle, startDegrees);
    Group(kDxfEndAngle, endDegrees);
}

std::string DxfWriter::Finish() && {
    Group(kDxfEntity, "ENDSEC");
    Group(kDxfEntity, "EOF");
    return std::move(m_text);
}

void DxfWriter::Group(int code, std::string_view value) {
    // The code is padded to three characters and stands on a line of its own before the value.
    m_text += fmt::format("{:3}\r\n{}\r\n", code, value);
}

void DxfWriter::Group(int code, double value) {
    Group(code, RealText(value));
}

void DxfWriter::Group(int xCode, const Coordinates& point) {
    // From code 11 the axes get 11, 21 and 31.
    for (int axis = 0; axis < 3; ++axis)
        Group(xCode + axis * kDxfAxisStep, point[axis]);
}

void DxfWriter::BeginEntity(std::string_view name, const Coordinates& first) {
    Group(kDxfEntity, name);
    Group(kDxfLayer, "0");
    Group(kDxfFirstX, first);
}

}  // namespace kep
