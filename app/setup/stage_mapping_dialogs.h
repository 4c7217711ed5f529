// The two small questions of stage mapping: the shape of a new map, and what a run matrix made
// from the map needs. They only collect texts; their openers convert and check them.
#pragma once

#include <string>
#include <vector>

#include "app/ui/form/form_dialog.h"

namespace kep {

class CEngine;

/// A map of `m_type` 0, one list of nodes along X and one along Y, or 1, a grid of X by Y nodes;
/// each with its list along Z. Starts and intervals are in the read-out's unit.
class CStageMappingDlg : public FormDialog {
public:
    CStageMappingDlg();

    int m_type = 0;
    std::string m_xNodes = "5";
    std::string m_yNodes = "5";
    std::string m_zNodes = "5";
    std::string m_xStart = "0.0";
    std::string m_yStart = "0.0";
    std::string m_zStart = "0.0";
    std::string m_xInterval;
    std::string m_yInterval;
    std::string m_zInterval;
};

/// False, once the operator has been told, when a map of that shape has too few nodes: a grid
/// needs three by three, a list along X and one along Y two nodes each.
bool AcceptsMapSize(bool grid, int columns, int rows);

/// The file of measured positions, the step that centres each part, and the matrix's offsets.
class CAutoMappingDlg : public FormDialog {
public:
    /// The steps that give a point are offered as the map point.
    explicit CAutoMappingDlg(const CEngine& engine);

    std::string m_fileName;
    std::string m_mapPoint;
    std::string m_offsetX = "0";
    std::string m_offsetY = "0";

private:
    void OnInit() override;
    void Browse();

    const CEngine& m_engine;
    std::vector<std::string> m_points;
};

}  // namespace kep
