#include "app/graphics/gl_view.h"

#include <GL/gl.h>
#include <QSurfaceFormat>
#include <algorithm>

#include "app/document/document.h"

namespace kep {
namespace {

constexpr std::array<float, 4> kAmbient{0.2F, 0.2F, 0.2F, 1};
constexpr std::array<float, 4> kDiffuse{0.6F, 0.6F, 0.6F, 1};
constexpr std::array<float, 4> kSpecular{1, 1, 1, 1};
constexpr std::array<float, 4> kPosition{-60, 25, 50, 1};
constexpr float kShininess = 100;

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

GlColour GlColourOf(std::uint32_t stored) {
    const auto part = [stored](int shift) {
        return std::min(static_cast<float>((stored >> shift) & 0xFF) / 255.0F, 1.0F);
    };
    return {part(0), part(8), part(16)};
}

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
}

void CGLView::Setup2D() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_COLOR_MATERIAL);
    glClearColor(m_background.r, m_background.g, m_background.b, 1);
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

}  // namespace kep
