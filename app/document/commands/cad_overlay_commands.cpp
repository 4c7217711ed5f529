// A drawing laid over the camera picture as a template: read from a DXF file into the drawing
// list in inches, and shown by the overlay surface, in the picture, or in the CAD view.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "app/cad/cad_dialogs.h"
#include "app/cad/cad_import.h"
#include "app/document/commands/cad_commands.h"
#include "app/document/commands/document_commands.h"
#include "app/document/document.h"
#include "app/frames/main_frame.h"
#include "app/imageview/image_view.h"
#include "app/shell/system_settings.h"
#include "app/ui/language/file_failure.h"
#include "app/ui/language/phrase.h"
#include "cad/dxf_convert.h"
#include "devbase/vision/camera_codes.h"
#include "devbase/vision/overlay_marks.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/engine.h"
#include "engine/output/draw_list.h"
#include "engine/output/figure_values.h"
#include "platform/drawing/canvas.h"
#include "platform/drawing/surface.h"
#include "platform/text/numbers.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

constexpr double kMillimetresPerInch = 25.4;

constexpr int kCadOverlayLayer = CImageView::kGraphicsLayer;

// SwitchOff, Show and SwitchOn each ask this afresh, so the setting alone decides whether the
// overlay goes to the layer of the image view or to one of the other two displays.
bool UsesOverlaySurface(const CKEDoc& doc) {
    return doc.Settings().videoOverlayInUse;
}

// Undoes whichever display Show chose. The draw list itself is left alone; only the image mode and
// what is on screen change.
void SwitchOff(CKEDoc& doc) {
    CVision& camera = App().Camera();
    if (UsesOverlaySurface(doc)) {
        DrawOverlaySurfaceGraphics(doc, nullptr);
        doc.SetImageMode(ImageMode::None);
        SetOverlaySurfaceLayer(doc, kCadOverlayLayer, false);
    } else {
        // Sent only while the image is maximized, and before the image view gets its place back
        // below.
        if (doc.IsImageMaximized())
            App().SendCommand(CommandId::MaximizeImage);
        doc.SetImageMode(ImageMode::None);
        // DrawCadOverlay starts this activity and leaves it running so that its marks stay on the
        // picture; this is where it ends. The CAD view display comes through here too, though it
        // never started it.
        camera.Stop(CameraActivity::ResetMarks);
        ShowDrawingInPlaceOfImage(doc, false);
    }
    doc.UpdateAllViews(Hint::Overlay);
}

// Picks one of three displays: the graphics layer, the camera's own picture, or the CAD view. The
// offsets are rounded to whole pixels, halves away from zero, so 2.5 becomes 3. The CAD view takes
// no offset.
void Show(CKEDoc& doc) {
    CSystemSettings& settings = doc.Settings();
    if (UsesOverlaySurface(doc)) {
        DrawOverlaySurfaceGraphics(doc, &doc.GetDrawList(),
                                   std::round(settings.display.cadOverlayOffsetX),
                                   std::round(settings.display.cadOverlayOffsetY));
        doc.UpdateAllViews(Hint::Overlay);
    } else if (App().Camera().GetClearType() >= CameraKind::DrawsItself) {
        DrawCadOverlay(doc, std::round(settings.display.cadOverlayOffsetX),
                       std::round(settings.display.cadOverlayOffsetY));
    } else {
        ShowDrawingInPlaceOfImage(doc, true);
    }
}

