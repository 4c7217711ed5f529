// The mouse draws, deletes, moves and edits the operator's annotations while the document's
// drawing tool is chosen. Every finished shape, deletion, edit and move puts the tool down again.

#include "app/document/document.h"
#include "app/imageview/annotation_edit.h"
#include "app/imageview/image_view.h"
#include "app/imaging/draw_text_dialog.h"
#include "app/imaging/grid_overlay_dialog.h"
#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "app/ui/language/phrase.h"
#include "devbase/vision/camera_codes.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/engine.h"
#include "platform/drawing/canvas.h"
#include "platform/ui/desktop.h"
#include "support/annotation/draw_text.h"

namespace kep {
namespace {

constexpr int kFirstCameraKindOfOwnOverlay = 10;
constexpr std::size_t kLeastClosedPoints = 3;

/// Drawn by a drag from corner to corner.
bool DrawsShape(DrawMode mode) {
    const AnnotationKind shape = ShapeOf(mode);
    return shape != AnnotationKind::None && !CollectsPoints(shape);
}

}  // namespace

void CImageView::EndDrawing() {
    m_document.SetDrawMode(DrawMode::None);
    m_movedAnnotation.reset();
    *m_drawing = CDrawText{};
    RepaintToolOverlay(false);
}

void CImageView::ForgetDrawnShape() {
    *m_drawing = CDrawText{};
    RepaintToolOverlay(false);
}

void CImageView::OnDrawPress(Point image) {
    const DrawMode mode = m_document.GetDrawMode();
    CDrawTextList& annotations = m_document.GetAnnotations();
    const Color color = Color::FromStored(App().Settings().display.drawingColor);
    if (CollectsPoints(ShapeOf(mode))) {
        if (m_drawing->kind != ShapeOf(mode))
            *m_drawing = CDrawText{.kind = ShapeOf(mode), .color = color};
        m_drawing->width = m_document.GetAnnotationWidth();
        m_drawing->Add(image);
        RepaintToolOverlay(false);
        return;
    }
    if (mode == DrawMode::Delete) {
        annotations.DeleteByPos(image);
        EndDrawing();
        return;
    }
    if (mode == DrawMode::Move) {
        m_movedAnnotation = annotations.FindClosest(image);
        m_moveLast = image;
        if (m_movedAnnotation) {
            annotations.Remember();
            Client().setCursor(Qt::SizeAllCursor);
        }
        return;
    }
    if (!DrawsShape(mode))
        return;
    *m_drawing = CDrawText{.kind = ShapeOf(mode), .color = color};
    m_drawing->width = m_document.GetAnnotationWidth();
    m_drawing->SetStart(image);
    m_drawing->SetEnd(image);
}

void CImageView::OnDrawDrag(Point image) {
    const DrawMode mode = m_document.GetDrawMode();
    if (mode == DrawMode::Move) {
        if (!m_movedAnnotation || *m_movedAnnotation >= m_document.GetAnnotations().size())
            return;
        m_document.GetAnnotations()[*m_movedAnnotation].Move(image - m_moveLast);
        m_moveLast = image;
    } else if (DrawsShape(mode)) {
        m_drawing->SetEnd(image);
    } else {
        return;
    }
    RepaintToolOverlay(false);
}

void CImageView::OnDrawRelease(Point image) {
    const DrawMode mode = m_document.GetDrawMode();
    if (mode == DrawMode::Edit)
        return EditAnnotation(image);
    if (DrawsShape(mode))
        return FinishDrawnShape();
    if (mode == DrawMode::Move) {
        if (m_movedAnnotation)
            m_document.GetAnnotations().ForgetIfUnchanged();
        return EndDrawing();
    }
    Client().setCursor(Qt::ArrowCursor);
}

void CImageView::FinishDrawnShape() {
    CDrawText shape = *m_drawing;
    if (shape.kind == AnnotationKind::Text) {
        CDrawText& style = m_document.GetTextTemplate();
        const CSystemSettings& settings = App().Settings();
        const bool valueOnly = settings.IsSmallModel() && settings.program.autoAddText >= 1;
        CDrawTextDlg dialog{style, m_lastText, ResultLabelTexts(App().Engine(), valueOnly)};
        if (!dialog.DoModal()) {
            EndDrawing();
            m_document.UpdateAllViews(Hint::Overlay);
            return;
        }
        const CDrawText chosen = dialog.GetStyle();
        style.fontFace = chosen.fontFace;
        style.fontHeight = chosen.fontHeight;
        style.fontFlags = chosen.fontFlags;
        style.fillColor = chosen.fillColor;
        style.styleFlags = chosen.styleFlags;
        m_document.SetAnnotationsChanged(true);
        m_lastText = chosen.text;
        shape.text = chosen.text;
        shape.fontFace = chosen.fontFace;
        shape.fontHeight = chosen.fontHeight;
        shape.fontFlags = chosen.fontFlags;
        shape.fillColor = chosen.fillColor;
        shape.styleFlags = chosen.styleFlags;
        shape.color = Color::FromStored(settings.display.drawingTextColor);
    }
    m_document.GetAnnotations().AddTail(std::move(shape));
    EndDrawing();
    TellIfAnnotationsHidden();
}

// Off, the annotations are drawn only while a drawing tool is held, so the one just placed
// vanishes as the tool is put down.
void CImageView::TellIfAnnotationsHidden() const {
    if (App().Settings().display.drawText == 0)
        ShowMessage(Tr(TextId::AnnotationHidden), Buttons::Ok, Severity::Information);
}

bool CImageView::CloseDrawnShape() {
    if (!CollectsPoints(ShapeOf(m_document.GetDrawMode())) ||
        m_drawing->points.size() < kLeastClosedPoints)
        return false;
    m_document.GetAnnotations().AddTail(*m_drawing);
    EndDrawing();
    TellIfAnnotationsHidden();
    return true;
}

void CImageView::EditAnnotation(Point image) {
    CDrawTextList& annotations = m_document.GetAnnotations();
    const auto picked = annotations.FindClosest(image);
    m_document.SetDrawMode(DrawMode::None);
    if (!picked)
        return EndDrawing();
    const CONTROL_STRUCT& control = App().Engine().GetControl();
    CGridOverlayDlg dialog{annotations[*picked].kind == AnnotationKind::Line, control.unitFactor,
                           control.pixelX, control.pixelY};
    if (dialog.DoModal())
        ApplyAnnotationEdit(annotations, *picked, dialog.GetEdit());
    EndDrawing();
}

void CImageView::DrawAnnotations(Canvas& canvas) const {
    const CVision& camera = App().Camera();
    const CSystemSettings& settings = App().Settings();
    if (settings.IsLiveSource() && camera.GetClearType() >= kFirstCameraKindOfOwnOverlay &&
        camera.GetAdjustment(CameraAdjustment::ScaledByView) == 0)
        return;
    const DrawMode mode = m_document.GetDrawMode();
    if ((mode == DrawMode::None && settings.display.drawText == 0) ||
        m_document.GetImageMode() != ImageMode::None)
        return;
    const Point offset = m_layout.offset - GetViewOrigin();
    m_document.GetAnnotations().Draw(canvas, m_layout.zoom, offset);
    const bool shaping = m_buttonDown && m_moved && mode != DrawMode::Move && DrawsShape(mode);
    if (shaping || CollectsPoints(ShapeOf(mode)))
        m_drawing->Draw(canvas, m_layout.zoom, offset);
}

}  // namespace kep
