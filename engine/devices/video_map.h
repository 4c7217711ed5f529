// The correction of the camera's lens distortion. A map is a grid of nodes, each pairing a point of
// the image with the place where an ideal lens would have shown it; a point between the nodes moves
// by the offset interpolated in its cell. Every zoom index may have its own map.
#pragma once

#include "engine/devices/zoom_facet.h"
#include "platform/archive/archive.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace kep {

class CEngine;
class CVision;

/// One node, in image pixels with y down.
struct CVNod {
    static constexpr ArchiveClass kArchiveClass{"CVNod", 1};

    double gridX = 0;
    double gridY = 0;
    double targetX = 0;
    double targetY = 0;
    double dotRadius = 0;  ///< Of the calibration dot found here. The correction does not use it.

    void Serialize(Archive& ar);
};

/// One row of nodes. Grid x grows along a row, and grid y from row to row.
using CVLine = std::vector<CVNod>;

enum class MapCalibration { CircleOverStage = 0, ProgramInView = 1, DotGridInView = 2 };

/// Operations on the grid, the diameter and the angle concern the active map.
class CVMap {
public:
    /// Type 0 has one map for all lenses, and any greater type one for each zoom index.
    int GetMapType() const { return m_mapType; }
    void SetMapType(int type);
    void SetTargetType(int type) { m_targetType = type; }

    int GetActive() const { return m_active; }
    /// A negative index means 0, and one beyond the last is ignored.
    void SetActive(int index);

    /// Whether a map has been loaded or calibrated.
    bool IfEnabled() const { return m_enabled; }

    int GetRowCount() const;
    int GetColumnCount() const;
    /// Both are null outside the grid.
    CVLine* GetLine(int row);
    CVNod* GetNode(int column, int row);

    /// A regular grid that corrects nothing; false without columns.
    bool CreateMap(int columns, int rows);
    /// Empties one map; any number that names none empties them all.
    void Clear(int index);

    /// Corrects a point, extrapolating outside the grid. An empty map leaves it as it is; so does
    /// a grid without a proper cell there, and returns false. The cost does not grow with the grid.
    bool Map(double& x, double& y) const;

    /// The calibration dots: their diameter, and their pitch in inches.
    double GetDiameter() const { return Active().dotDiameter; }
    void SetDiameter(double diameter) { Active().dotDiameter = diameter; }
    double GetSpaceX() const { return m_spaceX; }
    void SetSpaceX(double pitch) { m_spaceX = pitch; }
    double GetSpaceY() const { return m_spaceY; }
    void SetSpaceY(double pitch) { m_spaceY = pitch; }

    /// The camera's rotation against the stage.
    double GetAngle() const { return Active().angle; }
    void SetAngle(double angle) { Active().angle = angle; }

    /// The pixel size that the last calibration in view measured.
    double GetPixelX() const { return m_pixelX; }
    void SetPixelX(double size) { m_pixelX = size; }
    double GetPixelY() const { return m_pixelY; }
    void SetPixelY(double size) { m_pixelY = size; }

    /// What a calibration works with, and its wait after each stage move in milliseconds.
    void SetEngine(CEngine* engine) { m_engine = engine; }
    void SetVision(CVision* camera) { m_camera = camera; }
    int GetSettleDelay() const { return m_settleDelay; }
    void SetSettleDelay(int milliseconds) { m_settleDelay = milliseconds; }
    /// Disables the map, then calibrates it in the way chosen. On success the map is enabled.
    bool FindMap(MapCalibration method);

    // The calibrations. They use the engine's tools and leave the active tool type as it was.

    /// One picture of a grid of dark dots on a bright ground that fills the view.
    bool FindMapCircleInView();
    /// One dot, which the operator has put the Circle tool on, carried over the view by the stage.
    bool FindMapCircleStage();
    /// The columns and rows of the grid over which the stage carries the dot, by picture width.
    static std::pair<int, int> StageGridSize(int imageWidth);
    /// Whether the dot seems to have moved so far, in pixels, that the tool has lost it.
    static bool IsStageShiftTooLarge(double dx, double dy);
    /// The program measures one feature; its tools are moved over the view.
    bool FindMapPrgInView();
    /// The crossings of a grid of lines in one picture; the map is not enabled by it.
    bool FindMapGridInView();
    bool ProcessGridNode(int x, int y, int pitchX, int pitchY, int lineWidth, double& outX,
                         double& outY);
    /// For a caller that fills the nodes itself, from the program's first two steps.
    bool InitFind(int unused = 0);
    bool CalculateMap(int column, int row);

    /// The grey level between dots and ground in the camera's picture.
    bool FindThreshold(int& threshold);
    int GetThreshold() const { return m_threshold; }
    /// Each finds a dot and gives its centre and radius, truncated to whole pixels. The second and
    /// third start from a dot and look to its right and below it.
    bool FindFirstDot(int& x, int& y, int& r);
    bool FindSecondDot(int& x, int& y, int& r);
    bool FindThirdDot(int& x, int& y, int& r);

    /// Opening enables the map. A missing or damaged file changes nothing.
    bool Open(const std::filesystem::path& file);
    bool Save(const std::filesystem::path& file);
    void Serialize(Archive& ar);

    /// Lists the names of a folder's map files, in alphabetical order, and returns their number.
    int FindAllMapFiles(const std::filesystem::path& folder);
    int MapFileTotal() const;
    /// Empty outside the list.
    std::string GetMapFile(int index) const;

private:
    struct LensMap {
        std::vector<CVLine> rows;
        double dotDiameter = 1.0 / 2540;
        double angle = 0;
    };

    /// Of the first program step of a calibration by program items, and of the step between nodes.
    struct Reference {
        bool moves = false;
        std::int32_t imageX = 0;
        std::int32_t imageY = 0;
        double imageStepX = 0;
        double imageStepY = 0;
        std::array<double, 3> stage{};
        double stageStepX = 0;
        double stageStepY = 0;
    };

    /// Scans pixels along a line for the first run of dots' darkness, and measures that dot.
    template <class PixelAt>
    bool FindDotAlong(int start, int limit, PixelAt pixelAt, double direction, int& x, int& y,
                      int& r);
    /// From the dot at (x, y) of radius r, the next one to its right (or below it).
    bool FindDotBeside(bool below, double direction, int& x, int& y, int& r);
    bool MeasureDot(int x, int y, double direction, int& outX, int& outY, int& outR);
    LensMap& Active() { return m_maps[static_cast<std::size_t>(m_active)]; }
    const LensMap& Active() const { return m_maps[static_cast<std::size_t>(m_active)]; }

    std::int32_t m_mapType = 0;
    std::int32_t m_targetType = 0;
    std::int32_t m_active = 0;
    std::array<LensMap, kZoomIndexCount> m_maps;
    std::int32_t m_gridWidth = 10000;  ///< What CreateMap divides among the columns and rows.
    std::int32_t m_gridHeight = 8000;
    double m_spaceX = 0.1;
    double m_spaceY = 0.1;
    double m_pixelX = 0;
    double m_pixelY = 0;
    bool m_enabled = false;
    std::int32_t m_threshold = 0;
    Reference m_reference;

    CEngine* m_engine = nullptr;
    CVision* m_camera = nullptr;
    int m_settleDelay = 0;
    std::vector<std::string> m_files;
};

}  // namespace kep
