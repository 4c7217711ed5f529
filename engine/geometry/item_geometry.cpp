// Where each shape is kept in the generic fields of a program step.
#include "engine/geometry/item_geometry.h"

#include "engine/core/records/buffer_entries.h"
#include "engine/core/records/item.h"
#include "engine/geometry/solids.h"

#include <array>
#include <cstddef>

namespace kep {
namespace {

using Quad = std::array<double, 4>;

/// Only the low byte of this light word: on a tool step, its high byte is a ring light's level.
constexpr int kPlaneLight = 3;

constexpr std::size_t kSizeValue = 0;  ///< A diameter, or a cone's angle.
// Straightness or flatness. Solids put their z in this same value, so they hold no form value
// here.
constexpr std::size_t kFormValue = 3;

CDPoint AsPoint(const Quad& values) {
    return {values[0], values[1], values[2], values[3]};
}

Quad AsQuad(const CDPoint& p) {
    return {p.x, p.y, p.z, p.w};
}

// Keeps the fourth value, unlike `SetPoint`, which replaces all four.
void StorePosition(const CDPoint& p, Quad& values) {
    values = {p.x, p.y, p.z, values[3]};
}

// Drawing points are numbered from 1: 3 gives index 2, and a number outside 2 to 4, such as 7,
// gives 0.
std::size_t DrawingIndex(int number) {
    return number >= 2 && number <= 4 ? static_cast<std::size_t>(number - 1) : 0;
}

/// A solid's position is stored twice: as the step's point, and after its size.
void StoreSolid(double size, const CDPoint& position, CItem& item) {
    // A cylinder of radius 4 at (1, 2, 3) is kept as {8, 1, 2, 3}.
    item.m_dValue = {size, position.x, position.y, position.z};
    StorePosition(position, item.m_dPoint);
}

}  // namespace

ProjectionPlane ProjectionPlaneOf(const CItem& item) {
    // The enumerator's number is what the step holds, so renumbering `ProjectionPlane` would
    // change the meaning of existing steps.
    return static_cast<ProjectionPlane>(item.GetLight(kPlaneLight));
}

void SetProjectionPlane(CItem& item, ProjectionPlane plane) {
    item.SetLight(kPlaneLight, static_cast<int>(plane));
}

CDPoint PointOf(const CItem& item) {
    return AsPoint(item.m_dPoint);
}

CDLine LineOf(const CItem& item) {
    CDLine line;
    line.GetLine(item);
    return line;
}

// `circularity` is not read from the step and stays 0.
CDCircle CircleOf(const CItem& item) {
    CDCircle circle;
    circle.GetCircle(item);
    return circle;
}

CDPlane PlaneOf(const CItem& item) {
    CDPlane plane;
    plane.GetPlane(item);
    return plane;
}

CD3Line AxisOf(const CItem& item) {
    CD3Line axis;
    axis.GetD3Line(item);
    return axis;
}

void CDPoint::GetPoint(const CItem& item) {
    *this = AsPoint(item.m_dPoint);
}

void CDPoint::SetPoint(CItem& item) const {
    item.m_dPoint = AsQuad(*this);
}

void CDPoint::GetScale(const CItem& item) {
    *this = AsPoint(item.m_dScale);
}

void CDPoint::SetScale(CItem& item) const {
    item.m_dScale = AsQuad(*this);
}

void CDPoint::GetValue(const CItem& item) {
    *this = AsPoint(item.m_dValue);
}

void CDPoint::SetValue(CItem& item) const {
    item.m_dValue = AsQuad(*this);
}

void CDPoint::GetPoint(const CBufferPoint& entry) {
    *this = {entry.x, entry.y, entry.z, entry.w};
}

void CDPoint::SetPoint(CBufferPoint& entry) const {
    entry.x = x;
    entry.y = y;
    entry.z = z;
    entry.w = w;
}

void CDPoint::GetDraw(int number, const CItem& item) {
    const auto& values = item.m_Draw.m_fValue;
    // Each drawing point takes three consecutive values: number 2 starts at index 3.
    const std::size_t first = 3 * DrawingIndex(number);
    MoveTo({values[first], values[first + 1], values[first + 2]});
}

void CDPoint::SetDraw(int number, CItem& item) const {
    item.m_Draw.SetPoint(DrawingIndex(number), x, y, z);
}

void CDLine::GetLine(const CItem& item) {
    *this = {item.m_dA, item.m_dB, item.m_dC, ProjectionPlaneOf(item)};
    // Read after the assignment above, which replaces the whole line and would reset it.
    straightness = item.m_dValue[kFormValue];
}

void CDLine::SetLine(CItem& item) const {
    item.m_dA = a;
    item.m_dB = b;
    item.m_dC = c;
    item.m_dValue[kFormValue] = straightness;
    SetProjectionPlane(item, plane);
}

void CDCircle::GetCircle(const CItem& item) {
    centre.MoveTo(PointOf(item));
    // The step holds a diameter: 12 there is a radius of 6.
    radius = item.m_dValue[kSizeValue] / 2;
    // A sphere's nearest and farthest points lie straight towards the other point, so its stored
    // plane is not used.
    plane = item.Has(KindBit::Sphere) ? ProjectionPlane::Space : ProjectionPlaneOf(item);
}

// Stores neither `plane` nor `circularity`, so the step's own plane survives a read and write,
// even for a sphere.
void CDCircle::SetCircle(CItem& item) const {
    StorePosition(centre, item.m_dPoint);
    item.m_dValue[kSizeValue] = 2 * radius;
}

void CDPlane::GetPlane(const CItem& item) {
    *this = {item.m_dA, item.m_dB, item.m_dC, item.m_dD};
    // The normal is kept in the scale fields, apart from the coefficients, and is read after the
    // assignment that replaces the whole plane.
    normal.MoveTo(AsPoint(item.m_dScale));
    flatness = item.m_dValue[kFormValue];
}

void CDPlane::SetPlane(CItem& item) const {
    item.m_dA = a;
    item.m_dB = b;
    item.m_dC = c;
    item.m_dD = d;
    StorePosition(normal, item.m_dScale);
    item.m_dValue[kFormValue] = flatness;
}

void CD3Line::GetD3Line(const CItem& item) {
    // These fields hold line or plane coefficients on other steps, so the reader must match the
    // step's kind.
    direction = {item.m_dA, item.m_dB, item.m_dC};
    point.MoveTo(AsPoint(item.m_dScale));
}

void CD3Line::SetD3Line(CItem& item) const {
    item.m_dA = direction.x;
    item.m_dB = direction.y;
    item.m_dC = direction.z;
    StorePosition(point, item.m_dScale);
}

void CDCylinder::GetCylinder(const CItem& item) {
    GetD3Line(item);
    radius = item.m_dValue[kSizeValue] / 2;
    // Read from the step's point; the second copy behind the size is ignored.
    centre.MoveTo(PointOf(item));
}

void CDCylinder::SetCylinder(CItem& item) const {
    SetD3Line(item);
    StoreSolid(2 * radius, centre, item);
}

void CDCone::GetCone(const CItem& item) {
    GetD3Line(item);
    // An angle is stored whole, without the halving that diameters get.
    angle = item.m_dValue[kSizeValue];
    apex.MoveTo(PointOf(item));
}

void CDCone::SetCone(CItem& item) const {
    SetD3Line(item);
    StoreSolid(angle, apex, item);
}

}  // namespace kep
