// What the zoom calibration keeps of each step of a motorised zoom lens. The steps live in the
// zoom's own lens table, or in the motion controller when it drives the zoom; both are reached
// through one interface, so that the calibration pages do not care which.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

namespace kep {

class CMotion;
class CZoom;
struct OpticsSettings;

/// One step, lengths in inches.
struct ZoomStep {
    int standard = 1;  ///< 0 square, 1 circle, 2 rectangle
    double sizeX = 1.0;
    double sizeY = 1.0;
    std::array<double, 3> target{};  ///< from where the automatic pass starts
    std::array<double, 2> offset{};
    double pixelX = 0;
    double pixelY = 0;
    std::array<std::uint16_t, 3> lights{};  ///< top, bottom, auxiliary
};

class ZoomSteps {
public:
    /// The controller's table when its zoom type says that it drives the zoom, else the zoom's.
    static std::unique_ptr<ZoomSteps> Of(CMotion& motion, CZoom& zoom,
                                         const OpticsSettings& optics);

    virtual ~ZoomSteps() = default;
    virtual int Count() const = 0;
    /// Empty for a step that the table does not have.
    virtual std::optional<ZoomStep> Get(int step) const = 0;
    virtual void Set(int step, const ZoomStep& values) = 0;
    virtual void SetPixel(int step, double x, double y) = 0;
    /// Brings the step into view.
    virtual void MoveTo(int step) = 0;
    /// Whether the lens has stopped. A controller's zoom stops with its axes.
    virtual bool IsMoveDone() = 0;
    /// Whether the table's own pixel sizes are the engine's; a controller's are.
    virtual bool DrivesEngine() const = 0;

    /// The offset of each step against the reference step, in X, Y and Z.
    virtual double Offset(int step, int axis) const = 0;
    virtual void SetOffset(int step, int axis, double value) = 0;
    virtual int Reference() const = 0;
    virtual void SetReference(int step) = 0;

    /// Derives what follows from the pixel sizes and writes the zoom file. False when it could
    /// not be written.
    virtual bool Save() = 0;
    /// The zoom file that `Save` writes.
    virtual std::filesystem::path File() const = 0;
};

}  // namespace kep
