// Which menu bar the main window shows, and which of its commands this machine has no use for.
#pragma once

#include "app/ui/language/ids.h"

namespace kep {

class CKEDoc;

enum class MenuBar { Edit, Production, Matrix, Minimal, Collection, Camera };

/// For the document's present mode.
MenuBar GetDefaultMenu(const CKEDoc& document);

/// False for a command that needs a device, a port or a user function that is not there.
bool MachineOffers(CommandId command);

}  // namespace kep
