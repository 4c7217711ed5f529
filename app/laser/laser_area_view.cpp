// The laser view's 3-D area: the lines placed in space, drawn as lines or a shaded surface with
// its axis frame, a line picked under the mouse, and the height image.
#include "app/laser/laser_view.h"

#include <GL/gl.h>

#include <QPainter>
#include <algorithm>

#include "app/document/document.h"
#include "app/laser/laser_display.h"
#include "app/laser/laser_readings.h"
#include "engine/core/records/point_objects.h"
#include "engine/devices/laser_area.h"
#include "engine/engine.h"

namespace kep {

// Measures the box around the lines and derives from it the centring offset, the extents and the
// projection. Only the two ends of a line are looked at, so a peak in its middle does not widen
// the box. Placed, DrawAxisFrame and DrawSurface use the results, so this has to run before them.
void CLaserView::SetupProjection3D() {
    CEngine& engine = m_document.Engine();
    const double scale = LaserDisplay().heightScale;
    const double lineStep = engine.GetLaserArea().GetGridY();
    std::array<double, 3> low{1000, 1000, 1000};
    std::array<double, 3> high{-1000, -1000, -1000};
    const auto take = [&](double x, double y, double z) {
        const std::array<double, 3> p{x, y, z};
        for (std::size_t a = 0; a < 3; ++a) {
            low[a] = std::min(low[a], p[a]);
            high[a] = std::max(high[a], p[a]);
        }
    };
    for (int j = 0; j < LineTotal(); ++j) {
        const CLaserLine* line = engine.GetLaserLine(j);
        if (!line || line->GetSize() < 1)
            continue;
        const int last = line->GetSize() - 1;
        // Lines of points carry their own x and y; others are laid out by index, spacing and line
        // step. One of those without a reading is skipped, as its first reading then lies past the
        // last index.
        if (line->GetDataType() == LaserData::Points) {
            for (const int i : {0, last}) {
                const CPointObj4* p = line->GetAt(i);
                take(p->x, p->y, line->HeightAt(i) * scale);
            }
        } else if (const int first = FirstReading(*line); first <= last) {
            take(0, j * lineStep, line->HeightAt(first) * scale);
            take(line->GetSize() * line->GetSpacing(), j * lineStep,
                 line->HeightAt(LastReading(*line)) * scale);
        }
    }
    for (std::size_t a = 0; a < 3; ++a) {
        // A flat side, or a box that took in nothing, gets a width of 0.001, so the division by
        // m_extent[2] below cannot be by zero.
        if (high[a] - low[a] < 0.001)
            high[a] = low[a] + 0.001;
        // Adding the offset moves the middle of the box to the origin, about which the scene
        // turns. A side from 2 to 6 gives an offset of -4 and an extent of 4.
        m_centreOffset[a] = -(low[a] + high[a]) / 2;
        m_extent[a] = high[a] - low[a];
    }
    m_lowZ = low[2];
    m_highZ = high[2];
    m_mostHeightScale = std::max({m_extent[0], m_extent[1], m_extent[2]}) / m_extent[2] * 10;
    Project3D();
}

// Leaves the model matrix selected and set to identity, which DrawScene3D builds on. Width and
// height are held at 1 or more for the projection, even when the view has no size.
void CLaserView::Project3D() const {
    const double w = std::max(width(), 1);
    const double h = std::max(height(), 1);
    glViewport(0, 0, width(), height());
    SetOrthographic(std::max({m_extent[0], m_extent[1], m_extent[2]}) / 2, w, h);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// Turns point i of line j into scene coordinates. Unless the line holds points, j fixes y, so it
// must be the line's own index. DrawSurface repeats the height formula for its colour range, so
// the two have to change together.
std::array<double, 3> CLaserView::Placed(const CLaserLine& line, int j, int i) const {
    const LaserDisplaySettings& s = LaserDisplay();
    const double height = line.HeightAt(i) * s.heightScale;
    const double z = s.invertHeight ? m_centreOffset[2] - height : height + m_centreOffset[2];
    if (line.GetDataType() == LaserData::Points) {
        const CPointObj4* p = line.GetAt(i);
        return {p->x + m_centreOffset[0], p->y + m_centreOffset[1], z};
    }
    const double lineStep = m_document.Engine().GetLaserArea().GetGridY();
    return {i * line.GetSpacing() + m_centreOffset[0], j * lineStep + m_centreOffset[1], z};
}

// With low 0 and high 10, a g of 5 gives t = 0.65: grey of 0.43, or coloured 0.5 red, 0.12 green
// and 0.65 blue. When high is not above low, t stays at 0.5 whatever g is.
std::array<double, 3> CLaserView::SurfaceColour(double g, double low, double high, bool coloured) {
    // Half grey at the lowest point, rising by 0.3 to the highest.
    const double spread = high > low ? high - low : 0;
    const double t = spread > 0 ? (g - low) * 0.3 / spread + 0.5 : 0.5;
    if (!coloured)
        return {t * 0.6666666666666666, t * 0.6666666666666666, t * 0.6666666666666666};
    std::array<double, 3> rgb{spread > 0 ? (g - low) / spread : 0, (t - 0.5) * 0.8, t};
    if (rgb[1] > 3)
        rgb[1] -= 3;
    for (std::size_t c = 0; c < 2; ++c) {
        if (rgb[c] > 2)
            rgb[c] -= 2;
    }
    // A height can lie above high, since the range comes from the line ends; its red then starts
    // again from the bottom. With the range 0 to 10, a g of 14 gives red 1.4, which becomes 0.4.
    for (double& c : rgb) {
        if (c > 1)
            c -= 1;
    }
    return rgb;
}

/// The red corner of the box: along the lines, across them and up.
void CLaserView::DrawAxisFrame() {
    const CLaserLine& first = *m_document.Engine().GetLaserLine(0);
    const double s = first.GetSpacing();
    const int n = first.GetSize();
    const double across = LineTotal() * m_document.Engine().GetLaserArea().GetGridY();
    std::array<double, 3> corner{};
    double top = 0;
    // For points the corner stands ten spacings outside the first point, and the upright runs
    // below the data: heights from 2 to 6 with an offset of -4 put it from -6 to -2.
    if (first.GetDataType() == LaserData::Points) {
        const CPointObj4& p = *first.GetAt(0);
        corner = {m_centreOffset[0] + p.x - 10 * s, m_centreOffset[1] + p.y - 10 * s,
                  2 * m_lowZ - m_highZ + m_centreOffset[2]};
        top = m_lowZ + m_centreOffset[2];
    } else {
        corner = {m_centreOffset[0] - n * s * 0.05, m_centreOffset[1] - across * 0.05,
                  Placed(first, 0, std::min(FirstReading(first), first.GetSize() - 1))[2]};
        top = m_highZ + m_centreOffset[2];
    }
    const auto [x0, y0, z0] = corner;
    glColor3f(1, 0, 0);
    glBegin(GL_LINES);
    glVertex3d(x0, y0, z0);
    glVertex3d(x0 + n * s, y0, z0);
    glVertex3d(x0, y0, z0);
    glVertex3d(x0, y0 + across, z0);
    glVertex3d(x0, y0, z0);
    glVertex3d(x0, y0, top);
    glEnd();
}

/// One strip between each pair of neighbouring lines, shaded by height.
void CLaserView::DrawSurface() {
    const LaserDisplaySettings& s = LaserDisplay();
    const double low = s.invertHeight ? m_centreOffset[2] - m_lowZ : m_lowZ + m_centreOffset[2];
    const double high = s.invertHeight ? m_centreOffset[2] - m_highZ : m_highZ + m_centreOffset[2];
    const auto colour = [&](const std::array<double, 3>& p, const std::array<double, 3>& q) {
        const std::array<double, 3> c =
            SurfaceColour((p[2] + q[2]) / 2, low, high, s.colourSurface);
        glColor3d(c[0], c[1], c[2]);
    };
    const auto vertex = [](const std::array<double, 3>& p) { glVertex3d(p[0], p[1], p[2]); };
    CEngine& engine = m_document.Engine();
    for (int j = 0; j + 1 < LineTotal(); ++j) {
        const CLaserLine* near = engine.GetLaserLine(j);
        const CLaserLine* far = engine.GetLaserLine(j + 1);
        if (!near || !far)
            continue;
        const int points = std::min(near->GetSize(), far->GetSize());
        glBegin(GL_QUAD_STRIP);
        // Each round adds the cross pairs at i and i + 1. The strip itself joins them to the round
        // before, so the stretch from 1 to 2 is covered although i goes 0, 2, 4.
        for (int i = 0; i + 1 < points; i += 2) {
            if (!near->HasReading(i) || !far->HasReading(i) || !near->HasReading(i + 1) ||
                !far->HasReading(i + 1)) {
                // No surface is drawn over a place without a reading.
                glEnd();
                // Starting a new strip keeps the pairs on either side of the gap from being
                // joined, and gives the glEnd after the loop its partner.
                glBegin(GL_QUAD_STRIP);
                continue;
            }
            const std::array<double, 3> a = Placed(*near, j, i);
            const std::array<double, 3> b = Placed(*far, j + 1, i);
            const std::array<double, 3> c = Placed(*near, j, i + 1);
            const std::array<double, 3> d = Placed(*far, j + 1, i + 1);
            const std::array<double, 3> u{a[0] - b[0], a[1] - b[1], a[2] - b[2]};
            const std::array<double, 3> v{b[0] - c[0], b[1] - c[1], b[2] - c[2]};
            // The normal is the cross product of a - b and b - c, not scaled to length 1; one
            // serves all four vertices.
            glNormal3d(u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                       u[0] * v[1] - u[1] * v[0]);
            colour(a, b);
            vertex(a);
            vertex(b);
            colour(c, d);
            vertex(c);
            vertex(d);
        }
        glEnd();
    }
}

void CLaserView::DrawScene3D() {
    CEngine& engine = m_document.Engine();
    const LaserDisplaySettings& s = LaserDisplay();
    glPushMatrix();
    // GL applies the last transformation first: a vertex is scaled, then turned about z, y and x.
    glRotated(m_rotation[0], 1, 0, 0);
    glRotated(m_rotation[1], 0, 1, 0);
    glRotated(m_rotation[2], 0, 0, 1);
    glScaled(m_zoom3D, m_zoom3D, m_zoom3D);
    // Names count only in selection mode, when PickLine draws this same scene. The pushed 0 is
    // there for glLoadName to replace, as that call is an error on an empty stack.
    glInitNames();
    glPushName(0);
    const CLaserLine* first = engine.GetLaserLine(0);
    // A frame needs two lines of five points; without one, the graph stays empty.
    const bool framed = LineTotal() >= 2 && first && first->GetSize() >= 5;
    if (!m_showAxis || framed) {
        if (m_showAxis)
            DrawAxisFrame();
        if (s.areaStyle == AreaStyle::Lines) {
            for (int j = 0; j < LineTotal(); ++j) {
                const CLaserLine* line = engine.GetLaserLine(j);
                if (!line)
                    continue;
                glLoadName(static_cast<GLuint>(j));
                if (j == s.currentLine)
                    glColor3f(1, 0, 0);
                else
                    glColor3f(0, 0, 0);
                glBegin(GL_LINE_STRIP);
                for (int i = 0; i < line->GetSize(); ++i) {
                    // Ending the strip at a missing reading leaves a gap in the line instead of
                    // bridging it.
                    if (!line->HasReading(i)) {
                        glEnd();
                        glBegin(GL_LINE_STRIP);
                        continue;
                    }
                    const std::array<double, 3> p = Placed(*line, j, i);
                    glVertex3d(p[0], p[1], p[2]);
                }
                glEnd();
            }
        } else if (s.areaStyle == AreaStyle::Surface) {
            DrawSurface();
        }
    }
    glPopMatrix();
    glFlush();
}

// Draws the scene in selection mode and returns the line of the first hit record, whatever its
// depth. x and y are GL window coordinates, so y counts from the bottom.
std::optional<int> CLaserView::PickLine(int x, int y) {
    makeCurrent();
    // A record with one name takes four entries, so 64 hold 16 hits. With more, glRenderMode
    // returns -1, which ends as no line picked.
    constexpr int kEntries = 64;
    constexpr double kPickPixels = 5;
    std::array<GLuint, kEntries> hits{};
    glSelectBuffer(kEntries, hits.data());
    SetupProjection3D();
    std::array<GLint, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    // Only what is drawn within the pick square around the point lands in the buffer.
    std::array<GLdouble, 16> projection{};
    // Read after SetupProjection3D and before the identity is loaded, because the pick matrix has
    // to be put in front of it.
    glGetDoublev(GL_PROJECTION_MATRIX, projection.data());
    glRenderMode(GL_SELECT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Enlarges the square around the point to fill the clip volume. In a view 400 wide, x = 300
    // lies at 0.5; times 80, less 40, that is 0, the centre.
    glTranslated((viewport[2] - 2 * (x - viewport[0])) / kPickPixels,
                 (viewport[3] - 2 * (y - viewport[1])) / kPickPixels, 0);
    glScaled(viewport[2] / kPickPixels, viewport[3] / kPickPixels, 1);
    glMultMatrixd(projection.data());
    glMatrixMode(GL_MODELVIEW);
    DrawScene3D();
    const GLint records = glRenderMode(GL_RENDER);
    doneCurrent();
    // A record: the count of its names, the nearest and farthest depth, then the names.
    if (records < 1 || hits[0] < 1)
        return std::nullopt;
    const auto name = static_cast<int>(hits[3]);
    if (name < 0 || name > LineTotal() - 1)
        return std::nullopt;
    return name;
}

/// Every line as a polyline in space, a shaded surface between them, or the height image.
void CLaserView::DrawArea() {
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (LaserDisplay().areaStyle == AreaStyle::HeightImage) {
        DrawHeightImage();
        return;
    }
    if (LineTotal() < 1)
        return;
    SetupProjection3D();
    DrawScene3D();
}

bool CLaserView::ConvertAreaToImage() {
    CEngine& engine = m_document.Engine();
    const int lines = LineTotal();
    const CLaserLine* first = engine.GetLaserLine(0);
    if (lines < kFewestImageLines || !first)
        return false;
    const double xStep = first->GetSpacing();
    // Points are skipped so that a column comes close to the line step in width: 0.5 between lines
    // and 0.2 between points give 2.
    const int every =
        std::max(xStep > 0 ? static_cast<int>(engine.GetLaserArea().GetGridY() / xStep) : 1, 1);
    // Both sides are cut to a multiple of 4; 1030 points taken every 4 give 257 and then 256
    // columns.
    const int columns = first->GetSize() / every / 4 * 4;
    const int rows = lines / 4 * 4;
    if (columns < 1 || rows < 1)
        return false;
    double highest = -10000;
    double lowest = 10000;
    for (int j = 0; j < lines; ++j) {
        const CLaserLine* line = engine.GetLaserLine(j);
        for (int i = 0; line && i < line->GetSize(); ++i) {
            highest = std::max(highest, line->HeightAt(i));
            lowest = std::min(lowest, line->HeightAt(i));
        }
    }
    // Heights over 256 grey steps; red carries the height, green and blue half of it. A flat area
    // is one height, and every pixel stands on the lowest step.
    if (!(highest >= lowest))
        return false;
    // Heights from 0 to 8 give 0.03125 per step: 4 becomes red 128 with green and blue 64, while 8
    // reaches 256 and its red is capped at 255.
    const double perStep = highest > lowest ? (highest - lowest) / 256 : 1.0;
    QImage image{columns, rows, QImage::Format_RGB888};
    image.fill(Qt::black);
    for (int r = 0; r < rows; ++r) {
        const CLaserLine* line = engine.GetLaserLine(r);
        for (int k = 0; line && k < columns && k * every < line->GetSize(); ++k) {
            if (!line->HasReading(k * every))
                continue;
            const double m = (line->HeightAt(k * every) - lowest) / perStep;
            const int half = static_cast<int>(m * 0.5);
            image.setPixelColor(k, r, QColor{std::min(static_cast<int>(m), 255), half, half});
        }
    }
    m_areaImage = std::move(image);
    return true;
}

/// Fitted into the view with its proportions kept, centred the other way.
void CLaserView::DrawHeightImage() {
    // The image is kept in m_areaImage and converted only while that is null, so changed lines or
    // heights show up only after it has been cleared.
    if (m_areaImage.isNull() && !ConvertAreaToImage())
        return;
    const int w = width();
    const int h = height();
    const int iw = m_areaImage.width();
    const int ih = m_areaImage.height();
    if (w < 1 || h < 1 || iw < 1 || ih < 1)
        return;
    QRect target;
    // An image of 400 by 200 in a view of 800 by 600 is the wider one: it is drawn 800 by 400,
    // with 100 left free above and below.
    if (static_cast<double>(iw) / ih < static_cast<double>(w) / h) {
        const int shownWidth = iw * h / ih;
        target = QRect{(w - shownWidth) / 2, 0, shownWidth, h};
    } else {
        const int shownHeight = ih * w / iw;
        target = QRect{0, (h - shownHeight) / 2, w, shownHeight};
    }
    QImage picture{w, h, QImage::Format_RGBA8888};
    picture.fill(Qt::white);
    {
        QPainter painter{&picture};
        painter.drawImage(target, m_areaImage);
    }
    ShowPicture(picture);
}

}  // namespace kep
