// Making figures, and the meaning of their values.
#pragma once

#include <string>
#include <string_view>

#include "cad/cad_convert.h"

namespace kep {

/// Indexes into CEntity::m_fValue.
enum EntityValue {
    kCentreValue = 0,
    kRadiusValue = 3,
    kStartAngleValue = 4,
    kEndAngleValue = 5,
    kLineStartValue = 3,
    kLineEndValue = 6,
    kMirrorNumberValue = 9,
    kMirrorCountValue = 10,
};

/// The nearest float that is finite.
float Narrow(double value);
Coordinates CoordinatesAt(const CEntity& entity, EntityValue first);
void SetCoordinates(CEntity& entity, EntityValue first, const Coordinates& coordinates);

/// "Circle12", cut to the eleven characters of an entity's name.
std::string NumberedName(std::string_view word, int number);
/// A hole or a pad, named by its number.
CEntity NumberedCircle(int number, const Coordinates& centre, double radius);

}  // namespace kep
