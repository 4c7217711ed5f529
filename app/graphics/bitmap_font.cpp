/*
 * Renders characters with Qt into one-bit images and compiles each into an OpenGL display list, so
 * that a text is drawn by calling one list per character. The lists are numbered consecutively
 * from the base that CreateBitmapFont returns, which the drawing and deleting functions need back.
 * A base of 0 means no font, and both then do nothing. Measuring uses the same font setup but
 * needs no lists.
 */
#include "app/graphics/bitmap_font.h"

#include <GL/gl.h>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <string>
#include <vector>

namespace kep {
namespace {

constexpr int kFirstCode = 32;
constexpr int kCodes = 96;

/// The glyph's coverage as a bitmap of rows from the bottom, each padded to whole bytes.
std::vector<GLubyte> GlyphBits(const QImage& glyph) {
    // Rounds up to whole bytes: a glyph 10 pixels wide takes (10 + 7) / 8 = 2 bytes a row.
    const int rowBytes = (glyph.width() + 7) / 8;
    std::vector<GLubyte> bits(static_cast<std::size_t>(rowBytes * glyph.height()));
    for (int row = 0; row < glyph.height(); ++row) {
        // QImage counts rows from the top and glBitmap from the bottom, so the rows are turned
        // over.
        const int from = glyph.height() - 1 - row;
        for (int x = 0; x < glyph.width(); ++x) {
            // The leftmost pixel is the highest bit: x = 9 sets 0x80 >> 1 = 0x40 in the row's
            // second byte.
            if (qAlpha(glyph.pixel(x, from)) >= 128)
                bits[static_cast<std::size_t>(row * rowBytes + x / 8)] |= 0x80 >> (x % 8);
        }
    }
    return bits;
}

QFont FontOf(const char* face, int pixelHeight, bool bold, bool italic) {
    QFont font{QString::fromLatin1(face)};
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    font.setItalic(italic);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

}  // namespace

unsigned CreateBitmapFont(const char* face, int pixelHeight, bool bold, bool italic) {
    const GLuint base = glGenLists(kCodes);
    if (base == 0)
        return 0;
    const QFont font = FontOf(face, pixelHeight, bold, italic);
    const QFontMetrics metrics{font};

    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // The rows are padded to single bytes, and the default alignment of 4 would make glBitmap skip
    // data between them. The caller's value is put back after the loop.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int i = 0; i < kCodes; ++i) {
        const QChar code(kFirstCode + i);
        const int advance = metrics.horizontalAdvance(code);
        // At least one pixel wide, since a character without advance would otherwise give a null
        // image that cannot be painted on.
        QImage glyph(std::max(advance, 1), metrics.height(), QImage::Format_ARGB32);
        glyph.fill(Qt::transparent);
        {
            QPainter painter(&glyph);
            painter.setFont(font);
            painter.setPen(Qt::white);
            painter.drawText(0, metrics.ascent(), QString(code));
        }
        const std::vector<GLubyte> bits = GlyphBits(glyph);
        glNewList(base + static_cast<GLuint>(i), GL_COMPILE);
        // The origin lies descent pixels above the bitmap's bottom, which puts the baseline at the
        // raster position.
        glBitmap(glyph.width(), glyph.height(), 0, static_cast<GLfloat>(metrics.descent()),
                 static_cast<GLfloat>(advance), 0, bits.data());
        glEndList();
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    return base;
}

void DeleteBitmapFont(unsigned base) {
    if (base != 0)
        glDeleteLists(base, kCodes);
}

void DrawBitmapText(unsigned base, std::string_view text) {
    if (base == 0 || text.empty())
        return;
    // Other codes would call the lists of whatever lies beyond the font.
    std::string shown;
    for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (code >= kFirstCode && code < kFirstCode + kCodes)
            shown += c;
    }
    glPushAttrib(GL_LIST_BIT);
    // Each code is added to this base: 'A' is 65, so it calls list base + 33. For a base below 32
    // the unsigned subtraction wraps, and adding the code wraps it back.
    glListBase(base - kFirstCode);
    glCallLists(static_cast<GLsizei>(shown.size()), GL_UNSIGNED_BYTE, shown.data());
    glPopAttrib();
}

}  // namespace kep

namespace kep {

TextRoom MeasureBitmapText(const char* face, int pixelHeight, bool bold, std::string_view text) {
    const QFontMetrics metrics{FontOf(face, pixelHeight, bold, false)};
    int width = 0;
    for (const char c : text)
        width += metrics.horizontalAdvance(QChar(static_cast<unsigned char>(c)));
    return {width, metrics.ascent(), metrics.height()};
}

}  // namespace kep
