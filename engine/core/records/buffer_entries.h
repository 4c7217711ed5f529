// What the point-buffer and result-buffer steps collect from other steps.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/step_kind.h"
#include "platform/archive/archive.h"

namespace kep {

class CBufferPoint {
public:
    static constexpr ArchiveClass kArchiveClass{"CBufferPoint", 1};

    void Serialize(Archive& archive);
    bool operator==(const CBufferPoint&) const = default;

    StepKind m_wKind = StepKind::None;  ///< of the source step
    std::string m_strName;              ///< of the source step
    std::string m_strText;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double w = 0.0;
};

class CBufferMeas {
public:
    static constexpr ArchiveClass kArchiveClass{"CBufferMeas", 1};

    void Serialize(Archive& archive);
    bool operator==(const CBufferMeas&) const = default;

    StepKind m_wKind = StepKind::None;  ///< of the source step, as are the fields below
    std::string m_strName;
    std::string m_strText;         ///< its title
    double m_dValue = 0.0;         ///< its main value
    std::uint32_t m_dwStatus = 0;  ///< 1 passed, 0 failed
};

}  // namespace kep
