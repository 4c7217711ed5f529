/*
 * Paints the program's steps with OpenGL in one main viewport and up to three small ones, or in
 * their place a lit relief or a turning caption. An update mostly marks a fit as pending and asks
 * for a repaint; paintGL then lays out the rectangles, fits, draws the small viewports and last
 * the main scene with its overlays. The document's viewport record 0 carries the main fit and
 * record 1 the one the small viewports share, so a record must be fitted before UseViewport turns
 * it into matrices. m_threeD tells whether the caption's lit set-up is in force and has to change
 * together with Setup2D and Setup3D.
 */
#include "app/graphics/part_view.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <algorithm>
#include <cmath>
#include <utility>

#include "app/document/document.h"
#include "app/frames/machine/stage_control.h"
#include "app/graphics/bitmap_font.h"
#include "app/graphics/camera_field.h"
#include "app/shell/system_settings.h"
#include "devbase/motion/motion.h"
#include "engine/core/control.h"
#include "engine/core/records/item.h"
#include "engine/core/records/point_objects.h"
#include "engine/core/step_kind.h"
#include "engine/devices/laser_line.h"
#include "engine/engine.h"
#include "engine/geometry/frame.h"
#include "engine/geometry/item_geometry.h"
#include "engine/tools/finders/tool.h"
#include "support/picture/dib_image.h"

