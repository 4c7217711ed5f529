// The standard VGA signals, and how the converter's clock is set for each.
#pragma once

#include "capture/vgagrab/driver.h"

namespace kep::vga {

struct VideoMode {
    int lines;
    double kilohertz;
    int lineTotal;
    int vcoGain;
    int vcoRange;
    int bandwidth;
    int xOffset;
    int yOffset;
    int width;
    int height;
};

/// 640 by 480 when none fits.
const VideoMode& MatchVideoMode(Timing timing);

}  // namespace kep::vga
