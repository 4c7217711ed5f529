// The commands of the annotation toolbar: the drawing tools of the image view, and clearing,
// deleting, opening, saving and styling the operator's annotations, and undoing their last change.
#include <fmt/printf.h>

#include <array>

#include "app/document/commands/document_commands.h"
#include "app/document/document.h"
#include "app/imaging/define_drawing_dialog.h"
#include "app/imaging/line_width_dialog.h"
#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "app/ui/desktop/qt_desktop.h"
#include "app/ui/dialogs/pick_dialogs.h"
#include "app/ui/language/phrase.h"
#include "app/ui/language/save_failure.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/core/records/result.h"
#include "engine/engine.h"
#include "platform/archive/archive_file.h"
#include "platform/text/text.h"
#include "platform/ui/desktop.h"
#include "support/annotation/draw_text.h"

namespace kep {
namespace {

struct DrawingTool {
    CommandId id;
    DrawMode mode;
    /// A camera that keeps no frame of its own is frozen before drawing over it.
    bool freezes;
    /// Works on annotations already drawn, so needs one.
    bool needsAnnotation;
};

constexpr std::array kDrawingTools{
    DrawingTool{CommandId::DrawText, DrawModeOf(AnnotationKind::Text), true, false},
    DrawingTool{CommandId::DrawLine, DrawModeOf(AnnotationKind::Line), true, false},
    DrawingTool{CommandId::DrawRectangle, DrawModeOf(AnnotationKind::Rectangle), true, false},
    DrawingTool{CommandId::DrawFilledRectangle, DrawModeOf(AnnotationKind::FilledRectangle), true,
                false},
    DrawingTool{CommandId::DrawCircle, DrawModeOf(AnnotationKind::Circle), true, false},
    DrawingTool{CommandId::DrawFilledCircle, DrawModeOf(AnnotationKind::FilledCircle), true, false},
    DrawingTool{CommandId::DrawEllipse, DrawModeOf(AnnotationKind::Ellipse), true, false},
    DrawingTool{CommandId::DrawFilledEllipse, DrawModeOf(AnnotationKind::FilledEllipse), true,
                false},
    DrawingTool{CommandId::DrawPolygon, DrawModeOf(AnnotationKind::Polygon), true, false},
    DrawingTool{CommandId::DrawFilledPolygon, DrawModeOf(AnnotationKind::FilledPolygon), true,
                false},
    DrawingTool{CommandId::DrawCurve, DrawModeOf(AnnotationKind::Curve), true, false},
    DrawingTool{CommandId::DrawArrow, DrawModeOf(AnnotationKind::Arrow), true, false},
    DrawingTool{CommandId::DeleteAnnotation, DrawMode::Delete, false, true},
    DrawingTool{CommandId::EditAnnotation, DrawMode::Edit, false, true},
    DrawingTool{CommandId::MoveAnnotation, DrawMode::Move, false, true},
};

constexpr const char* kAnnotationFilter = "Draw Text Files (*.dtx)|*.dtx|All Files (*.*)|*.*||";

/// Choosing the tool in use puts it down; choosing another while one is in use does the same.
void ToggleDrawingTool(CKEDoc& doc, const DrawingTool& tool) {
    if (tool.freezes)
        doc.CaptureStillIfFrameCamera();
    const bool taken = doc.GetDrawMode() == DrawMode::None;
    doc.SetDrawMode(taken ? tool.mode : DrawMode::None);
    if (taken && CollectsPoints(ShapeOf(tool.mode)))
        doc.SendViewMessage(&ImageViewRole::ForgetDrawnShape);
    doc.UpdateAllViews(Hint::Overlay);
}

bool MayChooseDrawingTool(const CKEDoc& doc, const DrawingTool& tool) {
    // Any tool, this one or another, may be chosen while one is held: that puts it down.
    if (doc.GetDrawMode() != DrawMode::None)
        return true;
    if (tool.needsAnnotation && doc.GetAnnotations().empty())
        return false;
    // Drawings may also be made over all the program's tools; a text over any picture mode.
    const bool overTools = doc.IsShowAllTools() && (tool.id == CommandId::DrawText ||
                                                    doc.GetImageMode() == ImageMode::None);
    return IsEngineIdle() && (!doc.IsImageModeActive() || overTools);
}

void UndoAnnotation(CKEDoc& doc) {
    if (doc.GetAnnotations().Undo())
        doc.UpdateAllViews(Hint::Overlay);
}

void ClearAnnotations(CKEDoc& doc) {
    if (ShowMessage(Tr(TextId::AskClearText), Buttons::YesNo, Severity::Question) != Answer::Yes)
        return;
    doc.GetAnnotations().RemoveAll();
    doc.UpdateAllViews(Hint::Overlay);
}

/// Offers the texts of the text annotations and deletes the first annotation whose text is the
/// one chosen: choosing A1 leaves A10.
void DeleteText(CKEDoc& doc) {
    CDrawTextList& annotations = doc.GetAnnotations();
    std::vector<std::string> texts;
    for (const CDrawText& annotation : annotations) {
        if (!annotation.text.empty())
            texts.push_back(annotation.text);
    }
    CListSelectDlg dialog{TextId::SelectAnItem, texts};
    if (dialog.DoModal()) {
        const std::string chosen = dialog.SelectedText();
        for (std::size_t n = 0; n < annotations.size() && !chosen.empty(); ++n) {
            if (annotations[n].text == chosen) {
                annotations.DeleteAt(n);
                break;
            }
        }
    }
    doc.UpdateAllViews(Hint::Overlay);
}

/// The latest result of that name, or null.
const CResult* LatestResult(CEngine& engine, const std::string& name) {
    for (int n = engine.GetResultTotal() - 1; n >= 0; --n) {
        if (const CResult* result = engine.GetResult(n); result && result->m_strName == name)
            return result;
    }
    return nullptr;
}

/// A text of the form "name = value unit" takes the value of the latest result of that name.
void UpdateMeasuredTexts(CKEDoc& doc) {
    CEngine& engine = doc.Engine();
    CDrawTextList& annotations = doc.GetAnnotations();
    for (std::size_t n = 0; n < annotations.size(); ++n) {
        CDrawText& annotation = annotations[n];
        const std::size_t equals = annotation.text.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string name = Trim(std::string_view{annotation.text}.substr(0, equals));
        if (const CResult* result = LatestResult(engine, name)) {
            annotation.text = fmt::sprintf("%s = %.*f %s", name, engine.GetControl().resultDigits,
                                           result->m_dActual * engine.GetUnit(*result),
                                           engine.GetUnitText(*result));
        }
    }
    doc.UpdateAllViews(Hint::Overlay);
}

/// Text templates are kept with the programs.
std::optional<std::filesystem::path> ChooseAnnotationFile(const CKEDoc& doc,
                                                          FileRequest::Purpose purpose) {
    return Desktop::Current().ChooseFile({
        .purpose = purpose,
        .filter = kAnnotationFilter,
        .defaultExtension = "dtx",
        .folder = doc.GetProgramFolder(),
    });
}

/// A file that cannot be read leaves the annotations as they were.
void OpenAnnotations(CKEDoc& doc) {
    if (const auto file = ChooseAnnotationFile(doc, FileRequest::Purpose::Open)) {
        if (LoadRecord(*file, doc.GetAnnotations()) == LoadResult::Loaded)
            doc.GetAnnotations().MarkSaved();
        else
            ShowMessage(
                FileFailureText(TextId::FailToOpen, *file,
                                OpenFailureCause(*file, "it is not a whole annotation file")),
                Buttons::Ok, Severity::Warning);
    }
    doc.UpdateAllViews(Hint::Overlay);
}

void SaveAnnotationsAs(CKEDoc& doc) {
    if (const auto file = ChooseAnnotationFile(doc, FileRequest::Purpose::Save)) {
        if (SaveRecord(*file, doc.GetAnnotations()))
            doc.GetAnnotations().MarkSaved();
        else
            TellSaveFailed(*file, errno);
    }
    doc.UpdateAllViews(Hint::Overlay);
}

void SetDrawingColor(CKEDoc& doc) {
    std::uint32_t& stored = doc.Settings().display.drawingColor;
    if (const auto color = ChooseColor(Color::FromStored(stored))) {
        stored = color->Stored();
        doc.SetModifiedFlag();
    }
}

void SetDrawingLineWidth(CKEDoc& doc) {
    CLineWidthDlg dialog{doc.GetAnnotationWidth() - 1};
    if (!dialog.DoModal())
        return;
    doc.SetAnnotationWidth(dialog.m_selected + 1);
    doc.SetModifiedFlag();
}

/// Typed from the picture's centre; each line or circle is added as soon as it is created.
void DefineDrawing(CKEDoc& doc) {
    const CVision& camera = App().Camera();
    const CONTROL_STRUCT& control = doc.Engine().GetControl();
    CDefineDrawingDlg dialog{&doc.GetAnnotations(),
                             {.origin = {camera.GetImageWidth() / 2, camera.GetImageHeight() / 2},
                              .unitFactor = control.unitFactor,
                              .pixelX = control.pixelX,
                              .pixelY = control.pixelY},
                             [&doc] { doc.UpdateAllViews(Hint::Overlay); }};
    dialog.DoModal();
    doc.UpdateAllViews(Hint::Overlay);
}

/// A camera that draws its own overlay shows annotations only over a still picture.
bool MayShowAnnotations(const CKEDoc& doc) {
    return App().Camera().GetClearType() <= 9 || !doc.Settings().IsLiveSource();
}

void ToggleShowAnnotations(CKEDoc& doc) {
    int& shown = doc.Settings().display.drawText;
    shown = shown > 0 ? 0 : 1;
    doc.UpdateAllViews(Hint::Overlay);
}

}  // namespace

void AddAnnotationCommands(CKEDoc& doc) {
    for (const DrawingTool& tool : kDrawingTools) {
        doc.AddCommands({{
            .id = tool.id,
            .run = [&doc, tool] { ToggleDrawingTool(doc, tool); },
            .enabled = [&doc, tool] { return MayChooseDrawingTool(doc, tool); },
            .checked = [&doc, mode = tool.mode] { return doc.GetDrawMode() == mode; },
            .radio = true,
        }});
    }
    const auto anyAnnotation = [&doc] { return !doc.GetAnnotations().empty(); };
    doc.AddCommands({
        {CommandId::Undo, [&doc] { UndoAnnotation(doc); },
         [&doc] { return doc.GetAnnotations().CanUndo(); }},
        {CommandId::ClearAnnotation, [&doc] { ClearAnnotations(doc); }, anyAnnotation},
        {CommandId::DeleteText, [&doc] { DeleteText(doc); }, anyAnnotation},
        {CommandId::UpdateMeasurement, [&doc] { UpdateMeasuredTexts(doc); },
         [&doc] { return !doc.GetAnnotations().empty() && doc.Engine().GetResultTotal() > 0; }},
        {CommandId::OpenAnnotation, [&doc] { OpenAnnotations(doc); }},
        {CommandId::SaveAnnotation, [&doc] { SaveAnnotationsAs(doc); }, anyAnnotation},
        {CommandId::SetDrawingColor, [&doc] { SetDrawingColor(doc); }},
        {CommandId::DrawingLineWidth, [&doc] { SetDrawingLineWidth(doc); }},
        {CommandId::DefineDrawing, [&doc] { DefineDrawing(doc); }},
        {CommandId::ShowAnnotation, [&doc] { ToggleShowAnnotations(doc); },
         [&doc] { return MayShowAnnotations(doc); },
         [&doc] { return doc.Settings().display.drawText > 0; }},
    });
}

}  // namespace kep
