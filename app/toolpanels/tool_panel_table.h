// Which panel edits which tool type.
#pragma once

#include "app/document/view_class.h"

namespace kep {

class CSystemSettings;
enum class ToolType : std::uint16_t;

/// Null for a type without a panel.
ViewClass ToolPanelClass(ToolType type, const CSystemSettings& settings);

}  // namespace kep
