// The panels of the tool types, each a short declaration over CToolPanel.
#pragma once

#include "app/toolpanels/tool_panel.h"
#include "devbase/vision/camera_codes.h"

namespace kep {

class Canvas;

// Round tools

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

class CArcToolView : public CToolPanel {
public:
    explicit CArcToolView(CKEDoc& document);
};

class CEllipseToolView : public CToolPanel {
public:
    explicit CEllipseToolView(CKEDoc& document);
};

// Straight tools

class CEdgeToolView : public CToolPanel {
public:
    explicit CEdgeToolView(CKEDoc& document);

private:
    void ReadOwn(const CEngine& engine) override;
    /// Multiple and the kinds after it look for one edge of several, by its rank.
    bool RanksEdges() const { return m_edgeType >= static_cast<int>(EdgeType::Ranked); }
    /// Only a search that keeps every point can give a line.
    bool OffersFeature() const { return m_edgeType == static_cast<int>(EdgeType::Mean); }
    void OnEdgeTypeChanged();
    void OnExportClicked();
};

class CLineWidthToolView : public CToolPanel {
public:
    explicit CLineWidthToolView(CKEDoc& document);
};

class CSlotToolView : public CToolPanel {
public:
    explicit CSlotToolView(CKEDoc& document);
};

class CLineScanToolView : public CToolPanel {
public:
    explicit CLineScanToolView(CKEDoc& document);
};

// Region tools, each of which one routine writes whole

class CAreaToolView : public CToolPanel {
public:
    explicit CAreaToolView(CKEDoc& document);

private:
    void WriteOwn(CEngine& engine, PanelGroup group) override;
    AreaShape GetShape() const { return static_cast<AreaShape>(m_edgeType); }
    /// The area, or what a histogram or a count found.
    std::string AreaCaption() const;
    std::string AreaValue() const;

    /// The arrows of the two thresholds cannot cross once the first write has set them.
    bool m_linked = false;
};

class CBGASideToolView : public CToolPanel {
public:
    explicit CBGASideToolView(CKEDoc& document);

private:
    /// It serves whatever tool is active, as the ball tools have no panel of their own.
    bool EditsActiveTool() const override;
    void WriteOwn(CEngine& engine, PanelGroup group) override;

    bool m_linked = false;
};

class CFocusToolView : public CToolPanel {
public:
    explicit CFocusToolView(CKEDoc& document);

private:
    bool SearchesEdge() const { return m_focusType == static_cast<int>(FocusType::Edge); }
    void OnAxisChosen();
};

// Corner

class CCornerToolView : public CToolPanel {
public:
    explicit CCornerToolView(CKEDoc& document);

private:
    void OnToolChosen();
    void PaintFigure(Canvas& canvas);
    /// On the centre the tool starts afresh; in the ring it turns towards the point.
    void OnFigureClicked(Point at, Size area);

    int m_listedTool = -1;
};

// Targets, each of which one routine writes whole

class CTargetView : public CToolPanel {
protected:
    CTargetView(CKEDoc& document, ToolType type, EngineText name, bool round);
};

class CCrossTargetView : public CTargetView {
public:
    explicit CCrossTargetView(CKEDoc& document);
};

class CRectTargetView : public CTargetView {
public:
    explicit CRectTargetView(CKEDoc& document);
};

class CCircleTargetView : public CTargetView {
public:
    explicit CCircleTargetView(CKEDoc& document);
};

}  // namespace kep

namespace kep {

/// The reference mark laid over the image. It edits whatever tool is active, as the engine's
/// crosshair is the tool that is active when no other is.
class CCrosshairToolView : public CToolPanel {
public:
    explicit CCrosshairToolView(CKEDoc& document);

    enum class Shape { Cross, Rect, Circle, Grid, Lines, Intersected, DoubleCross, UserTool };

    /// Its columns stand one under the other in a narrow pane.
    QWidget& Widget() override;

private:
    bool m_stacked = false;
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
    int m_widthPixels = 0;
    int m_heightPixels = 0;
    /// Whether the last read doubled the shown sizes, so that a write halves them again.
    bool m_sizeDoubled = false;
    double m_widthUnits = 0;
    double m_heightUnits = 0;
    double m_turn = 0;  ///< degrees
    double m_exactTurn = 0;
    double m_angle = 0;  ///< degrees
    double m_exactAngle = 0;
    std::string m_prompt;
    bool m_skip = false;
    bool m_laser = false;
};

/// The crosshair of the small models and of the image-only edition. Its sizes are only shown: an
/// edit of the centre moves the tool at once, one of the turn or the tolerance reaches the tool
/// with Update, a spin or a list.
class CCrosshairToolView10 : public CToolPanel {
public:
    explicit CCrosshairToolView10(CKEDoc& document);

    using Shape = CCrosshairToolView::Shape;

private:
    bool EditsActiveTool() const override;
    /// The panel edits the crosshair, not another tool that it stands in for.
    bool EditsCrosshair() const;
    void Invalidate() override;
    void ReadOwn(const CEngine& engine) override;
    void WriteOwn(CEngine& engine, PanelGroup group) override;

    Shape GetShape() const { return static_cast<Shape>(m_edgeType); }
    /// The four rows of sizes, from the top.
    std::string SizeText(int row) const;
    std::string RowLabel(int row) const;
    void OnAverageChosen();
    void OnSlider(CameraAdjustment which, int position);

    /// The turn and the tolerance wait for Update; till then a read keeps them and the centre.
    bool m_held = false;
    double m_turn = 0;  ///< degrees
    double m_exactTurn = 0;
    bool m_tolerant = false;
    double m_tolerance = 0;  ///< display units
    double m_exactTolerance = 0;
    int m_average = 0;
    int m_brightness = 0;
    int m_contrast = 0;
};

}  // namespace kep
