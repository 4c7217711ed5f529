// The lines of a laser scan that together cover a surface, with the steps between them, and the
// height map by which laser heights are corrected. The area reads and writes the laser data files.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/records/point_objects.h"
#include "engine/devices/laser_line.h"
#include "platform/archive/archive.h"

namespace kep {

/// How SaveArea writes.
enum class LaserFileFormat { Archive = 0, Text = 1, RawArray = 2 };
/// The rows of a text file.
enum class LaserTextLayout { Table = 0, PointCloud = 2, Tai = 3, Positions = 4 };

class CLaserArea {
public:
    // The lines, in scan order; the area owns them.
    int GetSize() const { return static_cast<int>(m_lines.size()); }
    /// Null outside the list.
    CLaserLine* GetAt(int index) const;
    int Add(std::unique_ptr<CLaserLine> line);
    /// Deletes the lines and the grid; the map stays.
    void Clear();

    std::uint16_t GetDataType() const { return m_dataType; }
    /// A new type clears the lines.
    void SetDataType(int type);

    // A grid of heights, row by row.
    bool InitData(int type, int width, int height);
    const float* GetData() const { return m_grid.empty() ? nullptr : m_grid.data(); }
    /// 0 outside the grid.
    double GetData(int x, int y) const;
    void ClearData();

    void SetGrid(double stepX, double stepY) {
        m_gridX = stepX;
        m_gridY = stepY;
    }
    double GetGridX() const { return m_gridX; }
    double GetGridY() const { return m_gridY; }
    void SetOrigin(const std::array<double, 3>& origin) { m_origin = origin; }
    const std::array<double, 3>& GetOrigin() const { return m_origin; }

    /// Levels the area by the plane through the corners of its first and last lines.
    void TiltRemoval(int unused = 0);
    /// Takes the first line's offset, as its OffsetRemoval finds it, off every line.
    void OffsetRemoval(int mode);
    /// Evaluates every line. Depth, width and peak-to-valley give the largest; the others the mean,
    /// with `statistics` (when given, five values) getting the mean, least, largest and deviation.
    bool Measure(LaserMeasure what, double* statistics, double& result) const;

    /// ".lsr" files are archives and ".tai" files text, whatever the letter case.
    bool OpenArea(const std::filesystem::path& file);
    bool SaveArea(const std::filesystem::path& file, LaserFileFormat format,
                  LaserTextLayout layout = LaserTextLayout::Table) const;
    void Serialize(Archive& ar);

    // The height map: stage positions whose heights are known, each with its height above the
    // lowest of them.
    void CreateMap(int count);
    void ClearMap();
    /// Null outside the map.
    CPointObj4* GetMap(int index);
    int GetMapCount() const { return static_cast<int>(m_map.size()); }
    void SetMap(int index, double x, double y, double z);
    bool GenerateMap(int = 0, int = 0);
    /// Lowers a height by that of a map point: the one given, or with a negative index the nearest.
    bool DoMap(int index, std::span<double> point) const;
    bool OpenMap(const std::filesystem::path& file);
    // Kept for callers of older versions; they change nothing.
    bool SaveLine(const std::filesystem::path&, int, double) const { return true; }
    bool SmoothData(int, double) { return true; }
    bool SendData(int, int) const { return true; }
    bool SaveMap(const std::filesystem::path& file) const;

private:
    bool HasLinesOfOneLength() const;
    struct MapFile;

    bool OpenTai(const std::filesystem::path& file);
    std::string TextOf(LaserTextLayout layout) const;

    std::vector<std::unique_ptr<CLaserLine>> m_lines;
    std::uint16_t m_dataType = 0;
    std::int32_t m_gridWidth = 0;
    std::int32_t m_gridHeight = 0;
    double m_gridX = 0;
    double m_gridY = 0;
    std::array<double, 3> m_origin{};
    double m_spare = 0;
    std::vector<float> m_grid;

    std::uint16_t m_mapFlag = 0;
    std::uint16_t m_mapWord1 = 0;
    std::uint16_t m_mapWord2 = 0;
    std::vector<CPointObj4> m_map;
};

}  // namespace kep
