// The two ways of calibrating the camera's distortion map from the window: by the engine's own
// calibration over a grid of targets, or by hand, the operator putting the image tool on one
// target, after which the tool is walked over a grid of three by three or five by five nodes.
#pragma once

#include <array>
#include <string>

#include "app/ui/form/form_dialog.h"
#include "platform/drawing/rect.h"

namespace kep {

class CEngine;
class CKEDoc;

/// The target's size and pitch in the read-out's unit, and whether edge points are corrected.
class CVideoMapDlg1 : public FormDialog {
public:
    explicit CVideoMapDlg1(CEngine& engine);

    int m_target = 0;
    std::string m_diameter;
    std::string m_intervalX;
    std::string m_intervalY;
    int m_map = 0;  ///< 0 none, 1 from the centre

private:
    void Map();

    CEngine& m_engine;
};

class CVideoManualMapDlg : public FormDialog {
public:
    CVideoManualMapDlg(CEngine& engine, CKEDoc& doc);

    int m_grid = 0;  ///< 0 three by three, 1 five by five

    /// The step between nodes, in image pixels, once Start has been pressed.
    Size Step() const { return m_step; }

private:
    enum class Walk { Idle, Walking, Complete };
    struct Node {
        double toolX = 0;
        double toolY = 0;
        double foundX = 0;
        double foundY = 0;
    };
    static constexpr int kMostNodes = 25;

    int Side() const { return m_grid == 1 ? 5 : 3; }
    void Start();
    void MapNode();
    bool OnApply() override;

    CEngine& m_engine;
    CKEDoc& m_doc;
    Walk m_walk = Walk::Idle;
    int m_side = 3;
    int m_column = 0;
    int m_row = 0;
    Point m_start;
    Size m_step;
    std::array<Node, kMostNodes> m_nodes{};
};

/// The Video Mapping command.
void RunVideoMapping(CKEDoc& doc);

}  // namespace kep
