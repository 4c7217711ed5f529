// The drawers of one view, by figure kind, and the places of the labels it has drawn. A figure of
// a kind without a drawer is passed over by every operation.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <vector>

#include "app/graphics/drawers/feature_drawer.h"
#include "app/graphics/drawers/label_index.h"
#include "devbase/entity.h"

namespace kep {

/// Where a line's label went, after it was moved clear of the labels before it.
struct CLabelSlot {
    bool operator==(const CLabelSlot&) const = default;

    double x = 0;
    double y = 0;
    double requestedX = 0;
    double requestedY = 0;
    int textLength = 0;
    int stacked = 0;  ///< how many later labels were raised above this one
};

/// The display-list bases of the label fonts, 12, 18 and 24 pixels high; 0 where there is none.
struct LabelFonts {
    static constexpr const char* kFace = "Arial";
    static constexpr int kSmall = 12;
    static constexpr int kMedium = 18;
    static constexpr int kLarge = 24;

    unsigned small = 0;
    unsigned medium = 0;
    unsigned large = 0;
};

class CDrawerTable {
public:
    CDrawerTable();
    ~CDrawerTable();
    CDrawerTable(const CDrawerTable&) = delete;
    CDrawerTable& operator=(const CDrawerTable&) = delete;

    /// Makes the drawers, which read the viewport record of the default mode.
    void Build(CKEDoc& document);
    void SetDefaultMode(DrawerMode mode) { m_defaultMode = mode; }
    void SetMode(DrawerMode mode);
    /// Which DrawerCategory bits DrawGL and DrawToolPoints let through.
    void SetCategoryMask(int mask) { m_categoryMask = mask; }
    /// The program line of the figure about to be drawn; its label is cached under it.
    void SetCurrentLine(int line) { m_currentLine = line; }
    int CurrentLine() const { return m_currentLine; }

    void DrawGL(const CDraw& figure);
    /// On the canvas that the drawers' record lends, whatever the mask.
    void DrawGDI(const CDraw& figure);
    void GetExtents(const CDraw& figure, DrawExtent& box);
    void DrawToolPoints(const CTool& tool, double z);
    void DrawLaserLine(const CLaserLine& line);
    void DrawMarkers(std::span<const CPosObj> positions);
    /// The entities of a drawing file that the figure makes.
    void ExportItem(const CDraw& figure, std::vector<CEntity>& entities);
    void ExportTool(const CTool& tool, double z, std::vector<CEntity>& entities);

    /// Forgets the label places when the scale has changed by more than a tenth.
    void SetScale(double scale);
    void DeleteAll() {
        m_labels.clear();
        m_labelIndex.Clear();
    }
    /// The place of the current line's label, placed now if it has none; null without a line.
    const CLabelSlot* GetLabelSlot(double x, double y, double textHeight, int textLength);

    /// Kept by the owning view: the line count at which the labels were placed.
    int m_programStamp = 0;
    LabelFonts m_fonts;
    /// The axes and the datum frames draw their plane too.
    bool m_showFramePlanes = false;

private:
    CFeatureDrawer* DrawerOf(const CDraw& figure) const;
    CFeatureDrawer* ToolDrawer() const;
    void PlaceLabel(CLabelSlot slot, double textHeight);
    /// The highest line below `before` whose label the slot runs into where it stands; -1 if none.
    int NextLabelUnder(const CLabelSlot& slot, double textHeight, int before) const;

    std::array<std::unique_ptr<CFeatureDrawer>, kEntityTypeLimit> m_drawers;
    std::vector<CLabelSlot> m_labels;
    LabelIndex m_labelIndex;
    double m_scale = 1.0;
    DrawerMode m_defaultMode = DrawerMode::MainGraphics;
    int m_currentLine = -1;
    int m_categoryMask = kReferenceFigures | kFeatureFigures | kDimensionFigures;
};

}  // namespace kep
