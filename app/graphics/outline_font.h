// Solid letters for a lit scene: each character of a font a display list that draws its glyph
// filled at z = 0, as high as one unit to the em, extruded backwards, and then moves on by its
// advance.
#pragma once

namespace kep {

/// Needs a current context. Lists `base` to `base` + 255 hold the codes 0 to 255 as Latin-1.
/// False when the lists cannot be had.
bool BuildOutlineFont(unsigned base, const char* face, bool bold, double depth);
void DeleteOutlineFont(unsigned base);

}  // namespace kep
