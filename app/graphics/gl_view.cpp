/*
 * Sets up the fixed-function OpenGL state for flat and lit scenes, and draws a picture as a lit
 * height field. Setup3D and Setup2D pass GL_LIGHT0 between them through m_savedLight and m_lit, so
 * their order matters only through that flag. LoadImage fills m_relief, whose width sizes the
 * projection in SetupViewport and whose grey levels give DrawImagePage both heights and colours.
 * The GL calls act on the current context, so the widget's own must be current.
 */
#include "app/graphics/gl_view.h"

#include <GL/gl.h>
#include <QImage>
#include <QSurfaceFormat>
#include <algorithm>

#include "app/document/document.h"
#include "app/graphics/outline_font.h"
#include "app/shell/system_settings.h"

namespace kep {
namespace {

constexpr std::array<float, 4> kAmbient{0.2F, 0.2F, 0.2F, 1};
constexpr std::array<float, 4> kDiffuse{0.6F, 0.6F, 0.6F, 1};
constexpr std::array<float, 4> kSpecular{1, 1, 1, 1};
constexpr std::array<float, 4> kPosition{-60, 25, 50, 1};
constexpr float kShininess = 100;
constexpr double kLetterDepth = 0.3;

// The display options' bits for the relief
constexpr int kReversedRelief = 0x10;
constexpr int kColouredRelief = 0x20;
constexpr int kWidestHalved = 1000;
constexpr int kLeastReliefHalf = 50;

// A core profile would lack glBegin, glLightfv and the matrix stack, which the views here rely on.
QSurfaceFormat PartFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    format.setAlphaBufferSize(0);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    return format;
}

}  // namespace

// Example: 0x0080FF gives red 255 / 255 = 1, green 128 / 255 = about 0.5 and blue 0; the top byte
// is ignored.
GlColour GlColourOf(std::uint32_t stored) {
    const auto part = [stored](int shift) {
        return std::min(static_cast<float>((stored >> shift) & 0xFF) / 255.0F, 1.0F);
    };
    return {part(0), part(8), part(16)};
}

GlColour BackgroundColourOf(std::uint32_t stored) {
    constexpr std::uint32_t kMagenta = 0xFF00FF;
    constexpr float kMagentaShown = 0.9F;
    if ((stored & 0xFFFFFF) == kMagenta)
        return {kMagentaShown, 0, kMagentaShown};
    return GlColourOf(stored);
}

// Each step adds 6 of 256 to the rising part. Entry 100 lies in the blue ramp: 6 * (100 - 84) =
// 96, which is 0.375. From 249 up all entries share the last colour.
GlColour CGLView::ColourMapEntry(int i) {
    const auto level = [](int byte) { return static_cast<float>(byte) / 256.0F; };
    // Bands of red, green and blue ramps, then the same over half green and half red.
    if (i < 42)
        return {level(6 * i), 0, 0};
    if (i < 84)
        return {0, level(6 * (i - 42)), 0};
    if (i < 126)
        return {0, 0, level(6 * (i - 84))};
    if (i < 168)
        return {level(6 * (i - 126)), level(128), 0};
    if (i < 210)
        return {level(128), level(6 * (i - 168)), 0};
    if (i < 249)
        return {0, level(128), level(6 * (i - 210))};
    return {0, level(128), level(234)};
}

CGLView::CGLView(CKEDoc& document) : m_document{document} {
    setFormat(PartFormat());
    setMouseTracking(true);
}

CGLView::~CGLView() = default;

void CGLView::initializeGL() {
    SetupScene();
}

void CGLView::Setup3D() {
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_COLOR_MATERIAL);
    glClearColor(0, 0.2F, 0.4F, 1);
    glEnable(GL_LIGHTING);
    // Saving again while lit would store the values set below, and Setup2D could no longer restore
    // the earlier ones.
    if (!m_lit) {
        glGetLightfv(GL_LIGHT0, GL_AMBIENT, m_savedLight.ambient.data());
        glGetLightfv(GL_LIGHT0, GL_DIFFUSE, m_savedLight.diffuse.data());
        glGetLightfv(GL_LIGHT0, GL_SPECULAR, m_savedLight.specular.data());
        glGetLightfv(GL_LIGHT0, GL_POSITION, m_savedLight.position.data());
    }
    glLightfv(GL_LIGHT0, GL_AMBIENT, kAmbient.data());
    glLightfv(GL_LIGHT0, GL_DIFFUSE, kDiffuse.data());
    glLightfv(GL_LIGHT0, GL_SPECULAR, kSpecular.data());
    glLightfv(GL_LIGHT0, GL_POSITION, kPosition.data());
    glEnable(GL_LIGHT0);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glMaterialfv(GL_FRONT, GL_SPECULAR, kSpecular.data());
    glMaterialf(GL_FRONT, GL_SHININESS, kShininess);
    glColor3f(1, 1, 0);
    m_lit = true;
    // The lists are built once and kept. After a failed build the range is freed and the member
    // goes back to 0, so the next Setup3D tries again.
    if (m_outlineFont == 0) {
        m_outlineFont = glGenLists(256);
        if (m_outlineFont != 0 && !BuildOutlineFont(m_outlineFont, "Arial", true, kLetterDepth)) {
            DeleteOutlineFont(m_outlineFont);
            m_outlineFont = 0;
        }
    }
}

