// Which outside programs a part or text program may start. Starting the spreadsheet program is what
// the command is for, but the program file names the executable and may come from anywhere, so the
// operator approves each executable once, by its full path, and the settings keep the answer. With
// nobody at the desktop to ask, an executable that was not approved is not started.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace kep {

class CEngine;

/// The file that would run for `program`: one without a folder is looked for on the search path,
/// in any letter case. Nothing when there is no such executable file, or when one folder of the
/// search path holds two whose names differ only in case; `refusal` then says which.
std::optional<std::filesystem::path> FindExecutable(const std::filesystem::path& program,
                                                    std::string& refusal);

/// Tells why a program was not started: in the log, to the operator, and, when nobody is at the
/// desktop, in the result file.
void ReportNotStarted(CEngine& engine, const std::string& refusal);

/// Whether `executable`, a full path, may be started. The first time, the operator is asked, and a
/// refusal without an operator is written to the result file.
bool MayStartProgram(CEngine& engine, const std::filesystem::path& executable);

}  // namespace kep
