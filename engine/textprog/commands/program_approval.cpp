#include "engine/textprog/commands/program_approval.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/config/config_keys.h"
#include "engine/core/message_box.h"
#include "engine/engine.h"
#include "engine/output/link_settings.h"
#include "platform/files/installation.h"
#include "platform/log.h"
#include "platform/text/text.h"
#include "platform/ui/attendance.h"

namespace kep {
namespace {

namespace fs = std::filesystem;

/// Separates the paths of a list in the settings; a path that holds it is asked for every time.
constexpr char kSeparator = '|';

bool IsExecutableFile(const fs::path& file) {
    std::error_code error;
    return fs::is_regular_file(file, error) && access(file.c_str(), X_OK) == 0;
}

std::optional<fs::path> RealExecutable(const fs::path& file) {
    std::error_code error;
    fs::path resolved = fs::canonical(file, error);
    if (error || !IsExecutableFile(resolved))
        return std::nullopt;
    return resolved;
}

/// A text program's lines come in capitals, so a bare name is matched without regard to case. Two
/// programs there whose names differ only in case leave it open which was meant: neither is taken.
std::optional<fs::path> ExecutableIn(const fs::path& folder, const fs::path& program,
                                     bool& ambiguous) {
    const std::string name = program.string();
    std::optional<fs::path> found;
    std::error_code error;
    for (fs::directory_iterator entry{folder, error}, end; entry != end; entry.increment(error)) {
        if (!EqualNoCase(entry->path().filename().string(), name))
            continue;
        std::optional<fs::path> candidate = RealExecutable(entry->path());
        if (!candidate || candidate == found)
            continue;
        if (found) {
            ambiguous = true;
            return std::nullopt;
        }
        found = std::move(candidate);
    }
    return found;
}

std::vector<std::string> Entries(std::string_view list) {
    std::vector<std::string> entries;
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t end = std::min(list.find(kSeparator, start), list.size());
        if (end > start)
            entries.emplace_back(list.substr(start, end - start));
        start = end + 1;
    }
    return entries;
}

bool Holds(std::string_view list, const std::string& path) {
    const std::vector<std::string> entries = Entries(list);
    return std::ranges::find(entries, path) != entries.end();
}

/// Keeps the answer, at once: a crash must not make the operator answer again.
void Remember(CEngine& engine, std::string& list, const std::string& path) {
    if (path.find(kSeparator) != std::string::npos)
        return;
    list = list.empty() ? path : list + kSeparator + path;
    Profile& profile = Installation::Current().Settings();
    StartApprovalKeys(engine).Write(profile);
    if (!profile.Save())
        Log("The settings could not be saved: the answer lasts until kep ends.");
}

}  // namespace

std::optional<fs::path> FindExecutable(const fs::path& program, std::string& refusal) {
    refusal = fmt::format("Not started: no program {} was found", program.string());
    if (program.has_parent_path())
        return RealExecutable(program);
    const char* search = std::getenv("PATH");
    for (std::string_view rest = search ? search : ""; !rest.empty();) {
        const std::size_t end = std::min(rest.find(':'), rest.size());
        const fs::path folder{rest.substr(0, end)};
        rest.remove_prefix(std::min(end + 1, rest.size()));
        // A relative folder on the search path would make the answer depend on where kep runs.
        if (!folder.is_absolute())
            continue;
        bool ambiguous = false;
        if (std::optional<fs::path> found = ExecutableIn(folder, program, ambiguous))
            return found;
        if (ambiguous) {
            refusal = fmt::format("Not started: {} names more than one program in {}",
                                  program.string(), folder.string());
            return std::nullopt;
        }
    }
    return std::nullopt;
}

void ReportNotStarted(CEngine& engine, const std::string& refusal) {
    Log(refusal);
    engine.ShowNotice(refusal);
    // A run that nobody watches leaves its record in the result file.
    if (!HasOperator())
        engine.OutFileString(false, refusal);
}

bool MayStartProgram(CEngine& engine, const fs::path& executable) {
    StartApprovals& approvals = engine.GetSheetSettings().approvals;
    const std::string path = executable.string();
    if (Holds(approvals.approved, path))
        return true;
    if (!Holds(approvals.refused, path) && HasOperator()) {
        // Enter must not start a program that nobody has read the name of.
        const Answer answer = Desktop::Current().Show({
            .text = fmt::format(
                "The program asks to start {}.\nMay programs start it, now and from now on?", path),
            .buttons = Buttons::YesNo,
            .severity = Severity::Question,
            .byDefault = Answer::No,
        });
        const bool approved = answer == Answer::Yes;
        Remember(engine, approved ? approvals.approved : approvals.refused, path);
        return approved;
    }
    ReportNotStarted(engine, fmt::format("Not started, not approved: {}", path));
    return false;
}

}  // namespace kep
