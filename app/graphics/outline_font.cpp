/*
 * Compiles one display list for each of 256 character codes: a filled front, a filled back and the
 * walls between them. Qt gives the glyph as closed polygons at 256 pixels to the em, which are
 * scaled to one unit and turned y upwards. The GLU tessellator fills the two faces, and its
 * callbacks issue the vertices straight into the list being compiled, so the faces must be made
 * between glNewList and glEndList.
 */
#include "app/graphics/outline_font.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>
#include <array>
#include <cmath>
#include <deque>
#include <vector>

namespace kep {
namespace {

constexpr int kCodes = 256;
constexpr int kDesignSize = 256;  // pixels to the em, for the outlines' precision

using Vertex = std::array<GLdouble, 3>;
using Outline = std::vector<Vertex>;

/// The closed outlines of a glyph, an em high, y upwards.
std::vector<Outline> GlyphOutlines(const QFont& font, QChar code) {
    QPainterPath path;
    path.addText(0, 0, font, QString(code));
    std::vector<Outline> outlines;
    for (const QPolygonF& polygon : path.toSubpathPolygons()) {
        Outline outline;
        // Qt's y grows downwards from the baseline, hence the minus sign: (128, -256) becomes
        // (0.5, 1).
        for (const QPointF& p : polygon)
            outline.push_back({p.x() / kDesignSize, -p.y() / kDesignSize, 0});
        // The polygon repeats its first point at the end.
        if (outline.size() > 1 && outline.front() == outline.back())
            outline.pop_back();
        // Fewer than three points enclose no area. A blank such as the space therefore yields no
        // outlines at all.
        if (outline.size() >= 3)
            outlines.push_back(std::move(outline));
    }
    return outlines;
}

/// The tessellator makes new vertices where outlines cross; they are kept, as the polygon's data,
/// until it is done.
void GLAPIENTRY OnCombine(GLdouble coords[3], void* [4], GLfloat[4], void** made, void* kept) {
    // A deque, because the tessellator keeps pointers to these vertices and push_back on a deque
    // leaves the existing elements where they are; a vector could move them.
    auto& crossings = *static_cast<std::deque<Vertex>*>(kept);
    crossings.push_back({coords[0], coords[1], coords[2]});
    *made = crossings.back().data();
}

// Gets either the pointer passed to gluTessVertex or the one stored by OnCombine; both lead to
// three doubles.
void GLAPIENTRY OnVertex(void* vertex) {
    glVertex3dv(static_cast<const GLdouble*>(vertex));
}

void GLAPIENTRY OnBegin(GLenum type) {
    glBegin(type);
}

void GLAPIENTRY OnEnd() {
    glEnd();
}

/// One face of the glyph, filled by the non-zero rule, at height z.
void Face(GLUtesselator* tess, std::vector<Outline>& outlines, double z, double normalZ) {
    std::deque<Vertex> crossings;
    // The height is written into the caller's outlines, so a second call overwrites the first.
    // Sides ignores it and sets its own.
    for (Outline& outline : outlines)
        for (Vertex& v : outline)
            v[2] = z;
    glNormal3d(0, 0, normalZ);
    // Giving the normal spares GLU from estimating the plane and makes the back face wind the
    // opposite way to the front.
    gluTessNormal(tess, 0, 0, normalZ);
    gluTessBeginPolygon(tess, &crossings);
    for (Outline& outline : outlines) {
        gluTessBeginContour(tess);
        for (Vertex& v : outline)
            gluTessVertex(tess, v.data(), v.data());
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
}

void Sides(const std::vector<Outline>& outlines, double depth) {
    glBegin(GL_QUADS);
    for (const Outline& outline : outlines) {
        for (std::size_t i = 0; i < outline.size(); ++i) {
            const Vertex& a = outline[i];
            // The modulo closes the outline: with three points, the last edge runs from point 2 to
            // point 0.
            const Vertex& b = outline[(i + 1) % outline.size()];
            const double dx = b[0] - a[0];
            const double dy = b[1] - a[1];
            // The normal points to the right of the edge's direction: an edge along (1, 0) gets
            // (0, -1). A zero length would divide by zero, so it sets no normal.
            const double length = std::hypot(dx, dy);
            if (length > 0)
                glNormal3d(dy / length, -dx / length, 0);
            glVertex3d(a[0], a[1], 0);
            glVertex3d(b[0], b[1], 0);
            glVertex3d(b[0], b[1], -depth);
            glVertex3d(a[0], a[1], -depth);
        }
    }
    glEnd();
}

}  // namespace

bool BuildOutlineFont(unsigned base, const char* face, bool bold, double depth) {
    QFont font{QString::fromLatin1(face)};
    font.setPixelSize(kDesignSize);
    font.setBold(bold);
    const QFontMetricsF metrics{font};
    GLUtesselator* tess = gluNewTess();
    if (!tess)
        return false;
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(&OnBegin));
    gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(&OnEnd));
    gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(&OnVertex));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&OnCombine));

    for (int code = 0; code < kCodes; ++code) {
        const QChar character(code);
        std::vector<Outline> outlines = GlyphOutlines(font, character);
        glNewList(base + static_cast<GLuint>(code), GL_COMPILE);
        // A blank glyph still gets its list, since the advance below has to move the pen.
        if (!outlines.empty()) {
            Face(tess, outlines, 0, 1);
            Face(tess, outlines, -depth, -1);
            Sides(outlines, depth);
        }
        // The shift stays in the matrix after the list has run, which is what sets the letters
        // side by side; an advance of 128 pixels moves 0.5.
        glTranslated(metrics.horizontalAdvance(character) / kDesignSize, 0, 0);
        glEndList();
    }
    gluDeleteTess(tess);
    return glGetError() == GL_NO_ERROR;
}

void DeleteOutlineFont(unsigned base) {
    glDeleteLists(base, kCodes);
}

}  // namespace kep
