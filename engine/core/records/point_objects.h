// Points as lists and files hold them. For calculating, see CDPoint.
#pragma once

#include <cstdint>
#include <string>

#include "platform/archive/archive.h"

namespace kep {

class CPointObj {
public:
    static constexpr ArchiveClass kArchiveClass{"CPointObj", 1};

    void Serialize(Archive& archive);
    bool operator==(const CPointObj&) const = default;

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double w = 0.0;
};

/// One sample of a laser scan: a position and the sensor's reading there.
class CPointObj4 {
public:
    static constexpr ArchiveClass kArchiveClass{"CPointObj4", 1};

    CPointObj4() = default;
    CPointObj4(double atX, double atY, double atZ, double reading)
        : CPointObj4(atX, atY, atZ, 0.0, reading) {}
    CPointObj4(double atX, double atY, double atZ, double spare, double reading)
        : x(atX), y(atY), z(atZ), w(spare), value(reading) {}

    void Serialize(Archive& archive);
    bool operator==(const CPointObj4&) const = default;

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double w = 0.0;
    double value = 0.0;
};

/// A point in single precision.
class CFtObj {
public:
    static constexpr ArchiveClass kArchiveClass{"CFtObj", 1};

    void Serialize(Archive& archive);
    bool operator==(const CFtObj&) const = default;

    float x = 0.0F;
    float y = 0.0F;
    float z = 0.0F;
    float w = 0.0F;
};

/// A position of a position group, or an object that a counting step has found.
class CPosObj {
public:
    /// Takes the number and the values, and keeps its own name.
    void CopyFrom(const CPosObj& other);

    /// The number and the nine values, as a position group stores them; never the name.
    void SerializeValues(Archive& archive);

    bool operator==(const CPosObj&) const = default;

    std::int32_t m_nNumber = 0;
    float x = 0.0F;  ///< machine coordinates
    float y = 0.0F;
    float z = 0.0F;
    float m_fFrameX = 0.0F;  ///< the same position in the frame of its Group step
    float m_fFrameY = 0.0F;
    float m_fFrameZ = 0.0F;
    float m_fSizeX = 0.0F;  ///< a counted object's extent; for a group's position, its radius
    float m_fSizeY = 0.0F;
    float m_fArea = 0.0F;
    std::string m_strName;
};

}  // namespace kep
