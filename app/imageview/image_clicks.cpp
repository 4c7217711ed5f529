// Presses, releases and double clicks on the image: grabbing the tool, jogging the stage from the
// picture's border, placing a quick-pick tool, and teaching with a double click.

#include "app/document/context_menus.h"
#include "app/document/document.h"
#include "app/frames/main_frame.h"
#include "app/imageview/image_view.h"
#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "app/ui/language/phrase.h"
#include "devbase/motion/motion.h"
#include "devbase/util/numeric.h"
#include "devbase/vision/vision.h"
#include "engine/core/engine_text.h"
#include "engine/engine.h"
#include "engine/tools/base/image_tool.h"
#include "engine/tools/finders/tool_types.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

/// How close to the picture's border a press jogs, and how far inside it a double click must be.
constexpr int kBorderBand = 20;

void ArmPickingTool(CEngine& engine) {
    const CSystemSettings& settings = App().Settings();
    engine.EnableToolExpected(settings.tool.edgeDetection != 0);
    engine.SetToolPole(settings.vision.measurePicker);
}

}  // namespace

// The crosshair and the scan tool teach where they are clicked, with the pole that the setting
// gives, while a step is being taught.
bool CImageView::IsQuickPickArmed(const CEngine& engine) {
    const ToolType tool = engine.GetToolID();
    return (tool == ToolType::Crosshair || tool == ToolType::Scan) &&
           engine.GetMode() == WorkMode::Teach && App().Settings().vision.measurePicker > 0;
}

/// -1, 0 or +1 for each axis: the stage moves so that the picture follows the pointer's border.
Point EdgeJogDirections(Point inImage, Size image) {
    const int x = inImage.x < kBorderBand ? -1 : inImage.x > image.width - kBorderBand ? 1 : 0;
    // The image's rows count downwards and the stage's Y upwards.
    const int y = inImage.y < kBorderBand ? 1 : inImage.y > image.height - kBorderBand ? -1 : 0;
    return {x, y};
}

Point CImageView::ToImagePoint(Point client) const {
    const Point view = ToViewPoint(client);
    return {round_to_int(view.x / m_layout.zoom), round_to_int(view.y / m_layout.zoom)};
}

void CImageView::OnLButtonDown(Point client) {
    m_buttonDown = false;
    if (m_document.GetImageMode() == ImageMode::Blink)
        return ToggleBlinkTimer();
    // The drawing over the picture is dragged whether or not its tools may be.
    if (PansCadOverlay()) {
        m_pressed = client - m_layout.offset;
        m_cadPanStartX = App().Settings().display.cadOverlayOffsetX;
        m_cadPanStartY = App().Settings().display.cadOverlayOffsetY;
        m_rotateGrab = m_stretchGrab = m_moveGrab = m_sizeGrab = false;
        m_buttonDown = true;
        m_moved = false;
        return;
    }
    if (!m_document.IsToolEditAllowed())
        return;
    CEngine& engine = App().Engine();
    engine.ClearTool();
    engine.ClearToolDraw();
    App().MainFrame().RestartLive(true);
    const Point inImage = client - m_layout.offset;
    m_lastImage = ToImagePoint(client);
    m_pressed = inImage;

    if (engine.GetMode() == WorkMode::BallTool)
        return OnBallToolClick(ToImagePoint(client));
    if (IsQuickPickArmed(engine))
        return QuickPick(ToImagePoint(client));

    m_buttonDown = true;
    m_moved = false;
    if (m_document.GetDrawMode() != DrawMode::None)
        return OnDrawPress(ToImagePoint(client));
    if (m_document.IsEnlargeMode()) {
        m_magnifierGrab = ToImagePoint(client);
        return;
    }

    const Point at = ToViewPoint(client);
    // A press on the measuring template drags the template alone, not the tool beneath it.
    const bool onTemplate = ShowsTemplate() && m_template.IsOver(at) != CMeasTemplate::kNothing;
    if (ShowsTemplate())
        m_template.StartMove(at);
    m_rotateGrab = !onTemplate && engine.IfPtInToolRotateRect(at);
    m_stretchGrab = !onTemplate && engine.IfPtInToolStretchRect(at);
    m_moveGrab = !onTemplate && engine.IfToolMove(at);
    m_sizeGrab = !onTemplate && engine.IfToolSize(at);
    if (m_sizeGrab) {
        const auto handle = engine.GetToolMoveType();
        m_moveType = handle ? static_cast<int>(*handle) : -1;
    }
    if (m_rotateGrab) {
        m_startDirection = engine.GetToolDirection();
    } else if (m_stretchGrab) {
        const ToolAngles angles = engine.GetToolAngle();
        m_startAngle = angles.start;
        m_startDirection = angles.end - angles.start;
    } else if (!onTemplate && App().Settings().motion.moveOnImage > 0) {
        StartEdgeJog(inImage);
    }
    UpdateCursor(client);
}

