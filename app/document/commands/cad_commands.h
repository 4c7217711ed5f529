// What the drawing commands hand on to others.
#pragma once

namespace kep {

class CDrawList;
class CKEDoc;

/// The CAD view takes the image view's place, or gives it back.
void ShowDrawingInPlaceOfImage(CKEDoc& doc, bool drawing);

/// Builds the steps of a board from its placement file, in place of a drawing import.
void GenerateBoardSteps(CKEDoc& doc);

/// Draws the drawing, or with none clears it, into the graphics layer over the live video, its
/// centre on the picture's shifted by so many pixels and turned by `angle` (radians) about it.
void DrawOverlaySurfaceGraphics(CKEDoc& doc, const CDrawList* drawings, double offsetX = 0,
                                double offsetY = 0, double angle = 0);
/// Shows or hides a layer over the live video.
void SetOverlaySurfaceLayer(CKEDoc& doc, int layer, bool shown);
/// Draws the drawing into the picture of a camera that draws its own, its centre on the picture's
/// shifted by so many pixels and turned by `angle` (radians, counter-clockwise as seen) about it.
void DrawCadOverlay(CKEDoc& doc, double offsetX, double offsetY, double angle = 0);

}  // namespace kep