namespace kep {
namespace {
constexpr int kMaxSmallViewports = 3;
// This and the next limit decide in OnUpdate whether a run is followed in the drawing.
constexpr int kLongProgram = 1000;
constexpr int kManyPositions = 1000;
// The share of the reach that a fitted program fills, which leaves a margin around it.
constexpr double kFillShare = 0.9;
// A box narrower or lower than this is not divided by to find a scale.
constexpr double kLeastBox = 0.00001;
// Keeps the projection from collapsing where the reach has no width or height.
constexpr double kLeastSpan = 0.001;
constexpr double kLeastScale = 1e-10;
constexpr int kDrawToolOutlines = 8;  // a bit of "DrawFeature"
constexpr Milliseconds kCaptionPeriod{100};
constexpr GlColour kRunColour{1, 1, 0};

// The caption's projection
constexpr double kCaptionHalf = 120;
constexpr int kCaptionInset = 16;

// Compared with the showGraphics setting. Any value other than these two still draws the steps,
// but all in the normal colour and without the highlights.
enum class ShowGraphics { Nothing = 0, Items = 1 };

// The field is centred on the origin and flat: halves of 2 and 1.5 give (-2, -1.5, 0) to (2, 1.5,
// 0).
StageReach CameraFieldBox(const CEngine& engine) {
    const HalfField half = HalfCameraField(engine);
    return {{-half.x, -half.y, 0}, {half.x, half.y, 0}};
}

/// With the program's figures, a box starts reversed so that the first figure replaces it; an
/// empty program is fitted about the stage.
DrawExtent StartingBox(const CEngine& engine, const CDPoint& stage) {
    // The fields run min x, min y, max x, max y, min z, max z. This box has no width, so the
    // callers take their branch for boxes below kLeastBox.
    if (engine.GetTotal() == 0)
        return {stage.x, stage.y, stage.x, stage.y, stage.z, stage.z};
    return {100, 100, -100, -100, 0, 0};
}

// Negated, as it serves as the z offset of a view: a base frame at z = 5 gives -5. Without a base
// frame it is 0.
double BaseFrameZ(CEngine& engine) {
    const CFrame* base = engine.GetFrameStruct(0);
    return base ? -base->origin.z : 0;
}

}  // namespace

CDPoint StagePoint() {
    return {GetAxisFlyPos(kAxisX), GetAxisFlyPos(kAxisY), GetAxisFlyPos(kAxisZ)};
}

CKEView::CKEView(CKEDoc& document) : CKEView{document, Twin::Main} {}

CKEView::CKEView(CKEDoc& document, Twin twin) : CGLView{document} {
    CSystemSettings& settings = document.Settings();
    TakeColors();
    // Written into the shared settings, so SmallViewportCount then gives 0 and the main viewport
    // takes the whole widget.
    if (!settings.IsModelSeries3() && !settings.IsModelSeries4())
        settings.windows.multipleViewport = 0;
    if (twin == Twin::Main && settings.typeCode == Edition::MultiSensor) {
        // These angles belong to the first small viewport: DrawViewpoint(1) reads entry 0 and
        // turns by -45 degrees about x and 325 about y.
        settings.windows.viewAngles[0][0] = -45;
        settings.windows.viewAngles[0][1] = 325;
        m_drawers.m_showFramePlanes = true;
    }
    m_drawers.Build(document);
    setMinimumSize(1, 1);
    AddViewCommands();

    m_startTick = m_targetTick = Now();
    m_captionTimer.setInterval(kCaptionPeriod);
    connect(&m_captionTimer, &QTimer::timeout, this, [this] { OnTimerTick(); });
    // The setting is read here once for the timer, while paintGL reads it afresh for the caption.
    if (settings.windows.show3DText)
        m_captionTimer.start();
}

CKEView::~CKEView() {
    // The fonts were made in this view's context, which must be current to delete them. Before
    // initializeGL there is no context, and no fonts either.
    if (context()) {
        makeCurrent();
        for (const unsigned font :
             {m_drawers.m_fonts.small, m_drawers.m_fonts.medium, m_drawers.m_fonts.large})
            DeleteBitmapFont(font);
        doneCurrent();
    }
}

void CKEView::TakeColors() {
    const DisplaySettings& display = m_document.Settings().display;
    m_background = BackgroundColourOf(display.partBkColor);
    m_normal = GlColourOf(display.partNormalColor);
    m_highlight = GlColourOf(display.partHighLightColor);
    m_moveOver = GlColourOf(display.partMoveOverColor);
    m_link = GlColourOf(display.partLinkColor);
    update();
}

// Called outside a paint, so the context has to be made current around the upload.
void CKEView::RenderStillImage() {
    makeCurrent();
    LoadImage(&App().StillImage().GetImage());
    doneCurrent();
    update();
}

void CKEView::SetupScene() {
    m_threeD = m_document.Settings().windows.show3DText;
    if (m_threeD)
        Setup3D();
    else
        Setup2D();
}

// The fonts need a current context, which the constructor does not have yet.
void CKEView::initializeGL() {
    CGLView::initializeGL();
    m_drawers.m_fonts = {CreateBitmapFont(LabelFonts::kFace, LabelFonts::kSmall, true),
                         CreateBitmapFont(LabelFonts::kFace, LabelFonts::kMedium, true),
                         CreateBitmapFont(LabelFonts::kFace, LabelFonts::kLarge, true)};
}

int CKEView::SmallViewportCount() const {
    return std::clamp(m_document.Settings().windows.multipleViewport, 0, kMaxSmallViewports);
}

// The small viewports are stacked in the left third and the main one takes the rest. With 900 by
// 600 and two small ones, the main is {300, 0, 900, 600} and the small are {0, 0, 300, 300} and
// {0, 300, 300, 600}. Rectangles not in use stay empty, which the set-up methods take as a sign to
// return.
void CKEView::LayOut(int width, int height) {
    const int n = SmallViewportCount();
    m_rects.fill({});
    if (n <= 0) {
        m_rects[0] = {0, 0, width, height};
        return;
    }
    m_rects[0] = {width / 3, 0, width, height};
    const int h = height / n;
    for (int i = 1; i <= n; ++i)
        m_rects[static_cast<std::size_t>(i)] = {0, (i - 1) * h, width / 3, i * h};
}

bool CKEView::ShowsRelief() const {
    const CSystemSettings& settings = m_document.Settings();
    return !settings.IsLiveSource() && settings.system.page == Page::Render3D;
}

void CKEView::resizeGL(int width, int height) {
    LayOut(width, height);
    if (ShowsRelief())
        SetupViewport(0);
    else
        SetupGraphViewport(0);
}

// Half of the larger span, so that a span of 10 by 8 gives 5.
double CKEView::HalfSpan(const VIEWPORT_STRUCT& view) const {
    return std::max(view.span[0], view.span[1]) / 2;
}

void CKEView::SetGlViewport(const Rect& rect) const {
    // Our rectangles count from the top, OpenGL's from the bottom.
    glViewport(rect.left, height() - rect.bottom, rect.Width(), rect.Height());
}

// The scale goes into the modelview matrix, which is reset first. Rotations must therefore follow
// this call, as they do in DrawScene and DrawViewpoint; made earlier they would be lost.
void CKEView::SetProjection(const VIEWPORT_STRUCT& view, const Rect& rect) const {
    SetOrthographic(HalfSpan(view), rect.Width(), rect.Height());
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glScaled(view.scale, view.scale, view.scale);
}

// Fits the main viewport before applying it. A small one is merely applied, so FitSmallViewports
// must have filled record 1 beforehand.
void CKEView::SetupGraphViewport(int n) {
    const Rect& rect = m_rects.at(static_cast<std::size_t>(n));
    if (rect.Width() == 0 || rect.Height() == 0)
        return;
    if (n == 0)
        FitView(m_document.Engine().GetTotal() > 0 ? FitMode::Program : FitMode::Reset);
    UseViewport(n);
}

// Applies a record without fitting it, which lets paintGL return to the main viewport after the
// small ones without disturbing its fit.
void CKEView::UseViewport(int n) {
    const Rect& rect = m_rects.at(static_cast<std::size_t>(n));
    if (rect.Width() == 0 || rect.Height() == 0)
        return;
    CEngine& engine = m_document.Engine();
    // All small viewports share record 1 once the program has steps; with an empty program they
    // use the main record.
    VIEWPORT_STRUCT& view = m_document.GetGraphViewport(n > 0 && engine.GetTotal() > 0 ? 1 : 0);
    if (n == 0) {
        m_aspect = static_cast<double>(rect.Width()) / rect.Height();
        // The coarser direction decides: spans of 10 by 8 over 1000 by 400 pixels at scale 2 give
        // max(0.01, 0.02) / 2 = 0.01.
        view.unitsPerPixel =
            std::max(view.span[0] / rect.Width(), view.span[1] / rect.Height()) / view.scale;
        m_mainWidth = rect.Width();
        m_mainHeight = rect.Height();
    }
    if (n != 0 || !m_threeD) {
        SetGlViewport(rect);
        SetProjection(view, rect);
        return;
    }
    // The caption turns a little further with every frame, so its matrix is kept.
    SetCaptionViewport();
    SetOrthographic(kCaptionHalf, rect.Width(), rect.Height());
    glTranslated(-35, 0, -5);
    glScaled(60, 60, 60);
    glMatrixMode(GL_MODELVIEW);
}

// Insets the left and bottom edges; the size shrinks by the same amount, so in a width of 800 the
// viewport runs from 16 to 800.
void CKEView::SetCaptionViewport() const {
    const Rect& rect = m_rects[0];
    glViewport(kCaptionInset, kCaptionInset, rect.Width() - kCaptionInset,
               rect.Height() - kCaptionInset);
}

// Widens the given box by each step's figure. With no steps the box comes back as it was, so the
// caller's starting box matters.
void CKEView::TakeProgramExtent(DrawExtent& box) {
    ForEachItem([&](CItem& item, int) { m_drawers.GetExtents(item.m_Draw, box); });
}

// What the view should cover: the travel of the stage's three axes, centred on 0, or the camera's
// field where there is no stage. An axis of size 200 reaches from -100 to 100.
StageReach CKEView::Reach() const {
    StageReach stage = CameraFieldBox(m_document.Engine());
    if (!m_document.Settings().Machine().HasStage())
        return stage;
    const CMotion& motion = App().Motion();
    for (std::size_t axis = 0; axis < 3; ++axis) {
        const double half = motion.GetAxisConfig(static_cast<int>(axis)).size / 2;
        stage.min[axis] = -half;
        stage.max[axis] = half;
    }
    return stage;
}

// Settles record 0 in two steps. A zoom to all first finds offset and scale from the program's
// box; the mode then keeps or replaces them and takes over the base frame. At the end the record
// is applied to OpenGL. A text program or an empty rectangle leaves everything untouched.
void CKEView::FitView(FitMode mode) {
    CEngine& engine = m_document.Engine();
    const Rect& rect = m_rects[0];
    if (engine.GetProgramType() == ProgramType::Text || rect.Width() == 0 || rect.Height() == 0)
        return;
    VIEWPORT_STRUCT& view = m_document.GetGraphViewport(0);

    const StageReach stage = Reach();
    const CFrame* baseFrame = engine.GetFrameStruct(0);
    const double baseZ = BaseFrameZ(engine);

    if (m_document.GetGraphZoomMode() == GraphZoom::All) {
        DrawExtent box = StartingBox(engine, StagePoint());
        TakeProgramExtent(box);
        // Moves the middle of the box onto the middle of the reach: a box from 10 to 30 in a reach
        // from -100 to 100 gives (0 - 40) / 2 = -20.
        view.offset[0] = (stage.min[0] + stage.max[0] - (box.maxX + box.minX)) / 2;
        view.offset[1] = (stage.min[1] + stage.max[1] - (box.maxY + box.minY)) / 2;
        view.offset[2] = baseZ;
        const double boxWidth = box.maxX - box.minX;
        const double boxHeight = box.maxY - box.minY;
        // The offsets are already stored at this point; scale, spans and the OpenGL matrices stay
        // as they were. An empty program ends here too.
        if (boxWidth < kLeastBox || boxHeight < kLeastBox)
            return;
        // The tighter direction decides: a box 20 wide and 50 high in a reach of 200 by 200 gives
        // 0.9 * min(4, 10) = 3.6.
        view.scale = kFillShare * std::min((stage.max[1] - stage.min[1]) / boxHeight,
                                           (stage.max[0] - stage.min[0]) / boxWidth);
        // The extent takes in the reach and the plane z = 0 as well as the program.
        view.extentMin = {std::min(box.minX, stage.min[0]), std::min(box.minY, stage.min[1]),
                          std::min(box.minZ, 0.0)};
        view.extentMax = {std::max(box.maxX, stage.max[0]), std::max(box.maxY, stage.max[1]),
                          std::max(box.maxZ, 0.0)};
    }
    const double spanX = std::max(stage.max[0] - stage.min[0], kLeastSpan);
    const double spanY = std::max(stage.max[1] - stage.min[1], kLeastSpan);
    m_aspect = static_cast<double>(std::max(rect.Width(), 1)) / std::max(rect.Height(), 1);

    // Without a base frame this gives false, and the two modes that use it return before the
    // rectangle, spans and projection are renewed.
    const auto fromBaseFrame = [&] {
        if (!baseFrame)
            return false;
        view.frameOrigin = {baseFrame->origin.x, baseFrame->origin.y, baseFrame->origin.z};
        view.offset[2] = baseZ;
        return true;
    };
    // The mode comes after the zoom, so Reset and ToFrame put scale 1 and zero x and y offsets
    // over whatever a zoom to all found. The last branch, for Program and Keep, leaves them
    // standing.
    if (mode == FitMode::Reset) {
        view.scale = 1;
        view.offset = {};
        view.frameOrigin = {};
        view.extentMin = view.extentMax = {};
    } else if (mode == FitMode::ToFrame) {
        view.scale = 1;
        view.offset = {};
        if (!fromBaseFrame())
            return;
    } else {
        // A negative frame number would mean none chosen; it is raised to 0, the base frame.
        view.frame = std::max(view.frame, 0);
        if (!fromBaseFrame())
            return;
    }
    view.rect = rect;
    view.spanPerPixel = {view.span[0] / rect.Width(), view.span[1] / rect.Height()};
    view.span = {spanX, spanY};
    view.unitsPerPixel = std::max(spanX / rect.Width(), spanY / rect.Height()) / view.scale;
    SetGlViewport(rect);
    SetProjection(view, rect);
}

// Fits record 1 to the first small rectangle, which serves for the others since LayOut makes them
// equal in size. It changes no OpenGL state; UseViewport applies the record later.
void CKEView::FitSmallViewports() {
    CEngine& engine = m_document.Engine();
    const CSystemSettings& settings = m_document.Settings();
    VIEWPORT_STRUCT& view = m_document.GetGraphViewport(1);
    const Rect& rect = m_rects[1];
    if (rect.Width() == 0 || rect.Height() == 0)
        return;
    const CDPoint at = StagePoint();
    const HalfField field = HalfCameraField(engine);
    std::array<double, 2> half{field.x, field.y};
    if (settings.Machine().HasStage()) {
        // With fewer than two steps, the spans reach from the origin to the stage's position on
        // either side: a stage at (-30, 20) gives halves of 30 and 20.
        if (engine.GetTotal() < 2)
            half = {std::abs(at.x), std::abs(at.y)};
        else if (settings.Machine().MeasuresWithoutImage())
            half = {0.1, 0.1};
    }
    DrawExtent box = StartingBox(engine, at);
    TakeProgramExtent(box);
    // A box without width or height, as from an empty program or a single point, would be divided
    // by below; the travel about the origin stands in for it.
    if (box.maxX - box.minX < kLeastBox || box.maxY - box.minY < kLeastBox)
        box = {
            -view.travel[0] / 2, -view.travel[1] / 2, view.travel[0] / 2, view.travel[1] / 2, 0, 0};
    // The small viewports are centred on the origin, so the offset is the negated middle of the
    // box: 10 to 30 gives -20.
    view.offset[0] = -(box.maxX + box.minX) / 2;
    view.offset[1] = -(box.maxY + box.minY) / 2;
    view.offset[2] = BaseFrameZ(engine);
    view.scale = kFillShare *
                 std::min(2 * half[1] / (box.maxY - box.minY), 2 * half[0] / (box.maxX - box.minX));
    const double spanX = std::max(2 * half[0], kLeastSpan);
    const double spanY = std::max(2 * half[1], kLeastSpan);
    m_aspect = static_cast<double>(rect.Width()) / rect.Height();
    view.frame = std::max(view.frame, 0);
    const CFrame* baseFrame = engine.GetFrameStruct(0);
    view.frameOrigin =
        baseFrame ? std::array{baseFrame->origin.x, baseFrame->origin.y, baseFrame->origin.z}
                  : std::array<double, 3>{};
    view.rect = rect;
    view.spanPerPixel = {view.span[0] / rect.Width(), view.span[1] / rect.Height()};
    view.span = {spanX, spanY};
    view.unitsPerPixel = std::max(spanX / rect.Width(), spanY / rect.Height()) / view.scale;
}

// Visits the steps in line order and passes over lines for which the engine has no item, so a
// visitor can rely on its reference.
template <class Visit>
void CKEView::ForEachItem(Visit visit) {
    CEngine& engine = m_document.Engine();
    for (int line = 0; line < engine.GetTotal(); ++line) {
        if (CItem* item = engine.GetItem(line))
            visit(*item, line);
    }
}

void CKEView::ApplyColour(const GlColour& colour) const {
    glColor3f(colour.r, colour.g, colour.b);
}

const GlColour& CKEView::LineColour(int line) const {
    CEngine& engine = m_document.Engine();
    if (line == m_hoverLine)
        return m_moveOver;
    if (line == engine.GetActiveLine())
        return m_highlight;
    if (engine.GetMode() == WorkMode::Run && line <= engine.GetRunLine())
        return kRunColour;
    return m_normal;
}

// Multiplies onto the current matrix, so the caller must save it. OpenGL applies the last turn to
// the figures first: z, then y, then x. A flip adds half a turn, so 30 degrees becomes 210.
void CKEView::RotateScene(const VIEWPORT_STRUCT& view) const {
    glRotated(view.angles[0] + (view.flipX ? 180 : 0), 1, 0, 0);
    glRotated(view.angles[1] + (view.flipY ? 180 : 0), 0, 1, 0);
    glRotated(view.angles[2], 0, 0, 1);
}

void CKEView::DrawItem(CItem& item, int line) {
    DrawItem(item, line, m_document.Settings().display.drawFeature & kDrawToolOutlines);
}

void CKEView::DrawItem(CItem& item, int line, bool toolOutlines) {
    CEngine& engine = m_document.Engine();
    m_drawers.SetCurrentLine(line);
    // Renewed at every draw, because a step's line changes when others are inserted or removed
    // before it.
    item.m_Draw.m_nNumber = line;
    if (item.m_wKind == StepKind::Group) {
        // A group step draws its positions as markers in place of a figure. The count is held to
        // the span's length, as first() must not be asked for more: 8 held and a size of 5 draws
        // 5.
        const std::span<CPosObj> group = engine.GetPosObjGroup(item.m_wGroup);
        m_drawers.DrawMarkers(group.first(std::min<std::size_t>(
            group.size(), static_cast<std::size_t>(engine.GetPosObjGroupSize(item.m_wGroup)))));
        return;
    }
    m_drawers.DrawGL(item.m_Draw);
    if (toolOutlines) {
        // An outline needs more than two edge points. It is drawn at the height of the step's own
        // point.
        if (const CTool* tool = engine.GetTool(item.m_dwTool); tool && tool->m_pEdge.size() > 2)
            m_drawers.DrawToolPoints(*tool, PointOf(item).z);
    }
}

// Draws the steps this one refers to, one level deep, so steps that refer to each other cause no
// endless recursion. Lines without an item are skipped.
void CKEView::DrawLinkedItems(const CItem& item) {
    CEngine& engine = m_document.Engine();
    for (const int line : item.m_Draw.m_arrId) {
        if (CItem* linked = engine.GetItem(line)) {
            glLoadName(static_cast<GLuint>(line + 1));
            DrawItem(*linked, line);
        }
    }
}

// Copies the display settings into record 0 at every pass, so a changed setting shows with the
// next paint. It also rotates the current matrix, so it has to run between glPushMatrix and
// glPopMatrix.
VIEWPORT_STRUCT& CKEView::TakeSceneSettings() {
    const CSystemSettings& settings = m_document.Settings();
    VIEWPORT_STRUCT& view = m_document.GetGraphViewport(0);
    view.pointType = settings.windows.viewPointType;
    view.textPosition = settings.windows.viewTextPos;
    view.showLabels = settings.windows.viewLabel;
    view.showLineNumbers = settings.windows.viewNumber;
    view.showValues = settings.windows.viewValue;
    view.options = settings.display.options;
    view.flipX = settings.display.flipGraphicsX;
    view.flipY = settings.display.flipGraphicsY;
    RotateScene(view);
    // Read after the rotation, so that the stored matrices match what the steps are drawn with.
    glGetDoublev(GL_MODELVIEW_MATRIX, m_scene.modelView.data());
    glGetDoublev(GL_PROJECTION_MATRIX, m_scene.projection.data());
    glGetIntegerv(GL_VIEWPORT, m_scene.viewport.data());
    return view;
}

void CKEView::StartScenePicking() {
    glInitNames();
    // glLoadName is an error on an empty name stack, so one entry is pushed for the steps to
    // overwrite. Names are line + 1, which leaves 0 for what is no step.
    glPushName(0);
    m_drawers.SetCategoryMask(m_document.Settings().display.drawFeature);
    ApplyColour(m_normal);
}

void CKEView::DrawLaserLines() {
    // A machine without a laser has scanned no lines.
    CEngine& engine = m_document.Engine();
    if (!engine.Laser())
        return;
    ApplyColour(m_normal);
    for (int i = 0; i < engine.GetLaserLineTotal(); ++i) {
        if (const CLaserLine* line = engine.GetLaserLine(i))
            m_drawers.DrawLaserLine(*line);
    }
}

// Draws the steps from back to front in importance: all of them, then the current one, its links,
// the hovered one and last the laser lines. A step may be drawn several times, with the same name
// each time.
void CKEView::DrawScene() {
    CEngine& engine = m_document.Engine();
    if (engine.GetProgramType() == ProgramType::Text)
        return;
    const CSystemSettings& settings = m_document.Settings();
    glPushMatrix();
    const VIEWPORT_STRUCT& view = TakeSceneSettings();
    StartScenePicking();
    if (view.frame < 1 && !m_threeD && !settings.IsEditionCode1())
        m_drawers.DrawGL(CDraw{{.m_wType = EntityType::Axes}});

    // Recorded at every pass: a rename or another program changes them without changing the count.
    m_itemNames.assign(static_cast<std::size_t>(engine.GetTotal()), {});
    const int shown = settings.windows.showGraphics;
    const bool picking = shown == static_cast<int>(ShowGraphics::Items);
    if (shown != static_cast<int>(ShowGraphics::Nothing)) {
        ForEachItem([&](CItem& item, int line) {
            glLoadName(static_cast<GLuint>(line + 1));
            m_itemNames[static_cast<std::size_t>(line)] = item.m_strName;
            ApplyColour(picking ? LineColour(line) : m_normal);
            DrawItem(item, line);
        });
        // The current step is drawn again so that later lines do not cover its highlight. If the
        // mouse is over it, that is left to the hover pass below.
        const int current = engine.GetItemLine();
        if (CItem* item = engine.GetItem(current)) {
            if (picking && current != m_hoverLine) {
                ApplyColour(m_highlight);
                glLoadName(static_cast<GLuint>(current + 1));
                DrawItem(*item, current);
            }
            ApplyColour(m_link);
            DrawLinkedItems(*item);
        }
        // The step under the mouse stays in front of the links.
        if (CItem* item = engine.GetItem(m_hoverLine); picking && item) {
            ApplyColour(m_moveOver);
            glLoadName(static_cast<GLuint>(m_hoverLine + 1));
            DrawItem(*item, m_hoverLine);
        }
        // Whatever follows belongs to no step and must not carry the name of the last one drawn.
        glLoadName(0);
    }
    DrawLaserLines();
    m_drawers.SetCurrentLine(-1);
    glPopMatrix();
    glFlush();
}

// Draws all steps in one colour from the angles of small viewport n, counted from 1. The caller
// must have applied that viewport and saved the matrix, since the turns are multiplied onto it.
void CKEView::DrawViewpoint(int n) {
    const CSystemSettings& settings = m_document.Settings();
    VIEWPORT_STRUCT& view = m_document.GetGraphViewport(1);
    view.pointType = settings.windows.viewPointType;
    view.textPosition = settings.windows.viewTextPos;
    // Labels, values and line numbers are switched off in the record the small viewports share;
    // the main record keeps its own.
    view.showLabels = view.showValues = view.showLineNumbers = false;
    view.options = 0;
    if (std::abs(view.scale) < kLeastScale)
        view.scale = kLeastScale;
    m_drawers.SetMode(DrawerMode::SmallGraphics);
    const auto& angles = settings.windows.viewAngles[static_cast<std::size_t>(n - 1)];
    glRotated(angles[0], 1, 0, 0);
    glRotated(angles[1], 0, 1, 0);
    glRotated(angles[2], 0, 0, 1);
    CEngine& engine = m_document.Engine();
    if (view.frame < 1 && !m_threeD && engine.GetTotal() == 0)
        m_drawers.DrawGL(CDraw{{.m_wType = EntityType::Axes}});
    ForEachItem([&](CItem& item, int line) {
        ApplyColour(m_normal);
        DrawItem(item, line);
    });
    m_drawers.SetCurrentLine(-1);
    glFlush();
    // The drawers are shared with the main scene, which is drawn next and needs its own mode back.
    m_drawers.SetMode(DrawerMode::MainGraphics);
}

void CKEView::PreparePaint() {
    CEngine& engine = m_document.Engine();
    VIEWPORT_STRUCT& view = m_document.GetGraphViewport(0);
    view.unitFactor = engine.GetControl().unitFactor;
    view.digits = engine.GetControl().displayDigits;
    // The step count is compared with that of the last paint: going from 10 to 13 clears the
    // drawers' stored state, going from 10 to 12 keeps it.
    if (std::abs(engine.GetTotal() - m_drawers.m_programStamp) > 2)
        m_drawers.DeleteAll();
    m_drawers.m_programStamp = engine.GetTotal();
    LayOut(width(), height());
    // The labels keep apart by text heights in pixels, so in a view of another size they would
    // run into each other or stand far apart: they are placed anew.
    const Size area{m_rects[0].Width(), m_rects[0].Height()};
    if (area != m_labelArea)
        m_drawers.DeleteAll();
    m_labelArea = area;
    // Reaches one pixel past the top and right edges: at a width of 800 it runs from 786 to 801.
    m_cornerButton = {width() - 14, -1, width() + 1, 13};
    m_markShown = false;
}

// Chooses among relief, caption and program graphics, each with its own set-up. For the program
// the order matters: prepare the records, fit, draw the small viewports, return to the main
// viewport, then draw the scene and its overlays.
void CKEView::paintGL() {
    CSystemSettings& settings = m_document.Settings();
    if (settings.general.mode == OperationMode::Matrix)
        return;
    if (ShowsRelief()) {
        // The relief is lit, and hides what lies behind it.
        if (!m_threeD)
            Setup3D();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (settings.render3D)
            DrawImagePage();
        if (!m_threeD)
            Setup2D();
        return;
    }
    if (!settings.KeepsPrograms() && !settings.IsEditionCode1())
        return;

    CEngine& engine = m_document.Engine();
    PreparePaint();

    const bool caption = settings.windows.show3DText;
    if (engine.GetTotal() == 0 && caption) {
        // The first paint with the caption does the set-up alone; drawing begins with the next
        // one.
        if (m_threeD) {
            DrawCaption();
        } else {
            // The caption's projection; its turn is kept from frame to frame from now on.
            m_threeD = true;
            Setup3D();
            // m_threeD must already be true here, because UseViewport goes by it to choose the
            // caption's projection.
            SetupGraphViewport(0);
        }
        if (ShowsCornerButton())
            DrawCornerButton();
        return;
    }
    // Reached when the program has gained steps or the caption was switched off: the flat set-up
    // must be back before anything is fitted or drawn.
    if (m_threeD) {
        Setup2D();
        m_threeD = false;
    }

    // Clears the request as it is read, so several updates before one paint cost a single fit.
    if (std::exchange(m_fitPending, false))
        SetupGraphViewport(0);
    const int frames = engine.GetFrameTotal();
    const GraphZoom zoom = m_document.GetGraphZoomMode();
    // With fewer than two frames every paint fits again; with more, it takes the automatic fit, a
    // requested zoom or a fit still outstanding.
    if (frames < 2 || settings.system.graphAutoFit || zoom != GraphZoom::Window)
        m_refit = true;
    glClearColor(m_background.r, m_background.g, m_background.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (m_refit) {
        // With no frame yet, m_refit stays set and m_fittedToFrame is cleared, so the first frame
        // to appear is fitted to.
        if (frames == 0) {
            FitView(FitMode::Reset);
            m_fittedToFrame = false;
        } else {
            // The first frame of a program with at most one step gets the plain view at scale 1;
            // later paints keep the scale they find.
            const bool first = frames == 1 && !m_fittedToFrame && engine.GetTotal() <= 1;
            if (first || zoom == GraphZoom::View) {
                FitView(FitMode::ToFrame);
                m_fittedToFrame = true;
            } else {
                FitView(FitMode::Keep);
            }
            m_refit = false;
        }
    }
    // A zoom request holds for one paint. Left standing, it would fit the view again each time and
    // undo the user's own zoom.
    m_document.SetGraphZoomMode(GraphZoom::Window);

    if (const int n = SmallViewportCount(); n > 0) {
        SetupGraphViewport(0);
        // Must come before the loop, where SetupGraphViewport(j) merely applies record 1.
        FitSmallViewports();
        for (int j = n; j >= 1; --j) {
            // Saves the modelview matrix alone. The OpenGL viewport and projection stay those of
            // the small viewport, which is why the main one is applied again after the loop.
            glPushMatrix();
            SetupGraphViewport(j);
            DrawViewpoint(j);
            glPopMatrix();
        }
    }
    // What the fit above left, which the next update or resize fits again.
    UseViewport(0);
    // The labels keep apart by text heights taken at the scale they were placed at: after a zoom
    // they would run into each other or drift apart, so they are placed anew.
    m_drawers.SetScale(m_document.GetGraphViewport(0).scale);
    DrawScene();
    DrawOverlays();
}

// Decides whether a change in the document calls for a repaint. A run is followed only with at
// most 1000 steps and at least 1000 positions. Relief and matrix mode ignore updates here.
void CKEView::OnUpdate(Hint hint, const std::optional<CHint>& lines) {
    const CSystemSettings& settings = m_document.Settings();
    CEngine& engine = m_document.Engine();
    // A run is not followed in the drawing, unless it visits a great many positions.
    if (engine.GetMode() == WorkMode::Run &&
        (engine.GetTotal() > kLongProgram || engine.GetPosObjGroupTotalSize() < kManyPositions))
        return;
    if (!settings.IsLiveSource() && settings.system.page == Page::Render3D)
        return;
    if (settings.general.mode == OperationMode::Matrix)
        return;
    // Fitted as the paint begins: making the context current here would disturb the window's
    // composition of the other panes.
    m_fitPending = true;
    // Until the view has been fitted to a frame, or while small viewports are shown, every hint
    // that gets this far repaints.
    if (!m_fittedToFrame || SmallViewportCount() > 0) {
        update();
        return;
    }
    // Hint 0 is what this program sends after a pick, a set-up or an edit of a step, so it
    // repaints as the line hints do; so does a reloaded program.
    const auto repaints = [](Hint kind) {
        switch (kind) {
        case Hint::Everything:
        case Hint::ProgramChanged:
        case Hint::LineEdited:
        case Hint::LineModified:
        case Hint::ActiveLineMoved:
        case Hint::LinesInserted:
        case Hint::Graphics:
        case Hint::Display:
        case Hint::Reloaded: return true;
        default: return false;
        }
    };
    // When line details are given, their kind decides in place of the hint. A bare overlay hint
    // runs the timer's step at once.
    if (!lines && hint == Hint::Overlay)
        OnTimerTick();
    else if (repaints(lines ? lines->kind : hint))
        update();
}

}  // namespace kep
