#include "app/graphics/part_view.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <algorithm>
#include <cmath>

#include "app/document/document.h"
#include "app/graphics/bitmap_font.h"
#include "app/shell/system_settings.h"
#include "devbase/motion/motion.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/core/records/item.h"
#include "engine/devices/laser_line.h"
#include "engine/devices/video_map.h"
#include "engine/engine.h"
#include "engine/geometry/frame.h"
#include "engine/tools/finders/tool.h"

namespace kep {
namespace {

constexpr int kFirstStageModel = 100;
constexpr int kMaxSmallViewports = 3;
constexpr int kFramePlaneEdition = 9;
constexpr int kLongProgram = 1000;
constexpr double kFillShare = 0.9;
constexpr double kLeastBox = 0.00001;
constexpr double kLeastSpan = 0.001;
constexpr int kDrawToolOutlines = 8;  // a bit of "DrawFeature"

enum class ShowGraphics { Nothing = 0, Items = 1 };

Rect FullRect(int width, int height) {
    return {0, 0, width, height};
}

/// The larger span over two, for the orthographic projection.
double HalfSpan(const VIEWPORT_STRUCT& view) {
    return std::max(view.span[0], view.span[1]) / 2;
}

}  // namespace

CKEView::CKEView(CKEDoc& document) : CGLView{document} {
    CSystemSettings& settings = document.Settings();
    const DisplaySettings& display = settings.display;
    m_background = GlColourOf(display.partBkColor);
    m_normal = GlColourOf(display.partNormalColor);
    m_highlight = GlColourOf(display.partHighLightColor);
    m_moveOver = GlColourOf(display.partMoveOverColor);
    m_link = GlColourOf(display.partLinkColor);
    if (!settings.IsModelSeries3() && !settings.IsModelSeries4())
        settings.windows.multipleViewport = 0;
    if (settings.typeCode == kFramePlaneEdition) {
        settings.windows.viewAngles[0][0] = -45;
        settings.windows.viewAngles[0][1] = 325;
        m_drawers.m_showFramePlanes = true;
    }
    m_drawers.Build(document);
    setMinimumSize(1, 1);
}

CKEView::~CKEView() {
    if (context()) {
        makeCurrent();
        for (const unsigned font :
             {m_drawers.m_fonts.small, m_drawers.m_fonts.medium, m_drawers.m_fonts.large})
            DeleteBitmapFont(font);
        doneCurrent();
    }
}

void CKEView::RenderStillImage() {
    update();
}

void CKEView::initializeGL() {
    CGLView::initializeGL();
    m_drawers.m_fonts = {CreateBitmapFont("Arial", 12, true), CreateBitmapFont("Arial", 18, true),
                         CreateBitmapFont("Arial", 24, true)};
}

int CKEView::SmallViewportCount() const {
    return std::clamp(m_document.Settings().windows.multipleViewport, 0, kMaxSmallViewports);
}

void CKEView::LayOut(int width, int height) {
    const int n = SmallViewportCount();
    m_rects.fill({});
    if (n <= 0) {
        m_rects[0] = FullRect(width, height);
        return;
    }
    m_rects[0] = {width / 3, 0, width, height};
    const int h = height / n;
    for (int i = 1; i <= n; ++i)
        m_rects[static_cast<std::size_t>(i)] = {0, (i - 1) * h, width / 3, i * h};
}

void CKEView::resizeGL(int width, int height) {
    LayOut(width, height);
}

void CKEView::SetGlViewport(const Rect& rect) const {
    // Our rectangles count from the top, OpenGL's from the bottom.
    glViewport(rect.left, height() - rect.bottom, rect.Width(), rect.Height());
}

void CKEView::SetProjection(const VIEWPORT_STRUCT& view, const Rect& rect) const {
    const double a = HalfSpan(view);
    const double w = rect.Width();
    const double h = rect.Height();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (w > h)
        glOrtho(-a * w / h, a * w / h, -a, a, -a, a);
    else
        glOrtho(-a, a, -a * h / w, a * h / w, -a, a);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glScaled(view.scale, view.scale, view.scale);
}

void CKEView::SetupGraphViewport(int n) {
    const Rect& rect = m_rects.at(static_cast<std::size_t>(n));
    if (rect.Width() == 0 || rect.Height() == 0)
        return;
    CEngine& engine = m_document.Engine();
    VIEWPORT_STRUCT& view = m_document.GetGraphViewport(n > 0 && engine.GetTotal() > 0 ? 1 : 0);
    if (n == 0) {
        FitView(engine.GetTotal() > 0 ? FitMode::Program : FitMode::Reset);
        m_aspect = static_cast<double>(rect.Width()) / rect.Height();
        view.unitsPerPixel =
            std::max(view.span[0] / rect.Width(), view.span[1] / rect.Height()) / view.scale;
        m_mainWidth = rect.Width();
        m_mainHeight = rect.Height();
    }
    SetGlViewport(rect);
    SetProjection(view, rect);
}

void CKEView::FitView(FitMode mode) {
    CEngine& engine = m_document.Engine();
    const CSystemSettings& settings = m_document.Settings();
    const Rect& rect = m_rects[0];
    if (engine.GetProgramType() == ProgramType::Text || rect.Width() == 0 || rect.Height() == 0)
        return;
    VIEWPORT_STRUCT& view = m_document.GetGraphViewport(0);

    // The stage's reach, or on a machine without a stage, the camera's field.
    std::array<double, 3> stageMin{};
    std::array<double, 3> stageMax{};
    if (settings.model >= kFirstStageModel) {
        CMotion& motion = App().Motion();
        for (int axis = 0; axis < 3; ++axis) {
            const double half = motion.GetAxisConfig(axis).size / 2;
            stageMin[axis] = -half;
            stageMax[axis] = half;
        }
    } else {
        const CVision& camera = App().Camera();
        const CVMap& mapping = engine.GetVideoMapping();
        stageMax = {camera.GetCenterX() * mapping.GetPixelX(),
                    camera.GetCenterY() * mapping.GetPixelY(), 0};
        stageMin = {-stageMax[0], -stageMax[1], 0};
    }
    const CFrame* baseFrame = engine.GetFrameStruct(0);
    const double baseZ = baseFrame ? -baseFrame->origin.z : 0;

    if (m_document.GetGraphZoomMode() == GraphZoom::All) {
        DrawExtent box{100, 100, -100, -100, 0, 0};
        if (engine.GetTotal() == 0) {
            const StagePosition at = App().Motion().FlyPos().value_or(StagePosition{});
            box = {at[0], at[1], at[0], at[1], at[2], at[2]};
        }
        ForEachItem([&](CItem& item, int) { m_drawers.GetExtents(item.m_Draw, box); });
        view.offset[0] = (stageMin[0] + stageMax[0] - (box.maxX + box.minX)) / 2;
        view.offset[1] = (stageMin[1] + stageMax[1] - (box.maxY + box.minY)) / 2;
        view.offset[2] = baseZ;
        const double boxWidth = box.maxX - box.minX;
        const double boxHeight = box.maxY - box.minY;
        if (boxWidth < kLeastBox || boxHeight < kLeastBox)
            return;
        view.scale = kFillShare * std::min((stageMax[1] - stageMin[1]) / boxHeight,
                                           (stageMax[0] - stageMin[0]) / boxWidth);
        view.extentMin = {std::min(box.minX, stageMin[0]), std::min(box.minY, stageMin[1]),
                          std::min(box.minZ, 0.0)};
        view.extentMax = {std::max(box.maxX, stageMax[0]), std::max(box.maxY, stageMax[1]),
                          std::max(box.maxZ, 0.0)};
    }
    const double spanX = std::max(stageMax[0] - stageMin[0], kLeastSpan);
    const double spanY = std::max(stageMax[1] - stageMin[1], kLeastSpan);
    m_aspect = static_cast<double>(std::max(rect.Width(), 1)) / std::max(rect.Height(), 1);

    const auto fromBaseFrame = [&] {
        if (!baseFrame)
            return false;
        view.frameOrigin = {baseFrame->origin.x, baseFrame->origin.y, baseFrame->origin.z};
        view.offset[2] = baseZ;
        return true;
    };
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

void CKEView::FitSmallViewports() {
    CEngine& engine = m_document.Engine();
    const CSystemSettings& settings = m_document.Settings();
    VIEWPORT_STRUCT& view = m_document.GetGraphViewport(1);
    const Rect& rect = m_rects[1];
    if (rect.Width() == 0 || rect.Height() == 0)
        return;
    const CVision& camera = App().Camera();
    const CVMap& mapping = engine.GetVideoMapping();
    std::array<double, 2> half{camera.GetCenterX() * mapping.GetPixelX(),
                               camera.GetCenterY() * mapping.GetPixelY()};
    const StagePosition at = App().Motion().FlyPos().value_or(StagePosition{});
    if (settings.model >= kFirstStageModel && engine.GetTotal() < 2)
        half = {std::abs(at[0]), std::abs(at[1])};
    DrawExtent box{100, 100, -100, -100, 0, 0};
    if (engine.GetTotal() == 0)
        box = {at[0], at[1], at[0], at[1], 0, 0};
    ForEachItem([&](CItem& item, int) { m_drawers.GetExtents(item.m_Draw, box); });
    if (box.maxX - box.minX < kLeastBox || box.maxY - box.minY < kLeastBox)
        box = {
            -view.travel[0] / 2, -view.travel[1] / 2, view.travel[0] / 2, view.travel[1] / 2, 0, 0};
    view.offset[0] = -(box.maxX + box.minX) / 2;
    view.offset[1] = -(box.maxY + box.minY) / 2;
    const CFrame* baseFrame = engine.GetFrameStruct(0);
    view.offset[2] = baseFrame ? -baseFrame->origin.z : 0;
    const double spanX = std::max(2 * half[0], kLeastSpan);
    const double spanY = std::max(2 * half[1], kLeastSpan);
    view.scale =
        kFillShare * std::min(spanY / (box.maxY - box.minY), spanX / (box.maxX - box.minX));
    view.frame = std::max(view.frame, 0);
    view.frameOrigin =
        baseFrame ? std::array{baseFrame->origin.x, baseFrame->origin.y, baseFrame->origin.z}
                  : std::array<double, 3>{};
    view.rect = rect;
    view.spanPerPixel = {view.span[0] / rect.Width(), view.span[1] / rect.Height()};
    view.span = {spanX, spanY};
    view.unitsPerPixel = std::max(spanX / rect.Width(), spanY / rect.Height()) / view.scale;
}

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

void CKEView::RotateScene(const VIEWPORT_STRUCT& view) const {
    glRotated(view.angles[0] + (view.flipX ? 180 : 0), 1, 0, 0);
    glRotated(view.angles[1] + (view.flipY ? 180 : 0), 0, 1, 0);
    glRotated(view.angles[2], 0, 0, 1);
}

void CKEView::DrawItem(CItem& item, int line) {
    CEngine& engine = m_document.Engine();
    m_drawers.SetCurrentLine(line);
    item.m_Draw.m_nNumber = line;
    m_drawers.DrawGL(item.m_Draw);
    if (m_document.Settings().display.drawFeature & kDrawToolOutlines) {
        if (const CTool* tool = engine.GetTool(item.m_dwTool); tool && tool->m_pEdge.size() > 2)
            m_drawers.DrawToolPoints(*tool, item.m_dPoint[2]);
    }
}

void CKEView::DrawLinkedItems(const CItem& item) {
    CEngine& engine = m_document.Engine();
    for (const int line : item.m_Draw.m_arrId) {
        if (CItem* linked = engine.GetItem(line))
            DrawItem(*linked, line);
    }
}

void CKEView::DrawScene() {
    CEngine& engine = m_document.Engine();
    if (engine.GetProgramType() == ProgramType::Text)
        return;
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

    glPushMatrix();
    RotateScene(view);
    glInitNames();
    glPushName(0);
    m_drawers.SetCategoryMask(settings.display.drawFeature);
    if (view.frame < 1 && !m_threeD && !settings.IsEditionCode1())
        m_drawers.DrawGL(CDraw{{.m_wType = EntityType::Axes}});

    // Recorded at every pass: a rename or another program changes them without changing the count.
    m_itemNames.assign(static_cast<std::size_t>(engine.GetTotal()), {});
    if (settings.windows.showGraphics != static_cast<int>(ShowGraphics::Nothing)) {
        ApplyColour(m_normal);
        ForEachItem([&](CItem& item, int line) {
            glLoadName(static_cast<GLuint>(line + 1));
            m_itemNames[static_cast<std::size_t>(line)] = item.m_strName;
            DrawItem(item, line);
        });
        glLoadName(0);
        if (settings.windows.showGraphics == static_cast<int>(ShowGraphics::Items)) {
            const int current = engine.GetItemLine();
            if (CItem* item = engine.GetItem(m_hoverLine); item && m_hoverLine != current) {
                ApplyColour(m_moveOver);
                glLoadName(static_cast<GLuint>(m_hoverLine + 1));
                DrawItem(*item, m_hoverLine);
            }
            if (CItem* item = engine.GetItem(current)) {
                ApplyColour(m_highlight);
                glLoadName(static_cast<GLuint>(current + 1));
                DrawItem(*item, current);
                glLoadName(0);
                ApplyColour(m_link);
                DrawLinkedItems(*item);
            }
        }
    }
    ApplyColour(m_normal);
    for (int i = 0; i < engine.GetLaserLineTotal(); ++i) {
        if (const CLaserLine* line = engine.GetLaserLine(i))
            m_drawers.DrawLaserLine(*line);
    }
    m_drawers.SetCurrentLine(-1);
    glPopMatrix();
    glFlush();
}

void CKEView::DrawViewpoint(int n) {
    const CSystemSettings& settings = m_document.Settings();
    VIEWPORT_STRUCT& view = m_document.GetGraphViewport(1);
    view.pointType = settings.windows.viewPointType;
    view.textPosition = settings.windows.viewTextPos;
    view.showLabels = view.showValues = view.showLineNumbers = false;
    view.options = 0;
    if (std::abs(view.scale) < 1e-10)
        view.scale = 1e-10;
    m_drawers.SetMode(DrawerMode::SmallGraphics);
    const auto& angles = settings.windows.viewAngles[static_cast<std::size_t>(n - 1)];
    glRotated(angles[0], 1, 0, 0);
    glRotated(angles[1], 0, 1, 0);
    glRotated(angles[2], 0, 0, 1);
    CEngine& engine = m_document.Engine();
    if (view.frame < 1 && !m_threeD && engine.GetTotal() == 0)
        m_drawers.DrawGL(CDraw{{.m_wType = EntityType::Axes}});
    ApplyColour(m_normal);
    ForEachItem([&](CItem& item, int line) {
        m_drawers.SetCurrentLine(line);
        item.m_Draw.m_nNumber = line;
        m_drawers.DrawGL(item.m_Draw);
    });
    m_drawers.SetCurrentLine(-1);
    glFlush();
    m_drawers.SetMode(DrawerMode::MainGraphics);
}

void CKEView::paintGL() {
    const CSystemSettings& settings = m_document.Settings();
    if (settings.general.mode == OperationMode::Matrix)
        return;
    CEngine& engine = m_document.Engine();
    VIEWPORT_STRUCT& view = m_document.GetGraphViewport(0);
    view.unitFactor = engine.GetControl().unitFactor;
    view.digits = engine.GetControl().displayDigits;
    if (std::abs(engine.GetTotal() - m_drawers.m_programStamp) > 2)
        m_drawers.DeleteAll();
    m_drawers.m_programStamp = engine.GetTotal();

    if (m_threeD) {
        Setup2D();
        m_threeD = false;
    }
    const int frames = engine.GetFrameTotal();
    if (frames < 2 || settings.system.graphAutoFit ||
        m_document.GetGraphZoomMode() != GraphZoom::Window)
        m_refit = true;
    glClearColor(m_background.r, m_background.g, m_background.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    LayOut(width(), height());
    if (m_refit) {
        if (frames == 0) {
            FitView(FitMode::Reset);
            m_fittedToFrame = false;
        } else {
            const bool first = frames == 1 && !m_fittedToFrame && engine.GetTotal() <= 1;
            if (first || m_document.GetGraphZoomMode() == GraphZoom::View) {
                FitView(FitMode::ToFrame);
                m_fittedToFrame = true;
            } else {
                FitView(FitMode::Keep);
            }
            m_refit = false;
        }
    }
    m_document.SetGraphZoomMode(GraphZoom::Window);

    if (const int n = SmallViewportCount(); n > 0) {
        SetupGraphViewport(0);
        FitSmallViewports();
        for (int j = n; j >= 1; --j) {
            glPushMatrix();
            SetupGraphViewport(j);
            DrawViewpoint(j);
            glPopMatrix();
        }
    }
    SetupGraphViewport(0);
    DrawScene();
}

void CKEView::OnUpdate(Hint hint, const std::optional<CHint>& lines) {
    const CSystemSettings& settings = m_document.Settings();
    if (settings.general.mode == OperationMode::Matrix)
        return;
    if (m_document.Engine().GetMode() == WorkMode::Run &&
        m_document.Engine().GetTotal() > kLongProgram)
        return;
    if (!m_fittedToFrame || SmallViewportCount() > 0) {
        update();
        return;
    }
    const Hint kind = lines ? lines->kind : hint;
    switch (kind) {
    case Hint::Everything:
    case Hint::ProgramChanged:
    case Hint::LineEdited:
    case Hint::ActiveLineMoved:
    case Hint::LinesInserted:
    case Hint::Graphics:
    case Hint::Display: update(); break;
    default: break;
    }
}

}  // namespace kep
