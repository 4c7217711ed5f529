// kep [--no-splash] [PICTURE.bmp|PICTURE.jpg] [PROGRAM.prg]
#pragma once

#include <span>
#include <string>

#include "app/shell/main_app.h"

namespace kep {

/// Without the program's own name. Files come out as absolute paths; the rest is passed over.
StartOptions ParseCommandLine(std::span<const std::string> arguments);

}  // namespace kep
