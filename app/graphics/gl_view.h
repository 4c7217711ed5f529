// The base of the OpenGL views: a widget with its own context, which switches between the flat
// scene of the part graphics and a lit one, and holds the colours that the views draw in. It also
// shows a still picture in relief: a lit height field whose heights are the grey levels.
#pragma once

#include <QOpenGLWidget>
#include <array>

#include "app/ui/views/view.h"
#include "support/picture/lead_image.h"

class QImage;

namespace kep {

class CKEDoc;

struct GlColour {
    float r = 0;
    float g = 0;
    float b = 0;
};

/// A stored COLORREF (red in the low byte) as OpenGL's fractions.
GlColour GlColourOf(std::uint32_t stored);
/// The same for a background, where pure magenta shows a little darker.
GlColour BackgroundColourOf(std::uint32_t stored);

class CGLView : public QOpenGLWidget, public View {
public:
    explicit CGLView(CKEDoc& document);
    ~CGLView() override;

    QWidget& Widget() override { return *this; }
    void Invalidate() override { update(); }

    const GlColour& Background() const { return m_background; }

    /// What an 8-bit intensity shows as in the coloured relief.
    static GlColour ColourMapEntry(int intensity);

    /// The relief of a picture: grey, half its size, or a quarter of that when it is wider than
    /// 1000 pixels, each side cut to whole eights. Nothing happens without one. Needs the context.
    void LoadImage(const CLeadImage* image);
    const CLeadImage& GetRelief() const { return m_relief; }
    /// How high a grey level stands, by the settings' relief scale and reversal.
    static int ReliefHeight(int level, int scale, bool reversed);

protected:
    /// After the context has become current for the first time. By default the flat scene.
    virtual void SetupScene() { Setup2D(); }
    /// Depth test, colour material and one white light, on a dark blue ground.
    void Setup3D();
    /// Puts back the light that Setup3D found.
    void Setup2D();
    /// The whole window, and an orthographic projection that holds the relief whichever way it
    /// is turned.
    void SetupViewport(int unused);
    /// Resets the projection to an orthographic one of that half-size, widened on the longer side
    /// of the window, and as deep; the projection matrix stays the current one.
    static void SetOrthographic(double half, double width, double height);
    /// Only on the 3-D render page; turned by the settings' render angles.
    void DrawImagePage();
    /// Covers the window with the picture, whose rows run from the bottom up in RGBA order.
    void DrawWindowPixels(const QImage& rows) const;
    /// The lists of the lit scene's solid letters, one for each code; 0 before Setup3D.
    unsigned OutlineFont() const { return m_outlineFont; }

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
    unsigned m_outlineFont = 0;
    CLeadImage m_relief;
};

}  // namespace kep
