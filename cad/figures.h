// Making figures, and the meaning of their values.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "cad/cad_convert.h"

namespace kep {

/// Indexes into CEntity::m_fValue.
enum EntityValue {
    kPointValue = 0,
    kCentreValue = 0,
    kCentreYValue = 1,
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
/// One value as the entity stores it.
float ValueOf(const CEntity& entity, EntityValue at);
void SetValue(CEntity& entity, EntityValue at, double value);
/// Three values from `first` on, each rounded to the float that the entity stores; unlike
/// SetCoordinates, what a float cannot hold is not narrowed.
void SetValues(CEntity& entity, EntityValue first, double x, double y, double z);

/// Whether value `index` of an entity goes with the drawing's unit: all do but an arc's start and
/// end angles, which are radians in every unit.
bool IsLengthValue(const CEntity& entity, std::size_t index);
/// Puts every length of the entity through `change`, and leaves an arc's angles as they are.
void ChangeLengths(CEntity& entity, const std::function<double(double)>& change);

/// "Circle12", cut to the eleven characters of an entity's name.
std::string NumberedName(std::string_view word, int number);
/// A hole or a pad, named by its number.
CEntity NumberedCircle(int number, const Coordinates& centre, double radius);

}  // namespace kep
