// A datum coordinate frame.
#pragma once

#include "engine/geometry/matrix.h"
#include "engine/geometry/point.h"
#include "platform/archive/archive.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace kep {

/// What the step that built a frame did to it. Stored; the frame itself does not act on it.
enum class FrameType : std::uint16_t { Machine = 0, Translated = 1, Aligned = 2, Rotated = 3 };

/// The axis that a datum direction becomes.
enum class FrameAxis : std::uint8_t { X = 0, Y = 1, Z = 2 };

/// An origin and a rotation, both given in the coordinates of the parent frame.
class CFrame {
public:
    static constexpr ArchiveClass kArchiveClass{"CFrame", 1};

    std::string name;       ///< That of the step that defines the frame.
    std::int32_t line = 0;  ///< The program line of that step.
    FrameType type = FrameType::Machine;
    CDPoint origin;                  ///< Its fourth value shifts the rotary axis.
    std::array<double, 3> angles{};  ///< Euler angles; only `CalMatrix` turns them into a rotation.
    CMatrix rotation;
    std::array<CDPoint, 2> referencePoints;  ///< Scratch for an alignment step. Not stored.

    // Frames turned about Z. These set only the in-plane part of the rotation.

    /// Unrotated, at `at`.
    void Create(const CDPoint& at);
    /// At `at`, with `axis` pointing at `towards`, or away from it when `reverse`.
    void Create(const CDPoint& at, const CDPoint& towards, FrameAxis axis, bool reverse);
    /// At `at`, with `axis` parallel to an XY line: towards +X if the line is shallow, towards +Y
    /// if it is steep. Like every `Create` that fails, a failure leaves the frame as it was.
    [[nodiscard]] bool Create(const CDPoint& at, const CDLine& along, FrameAxis axis, bool reverse);
    /// The same, at the crossing of two lines.
    [[nodiscard]] bool Create(const CDLine& along, const CDLine& across, FrameAxis axis,
                              bool reverse);

    // Tilted frames. Their Z axis never points below the horizontal.

    /// At `at`, with `axis` (X or Y) pointing at `towards` and `inPlane` at height 0.
    [[nodiscard]] bool Create(const CDPoint& at, const CDPoint& towards, const CDPoint& inPlane,
                              FrameAxis axis = FrameAxis::X);
    /// On the plane, above the parent's origin.
    [[nodiscard]] bool Create(const CDPlane& plane);
    /// At `at`, parallel to the plane.
    [[nodiscard]] bool Create(const CDPoint& at, const CDPlane& plane);
    /// On the plane fitted to three or more points. Two points give a frame turned about Z.
    [[nodiscard]] bool Create(std::span<const CDPoint> points, FrameAxis axis, bool reverse);

    /// Sets the rotation to Rz(angles[1]) Rx(angles[0]) Rz(angles[2]).
    void CalMatrix();
    /// Adds to `angles[which]`; any index but 1 or 2 means 0.
    void Rotate(int which, double delta);
    /// By x, y and z only.
    void Translate(const CDPoint& by);
    void Translate(double dx, double dy, double dz, double dw = 0);

    // From the parent's coordinates into this frame's.

    void Transform(double& x, double& y, double& z) const;
    void Transform(double& x, double& y, double& z, double& w) const;
    /// Leaves the fourth value alone.
    void Transform(CDPoint& point) const { Transform(point.x, point.y, point.z); }
    /// The origin and the rotation of `frame`.
    void Transform(CFrame& frame) const;

    // And back.

    void InverseTransform(double& x, double& y, double& z) const;
    void InverseTransform(double& x, double& y, double& z, double& w) const;
    void InverseTransform(CDPoint& point) const { InverseTransform(point.x, point.y, point.z); }
    void InverseTransform(CFrame& frame) const;

    void Serialize(Archive& archive);

private:
    void PlaceTurned(const CDPoint& at, double direction, FrameAxis axis, bool reverse);
};

}  // namespace kep