// Asks for the file and the import choices before touching anything, so cancelling either dialog,
// or a file that won't open, leaves the image mode and the draw list as they were.
void SwitchOn(CKEDoc& doc) {
    const std::optional<std::filesystem::path> file = Desktop::Current().ChooseFile({
        .purpose = FileRequest::Purpose::Open,
        .filter = "DXF Files (*.dxf)|*.dxf||",
        .defaultExtension = "dxf",
        .folder = doc.GetProgramFolder(),
        .name = "*.dxf",
    });
    if (!file) {
        doc.UpdateAllViews(Hint::DrawingsChanged);
        return;
    }
    CCadImportDlg dialog{CCadImportDlg::Mode::Overlay, false};
    // Set before the dialog opens, so points and arcs start out chosen; the user's final choice
    // comes back through KindMask.
    dialog.m_point = true;
    dialog.m_arc = true;
    if (!dialog.DoModal())
        return;
    CDXFConvert converter;
    if (!converter.OpenToRead(*file)) {
        TellFileFailed(TextId::FailToOpen, *file,
                       OpenFailureCause(*file, "it is not a drawing that can be read"));
        return;
    }
    if (UsesOverlaySurface(doc))
        SetOverlaySurfaceLayer(doc, kCadOverlayLayer, true);
    doc.SetImageMode(ImageMode::CadOverlay);
    App().SendCommand(CommandId::PixelSize);
    // The mask has to be set before Import, which reads only the kinds it names.
    converter.SetImport(dialog.KindMask());
    (void)converter.Import();
    (void)converter.Close();
    // The results of Import and Close are ignored; what counts is whether any figure arrived. A
    // file that gave some figures is used.
    if (converter.Entities().empty()) {
        TellFileFailed(TextId::FailToOpen, *file, "it holds no figure of the kinds chosen");
        doc.SetImageMode(ImageMode::None);
        return;
    }
    const std::vector<CEntity> figures{converter.Entities().begin(), converter.Entities().end()};
    // ImportFigures needs a state to work on, but nothing here reads it afterwards.
    CadImportState unused;
    // Unit 1 in the dialog means millimetres. Any other choice is taken as inches already and
    // divided by 1.
    const ImportRule inches{.divisor = dialog.m_unit == 1 ? kMillimetresPerInch : 1.0};
    // Emptied only once there are figures to replace it, so a failed import keeps the earlier
    // drawing in the list.
    doc.GetDrawList().Clear();
    for (const CEntity& figure : ImportFigures(figures, inches, unused, {}))
        doc.GetDrawList().Add(DrawingOf(figure));
    doc.UpdateAllViews(Hint::Overlay);
    Show(doc);
}

// The image mode is the only record of whether the overlay is on. A cancelled SwitchOn leaves it
// unset, so the next call offers the file again.
void ToggleCadOverlay(CKEDoc& doc) {
    if (doc.GetImageMode() == ImageMode::CadOverlay)
        SwitchOff(doc);
    else
        SwitchOn(doc);
}

/// How a figure of the drawing comes out in image pixels: straight lines, and arcs between two
/// angles in degrees.
struct FigurePen {
    std::function<void(Point from, Point to)> line;
    std::function<void(Point centre, int radius, double start, double end)> arc;
};

/// The drawing over a picture of `image`, its centre on the picture's shifted by so many pixels
/// and turned by `angle` (radians, counter-clockwise as seen) about it.
void DrawFigures(const CDrawList& drawing, const CONTROL_STRUCT& control, Size image,
                 double offsetX, double offsetY, double angle, const FigurePen& pen) {
    // Centred by its points and circles, which are what a template is aligned on.
    float minX = 1000, minY = 1000, maxX = -1000, maxY = -1000;
    // A first pass finds the bounds. Without points or circles the starting values remain and
    // (1000 - 1000) / 2 gives 0, so a drawing of lines and arcs alone is centred on its own
    // origin.
    for (const CDraw& figure : drawing) {
        if (figure.m_wType != EntityType::Point && figure.m_wType != EntityType::Circle)
            continue;
        const FigurePoint at = FigureView{figure}.Anchor();
        minX = std::min(minX, at.x);
        maxX = std::max(maxX, at.x);
        minY = std::min(minY, at.y);
        maxY = std::max(maxY, at.y);
    }
    const double centreX = (minX + maxX) / 2.0;
    const double centreY = (minY + maxY) / 2.0;
    const double imageX = image.width / 2.0 + offsetX;
    const double imageY = image.height / 2.0 + offsetY;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // Scales inches to pixels, rounds, then turns about the shifted centre. With a width of 640,
    // no offset, pixelX 0.01 and x one inch right of the centre, 420.5 truncates to 420, so px is
    // 100. Unturned it lands at 420; turned by 90 degrees it lands 100 rows above the centre.
    // pixelX and pixelY must not be zero.
    const auto pixel = [&](float x, float y) {
        const double px = Truncate(imageX + (x - centreX) / control.pixelX + 0.5) - imageX;
        const double py = Truncate(imageY - (y - centreY) / control.pixelY + 0.5) - imageY;
        // The picture's rows run downwards.
        return Point{static_cast<int>(std::lround(imageX + px * c + py * s)),
                     static_cast<int>(std::lround(imageY - px * s + py * c))};
    };
    // Marks a position with a small cross reaching two pixels each way, since a point has no size
    // of its own.
    const auto cross = [&pen](Point at) {
        pen.line({at.x - 2, at.y}, {at.x + 2, at.y});
        pen.line({at.x, at.y - 2}, {at.x, at.y + 2});
    };
    constexpr double kDegreesPerRadian = 57.29577951308232;
    // The radius is scaled by pixelX alone, so the pens get one radius for both directions: 0.25
    // inch at 0.01 gives 25.
    const auto pixels = [&control](const RoundFigure& round) {
        return Truncate(round.Radius() / control.pixelX + 0.5);
    };
    for (const CDraw& figure : drawing) {
        switch (figure.m_wType) {
        case EntityType::Point: {
            const FigurePoint at = PointFigure{figure}.At();
            cross(pixel(at.x, at.y));
            break;
        }
        case EntityType::Line: {
            const LineFigure line{figure};
            const FigurePoint start = line.Start();
            const FigurePoint end = line.End();
            pen.line(pixel(start.x, start.y), pixel(end.x, end.y));
            break;
        }
        case EntityType::Arc: {
            const ArcFigure arc{figure};
            const FigurePoint c = arc.Centre();
            // Turned, an arc may start below 0 degrees, where the pens start.
            const auto degrees = [&](double radians) {
                // Turning by -30 degrees takes an arc starting at 10 to -20, which is handed on as
                // 340.
                const double turned = std::fmod((radians + angle) * kDegreesPerRadian, 360.0);
                return turned < 0 ? turned + 360 : turned;
            };
            pen.arc(pixel(c.x, c.y), pixels(arc), degrees(arc.StartAngle()),
                    degrees(arc.EndAngle()));
            break;
        }
        case EntityType::Circle: {
            const RoundFigure circle{figure};
            const FigurePoint c = circle.Centre();
            const Point at = pixel(c.x, c.y);
            cross(at);
            // Given directly as 0 to 360, because the folding used for arcs would turn 360 into 0.
            // A circle looks the same however it is turned, so the angle only moves its centre.
            pen.arc(at, pixels(circle), 0, 360);
            break;
        }
        default: break;
        }
    }
}

}  // namespace

