// The laser sensor's settings and the lines that it has scanned.
#pragma once

#include <filesystem>
#include <span>

#include "engine/core/facet.h"

namespace kep {

class CFeature;
class CLaserLine;
struct LASER_STRUCT;

inline constexpr int kAllCountGroups = -1;

class LaserFacet : public Facet<LaserFacet> {
public:
    LaserFacet();

    LASER_STRUCT& GetLaser();
    const LASER_STRUCT& GetLaser() const;

    /// The distance in the sensor's unit, as the mean of so many samples. It comes from the motion
    /// controller's analog input if there is one, else from the sensor; 0 when neither gives it.
    double ReadLaser(int samples);
    /// False when the reading fails. Without any source, `distance` stays as it is.
    bool ReadLaser(int samples, double& distance);
    /// Corrects the height of the point (x, y, z) through the laser area's map.
    bool MapLaserData(int index, std::span<double> point);

    /// Scans the line that `laser` describes, as a new laser line.
    virtual bool DoLineScan(CFeature& handler, LASER_STRUCT& laser);
    /// Null when there is no line of that number.
    CLaserLine* GetLaserLine(int number);
    int GetLaserLineTotal() const;
    void ClearLaserLines();

    /// Empties one of the five groups of counted positions.
    void ClearCount(int group);

protected:
    /// Gives the laser area its data format, and reads its map.
    bool InitLaserArea(int dataFormat, const std::filesystem::path& mapFile);

private:
    struct State;
    Hidden<State> m_state;
};

}  // namespace kep
