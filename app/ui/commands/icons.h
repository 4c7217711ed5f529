// The drawings of share/icons, which the build puts into the program.
#pragma once

#include <QCursor>
#include <QIcon>
#include <string>
#include <string_view>

#include "app/ui/language/ids.h"

namespace kep {

/// `name` is without ".svg". Null when there is no such drawing; a button then shows its text.
/// Each name's icon is made once and shared; on the user-interface thread only, as pixmaps are.
QIcon LoadIcon(std::string_view name);
QIcon LoadIcon(CommandId id);
/// The command's name in snake case: MeasureLine3D has measure_line3d.svg.
std::string IconName(CommandId id);

/// `hotSpot` is in the 32 by 32 pixels of the cursor. The arrow when there is no such drawing.
QCursor LoadCursor(std::string_view name, QPoint hotSpot);

}  // namespace kep
