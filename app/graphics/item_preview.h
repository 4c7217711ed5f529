// A small picture, without OpenGL, of the steps picked for the step being taught, in a rectangle
// of the measure view. Its fit is left in the document's measure viewport record, through which
// the measure view marks the stage in the same mapping.
#pragma once

#include "app/graphics/drawers/drawer_table.h"
#include "platform/drawing/color.h"
#include "platform/drawing/rect.h"

namespace kep {

class Canvas;
class CKEDoc;

class CItemPreview {
public:
    CItemPreview();

    /// Once, before the first Draw.
    void Create(CKEDoc& document);
    /// In the measure view's client coordinates. The mapping centres on (right / 2, bottom / 2),
    /// so the rectangle is meant to start at the view's corner.
    void SetRect(const Rect& rect) { m_rect = rect; }
    /// Fills the rectangle black in place of grey.
    void SetHighlight(bool on) { m_highlight = on; }
    bool HitTest(Point at) const { return m_rect.Contains(at); }

    /// Fits the measure record to the camera's field while teaching, and otherwise to the
    /// active step with its sources. Without an active step the record stays as it was.
    void FitViewport();
    /// Nothing at all unless a step is being taught or the program has steps.
    void Draw(Canvas& canvas);

private:
    /// A raised border, as outside a teach the measure view draws over the preview.
    void DrawFrame(Canvas& canvas) const;

    CKEDoc* m_document = nullptr;
    Color m_background{192, 192, 192};
    Rect m_rect;
    bool m_highlight = false;
    CDrawerTable m_drawers;
};

}  // namespace kep
