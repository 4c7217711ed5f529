// Which panel edits which tool type.
#pragma once

#include <cstdint>

#include "app/document/view_class.h"

namespace kep {

class CSystemSettings;
enum class ToolType : std::uint16_t;

/// Null for a type without a panel.
ViewClass ToolPanelClass(ToolType type, const CSystemSettings& settings);

/// In the image-only edition of the small models, the panel's pane shows one of these instead.
bool ShowsPanelIndexes(const CSystemSettings& settings);
/// By the page: the pixel read-out, the 3-D render controls, or else the crosshair.
int PanelIndexOfPage(const CSystemSettings& settings);
/// Null for an index without a panel.
ViewClass IndexedPanelClass(int index);

}  // namespace kep
