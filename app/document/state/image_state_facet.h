// What the image view, its commands and the layouts share: its modes and its pictures.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/document/document_facet.h"
#include "app/frames/view_modes.h"
#include "devbase/entity.h"
#include "platform/drawing/rect.h"
#include "support/annotation/annotation_kind.h"

namespace kep {

class CDataBaseI;
class CDrawList;
class CDrawText;
class CDrawTextList;
class CLeadImage;

/// What the last import of a drawing left beside the drawing list.
struct CadImportState {
    /// The circles of a large drawing, kept as records for the engine to convert, in place of
    /// the drawing list.
    bool recordForm = false;
    std::vector<CEntity> records;
    /// Of the circles written; an empty box has its minimums above its maximums.
    double minX = 1000, minY = 1000, maxX = -1000, maxY = -1000;
    /// Whether the window showed the live picture before the drawing took its place; if not, the
    /// picture it showed comes back when the drawing is closed.
    bool wasLive = true;
};

/// What the mouse does on the image. Drawing an annotation is a mode too, that of its shape
/// (`DrawModeOf`).
enum class DrawMode {
    Find = -1,  ///< A pick for the tool wizard.
    None = 0,
    Delete = 100,
    Edit,
    Move,
};

static_assert(static_cast<int>(AnnotationKind::Arrow) < static_cast<int>(DrawMode::Delete));

constexpr DrawMode DrawModeOf(AnnotationKind shape) {
    return static_cast<DrawMode>(static_cast<int>(shape));
}

/// The shape that the mode draws; None for the modes that draw nothing.
constexpr AnnotationKind ShapeOf(DrawMode mode) {
    const int value = static_cast<int>(mode);
    return value > 0 && value <= static_cast<int>(AnnotationKind::Arrow)
               ? static_cast<AnnotationKind>(value)
               : AnnotationKind::None;
}

class ImageStateFacet : public DocumentFacet<ImageStateFacet> {
public:
    ImageStateFacet();

    bool IsImageMaximized() const { return m_maximized; }
    void SetImageMaximized(bool on) { m_maximized = on; }
    bool IsShowEdges() const { return m_showEdges; }
    void SetShowEdges(bool on) { m_showEdges = on; }
    /// Every taught tool is drawn over the picture, not only the active one.
    bool IsShowAllTools() const { return m_showAllTools; }
    void SetShowAllTools(bool on) { m_showAllTools = on; }
    /// The magnifier.
    bool IsEnlargeMode() const { return m_enlarge; }
    void SetEnlargeMode(bool on) { m_enlarge = on; }
    /// The comparison picture chosen by Reference serves the next comparisons without asking.
    bool IsReferenceSelected() const { return m_referenceSelected; }
    void SetReferenceSelected(bool on) { m_referenceSelected = on; }
    bool IsCollectionMode() const { return m_collection; }
    void SetCollectionMode(bool on) { m_collection = on; }
    DrawMode GetDrawMode() const { return m_drawMode; }
    void SetDrawMode(DrawMode mode) { m_drawMode = mode; }
    ImageMode GetImageMode() const { return m_imageMode; }
    void SetImageMode(ImageMode mode) { m_imageMode = mode; }
    /// Where the comparison picture last came from; 1 is a file.
    int GetStepImageSource() const { return m_stepImageSource; }
    void SetStepImageSource(int source) { m_stepImageSource = source; }
    int GetOverlayLevel() const { return m_overlayLevel; }
    void SetOverlayLevel(int level) { m_overlayLevel = level; }
    /// How long each of the two pictures of the blink stays, in seconds.
    double GetBlinkInterval() const { return m_blinkInterval; }
    void SetBlinkInterval(double seconds) { m_blinkInterval = seconds; }

    /// Where in the image its context menu was opened.
    Point GetContextPoint() const { return m_contextPoint; }
    void SetContextPoint(Point at) { m_contextPoint = at; }

