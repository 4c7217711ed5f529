// Text in an OpenGL scene: the printable ASCII characters of a font, each a display list that draws
// its glyph as a bitmap at the raster position and moves the position on.
#pragma once

#include <string_view>

namespace kep {

/// Needs a current context. The base of 96 lists for the codes from 32, or 0 when there are none.
unsigned CreateBitmapFont(const char* face, int pixelHeight, bool bold, bool italic = false);
void DeleteBitmapFont(unsigned base);
/// Characters outside the font draw nothing.
void DrawBitmapText(unsigned base, std::string_view text);

/// The room that a text of such a font takes, in pixels.
struct TextRoom {
    int width = 0;
    int ascent = 0;
    int height = 0;
};
TextRoom MeasureBitmapText(const char* face, int pixelHeight, bool bold, std::string_view text);

}  // namespace kep
