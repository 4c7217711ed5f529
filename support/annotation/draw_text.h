// Annotations that the operator draws over the image: texts, lines, shapes and arrows, in image
// pixels, and the list of them that the document keeps and the image view draws and edits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/drawing/color.h"
#include "platform/drawing/rect.h"
#include "support/annotation/annotation_kind.h"

namespace kep {

class Archive;
class Canvas;

/// Font flags of a text annotation.
enum FontFlag : std::uint8_t { kFontBold = 1, kFontItalic = 2, kFontUnderline = 4 };
/// How a text annotation is set off from the image.
enum TextStyleFlag : std::uint8_t { kTextArrow = 1, kTextFrame = 2, kTextOpaque = 4 };

/// One annotation. The document's template of the text style is one too: new texts copy it.
class CDrawText {
public:
    AnnotationKind kind = AnnotationKind::None;
    Point start;  ///< Held as 16-bit values, as the image view stores them.
    Point end;
    Color color = kRed;
    int width = 1;
    std::string text;
    int fontHeight = 20;
    std::uint8_t fontFlags = 0;
    std::string fontFace = "Arial";  ///< Up to 60 characters.
    Color fillColor = kWhite;
    std::uint8_t styleFlags = 0;
    bool drawn = true;
    std::vector<Point> points;  ///< The corners of a polygon or the points of a curve.

    bool operator==(const CDrawText&) const = default;

    void Clear() { *this = CDrawText{}; }
    /// Appends a corner of a polygon or a point of a curve.
    void Add(Point point) { points.push_back(Clamped(point)); }
    void SetStart(Point point) { start = Clamped(point); }
    void SetEnd(Point point) { end = Clamped(point); }
    void Move(Point by);

    bool IsLine() const { return kind == AnnotationKind::Line || kind == AnnotationKind::Arrow; }
    bool HasPointList() const;
    /// The smallest rectangle that holds the outline.
    Rect Bounds() const;
    /// From `point` to the outline: the line for lines, the bounding rectangle for the others.
    double DistanceTo(Point point) const;

    void Draw(Canvas& canvas, double scale, Point offset) const;
    /// Where a text annotation's frame stands when drawn on `canvas` at scale 1; empty for the
    /// other kinds.
    Rect TextFrame(const Canvas& canvas) const;

    void Serialize(Archive& ar);

private:
    static Point Clamped(Point point);
    /// Loads the text's font and colours on `pen`.
    void SetTextStyle(Canvas& pen, double scale) const;
};

/// The annotations over the image, in the order drawn, with the changes that Undo takes back.
class CDrawTextList {
public:
    /// How far from an annotation a click still finds it, in image pixels.
    static constexpr double kPickDistance = 6.0;
    /// How many changes Undo can take back.
    static constexpr std::size_t kUndoDepth = 20;

    /// The changes made while one lives are undone as one.
    class Change {
    public:
        explicit Change(CDrawTextList& list);
        ~Change();
        Change(const Change&) = delete;
        Change& operator=(const Change&) = delete;

    private:
        CDrawTextList& m_list;
    };

    void AddTail(CDrawText annotation);
    void DeleteLast();
    void DeleteAt(std::size_t n);
    /// Deletes the annotation nearest to `point`; false when none lies near it.
    bool DeleteByPos(Point point);
    /// The annotation nearest to `point` within the pick distance.
    std::optional<std::size_t> FindClosest(Point point) const;
    void RemoveAll();

    /// Before an annotation is changed in place, so that Undo brings it back; the oldest change
    /// is forgotten beyond the depth.
    void Remember();
    /// After a change in place that turned out to change nothing.
    void ForgetIfUnchanged();
    /// Whether the list holds a change that is not yet stored and that Undo can take back.
    bool CanUndo() const { return !m_undo.empty(); }
    /// After the list was stored, read or emptied for another program: what it held before is no
    /// longer a change to take back.
    void MarkSaved() { m_undo.clear(); }
    /// Puts the list back as it was before its last change; false when there is none.
    bool Undo();

    bool empty() const { return m_items.empty(); }
    std::size_t size() const { return m_items.size(); }
    CDrawText& operator[](std::size_t n) { return m_items[n]; }
    const CDrawText& operator[](std::size_t n) const { return m_items[n]; }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    /// Draws every annotation, image pixels times `scale` plus `offset`.
    void Draw(Canvas& canvas, double scale, Point offset) const;

    /// The count, then each annotation. Loading is a change that Undo takes back.
    void Serialize(Archive& ar);

private:
    /// Unless a Change already remembered the list.
    void RememberOnce();

    std::vector<CDrawText> m_items;
    std::vector<std::vector<CDrawText>> m_undo;  ///< the newest last
    int m_openChanges = 0;
};

}  // namespace kep
