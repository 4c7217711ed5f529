// The zoom's table of lenses.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "devbase/util/constants.h"
#include "devbase/zoom/zoom.h"

namespace kep {
namespace {

constexpr double kUnknown = -1.0;

double ValueOf(const CLens* lens, double CLens::*quantity) {
    return lens ? lens->*quantity : kUnknown;
}

/// Whatever is neither X nor Y is Z.
int OffsetIndex(int axis) {
    return axis == 0 || axis == 1 ? axis : 2;
}

}  // namespace

const CLens* CZoom::GetLens(int lens) const {
    return lens >= 0 && lens < std::ssize(m_config.lenses) ? &m_config.lenses[lens] : nullptr;
}

CLens* CZoom::GetLens(int lens) {
    return const_cast<CLens*>(std::as_const(*this).GetLens(lens));
}

void CZoom::SetLensTotal(int total) {
    if (total == m_config.lensTotal)
        return;
    m_config.lensTotal = std::clamp(total, 0, kMostLenses);
    MakeDefaultLenses();
}

void CZoom::MakeDefaultLenses() {
    m_config.lenses.clear();
    for (int i = 0; i < m_config.lensTotal; ++i)
        m_config.lenses.push_back({.name = std::to_string(i)});
    SpaceLenses();
}

void CZoom::SpaceLenses() {
    std::int64_t counts = 0;
    for (CLens& lens : m_config.lenses) {
        lens.counts = static_cast<std::int32_t>(counts);
        counts += m_config.countsPerLens;
    }
}

void CZoom::ResetLensSteps() {
    if (std::ssize(m_config.lenses) == m_config.lensTotal)
        SpaceLenses();
    else
        MakeDefaultLenses();
}

double CZoom::GetFov(int lens) const {
    return ValueOf(GetLens(lens), &CLens::fov);
}

double CZoom::GetMag(int lens) const {
    const CLens* record = GetLens(lens);
    if (!record || std::abs(record->fov) < kNearZero)
        return kUnknown;
    return m_config.screenSize / record->fov;
}

double CZoom::GetPixelX(int lens) const {
    return ValueOf(GetLens(lens), &CLens::pixelX);
}

double CZoom::GetPixelY(int lens) const {
    return ValueOf(GetLens(lens), &CLens::pixelY);
}

double CZoom::GetOffset(int lens, int axis) const {
    const CLens* record = GetLens(lens);
    return record ? record->offset[OffsetIndex(axis)] : 0.0;
}

void CZoom::SetPixel(int lens, double x, double y) {
    if (CLens* record = GetLens(lens)) {
        record->pixelX = x;
        record->pixelY = y;
    }
}

void CZoom::SetOffset(int lens, int axis, double offset) {
    if (CLens* record = GetLens(lens))
        record->offset[OffsetIndex(axis)] = offset;
}

ZoomRange CZoom::GetFovRange() const {
    return {GetFov(0), GetFov(m_config.lensTotal - 1)};
}

ZoomRange CZoom::GetZoomMagRange() const {
    if (GetMag(0) == kUnknown)
        return {};
    return {GetMag(0), GetMag(m_config.lensTotal - 1)};
}

void CZoom::Updatelens() {
    for (CLens& lens : m_config.lenses) {
        lens.fov = m_config.imageSize * lens.pixelX;
        lens.magnification = lens.fov > kNearZero ? m_config.screenSize / lens.fov : 1.0;
    }
}

int CZoom::GetTotalCounts(int axis) const {
    switch (axis) {
    case 0:
    case 1: return m_config.totalCounts[axis];
    case kLongTravelPreset: return 21000;
    case kShortTravelPreset: return 6900;
    default: return 0;
    }
}

void CZoom::SetTotalCounts(int axis, int counts) {
    if (axis == 0 || axis == 1)
        m_config.totalCounts[axis] = counts;
    if (axis == 0 && m_config.lensTotal > 0) {
        m_config.countsPerLens = counts / m_config.lensTotal;
        SpaceLenses();
    }
}

}  // namespace kep
