// The card's parameters, described for a settings dialog.
#pragma once

#include "capture/vgagrab/vga_grab.h"

namespace kep::vga {

/// A code by its first name.
constexpr int Canonical(int code) {
    constexpr int kSecondNames = 60 - VGA_X_OFFSET;
    return code >= VGA_X_OFFSET + kSecondNames && code <= VGA_LINE_TOTAL + kSecondNames
               ? code - kSecondNames
               : code;
}

bool DescribeGroup(int page, VGA_PARAMETER_GROUP& group);
bool DescribeChoices(int code, VGA_PARAMETER_CHOICES& choices);
/// 0 for a parameter that has no range.
int LargestValue(int code, int bits);

}  // namespace kep::vga
