/*
 * Builds a pane whose one bar, along the top, carries the drawing commands. The list is a free
 * function, so that another frame can offer the same buttons in the same order.
 */
#include "app/frames/panes/drawing_frame.h"

namespace kep {

CToolBarFrame::CToolBarFrame(CKEDoc& document, Pane pane) : CChildFrame{document, pane} {
    AddToolBar(DrawingBarEntries());
}

MenuEntries DrawingBarEntries() {
    using enum CommandId;
    // clang-format off
    return {
        ClearAnnotation, OpenAnnotation, SaveAnnotation, Separator(),
        SetDrawingColor, DrawingLineWidth, Separator(),
        Undo, DeleteAnnotation, MoveAnnotation, DefineDrawing, EditAnnotation, Separator(),
        DrawText, DrawLine, DrawArrow, DrawCircle, DrawFilledCircle, DrawRectangle,
        DrawFilledRectangle, DrawEllipse, DrawFilledEllipse, DrawPolygon, DrawFilledPolygon,
        DrawCurve, Separator(),
        Ruler,
    };
    // clang-format on
}

}  // namespace kep
