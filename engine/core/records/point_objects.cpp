/*
 * Saves and loads point records, and copies a position's numbers between named holders.
 */
#include "engine/core/records/point_objects.h"

#include <utility>

namespace kep {

void CPointObj::Serialize(Archive& archive) {
    archive(x, y, z, w);
}

void CPointObj4::Serialize(Archive& archive) {
    // The reading goes before w, unlike the declaration; stored data depends on this order.
    archive(x, y, z, value, w);
}

void CFtObj::Serialize(Archive& archive) {
    archive(x, y, z, w);
}

void CPosObj::CopyFrom(const CPosObj& other) {
    CPosObj copy = other;
    // Rescues the name from the assignment below.
    copy.m_strName = std::move(m_strName);
    *this = std::move(copy);
}

void CPosObj::SerializeValues(Archive& archive) {
    archive(m_nNumber, x, y, z, m_fFrameX, m_fFrameY, m_fFrameZ, m_fSizeX, m_fSizeY, m_fArea);
}

}  // namespace kep
