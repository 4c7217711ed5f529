/*
 * Makes circles and reads and writes the values of entities, which lie in one array of floats and
 * are found by the EntityValue indexes. What an index means depends on the entity's type, so
 * callers must pass one that fits it. Coordinates and radii of figures made here go through
 * Narrow, which keeps them finite.
 */
#include "cad/figures.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kep {

float Narrow(double value) {
    constexpr double kMost = std::numeric_limits<float>::max();
    // NaN is caught first because clamp would let it through. A value of 1e300 becomes the largest
    // float.
    return std::isnan(value) ? 0.0F : static_cast<float>(std::clamp(value, -kMost, kMost));
}

Coordinates CoordinatesAt(const CEntity& entity, EntityValue first) {
    return {entity.m_fValue[first], entity.m_fValue[first + 1], entity.m_fValue[first + 2]};
}

void SetCoordinates(CEntity& entity, EntityValue first, const Coordinates& coordinates) {
    // Fills three values, so `first` must leave room for two more.
    std::ranges::transform(coordinates, entity.m_fValue.begin() + first, Narrow);
}

float ValueOf(const CEntity& entity, EntityValue at) {
    return entity.m_fValue[at];
}

void SetValue(CEntity& entity, EntityValue at, double value) {
    entity.m_fValue[at] = static_cast<float>(value);
}

void SetValues(CEntity& entity, EntityValue first, double x, double y, double z) {
    entity.m_fValue[first] = static_cast<float>(x);
    entity.m_fValue[first + 1] = static_cast<float>(y);
    entity.m_fValue[first + 2] = static_cast<float>(z);
}

bool IsLengthValue(const CEntity& entity, std::size_t index) {
    // The type has to be tested as well: indexes 4 and 5 are an arc's angles but the y and z of a
    // line's start.
    return entity.m_wType != EntityType::Arc ||
           (index != kStartAngleValue && index != kEndAngleValue);
}

void ChangeLengths(CEntity& entity, const std::function<double(double)>& change) {
    for (std::size_t i = 0; i < entity.m_fValue.size(); ++i) {
        if (IsLengthValue(entity, i))
            entity.m_fValue[i] = static_cast<float>(change(entity.m_fValue[i]));
    }
}

std::string NumberedName(std::string_view word, int number) {
    constexpr std::size_t kLongestName = 11;
    // "Circle" leaves room for five digits, so Circle100000 is cut to Circle10000.
    return fmt::format("{}{}", word, number).substr(0, kLongestName);
}

CEntity NumberedCircle(int number, const Coordinates& centre, double radius) {
    CEntity circle{.m_wType = EntityType::Circle,
                   .m_wKind = static_cast<std::uint16_t>(SourceKind::Circle),
                   .m_strName = NumberedName("Circle", number)};
    SetCoordinates(circle, kCentreValue, centre);
    circle.m_fValue[kRadiusValue] = Narrow(radius);
    return circle;
}

}  // namespace kep
