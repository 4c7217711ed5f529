// What Load Part and Run Part ask the operator.
#pragma once

#include <optional>

namespace kep {

class CKEDoc;

struct RunPartChoice {
    bool anotherProgram = false;
    bool multipleParts = false;
    bool showInstruction = false;
};

/// Nothing on Cancel.
std::optional<RunPartChoice> AskHowToRunPart();

enum class ModifierAnswer { Cancelled, Confirmed, Repeat };

/// For the values of the program's run-time modifiers.
ModifierAnswer AskModifiers(CKEDoc& doc);

/// Shows both pages of the run matrix and, once they are confirmed, runs it.
bool SetUpAndRunMatrix(CKEDoc& doc);

}  // namespace kep
