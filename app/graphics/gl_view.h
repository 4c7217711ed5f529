// The base of the OpenGL views: a widget with its own context, which switches between the flat
// scene of the part graphics and a lit one, and holds the colours that the views draw in.
#pragma once

#include <QOpenGLWidget>
#include <array>

#include "app/ui/views/view.h"

namespace kep {

class CKEDoc;

struct GlColour {
    float r = 0;
    float g = 0;
    float b = 0;
};

/// A stored COLORREF (red in the low byte) as OpenGL's fractions.
GlColour GlColourOf(std::uint32_t stored);

class CGLView : public QOpenGLWidget, public View {
public:
    explicit CGLView(CKEDoc& document);
    ~CGLView() override;

    QWidget& Widget() override { return *this; }
    void Invalidate() override { update(); }

    /// What an 8-bit intensity shows as in the coloured relief.
    static GlColour ColourMapEntry(int intensity);

protected:
    /// After the context has become current for the first time. By default the flat scene.
    virtual void SetupScene() { Setup2D(); }
    /// Depth test, colour material and one white light, on a dark blue ground.
    void Setup3D();
    /// Puts back the light that Setup3D found.
    void Setup2D();

    void initializeGL() override;

    CKEDoc& m_document;
    GlColour m_background{1, 1, 1};
    GlColour m_normal;
    GlColour m_highlight;
    GlColour m_moveOver;
    GlColour m_link;

private:
    struct Light {
        std::array<float, 4> ambient, diffuse, specular, position;
    };
    Light m_savedLight{};
    bool m_lit = false;
};

}  // namespace kep