    /// The region that captures and the overlay use.
    const Rect& GetImageRoi() const { return m_region; }
    void SetImageRoi(const Rect& region) { m_region = region; }
    /// The size of a capture, in multiples of 8; with `room`, no larger than that.
    Size GetRoiImageSize(const std::optional<Rect>& room = {}) const;

    /// Not during a run, nor while the image is compared with something that hides the tools.
    bool IsToolEditAllowed() const;
    /// Whether a mode of the image view holds the mouse, so that tools and runs wait: a drawing
    /// tool, the magnifier, a comparison that hides the tools, the tool wizard, or a maximised live
    /// picture that the camera draws in an overlay.
    bool IsImageModeActive() const;

    CLeadImage& GetComparisonImage();  ///< For blink, overlay and compare.
    CLeadImage& GetReferenceImage();   ///< What is subtracted.
    CLeadImage& GetDifferenceImage();  ///< The camera's frame less the reference.
    CLeadImage& GetEnlargeImage();     ///< The frame that the magnifier was opened over.
    CLeadImage& GetHistogramImage();
    CLeadImage& GetWorkingImage();

    /// The pictures of a folder as thumbnails 100 pixels wide, for the image library, and the
    /// folder's image database. False, with the collection empty, when the folder is no folder.
    bool LoadCollection(const std::filesystem::path& folder);
    void ClearCollection();
    std::vector<CLeadImage>& GetCollectionImages();
    /// The picture of the collection chosen last, in the library view or for the menu's Open.
    int GetCollectionIndex() const { return m_collectionIndex; }
    void SetCollectionIndex(int index) { m_collectionIndex = index; }
    /// The records of the collection's pictures.
    CDataBaseI& GetImageDatabase();
    /// Makes the file the measured picture. Without `keepCollection` the image library gives way
    /// to the image view and the collection is emptied.
    bool ShowImageFile(const std::filesystem::path& path, bool keepCollection);
    /// The picture file last shown or chosen, which the compare list takes on.
    const std::string& GetImageFile() const { return m_imageFile; }
    void SetImageFile(std::string path) { m_imageFile = std::move(path); }

    /// The operator has changed the style of text annotations, which is then kept at exit.
    bool AreAnnotationsChanged() const { return m_annotationsChanged; }
    void SetAnnotationsChanged(bool on) { m_annotationsChanged = on; }
    /// The style of new text annotations; each new text starts as a copy of it.
    CDrawText& GetTextTemplate();
    /// What the operator has drawn over the image.
    CDrawTextList& GetAnnotations();
    const CDrawTextList& GetAnnotations() const;
    /// Appends a text annotation over that rectangle of image pixels (left, top, right, bottom).
    void AddDrawText(const Rect& rect, std::string text);
    /// The line width of new annotations, in image pixels.
    int GetAnnotationWidth() const { return m_annotationWidth; }
    void SetAnnotationWidth(int width) { m_annotationWidth = width; }
    /// The names that the defect dialog offers.
    std::vector<std::string>& GetDefectNames() { return m_defectNames; }

    CDrawList& GetDrawList();
    CadImportState& GetCadImport() { return m_cadImport; }
    /// An index into the drawing list, or -1.
    int GetSelectedDrawing() const { return m_selectedDrawing; }
    void SetSelectedDrawing(int index) { m_selectedDrawing = index; }

private:
    struct Pictures;
    Hidden<Pictures> m_pictures;

    std::vector<std::string> m_defectNames;
    std::string m_imageFile;
    CadImportState m_cadImport;
    Rect m_region;
    Point m_contextPoint;
    DrawMode m_drawMode = DrawMode::None;
    ImageMode m_imageMode = ImageMode::None;
    int m_stepImageSource = 0;
    int m_overlayLevel = 1;
    double m_blinkInterval = 1.0;
    int m_selectedDrawing = -1;
    int m_collectionIndex = 0;
    int m_annotationWidth = 1;
    bool m_maximized = false;
    bool m_showEdges = false;
    bool m_showAllTools = false;
    bool m_enlarge = false;
    bool m_referenceSelected = false;
    bool m_collection = false;
    bool m_annotationsChanged = false;
};

}  // namespace kep
