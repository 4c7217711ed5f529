// The two shapes of callback that forms, commands and menus are made of.
#pragma once

#include <functional>

namespace kep {

using Action = std::function<void()>;
/// Asked again whenever the answer matters, so it only reads, and is quick.
using Rule = std::function<bool()>;

}  // namespace kep
