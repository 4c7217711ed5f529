// What a canvas draws with: pens, brushes and fonts. Their sizes are in the canvas's units.
#pragma once

#include "platform/drawing/color.h"

#include <string>

namespace kep {

enum class PenStyle { Solid, Dotted, Dashed };

struct Pen {
    Color color = kBlack;
    int width = 1;
    PenStyle style = PenStyle::Solid;
    friend constexpr bool operator==(const Pen&, const Pen&) = default;
};

struct Brush {
    Color color = kWhite;
};

struct Font {
    std::string family = "sans-serif";
    int height = 0;  ///< Of the em square; 0 is the device's ordinary text size.
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    double angle = 0.0;  ///< Of the base line, in radians, counter-clockwise as seen.
};

struct FontMetrics {
    int height = 0;  ///< From the top of one line to the top of the next.
    int ascent = 0;
    int averageWidth = 0;
};

}  // namespace kep
