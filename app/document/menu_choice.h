// Which menu bar the main window shows, and which of its commands this machine has no use for.
#pragma once

#include "app/ui/language/ids.h"

namespace kep {

class CKEDoc;
class CSystemSettings;

enum class MenuBar { Edit, Production, Matrix, Minimal, Collection, Camera };

/// For the document's present mode.
MenuBar GetDefaultMenu(const CKEDoc& document);

/// The edit menu comes in a variant for some type codes, and otherwise for each range of models.
enum class EditMenu {
    Type1,
    Type9,
    Type9From1000,
    Type10,
    Type10From10,
    Type13,
    Type14,
    Model1,
    Model10,
    Model100,
    Model101,
    Model200,
    Model1000,
    Model5000,
    Model6000,
};

EditMenu ChooseEditMenu(const CSystemSettings& settings);

/// False for a command that needs a device, a port or a user function that is not there.
bool MachineOffers(CommandId command);

}  // namespace kep
