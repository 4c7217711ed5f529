/*
 * Passes each record's fields through the archive in an order that stored data depends on.
 */
#include "engine/core/records/buffer_entries.h"

namespace kep {

void CBufferPoint::Serialize(Archive& archive) {
    archive(m_strName, m_strText, m_wKind, x, y, z, w);
}

void CBufferMeas::Serialize(Archive& archive) {
    archive(m_wKind, m_strName, m_strText, m_dValue, m_dwStatus);
}

}  // namespace kep