void CGLView::Setup2D() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_COLOR_MATERIAL);
    glClearColor(m_background.r, m_background.g, m_background.b, 1);
    // Until Setup3D has run, m_savedLight holds only zeros, which must not reach the light.
    if (m_lit) {
        glLightfv(GL_LIGHT0, GL_AMBIENT, m_savedLight.ambient.data());
        glLightfv(GL_LIGHT0, GL_DIFFUSE, m_savedLight.diffuse.data());
        glLightfv(GL_LIGHT0, GL_SPECULAR, m_savedLight.specular.data());
        glLightfv(GL_LIGHT0, GL_POSITION, m_savedLight.position.data());
    }
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    m_lit = false;
}

void CGLView::LoadImage(const CLeadImage* image) {
    if (!image)
        return;
    SetupViewport(0);
    m_relief = *image;
    // The width alone picks the divisor: 1600 x 1200 is divided by 4 to 400 x 300, and the height
    // is then cut to 37 * 8 = 296.
    const int divisor = image->GetWidth() <= kWidestHalved ? 2 : 4;
    const auto toEights = [&](int side) { return side / divisor / 8 * 8; };
    m_relief.Resize({toEights(image->GetWidth()), toEights(image->GetHeight())});
    m_relief.ChangeBits(8);
}

void CGLView::SetupViewport(int) {
    const double w = std::max(width(), 1);
    const double h = std::max(height(), 1);
    glViewport(0, 0, width(), height());
    // A relief 400 wide gets a half-size of 220, a little more than its own half. The floor of 50
    // keeps the volume from collapsing for a narrow one.
    SetOrthographic(std::max(0.55 * m_relief.GetWidth(), double{kLeastReliefHalf}), w, h);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void CGLView::SetOrthographic(double a, double w, double h) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (w > h)
        glOrtho(-a * w / h, a * w / h, -a, a, -a, a);
    else
        glOrtho(-a, a, -a * h / w, a * h / w, -a, a);
}

// Scales below 0 divide and the others multiply, so the divisor is never 0. Level 200 stands 50
// high at scale 0 and 200 at scale 3, but 50 at -1 and 25 at -2.
int CGLView::ReliefHeight(int level, int scale, bool reversed) {
    const int v = reversed ? 256 - level : level;
    return scale >= 0 ? v * (scale + 1) / 4 : v / 4 / -scale;
}

void CGLView::DrawImagePage() {
    const CSystemSettings& settings = m_document.Settings();
    if (settings.system.page != Page::Render3D)
        return;
    glMatrixMode(GL_MODELVIEW);
    // SetupViewport loads the identity, so the caller's modelview matrix is saved first. The
    // projection and the viewport are not put back.
    glPushMatrix();
    SetupViewport(0);
    const auto& angle = settings.windows.renderAngle;
    // OpenGL applies the last rotation first: a vertex turns about z, then y, then x.
    glRotated(angle[0], 1, 0, 0);
    glRotated(angle[1], 0, 1, 0);
    glRotated(angle[2], 0, 0, 1);

    const bool reversed = settings.display.options & kReversedRelief;
    const bool coloured = settings.display.options & kColouredRelief;
    const int scale = settings.windows.renderScale[2];
    const PictureView pixels = m_relief.GetPicture().View();
    const int w = pixels.size.width;
    const int h = pixels.size.height;
    const auto level = [&](int k, int r) { return int{*pixels.Address(k, r)}; };
    const auto z = [&](int k, int r) { return ReliefHeight(level(k, r), scale, reversed); };
    const auto x = [&](int k) { return k + 10 - w / 2; };
    const auto y = [&](int r) { return h / 2 - 5 - r; };
    // One colour serves both vertices of a column, hence the mean of the two rows. Reversal takes
    // 255 - g, unlike the 256 in ReliefHeight, so the result stays within a byte.
    const auto colour = [&](int k, int r) {
        int g = (level(k, r) + level(k, r + 1)) / 2;
        if (reversed)
            g = 255 - g;
        const GlColour c =
            coloured ? ColourMapEntry(g) : GlColour{g / 256.0F, g / 256.0F, g / 256.0F};
        glColor3f(c.r, c.g, c.b);
    };
    if (h > 20 && w > 20) {
        for (int r = 10; r <= h - 11; ++r) {
            glBegin(GL_QUAD_STRIP);
            for (int k = 5, quad = 0; k <= w - 16; ++k, ++quad) {
                const int z00 = z(k, r);
                const int z10 = z(k, r + 1);
                const int z01 = z(k + 1, r);
                const int z11 = z(k + 1, r + 1);
                // quad is k - 5, so n is 2k + 12 and the factor of (z11 - z00) below is n - 2. The
                // terms in n cancel, and the second component is z00 + z10 - z01 - z11 in every
                // column.
                const int n = 22 + 2 * quad;
                glNormal3i(z00 + z11 - z01 - z10,
                           (z00 + z01 - z10 - z11) * (n - 1) +
                               2 * (x(k) + w / 2 - 5) * (z11 - z00) + (z10 - z01) * n,
                           2);
                // Both columns are sent for each quad, so the inner ones go out twice, with the
                // normal of either neighbour.
                colour(k, r);
                glVertex3i(x(k), y(r), z00);
                glVertex3i(x(k), y(r + 1), z10);
                colour(k + 1, r);
                glVertex3i(x(k + 1), y(r), z01);
                glVertex3i(x(k + 1), y(r + 1), z11);
            }
            glEnd();
        }
    }
    glPopMatrix();
    glFlush();
}

void CGLView::DrawWindowPixels(const QImage& rows) const {
    glViewport(0, 0, width(), height());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one pixel from the lower left corner, so the first row of the picture lands at
    // the bottom.
    glOrtho(0, width(), 0, height(), -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glRasterPos2i(0, 0);
    glDrawPixels(rows.width(), rows.height(), GL_RGBA, GL_UNSIGNED_BYTE, rows.constBits());
}

}  // namespace kep
