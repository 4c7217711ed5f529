/*
 * Paints the part a second time and lets the mouse pick a step in it. paintGL clears, draws the
 * scene, then the hovered step and the overlays on top. DrawScene gives each step a pick name,
 * LineOfName turns a name back into a line, and PressAt activates the line held in m_hoverLine.
 * DrawScene and DrawHoverLine each bracket their work with a matrix push and pop, and reset the
 * drawers' current line when done.
 */
#include "app/graphics/bestfit_view.h"

#include <GL/gl.h>
#include <QMouseEvent>
#include <algorithm>

#include "app/document/document.h"
#include "app/graphics/camera_field.h"
#include "app/shell/system_settings.h"
#include "devbase/motion/motion.h"
#include "engine/core/modes.h"
#include "engine/core/records/item.h"
#include "engine/engine.h"

namespace kep {
namespace {
constexpr GlColour kRunColour{1, 1, 0};

}  // namespace

CBestfitView::CBestfitView(CKEDoc& document) : CKEView{document, Twin::BestFit} {}

void CBestfitView::initializeGL() {
    // No labels: its drawers have no fonts.
    CGLView::initializeGL();
}

void CBestfitView::OnUpdate(Hint, const std::optional<CHint>&) {}

// With a stage the whole larger span counts as the half, which doubles the visible range: spans of
// 4 and 3 give 4 with a stage and 2 without.
double CBestfitView::HalfSpan(const VIEWPORT_STRUCT& view) const {
    const double span = std::max(view.span[0], view.span[1]);
    return m_document.Settings().Machine().HasStage() ? span : span / 2;
}

// A large stage counts from its home corner.
StageReach CBestfitView::Reach() const {
    if (!m_document.Settings().Machine().IsLarge())
        return CKEView::Reach();
    const CMotion& motion = App().Motion();
    StageReach stage;
    for (std::size_t axis = 0; axis < 3; ++axis)
        stage.max[axis] = motion.GetAxisConfig(static_cast<int>(axis)).size;
    return stage;
}

bool CBestfitView::ShowsRelief() const {
    const CSystemSettings& settings = m_document.Settings();
    return settings.typeCode == Edition::ImageOnly && settings.system.page == Page::Render3D;
}

std::optional<int> CBestfitView::LineOfName(unsigned name) const {
    return static_cast<int>(name) - 1;
}

void CBestfitView::PressAt(Point) {
    if (m_hoverLine >= 0)
        ClickItem(m_hoverLine);
}

bool CBestfitView::HoversNow() const {
    return !m_document.IsPanMode() && !m_document.IsRotateMode();
}

void CBestfitView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_document.Settings().Machine().HasStage())
        m_document.TeachActiveFeature();
}

const GlColour& CBestfitView::LineColour(int line) {
    CEngine& engine = m_document.Engine();
    // The current step is tested first, so it keeps its highlight during a run even when it has
    // already been done.
    if (line == engine.GetItemLine())
        return m_highlight;
    if (engine.GetMode() == WorkMode::Run && line <= engine.GetRunLine())
        return kRunColour;
    return m_normal;
}

void CBestfitView::DrawTeachItems() {
    CEngine& engine = m_document.Engine();
    ApplyColour(m_normal);
    for (int index = 0; index < engine.GetTeachTotal(); ++index) {
        if (const CItem* item = engine.GetTeachItem(index))
            m_drawers.DrawGL(item->m_Draw);
    }
}

void CBestfitView::DrawScene() {
    CEngine& engine = m_document.Engine();
    // Leaves before the matrix is pushed, so the push and pop stay balanced.
    if (engine.GetProgramType() == ProgramType::Text)
        return;
    glPushMatrix();
    const VIEWPORT_STRUCT& view = TakeSceneSettings();
    StartScenePicking();
    if (view.frame < 1 && !m_threeD && !m_document.Settings().IsEditionCode1())
        m_drawers.DrawGL(CDraw{{.m_wType = EntityType::Axes}});
    DrawTeachItems();
    m_drawers.SetScale(view.scale);
    for (int line = 0; line < engine.GetTotal(); ++line) {
        if (CItem* item = engine.GetItem(line)) {
            // Names start at 1 because 0 stands for no step. The name must be loaded before the
            // step is drawn, as picking credits drawing to the name then on the stack.
            glLoadName(static_cast<GLuint>(line + 1));
            ApplyColour(LineColour(line));
            DrawItem(*item, line, true);
        }
    }
    // Keeps the laser lines and linked items from being picked as the last step.
    glLoadName(0);
    DrawLaserLines();
    if (const CItem* current = engine.GetItem(engine.GetItemLine())) {
        ApplyColour(m_link);
        DrawLinkedItems(*current);
    }
    m_drawers.SetCurrentLine(-1);
    glPopMatrix();
    glFlush();
}

void CBestfitView::DrawHoverLine() {
    // With no step under the mouse the engine is asked for a line that has no item, and nothing is
    // drawn.
    CItem* item = m_document.Engine().GetItem(m_hoverLine);
    if (!item)
        return;
    glPushMatrix();
    TakeSceneSettings();
    ApplyColour(m_moveOver);
    DrawItem(*item, m_hoverLine, true);
    m_drawers.SetCurrentLine(-1);
    glPopMatrix();
    glFlush();
}

// Fitted when resized, and drawn as it stands otherwise.
void CBestfitView::paintGL() {
    glClearColor(m_background.r, m_background.g, m_background.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Comes after the clear, so the view is left blank in these cases and shows no stale picture.
    if (ShowsRelief() || m_document.Settings().general.mode == OperationMode::Matrix)
        return;
    PreparePaint();
    UseViewport(0);
    DrawScene();
    DrawHoverLine();
    DrawOverlays();
}

}  // namespace kep
