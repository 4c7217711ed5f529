// How the engine tells the operator of a failure.
#pragma once

#include <string>
#include <utility>

#include "platform/ui/desktop.h"

namespace kep {

inline Answer EngineMessageBox(std::string text, Buttons buttons = Buttons::Ok) {
    return ShowMessage(std::move(text), buttons);
}

}  // namespace kep
