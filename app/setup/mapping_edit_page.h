// Edits a correction map node by node: the stage error map (a list of nodes along X and one along
// Y, or a grid, each with its list along Z), or the grid of the camera's distortion map. The page
// works on a copy, which reaches the map only on OK, and reads and writes the copy as map files.
#pragma once

#include <string>
#include <vector>

#include "app/ui/form/form_sheet.h"
#include "devbase/map/node.h"

namespace kep {

class CEngine;
class CMotion;
class CVMap;

enum class MapMode { SegmentLinear = 0, Grid = 1, Camera = 2 };

/// The page's own nodes, with the lookups of the editor: indices outside a list are clamped into
/// it, except along Z, where there is then no node.
class MapCopy {
public:
    /// `spacing` apart from 0: X replaces every row, Y adds one, Z replaces the Z list.
    void BuildX(int count, double spacing);
    void BuildY(int count, double spacing);
    void BuildZ(int count, double spacing);
    void BuildGrid(int columns, int rows, double dx, double dy);

    int XCount() const;
    int YCount(MapMode mode) const;
    int ZCount() const { return static_cast<int>(m_z.size()); }

    /// Row 0 is along X and row 1 along Y, while there are exactly two rows.
    CNode* Axis(int row, int index);
    CNode* Grid(int column, int row);
    CNode* Z(int index);
    /// `row` is a grid line or a `MapRow`.
    CNode* At(int column, int row);

private:
    std::vector<std::vector<CNode>> m_rows;
    std::vector<CNode> m_z;
};

class CMappingEditPage : public FormPage {
public:
    /// `cameraMap` is needed only for the camera's map.
    CMappingEditPage(CEngine& engine, CMotion& motion, CVMap* cameraMap = nullptr);

    /// Set by the opener; Change and Open switch it between the two stage maps.
    MapMode m_mapMode = MapMode::SegmentLinear;

    /// What the Auto button asked for, for the opener to carry out once the sheet has closed.
    /// Offsets in inches.
    struct AutoMapping {
        bool requested = false;
        std::string mapFile;
        std::string mapPoint;
        double offsetX = 0;
        double offsetY = 0;
    };
    const AutoMapping& Requested() const { return m_auto; }

private:
    void OnInit() override;
    bool OnApply() override;

    bool IsStageMap() const { return m_mapMode != MapMode::Camera; }
    bool IsGrid() const { return m_mapMode != MapMode::SegmentLinear; }
    /// From internal lengths to those shown.
    double Factor() const;
    int Count(int axis) const;

    void CopyFromMap();
    void CommitToMap();
    /// The nodes at the indices typed, or last shown.
    struct Shown {
        CNode* plane = nullptr;  ///< of a grid
        CNode* alongX = nullptr;
        CNode* alongY = nullptr;
        CNode* alongZ = nullptr;
    };
    Shown Lookup(int x, int y, int z);
    void ShowNode();
    void StoreNode();
    void SetIndices(int x, int y, int z);

    void Change();
    void Save();
    void Open();
    void Auto();

    CEngine& m_engine;
    CMotion& m_motion;
    CVMap* m_cameraMap;
    MapCopy m_copy;
    AutoMapping m_auto;
    bool m_modified = false;
    bool m_enable = false;
    bool m_autoOffered = false;

    std::string m_indexX = "1";
    std::string m_indexY = "1";
    std::string m_indexZ = "1";
    /// The indices of the node shown, from 0.
    int m_shownX = 0;
    int m_shownY = 0;
    int m_shownZ = 0;
    std::string m_nominalX;
    std::string m_nominalY;
    std::string m_nominalZ;
    std::string m_actualX;
    std::string m_actualY;
    std::string m_actualZ;
};

}  // namespace kep
