// One scan line of the laser sensor: the readings at equally spaced places along a straight move,
// as bare values or as points that carry their reading. Readings are in the sensor's unit;
// coordinates, the spacing and every length that Measure gives are inches.
#pragma once

#include "engine/core/records/point_objects.h"
#include "platform/archive/archive.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace kep {

/// Whether a scan line holds bare heights, or positions with their readings.
enum class LaserData : std::uint16_t { Values = 0, Points = 1 };

/// What Filtering does.
enum class LaserFilterMode { Median = 0, Average = 1, BridgeGaps = 2, FillLeading = 10 };

/// What Measure evaluates. Those from 10 on take a cut-off length in millimetres.
enum class LaserMeasure {
    Depth = 0,  ///< below the baseline through the line's ends
    Width = 1,  ///< at half that depth
    PeakToValley = 2,
    Straightness = 10,
    Ra = 11,
    Rq = 12,
    Rt = 13,
    Rmax = 15,
    Wa = 21,
    Wq = 22,
    Wt = 23,
};

class CLaserLine {
public:
    static constexpr ArchiveClass kArchiveClass{"CLaserLine", 1};
    /// Room beyond the entries a line is made for.
    static constexpr int kSpare = 10;
    /// What a line of values holds where the sensor had nothing to read. A line of values keeps
    /// no positions, so the place keeps its entry and every later value stays at its own place.
    static constexpr float kNoReading = std::numeric_limits<float>::quiet_NaN();

    explicit CLaserLine(LaserData dataType = LaserData::Values) : m_dataType(dataType) {}

    /// Empties the line and makes room for `count` entries of that type.
    bool Create(int count, LaserData dataType);
    void Clear();

    LaserData GetDataType() const { return m_dataType; }
    int GetSize() const;
    int GetMaxSize() const { return m_capacity; }
    /// Null outside the line, and on a line of values.
    const CPointObj4* GetAt(int index) const;
    CPointObj4* GetAt(int index);
    /// 0 outside the line, and on a line of points.
    double GetAtf(int index) const;
    /// Returns the new size. A value beyond the room made is not kept; a point is kept while
    /// there is spare room.
    int Add(float value);
    int Add(double x, double y, double z, double reading);
    int Add(const CPointObj4& point);

    /// The laser's unit code: 1 millimetres, 2 micrometres, any other inches.
    std::uint16_t GetUnit() const { return m_unit; }
    void SetUnit(std::uint16_t unit) { m_unit = unit; }
    /// Readings in the laser's unit per inch.
    double LaserFactor() const;
    /// Millimetres per reading.
    double MillimetreFactor() const;
    double GetSpacing() const { return m_spacing; }
    void SetSpacing(double spacing) { m_spacing = spacing; }
    std::array<double, 4>& StartPosition() { return m_start; }
    /// The band of valid readings, for bridging gaps.
    void SetLimits(double upper, double lower) {
        m_upper = upper;
        m_lower = lower;
    }
    double GetUpperLimit() const { return m_upper; }
    double GetLowerLimit() const { return m_lower; }
    /// Of entry i: a value, or a point's reading.
    double ReadingAt(int index) const;
    /// False for a place where the sensor had nothing to read.
    bool HasReading(int index) const { return !std::isnan(ReadingAt(index)); }
    /// False for a line without entries or with no reading at any of its places.
    bool HasAnyReading() const;
    /// Of entry i, in inches.
    double HeightAt(int index) const { return ReadingAt(index) / LaserFactor(); }

    /// Nothing happens with a window below 2 or longer than the line.
    void Filtering(int window, LaserFilterMode mode);
    /// Takes out the straight trend of the heights; a line of fewer than five is left alone.
    void TiltRemoval(int unused = 0);
    /// Mode 1 takes off the lowest reading, mode 2 the middle of the range, a negative mode the
    /// given offset; the first two return theirs in `offset`.
    void OffsetRemoval(double& offset, int mode);

    /// Clears the flags of the `count` points farthest from the line fitted through them all (fewer
    /// where distances tie). False, with the flags untouched, when no line can be fitted.
    bool Outlier(int count, std::vector<bool>& keep) const;
    /// False for a line of fewer than 20 entries, and when what is asked cannot be worked out.
    /// `cutOff` is in millimetres, for the measures from 10 on.
    bool Measure(LaserMeasure what, const double* cutOff, double& result) const;

    // Kept for callers of older versions; they change nothing.
    bool Height(int, int*, double&) const { return true; }
    void Smothing(int) {}

    /// In millimetres, as laser files hold it.
    void Serialize(Archive& ar);

private:
    std::vector<double> Heights() const;
    void SetReading(int index, double reading);

    std::uint16_t m_unit = 0;
    double m_spacing = 0;
    LaserData m_dataType;
    std::int32_t m_capacity = 0;
    std::vector<CPointObj4> m_points;
    std::vector<float> m_values;
    std::array<double, 4> m_start{};
    double m_upper = 0;
    double m_lower = 0;
};

}  // namespace kep