void CImageView::StartEdgeJog(Point inImage) {
    const Point jog = EdgeJogDirections(inImage, App().Camera().GetImageSize());
    if (jog.x != 0)
        App().MainFrame().StartJog(kAxisX, jog.x, JogSpeed::High);
    if (jog.y != 0)
        App().MainFrame().StartJog(kAxisY, jog.y, JogSpeed::High);
    if (jog != Point{})
        m_edgeJog = true;
}

void CImageView::QuickPick(Point image) {
    CEngine& engine = App().Engine();
    ArmPickingTool(engine);
    engine.MoveTool(image);
    if (engine.GetToolID() == ToolType::Scan) {
        if (CImageToolFeature* scan = engine.GetActiveTool())
            scan->AutoTeach(AutoTeachMode::Free);
    }
    m_document.TeachActiveFeature();
    Invalidate();
}

void CImageView::OnLButtonUp(Point client) {
    if (std::exchange(m_edgeJog, false) || App().Settings().motion.moveOnImage > 0)
        App().MainFrame().StopJog(kAllAxes);
    const bool wasDown = std::exchange(m_buttonDown, false);
    m_moved = false;
    m_template.EndMove();
    if (std::exchange(m_skipButtonUp, false) || !wasDown)
        return;
    if (m_document.GetDrawMode() != DrawMode::None)
        return OnDrawRelease(ToImagePoint(client));
    CEngine& engine = App().Engine();
    App().Camera().SetOffset(App().Settings().vision.offset.x + m_layout.offset.x,
                             App().Settings().vision.offset.y + m_layout.offset.y);
    Invalidate();
    if (m_sizeGrab || m_moveGrab || m_rotateGrab || m_stretchGrab)
        TellToolChanged();
    App().MainFrame().UpdateHistogram();
    if (engine.IfToolWizard() || engine.GetMode() == WorkMode::ToolWizard) {
        engine.MoveTool(ToImagePoint(client));
        engine.AddToolWizard();
        engine.ShowTool();
        m_document.UpdateAllViews(Hint::Overlay);
        return;
    }
    UpdateCursor(client);
}

void CImageView::OnContextMenu(Point client, Point screen) {
    // The right button closes a polygon or a curve being drawn.
    if (CloseDrawnShape())
        return;
    CEngine& engine = App().Engine();
    const Point at = ToViewPoint(client);
    if (engine.GetActiveTool() && engine.IfToolMove(at)) {
        if (!engine.ProcessTool())
            ShowMessage(Tr(EngineText::ToolFailed));
        if (CMotion* motion = engine.Motion())
            motion->StickOff();
        m_document.UpdateAllViews(Hint::ToolTested);
        return;
    }
    m_document.SetContextPoint(at);
    ShowContextMenu(m_document.GetImageMode() == ImageMode::CadOverlay
                        ? ContextMenu::CadOverlayOnImage
                        : ContextMenu::SecondImage,
                    screen);
}

void CImageView::OnMButtonDblClk() {
    m_document.SendViewMessage(&ReadOutRole::AddReading);
}

void CImageView::OnLButtonDblClk(Point client) {
    CEngine& engine = App().Engine();
    const CSystemSettings& settings = App().Settings();
    if (settings.IsSmallModel() && engine.GetMode() == WorkMode::Teach) {
        if (IsQuickPickArmed(engine))
            return;
        ArmPickingTool(engine);
    }
    m_skipButtonUp = false;
    if (m_document.GetDrawMode() != DrawMode::None || !m_document.IsToolEditAllowed())
        return;
    const Point inImage = client - m_layout.offset;
    const Size image = App().Camera().GetImageSize();
    const bool inside = inImage.x >= kBorderBand && inImage.y >= kBorderBand &&
                        inImage.x <= image.width - kBorderBand &&
                        inImage.y <= image.height - kBorderBand;
    if (!inside)
        return;
    const WorkMode mode = engine.GetMode();
    const bool teaching = mode == WorkMode::Teach;
    if (!teaching && (m_document.GetImageMode() != ImageMode::None ||
                      !settings.Machine().TeachesByDoubleClick()))
        return;
    // The crosshair enters the place double-clicked, not the one it was left at; a double click
    // on it enters it where it stands.
    const bool entersStep = teaching || mode == WorkMode::Idle || mode == WorkMode::Insert;
    if (entersStep && engine.GetToolID() == ToolType::Crosshair &&
        !engine.IfToolMove(ToViewPoint(client)))
        engine.MoveTool(ToImagePoint(client));
    m_document.TeachActiveFeature();
    if (teaching)
        return;
    m_document.UpdateAllViews(Hint::ToolTested);
    m_skipButtonUp = true;
}

}  // namespace kep