// The drawing calls are bracketed by DrawAllTools, while ResetMarks is left started until
// SwitchOff stops it.
void DrawCadOverlay(CKEDoc& doc, double offsetX, double offsetY, double angle) {
    CVision& camera = App().Camera();
    camera.Start(CameraActivity::ResetMarks);
    camera.Start(CameraActivity::DrawAllTools);
    camera.SetColor(Color::FromStored(doc.Settings().display.cadOverlayColor));
    DrawFigures(doc.GetDrawList(), doc.Engine().GetControl(), camera.GetImageSize(), offsetX,
                offsetY, angle,
                {
                    .line = [&camera](Point from,
                                      Point to) { camera.DrawLine(from.x, from.y, to.x, to.y); },
                    .arc =
                        [&camera](Point at, int radius, double start, double end) {
                            camera.DrawCircle(at.x, at.y, radius, radius, start, end);
                        },
                });
    // The tools that draw next take the camera's own colour again.
    camera.SetColor(camera.GetColor());
    camera.Stop(CameraActivity::DrawAllTools);
}

// Does nothing when the document has no image view, since the layer belongs to that view.
void DrawOverlaySurfaceGraphics(CKEDoc& doc, const CDrawList* drawings, double offsetX,
                                double offsetY, double angle) {
    CImageView* view = doc.FindView<CImageView>();
    if (!view)
        return;
    const Size image = App().Camera().GetImageSize();
    Surface& layer = view->OverlayGraphics();
    // The layer is given the size of the camera picture, so the pixels worked out by DrawFigures
    // fit it one to one. It is cleared on each call, which removes the previous drawing; with no
    // drawing passed, that is all that happens.
    layer.Resize(image, kBlack);
    layer.Clear(kBlack);
    if (drawings) {
        Canvas canvas{layer};
        const Color color = Color::FromStored(doc.Settings().display.cadOverlayColor);
        DrawFigures(*drawings, doc.Engine().GetControl(), image, offsetX, offsetY, angle,
                    {
                        .line = [&](Point from,
                                    Point to) { canvas.SetPixels(LinePoints(from, to), color); },
                        .arc =
                            [&](Point at, int radius, double start, double end) {
                                canvas.SetPixels(ArcPoints(at, radius, radius, start, end), color);
                            },
                    });
    }
    view->Invalidate();
}

// Without an image view the request is dropped and not remembered.
void SetOverlaySurfaceLayer(CKEDoc& doc, int layer, bool shown) {
    if (CImageView* view = doc.FindView<CImageView>())
        view->SetOverlayLayer(layer, shown);
}

void AddCadOverlayCommands(CKEDoc& doc) {
    // The three functions run the command, tell whether it is available, and tell whether it is
    // checked. They hold the document by reference, so it must outlive them.
    doc.AddCommands({
        {CommandId::CadOverlay, [&doc] { ToggleCadOverlay(doc); },
         [&doc] {
             // Over the camera's picture only; while it is on, so that it can be taken off.
             const bool on = doc.GetImageMode() == ImageMode::CadOverlay;
             return doc.Settings().IsLiveSource() && (IsFree(doc) || on);
         },
         [&doc] { return doc.GetImageMode() == ImageMode::CadOverlay; }},
    });
}

}  // namespace kep
