/*
 * Holds what the figure drawers share: choosing a viewport record by mode, turning figure points
 * into drawn points or canvas pixels, and drawing marks, labels, arrowheads and outlines from
 * them. DrawGL and DrawGDI are parallel paths, the first working in drawing units through Drawn,
 * the second in whole pixels through PixelOf. The record belongs to the document and is read
 * afresh on each call, so a changed zoom or offset takes effect at the next draw. Labels and axis
 * letters take their fonts from the drawer table, so SetTable must come before them. The OpenGL
 * methods need a current context.
 */
#include "app/graphics/drawers/feature_drawer.h"

#include <GL/gl.h>
#include <fmt/format.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "app/document/document.h"
#include "app/graphics/bitmap_font.h"
#include "app/graphics/drawers/drawer_table.h"
#include "app/shell/system_settings.h"
#include "devbase/util/text_helpers.h"
#include "engine/core/control.h"
#include "engine/core/records/item.h"
#include "engine/core/records/point_objects.h"
#include "engine/devices/laser_line.h"
#include "engine/engine.h"
#include "engine/geometry/frame.h"
#include "engine/geometry/line.h"
#include "engine/output/figure_values.h"
#include "engine/tools/finders/tool.h"
#include "platform/drawing/canvas.h"

namespace kep {
namespace {

// The viewport's display options
constexpr int kCachedLabels = 1;
// Tested with & against the record's options, as is kCachedLabels, so each must stay a separate
// single bit.
constexpr int kNoLabelsWhenLow = 2;
constexpr int kLowViewport = 400;
constexpr double kPickReach = 5;  // pixels, around a figure's point

// The numbers match the record's pointType, which is cast without a range check; a value outside
// them draws no mark.
enum class PointMark { Dot = 0, Plus = 1, Bars = 2 };
// Matches the record's textPosition in the same way; a value outside these leaves the label on the
// point itself.
enum class TextPosition { AboveLeft = 0, Right = 1, BelowLeft = 2 };

/// Moves the raster position so that a text taking that room, written from it, lies within the
/// viewport: a name by the pane's edge is written whole, a little further in. A position outside
/// the viewport writes nothing, and stays so.
void KeepTextInViewport(const TextRoom& room) {
    // OpenGL marks the raster position invalid when the point given to it was clipped, and its
    // coordinates then mean nothing, so they are read only after this test.
    GLboolean valid = GL_FALSE;
    glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
    if (!valid)
        return;
    std::array<GLfloat, 4> at{};
    glGetFloatv(GL_CURRENT_RASTER_POSITION, at.data());
    std::array<GLint, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    // Back from the far edge first, so that a text longer than the pane starts at its near edge.
    const auto within = [](double from, double length, double low, double high) {
        // With low 0 and high 100, a text 30 long from 90 gives min(0, -20) = -20 and starts at
        // 70. One 130 long gives -120, which the near edge limits to -90, so it starts at 0. One
        // that already fits gives 0.
        return std::max(std::min(0.0, high - (from + length)), low - from);
    };
    // The raster position lies on the text's baseline, so the room it takes begins a descent
    // lower.
    const double descent = room.height - room.ascent;
    const double dx = within(std::floor(at[0]), room.width, viewport[0], viewport[0] + viewport[2]);
    const double dy =
        within(std::floor(at[1]) - descent, room.height, viewport[1], viewport[1] + viewport[3]);
    // An empty bitmap draws nothing but still moves the raster position, in window pixels and past
    // the matrices and clipping, so the position stays valid.
    if (dx != 0 || dy != 0)
        glBitmap(0, 0, 0, 0, static_cast<GLfloat>(dx), static_cast<GLfloat>(dy), nullptr);
}

}  // namespace

// Both limits are tested for each point, so the first point put in an empty box becomes its
// minimum and its maximum at once. The z limits are left alone.
void DrawExtent::TakeXY(double x, double y) {
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
}

// The document is held by reference and must outlive the drawer. SetMode supplies the viewport
// record, while m_table stays null until SetTable.
CFeatureDrawer::CFeatureDrawer(CKEDoc& document, DrawerMode mode, EntityType kind,
                               DrawerCategory category)
    : m_document{document}, m_kind{kind}, m_category{category} {
    SetMode(mode);
}

CFeatureDrawer::~CFeatureDrawer() = default;

// Keeps the address of a record that the document owns, so that record must stay in place until
// the next SetMode.
void CFeatureDrawer::SetMode(DrawerMode mode) {
    m_mode = mode;
    switch (mode) {
    case DrawerMode::Cad: m_viewport = &m_document.GetCadViewport(); break;
    case DrawerMode::Drawer: m_viewport = &m_document.GetDrawerViewport2(); break;
    case DrawerMode::Measure: m_viewport = &m_document.GetMeasViewport(); break;
    case DrawerMode::SmallGraphics: m_viewport = &m_document.GetGraphViewport(1); break;
    // MainGraphics comes here, as does any unlisted value, so m_viewport is set whatever the mode.
    default: m_viewport = &m_document.GetGraphViewport(0); break;
    }
}

CEngine& CFeatureDrawer::Engine() const {
    return m_document.Engine();
}

double CFeatureDrawer::UnitsPerPixel() const {
    return m_viewport->unitsPerPixel;
}

double CFeatureDrawer::Scale() const {
    return m_viewport->scale;
}

CDPoint CFeatureDrawer::InDrawFrame(CDPoint point) const {
    Engine().GetDrawFrame(m_viewport->frame, point, false);
    return point;
}

// The frame comes first because the offsets run along the axes of the drawing frame; added before
// the turn, they would be turned with the point.
CDPoint CFeatureDrawer::Drawn(CDPoint point) const {
    Engine().GetDrawFrame(m_viewport->frame, point, false);
    const auto& offset = m_viewport->offset;
    point.Offset(offset[0], offset[1], offset[2]);
    return point;
}

// Starts from InDrawFrame, not Drawn, because the offsets are subtracted here. With origin (100,
// 200), no offset and 10 pixels per unit, the point (2, 3) lands at (120, 170). The casts cut
// towards zero before the origin is added.
Point CFeatureDrawer::PixelOf(const CDPoint& point) const {
    const CDPoint at = InDrawFrame(point);
    const VIEWPORT_STRUCT& view = *m_viewport;
    return {view.origin.x + static_cast<int>((at.x - view.offset[0]) * view.spanPerPixel[0]),
            view.origin.y - static_cast<int>((at.y - view.offset[1]) * view.spanPerPixel[1])};
}

// Only the x span counts, so a circle drawn with this radius stays round even where the y span
// differs.
int CFeatureDrawer::PixelLength(double length) const {
    return static_cast<int>(length * m_viewport->spanPerPixel[0]);
}

Canvas* CFeatureDrawer::GdiCanvas() const {
    return m_viewport->canvas;
}

bool CFeatureDrawer::HitTest2D(Point pixel, const CDraw& figure) {
    const Point at = PixelOf(FigureView{figure}.Anchor());
    return Rect{at.x - 3, at.y - 3, at.x + 4, at.y + 4}.Contains(pixel);
}

// The pick must be in the same space as Drawn's result. The reach follows the zoom: at 0.01 units
// per pixel it is 0.05 units.
bool CFeatureDrawer::HitTest3D(const CDPoint& pick, const CDraw& figure) {
    return Drawn(FigureView{figure}.Anchor())
        .PtInArea(pick, kPickReach * UnitsPerPixel(), Vicinity::Disc);
}

// The canvas is checked here because the helpers take it by reference and can't test for a missing
// one.
void CFeatureDrawer::DrawGDI(const CDraw& figure) {
    Canvas* canvas = GdiCanvas();
    if (!canvas)
        return;
    const Point at = PixelOf(FigureView{figure}.Anchor());
    DrawCentreMarkGDI(*canvas, at);
    DrawLabelGDI(*canvas, at, figure);
}

void CFeatureDrawer::DrawDeviations(const CDraw&, std::span<const CDPoint>,
                                    const DeviationLimits&) {}

// LabelValue::None means that even with values switched on the label holds at most the line number
// and the name.
void CFeatureDrawer::DrawGL(const CDraw& figure) {
    const CDPoint at = Drawn(FigureView{figure}.Anchor());
    DrawCentreMark(at);
    DrawLabel(at, figure, LabelValue::None);
}

void CFeatureDrawer::GetToolExtents(const CTool&, DrawExtent&) {}

// Replaces the x and y limits instead of widening them, and leaves the z limits as the caller had
// them.
void CFeatureDrawer::GetExtents(const CDraw&, DrawExtent& box) {
    box.minX = box.minY = box.maxX = box.maxY = 0;
}

bool CFeatureDrawer::NearSegment(const CDPoint& pick, const CDPoint& from, const CDPoint& to,
                                 double reach) {
    // The box is widened by the reach, so that a level or upright segment can be hit at all.
    const bool inBox =
        pick.x >= std::min(from.x, to.x) - reach && pick.x <= std::max(from.x, to.x) + reach &&
        pick.y >= std::min(from.y, to.y) - reach && pick.y <= std::max(from.y, to.y) + reach;
    CDLine line;
    // Fit must run before Distance, which reads the fitted line, and a failed fit counts as a
    // miss. The box keeps out picks beyond the ends: for a segment from (0, 0) to (10, 0) with
    // reach 1, (50, 0) is on the line but outside the box, while (5, 0.5) passes both tests.
    return inBox && line.Fit(from, to, ProjectionPlane::XY) && line.Distance(pick) <= reach;
}

// Offsets are multiples of the units per pixel, so the plus and the bars keep their size on screen
// at any zoom.
void CFeatureDrawer::DrawCentreMark(const CDPoint& at) const {
    const double u = UnitsPerPixel();
    switch (static_cast<PointMark>(m_viewport->pointType)) {
    case PointMark::Dot:
        glBegin(GL_POINTS);
        glVertex3d(at.x, at.y, at.z);
        glEnd();
        break;
    case PointMark::Plus: {
        // Ten pixels whatever the zoom: the units per pixel already allow for the scale.
        const double s = 10 * u;
        glBegin(GL_LINES);
        glVertex3d(at.x - s, at.y, at.z);
        glVertex3d(at.x + s, at.y, at.z);
        glVertex3d(at.x, at.y - s, at.z);
        glVertex3d(at.x, at.y + s, at.z);
        glEnd();
        break;
    }
    // Three upright strokes one pixel apart, each 2.4 pixels high, make a small block about the
    // point.
    case PointMark::Bars:
        glBegin(GL_LINES);
        for (const double x : {at.x - u, at.x, at.x + u}) {
            glVertex3d(x, at.y - 1.2 * u, at.z);
            glVertex3d(x, at.y + 1.2 * u, at.z);
        }
        glEnd();
        break;
    }
}

// The write to pointType reaches the shared record, so a later DrawCentreMark through that record
// draws a plus too, until the type is set again.
void CFeatureDrawer::DrawCentreMarkGDI(Canvas& canvas, Point at) const {
    m_viewport->pointType = static_cast<int>(PointMark::Plus);
    canvas.Line({at.x - 3, at.y}, {at.x + 4, at.y});
    canvas.Line({at.x, at.y - 3}, {at.x, at.y + 4});
}

void CFeatureDrawer::DrawLabelGDI(Canvas& canvas, Point at, const CDraw& figure) const {
    // The item preview, which works in the measure record, shows no names.
    if (m_mode == DrawerMode::Measure || !m_viewport->showLabels ||
        is_internal_item(figure.m_strName))
        return;
    // Canvas y grows downwards, so subtracting 14 goes up; DrawLabel uses the opposite signs for
    // the same positions.
    Point corner = at;
    switch (static_cast<TextPosition>(m_viewport->textPosition)) {
    case TextPosition::AboveLeft: corner = {at.x - 20, at.y - 14}; break;
    case TextPosition::Right: corner = {at.x + 3, at.y - 14}; break;
    case TextPosition::BelowLeft: corner = {at.x - 20, at.y + 10}; break;
    }
    Canvas labelled = canvas;
    labelled.SetFont(Font{.family = "monospace"});
    labelled.Text(corner, figure.m_strName);
}

// The centre is cut to whole pixels once and used for mark, circle and label, which keeps the
// three aligned.
void CFeatureDrawer::DrawCircleGDI(Canvas& canvas, const CDraw& figure, double radius) const {
    const Point centre = PixelOf(FigureView{figure}.Anchor());
    DrawCentreMarkGDI(canvas, centre);
    DrawWholeCircle(canvas, centre, PixelLength(radius));
    DrawLabelGDI(canvas, centre, figure);
}

void CFeatureDrawer::DrawWholeCircle(Canvas& canvas, Point centre, int c) {
    // An arc that starts where it ends is the whole ellipse of its box.
    const Point start{centre.x - c, centre.y - c};
    canvas.Arc(Rect::Around(centre, c, c), start, start);
}

// Builds the text as line number, name and value, whichever are switched on, then finds its place
// and writes it. With all three on, m_nNumber 4, name C1, a Length of 0.5, unit factor 25.4 and 3
// digits, the text is "5 C1=12.700".
void CFeatureDrawer::DrawLabel(const CDPoint& at, const CDraw& figure, LabelValue value) const {
    const VIEWPORT_STRUCT& view = *m_viewport;
    if (!view.showLabels && !view.showValues && !view.showLineNumbers)
        return;
    if (is_internal_item(figure.m_strName))
        return;

    std::string text;
    if (view.showLineNumbers)
        text = fmt::format("{} ", figure.m_nNumber + 1);
    if (view.showLabels)
        text += figure.m_strName;
    if (view.showValues) {
        const int digits = view.digits;
        switch (value) {
        case LabelValue::Position: {
            CDPoint p = FigureView{figure}.Anchor();
            // With a frame selected, the position shown is measured in that frame; otherwise it is
            // the anchor as stored. Only the local copy is changed.
            if (view.frame > 0)
                Engine().GetFrame(Engine().GetFrameLine(view.frame), p, 0);
            text += fmt::format("({:.{}f}, {:.{}f})", p.x * view.unitFactor, digits,
                                p.y * view.unitFactor, digits);
            break;
        }
        case LabelValue::Length:
            text += fmt::format("={:.{}f}", figure.m_fResult * view.unitFactor, digits);
            break;
        // The result is held in radians and turned into degrees unless the control asks for
        // radians: pi / 2 shows as 90. The unit factor is for lengths and isn't applied.
        case LabelValue::Angle: {
            const bool radians = Engine().GetControl().angleUnit == AngleUnit::Radians;
            const double angle =
                radians ? figure.m_fResult : figure.m_fResult * 180 / std::numbers::pi;
            text += fmt::format("={:.{}f}", angle, digits);
            break;
        }
        case LabelValue::None: break;
        }
    }

    const double u = UnitsPerPixel();
    double x = at.x;
    double y = at.y;
    switch (static_cast<TextPosition>(view.textPosition)) {
    case TextPosition::AboveLeft: x -= 10 * u, y += 5 * u; break;
    case TextPosition::Right: x += 4 * u, y -= 2 * u; break;
    case TextPosition::BelowLeft: x -= 10 * u, y -= 9 * u; break;
    }
    const LabelFonts& fonts = m_table->m_fonts;
    const int fontSize = m_document.Settings().display.partFontSize;
    // The pixel height and the font must be chosen by the same rule, since the height sets the
    // stacking and the measured room while the font does the writing. Any setting other than 1 or
    // 2 takes the small one.
    const int pixels = fontSize == 1   ? LabelFonts::kMedium
                       : fontSize == 2 ? LabelFonts::kLarge
                                       : LabelFonts::kSmall;
    const double height = u * pixels;
    const unsigned font = fontSize == 1 ? fonts.medium : fontSize == 2 ? fonts.large : fonts.small;

    // The x and y passed here count only the first time a line's label is placed. Later draws get
    // the stored slot back, even if the figure has moved, until the table forgets its places. The
    // text length feeds the table's estimate of the label's width.
    if (view.options & kCachedLabels) {
        const CLabelSlot* slot = m_table->GetLabelSlot(x, y, height, static_cast<int>(text.size()));
        // The table gives no slot when no current line is set, and the label is then left out.
        if (!slot)
            return;
        glRasterPos2d(slot->x, slot->y);
    } else {
        glRasterPos3d(x, y, at.z);
    }
    // Tested after the slot is taken, so a label hidden in a low viewport still holds its place
    // and the labels after it stack as they otherwise would.
    if ((view.options & kNoLabelsWhenLow) && view.rect.bottom - view.rect.top < kLowViewport)
        return;
    // The raster position must be set by now: this call reads and shifts it, and the text is then
    // written from it.
    KeepTextInViewport(MeasureBitmapText(LabelFonts::kFace, pixels, true, text));
    DrawBitmapText(font, text);
}

// The letter goes exactly where it is asked for, without label stacking or a shift into the
// viewport.
void CFeatureDrawer::DrawAxisLetter(const CDPoint& at, char letter) const {
    const LabelFonts& fonts = m_table->m_fonts;
    const int fontSize = m_document.Settings().display.partFontSize;
    glRasterPos3d(at.x, at.y, at.z);
    DrawBitmapText(fontSize == 1   ? fonts.medium
                   : fontSize == 2 ? fonts.large
                                   : fonts.small,
                   std::string(1, letter));
}

// The half-angle is atan(0.3), about 16.7 degrees, and `size` is the length of the slanted sides.
// With the tip at (0, 0), size 1 and direction 0, the back corners are about (-0.96, 0.29) and
// (-0.96, -0.29).
void CFeatureDrawer::DrawArrowhead(const CDPoint& tip, double size, double direction) {
    const double w = std::atan2(0.3, 1.0);
    const CDPoint b1{tip.x - size * std::cos(direction - w), tip.y - size * std::sin(direction - w),
                     tip.z};
    const CDPoint b2{tip.x - size * std::cos(direction + w), tip.y - size * std::sin(direction + w),
                     tip.z};
    glBegin(GL_LINES);
    for (const auto& [from, to] : {std::pair{tip, b1}, {tip, b2}, {b2, b1}}) {
        glVertex3d(from.x, from.y, from.z);
        glVertex3d(to.x, to.y, to.z);
    }
    glEnd();
}

void CFeatureDrawer::DrawFramePlane() const {
    CFrame* frame = Engine().GetFrameStruct(m_viewport->frame);
    if (!frame)
        return;
    // Divides the extents by the scale and stretches them by a fifth about the frame's origin.
    // Extents from -1 to 4 at scale 2 give k = 0.6 and run from -0.6 to 2.4.
    const double k = 1.2 / Scale();
    const auto& low = m_viewport->extentMin;
    const auto& high = m_viewport->extentMax;
    std::array<CDPoint, 4> corners{CDPoint{low[0] * k, low[1] * k, 0},
                                   {high[0] * k, low[1] * k, 0},
                                   {high[0] * k, high[1] * k, 0},
                                   {low[0] * k, high[1] * k, 0}};
    // The corners are laid out in the frame's own coordinates, so they are taken back out of it
    // before Drawn, which expects a figure's point. They run round the rectangle in order, which
    // the edge loop relies on.
    for (CDPoint& corner : corners) {
        Engine().GetReverseFrame(frame->name, corner, 0);
        corner = Drawn(corner);
    }
    const auto vertex = [](const CDPoint& p) { glVertex3d(p.x, p.y, p.z); };
    const auto between = [](const CDPoint& a, const CDPoint& b, double t) {
        return a + (b - a) * t;
    };
    glBegin(GL_LINES);
    for (std::size_t i = 0; i < 4; ++i) {
        vertex(corners[i]);
        vertex(corners[(i + 1) % 4]);
    }
    glEnd();
    // Dashes are for the inner lines only. OpenGL allows this switch only outside glBegin and
    // glEnd, and it must be turned off again or later lines would be dashed too.
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(3, 0x5555);
    glBegin(GL_LINES);
    // Corners 3 to 2 run the same way as 0 to 1, so equal fractions face each other. Each t gives
    // one line across and one along, four in all.
    for (const double t : {1.0 / 3, 2.0 / 3}) {
        vertex(between(corners[0], corners[1], t));
        vertex(between(corners[3], corners[2], t));
        vertex(between(corners[0], corners[3], t));
        vertex(between(corners[1], corners[2], t));
    }
    glEnd();
    glDisable(GL_LINE_STIPPLE);
}

void CFeatureDrawer::DrawMarkers(std::span<const CPosObj> positions) {
    for (const CPosObj& position : positions) {
        const CDPoint at = Drawn({position.x, position.y, position.z});
        const double r = position.m_fSizeX;
        glBegin(GL_LINE_STRIP);
        for (int k = 0; k <= 6; ++k) {
            // Six steps of 1.05 make 6.3 radians, just over a full turn of about 6.283, so the
            // strip closes with a slight overlap.
            const double theta = -0.2 + 1.05 * k;
            glVertex3d(at.x + r * std::sin(theta), at.y + r * std::cos(theta), 0);
        }
        glEnd();
    }
}

// Edge points carry only x and y here, so the caller's z puts them all at one height before they
// are turned into the drawing frame.
void CFeatureDrawer::DrawToolPoints(const CTool& tool, double z) {
    if (tool.m_pEdge.empty())
        return;
    glBegin(GL_POINTS);
    for (const EdgeStruct& edge : tool.m_pEdge) {
        const CDPoint at = Drawn({edge.x, edge.y, z});
        glVertex3d(at.x, at.y, at.z);
    }
    glEnd();
}

void CFeatureDrawer::DrawLaserLine(const CLaserLine& line) {
    if (line.GetSize() <= 0 || line.GetDataType() == LaserData::Values)
        return;
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i < line.GetSize(); ++i) {
        // A null entry is skipped without ending the strip, so the points on either side of it are
        // joined by a straight line.
        if (const CPointObj4* point = line.GetAt(i)) {
            const CDPoint at = Drawn({point->x, point->y, point->z});
            glVertex3d(at.x, at.y, at.z);
        }
    }
    glEnd();
}

}  // namespace kep
