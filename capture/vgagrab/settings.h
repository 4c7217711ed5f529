// What VgaGrab.ini keeps, and the converter registers that follow from it.
#pragma once

#include <array>
#include <vector>

#include "capture/vgagrab/driver.h"

namespace kep::vga {

struct Settings : Geometry {
    static Settings Load();
    bool Save() const;

    /// In the order in which they are programmed.
    std::vector<Register> Registers() const;
    std::array<Register, 2> LineTotalRegisters() const;

    int bandwidth = 0;
    int vcoGain = 0;
    int vcoRange = 0;
    int displayTop = 0;
    int displayLeft = 0;
    int displayHeight = 600;
    int displayWidth = 800;
    int displayEnabled = 1;
    std::array<int, 6> levels{128, 128, 128, 128, 128, 128};
};

}  // namespace kep::vga
