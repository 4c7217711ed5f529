// One node of a calibration grid: the stage error map and the camera's distortion map share it.
#pragma once

#include <cstdint>

#include "platform/archive/archive.h"

namespace kep {

struct CNode {
    static constexpr ArchiveClass kArchiveClass{"CNode", 1};

    CNode() = default;
    /// A node without error.
    CNode(double x, double y) : nominalX{x}, nominalY{y}, actualX{x}, actualY{y} {}

    double ErrorX() const { return nominalX - actualX; }
    double ErrorY() const { return nominalY - actualY; }

    void Serialize(Archive& ar) {
        ar.Exchange<std::uint16_t>(1);  // version
        ar(nominalX, nominalY, actualX, actualY);
    }
    bool operator==(const CNode&) const = default;

    double nominalX = 0.0;
    double nominalY = 0.0;
    double actualX = 0.0;  ///< As measured.
    double actualY = 0.0;
};

}  // namespace kep
