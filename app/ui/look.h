// The one look of the program: style, font and colours.
#pragma once

#include "platform/drawing/color.h"

namespace kep {

/// What a value means to the operator. Colour is kept for these.
enum class Tone { Plain, Muted, Pass, Warning, Fail };

Color ColorOf(Tone tone);

/// Distances in pixels.
inline constexpr int kControlGap = 6;
inline constexpr int kSectionGap = 10;
inline constexpr int kWindowMargin = 12;
inline constexpr int kToolIconSize = 24;

void ApplyLook();

}  // namespace kep
