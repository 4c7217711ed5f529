// The laser sensor's settings, the lines that it has scanned, which are the lines of the laser
// area, and the five groups of positions that counting steps fill.
#pragma once

#include <filesystem>
#include <memory>
#include <span>

#include "engine/core/facet.h"

namespace kep {

class CFeature;
class CLaserArea;
class CLaserLine;
class CPosObj;
struct CItem;
struct LASER_STRUCT;

inline constexpr int kAllCountGroups = -1;
inline constexpr int kCountGroups = 5;
inline constexpr int kReviewGroup = 4;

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

    /// Scans the line that `laser` describes, as a new laser line. Without a stage or a sensor the
    /// line is made up, and proves nothing.
    virtual bool DoLineScan(CFeature& handler, LASER_STRUCT& laser);
    /// The scan itself, which DoLineScan runs unless the program does it otherwise.
    bool ScanLaserLine(LASER_STRUCT& laser);
    /// Returns the index of the line, which the engine now owns.
    int AddLaserLine(std::unique_ptr<CLaserLine> line);
    /// Null when there is no line of that number.
    CLaserLine* GetLaserLine(int number);
    int GetLaserLineTotal() const;
    void ClearLaserLines();
    CLaserArea& GetLaserArea();

    /// Mode 2 sends every laser value to the linked spreadsheet, a line a row; other modes send
    /// nothing. False when there is no link.
    bool SendLaserData(int mode, int unused = 0);
    /// Mode 0 takes the map's points from the steps whose height the laser read; then the map is
    /// made and saved as "lasermap.pst".
    bool GenerateLaserMap(int mode);

    // The count groups, 0 to 4; a number outside them touches none.
    void AddCount(int group, std::unique_ptr<CPosObj> entry);
    /// A negative group empties them all.
    void ClearCount(int group);
    void DeleteCount(int group, int index);
    /// Null outside the group.
    CPosObj* GetCount(int group, int index);
    int GetCountTotal(int group) const;
    /// Copies the values into entry `group` of the group, when it exists.
    void SetCount(int group, const CPosObj& values);

protected:
    /// Gives the laser area its data format, and reads its map.
    bool InitLaserArea(int dataFormat, const std::filesystem::path& mapFile);

private:
    struct State;
    Hidden<State> m_state;
};

}  // namespace kep
