// The origin's axes, the datum frames, the tools' marks and the solids.
#include <GL/gl.h>
#include <GL/glu.h>
#include <cmath>

#include "app/document/document.h"
#include "app/document/state/viewport.h"
#include "app/graphics/drawers/drawer_kinds.h"
#include "app/graphics/drawers/drawer_table.h"
#include "engine/engine.h"
#include "engine/output/figure_values.h"
#include "engine/tools/finders/tool.h"
#include "platform/drawing/canvas.h"

namespace kep {
namespace {

// Turns reference figures and solids into immediate-mode OpenGL, and frames and solids into canvas
// strokes as well. Stored points go through Drawn for OpenGL, PixelOf for the canvas and
// InDrawFrame for extents, so results of the three must not be mixed. DrawAxes serves both the
// origin's axes and the viewport's frame; its callers work out the ends and letter places
// beforehand. Solids are built in local coordinates inside a SolidScope, and their marks and
// labels follow once its matrix is gone.
struct Rgb {
    float r, g, b;
};
constexpr Rgb kAxisColours[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

/// Red, green and blue lines from the origin to the ends, with their letters.
template <class Letter>
void DrawAxes(const CDPoint& origin, const std::array<CDPoint, 3>& ends, Letter letter) {
    glBegin(GL_LINES);
    for (std::size_t i = 0; i < 3; ++i) {
        glColor3f(kAxisColours[i].r, kAxisColours[i].g, kAxisColours[i].b);
        glVertex3d(origin.x, origin.y, origin.z);
        glVertex3d(ends[i].x, ends[i].y, ends[i].z);
    }
    glEnd();
    // The letters wait until after glEnd, since OpenGL allows little more than vertex data between
    // glBegin and glEnd. The colour is set again because the first loop ends on blue.
    for (std::size_t i = 0; i < 3; ++i) {
        glColor3f(kAxisColours[i].r, kAxisColours[i].g, kAxisColours[i].b);
        letter(i);
    }
}

/// The wire frame of a solid, in grey, in its own matrix.
class SolidScope {
public:
    // The matrix saved here comes back in the destructor, so moves and turns made during the
    // scope's life do not reach later drawing. The grey is not put back.
    SolidScope() : m_quadric{gluNewQuadric()} {
        glColor3f(0.5F, 0.5F, 0.5F);
        glPushMatrix();
        gluQuadricDrawStyle(m_quadric, GLU_LINE);
        gluQuadricNormals(m_quadric, GLU_NONE);
    }
    ~SolidScope() {
        glPopMatrix();
        gluDeleteQuadric(m_quadric);
    }
    // A copy would pop the matrix and delete the quadric a second time.
    SolidScope(const SolidScope&) = delete;
    SolidScope& operator=(const SolidScope&) = delete;

    GLUquadric* operator*() const { return m_quadric; }

private:
    GLUquadric* m_quadric;
};

/// About the point moved to last: turned before that move, the point would swing round as well.
void TurnBy(const CDPoint& degrees) {
    // OpenGL applies the last matrix call to a vertex first, so a solid turns about z, then y,
    // then x. Another order of these lines would tilt it differently.
    glRotated(degrees.x, 1, 0, 0);
    glRotated(degrees.y, 0, 1, 0);
    glRotated(degrees.z, 0, 0, 1);
}

// Slices go round a solid's axis and stacks along it, so these counts set how dense the wire frame
// looks.
constexpr int kSphereSlices = 15;
constexpr int kSphereStacks = 10;
constexpr int kBodySlices = 20;
constexpr int kBodyStacks = 5;

}  // namespace

CAxesDrawer::CAxesDrawer(CKEDoc& document, DrawerMode mode)
    : CFeatureDrawer{document, mode, EntityType::Axes, kReferenceFigures} {}

void CAxesDrawer::DrawGL(const CDraw&) {
    const VIEWPORT_STRUCT& view = Viewport();
    // A third of the first span, divided by the scale: a span of 300 at scale 1 gives axes 100
    // long.
    const double length = view.span[0] / (3 * Scale());
    double lx = length;
    double ly = length;
    double lz = length;
    // A flip acts as a half turn about its axis and reverses the other two. With both flips z is
    // reversed twice: a length of 100 becomes -100, -100 and 100.
    if (view.flipY)
        lx = -lx, lz = -lz;
    if (view.flipX)
        ly = -ly, lz = -lz;
    if (m_table->m_showFramePlanes)
        DrawFramePlane();
    CDPoint o;
    o.Offset(view.offset[0], view.offset[1], view.offset[2]);
    // The letter offsets below are counted in pixels; multiplied by u they keep the same distance
    // on screen at different scales.
    const double u = UnitsPerPixel();
    const std::array<CDPoint, 3> ends{o + CDPoint{lx, 0, 0}, o + CDPoint{0, ly, 0},
                                      o + CDPoint{0, 0, lz}};
    const std::array<CDPoint, 3> letters{CDPoint{o.x + lx, o.y - 10 * u, o.z},
                                         {o.x + 5 * u, o.y + ly, o.z},
                                         {o.x, o.y - 10 * u, o.z + lz}};
    DrawAxes(o, ends, [&](std::size_t i) { DrawAxisLetter(letters[i], "XYZ"[i]); });
}

CToolDrawer::CToolDrawer(CKEDoc& document, DrawerMode mode)
    : CFeatureDrawer{document, mode, EntityType::Tool, kToolFigures} {}

void CToolDrawer::GetToolExtents(const CTool& tool, DrawExtent& box) {
    // Taking front or back of an empty vector is undefined, so a tool without edge points leaves
    // the box as it was.
    if (tool.m_pEdge.empty())
        return;
    for (const EdgeStruct* edge : {&tool.m_pEdge.front(), &tool.m_pEdge.back()})
        box.TakeXY(edge->x, edge->y);
}

void CToolDrawer::DrawPointBuffer(const CTool& tool) {
    glBegin(GL_POINTS);
    for (const EdgeStruct& edge : tool.m_pEdge)
        glVertex3d(edge.x, edge.y, 0);
    glEnd();
}

CFrameDrawer::CFrameDrawer(CKEDoc& document, DrawerMode mode)
    : CFeatureDrawer{document, mode, EntityType::Frame, kReferenceFigures} {}

bool CFrameDrawer::IsViewportFrame(const CDraw& figure) const {
    const CEngine& engine = Engine();
    const int frame = Viewport().frame;
    // A negative viewport frame stands for the last one: with 4 frames, -1 means index 3.
    return engine.FindFrame(figure.m_strName) == (frame < 0 ? engine.GetFrameTotal() - 1 : frame);
}

void CFrameDrawer::DrawGDI(const CDraw& figure) {
    Canvas* canvas = GdiCanvas();
    const VIEWPORT_STRUCT& view = Viewport();
    if (!canvas || view.frame == 0 || !IsViewportFrame(figure))
        return;
    const Point origin = PixelOf(PointFigure{figure}.At());
    // The two lines cross at the frame's origin and run over the whole viewport, unlike the OpenGL
    // axes, which have a set length.
    canvas->Line({0, origin.y}, {view.rect.right, origin.y});
    canvas->Line({origin.x, view.rect.bottom}, {origin.x, 0});
}

void CFrameDrawer::DrawGL(const CDraw& figure) {
    const VIEWPORT_STRUCT& view = Viewport();
    CEngine& engine = Engine();
    if (view.frame == 0 && !m_table->m_showFramePlanes)
        return;
    if (!IsViewportFrame(figure) || !engine.GetFrameStruct(view.frame))
        return;
    if (m_table->m_showFramePlanes)
        DrawFramePlane();
    // The x and y axes take a third of their own span and z half the x length: spans of 300 and
    // 240 at scale 1 give 100, 80 and 50.
    const double k = 1 / (3 * Scale());
    const double lx = k * view.span[0];
    const std::array<CDPoint, 4> local{
        CDPoint{0, 0, 0}, {lx, 0, 0}, {0, k * view.span[1], 0}, {0, 0, lx / 2}};
    std::array<CDPoint, 4> drawn{};
    // The axes are laid out in the frame's own coordinates and carried over point by point, so a
    // tilted frame shows tilted axes.
    for (std::size_t i = 0; i < local.size(); ++i) {
        CDPoint p = local[i];
        engine.GetReverseFrame(figure.m_strName, p, 0);
        drawn[i] = Drawn(p);
    }
    // The letters are shifted after the conversion, so their offsets run along the drawing's axes
    // and not the frame's.
    const double u = UnitsPerPixel();
    const std::array<CDPoint, 3> letters{drawn[1] - CDPoint{0, 10 * u, 0},
                                         drawn[2] + CDPoint{5 * u, 0, 0},
                                         drawn[3] - CDPoint{0, 10 * u, 0}};
    DrawAxes(drawn[0], {drawn[1], drawn[2], drawn[3]},
             [&](std::size_t i) { DrawAxisLetter(letters[i], "XYZ"[i]); });
}

void CFrameDrawer::GetExtents(const CDraw& figure, DrawExtent& box) {
    const CDPoint at = InDrawFrame(PointFigure{figure}.At());
    box.TakeXY(at.x, at.y);
}

bool CSolidDrawer::HitTest3D(const CDPoint& pick, const CDraw& figure) {
    const SolidFigure solid{figure};
    // Besides what the base test accepts, a pick counts when its distance in space from the centre
    // is within two pixels of the radius: radius 10 at 0.1 units per pixel accepts 9.8 to 10.2.
    const double r = solid.Radius();
    return CFeatureDrawer::HitTest3D(pick, figure) ||
           std::abs(pick.Distance(Drawn(solid.Centre()), ProjectionPlane::Space) - r) <=
               2 * UnitsPerPixel();
}

void CSolidDrawer::DrawGDI(const CDraw& figure) {
    if (Canvas* canvas = GdiCanvas())
        DrawCircleGDI(*canvas, figure, SolidFigure{figure}.Radius());
}

CSphereDrawer::CSphereDrawer(CKEDoc& document, DrawerMode mode)
    : CSolidDrawer{document, mode, EntityType::Sphere, kFeatureFigures} {}

void CSphereDrawer::DrawGL(const CDraw& figure) {
    const SolidFigure sphere{figure};
    const CDPoint c = Drawn(sphere.Centre());
    const double r = sphere.Radius();
    {
        // The inner block ends the scope before the mark and the label. c is already a drawing
        // coordinate, and under the solid's translation it would be shifted twice.
        const SolidScope solid;
        glTranslated(c.x, c.y, c.z);
        gluSphere(*solid, r, kSphereSlices, kSphereStacks);
    }
    DrawCentreMark(c);
    DrawLabel(c, figure, LabelValue::Position);
}

void CSphereDrawer::GetExtents(const CDraw& figure, DrawExtent& box) {
    const SolidFigure sphere{figure};
    const CDPoint c = InDrawFrame(sphere.Centre());
    const double r = sphere.Radius();
    box.TakeXY(c.x - r, c.y - r);
    box.TakeXY(c.x + r, c.y + r);
    // The two corners cover x and y; the depth of the sphere is added here by hand.
    box.minZ = std::min(box.minZ, c.z - r);
    box.maxZ = std::max(box.maxZ, c.z + r);
}

CCylinderDrawer::CCylinderDrawer(CKEDoc& document, DrawerMode mode)
    : CSolidDrawer{document, mode, EntityType::Cylinder, kFeatureFigures} {}

void CCylinderDrawer::DrawGL(const CDraw& figure) {
    const SolidFigure cylinder{figure};
    const CDPoint c = Drawn(cylinder.Centre());
    const double r = cylinder.Radius();
    const double height = figure.m_fResult;
    {
        const SolidScope solid;
        glTranslated(c.x, c.y, c.z);
        TurnBy(cylinder.Turns());
        // gluCylinder builds from z = 0 up to the height, so half of it is taken off to centre the
        // body: a height of 40 runs from -20 to 20. Coming after the turn, the shift follows the
        // cylinder's own axis.
        glTranslated(0, 0, -height / 2);
        gluCylinder(*solid, r, r, height, kBodySlices, kBodyStacks);
    }
    DrawCentreMark(c);
    DrawLabel(c, figure, LabelValue::Position);
}

CConeDrawer::CConeDrawer(CKEDoc& document, DrawerMode mode)
    : CSolidDrawer{document, mode, EntityType::Cone, kFeatureFigures} {}

void CConeDrawer::DrawGL(const CDraw& figure) {
    const SolidFigure cone{figure};
    const CDPoint apex = Drawn(cone.Centre());
    const double r = cone.Radius();
    const double height = figure.m_fResult;
    {
        const SolidScope solid;
        glTranslated(apex.x, apex.y, apex.z);
        TurnBy(cone.Turns());
        // The stored centre is the cone's apex. The body narrows from r at its base to 0 at its
        // top, so moving it down by the full height puts the tip on the apex.
        glTranslated(0, 0, -height);
        gluCylinder(*solid, r, 0, height, kBodySlices, kBodyStacks);
    }
    DrawCentreMark(apex);
    DrawLabel(apex, figure, LabelValue::Position);
}

}  // namespace kep
