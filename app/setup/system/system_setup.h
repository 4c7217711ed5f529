// The System command: one sheet over the settings record and the engine's settings for the running
// system, whose pages depend on the machine.
#pragma once

#include "app/setup/system/system_sheet_pages.h"

namespace kep {

class CKEDoc;

/// The machine as the sheet's page rules see it.
SheetMachine DescribeMachine(const CKEDoc& doc);

void EditSystemSetup(CKEDoc& doc);

}  // namespace kep
