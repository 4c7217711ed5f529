// Measures a loose stone from the outline that the circle tool finds round it. Every measurement
// runs the tool again in the circle fits it needs and works on the points of its least-squares run;
// the shapes are built from a few pieces: the axis and tips of an elongated stone, the radius of
// an end arc, the four sides of a rectangular outline and the angle of a cut corner.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "engine/geometry/line.h"
#include "engine/geometry/point.h"
#include "engine/geometry/stones/stone.h"

namespace kep {

enum class CircleFit;

/// What one run of the circle tool found, in inches.
struct OutlineRun {
    double diameter = 0;
    CDPoint centre;
    /// In order along the outline, which closes on itself.
    std::vector<CDPoint> points;
};

/// The circle tool round the stone, and the picture it runs on.
class StoneCamera {
public:
    virtual ~StoneCamera() = default;
    /// Nothing when the run fails.
    virtual std::optional<OutlineRun> Run(CircleFit fit) = 0;
    /// The width of a pixel, inches.
    virtual double PixelSizeX() const = 0;
    /// Takes the one frame that the runs of a measurement share.
    virtual void Snap() {}
};

/// The measured dimensions of a stone: inches, radians for angles; which slot holds what depends
/// on the shape.
using StoneValues = std::array<double, 6>;

class StoneGauge {
public:
    explicit StoneGauge(StoneCamera& camera) : m_camera{camera} {}

    /// Measures the stone as a stone of the record's shape. False when the shape is unknown or a
    /// run, a fit or a search fails; `values` are then undefined.
    bool Measure(const CStone& record, StoneValues& values);

    // The pieces, on the outline of the last least-squares run.

    struct Axis {
        double length = 0;  ///< The diameter of the outer circle.
        double width = 0;
        int tip1 = 0, tip2 = 0;
    };
    std::optional<Axis> FitStoneAxis();
    /// The radius of the circle through `count` outline points at and about point `at`.
    std::optional<double> FitEndArcRadius(int at, int count) const;

    struct Outline {
        double length = 0;
        double width = 0;
        CDPoint centre;
        /// The middles of the four sides: 0 and 1 face each other, as do 2 and 3.
        std::array<int, 4> middles{};
        std::array<CDLine, 4> sides;
    };
    /// Four straight or bowed sides. With `useMaxima` the size is the widest distance from a
    /// side instead of the mean.
    std::optional<Outline> FitStoneOutline(bool useMaxima);
    /// Four straight sides at right angles, the corners cut.
    std::optional<Outline> FitEmeraldOutline(bool useMaxima);

    struct Corner {
        CDLine line;
        double angle = 0;  ///< With the first side, 0 to pi/2.
    };
    /// The cut at the corner where two sides meet.
    std::optional<Corner> MeasureCornerAngle(const CDLine& a, const CDLine& b) const;

    /// Drops the given percentage of points farthest from their line, keeping the order of the
    /// rest.
    static bool TrimLineOutliers(std::vector<CDPoint>& points, double percent);

    std::span<const CDPoint> Points() const { return m_points; }

private:
    bool MeasureRound(StoneValues& values);
    bool MeasurePear(const CStone& record, StoneValues& values);
    bool MeasureMarquise(const CStone& record, StoneValues& values);
    bool MeasureSquare(StoneValues& values);
    bool MeasureHeart(const CStone& record, StoneValues& values);
    bool MeasureOval(StoneValues& values);
    bool MeasureEmeraldCut(StoneValues& values);
    bool MeasureCushion(StoneValues& values);
    bool MeasureTrillion(StoneValues& values);

    /// Runs the tool and keeps its least-squares points when `fit` is least squares.
    std::optional<OutlineRun> Run(CircleFit fit);
    std::optional<OutlineRun> RunLeastSquares(std::size_t atLeast);

    StoneCamera& m_camera;
    std::vector<CDPoint> m_points;
};

}  // namespace kep
