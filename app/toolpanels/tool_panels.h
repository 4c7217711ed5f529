// The panels of the tool types, each a short declaration over CToolPanel.
#pragma once

#include "app/toolpanels/tool_panel.h"

namespace kep {

class CCircleToolView : public CToolPanel {
public:
    explicit CCircleToolView(CKEDoc& document);

private:
    bool RanksEdges() const { return m_fit == CircleFit::TwoStage; }
};

class CBallToolView : public CToolPanel {
public:
    explicit CBallToolView(CKEDoc& document);
};

class CLineScanToolView : public CToolPanel {
public:
    explicit CLineScanToolView(CKEDoc& document);
};

}  // namespace kep

namespace kep {

/// The reference mark laid over the image. It edits whatever tool is active, as the engine's
/// crosshair is the tool that is active when no other is.
class CCrosshairToolView : public CToolPanel {
public:
    explicit CCrosshairToolView(CKEDoc& document);

    enum class Shape { Cross, Rect, Circle, Grid, Lines, Intersected, DoubleCross };

private:
    bool EditsActiveTool() const override;
    void ReadOwn(const CEngine& engine) override;
    void WriteOwn(CEngine& engine, PanelGroup group) override;

    Shape GetShape() const { return static_cast<Shape>(m_edgeType); }
    /// Sizes are shown whole for these shapes, and as half-sizes for the others.
    bool ShowsWholeSize() const;
    bool ShowsWidth() const;
    bool ShowsHeight() const;
    /// Takes a size typed in display units to whole pixels, within the image.
    void WidthFromUnits();
    void HeightFromUnits();
    double UnitsPerPixelX() const;
    double UnitsPerPixelY() const;

    /// In image pixels, as shown.
    int m_width = 0;
    int m_height = 0;
    /// Whether the last read doubled the shown sizes, so that a write halves them again.
    bool m_sizeDoubled = false;
    double m_widthUnits = 0;
    double m_heightUnits = 0;
    double m_direction = 0;  ///< degrees
    double m_angle = 0;      ///< degrees
    int m_lineStyle = 0;
    std::string m_prompt;
    bool m_skip = false;
    bool m_laser = false;
};

}  // namespace kep
