// The guides send a reader to names in the code: a table to add a row to, a function to call, a
// file to copy. A name that is renamed or never was leaves the reader searching, so every name
// that a guide quotes in backticks and that reads as code must exist in the tree: a path as a
// file or folder, an identifier as a word of some source.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kRoot{KEP_SOURCE_ROOT};
constexpr std::string_view kThisFile = "guide_names_test.cpp";

/// The names of the spellings themselves, which the guides quote to show them.
constexpr std::string_view kSpellings[] = {"PascalCase", "m_camelCase", "kPascalCase"};

/// Folders whose files the guides point at, and the start of a quoted path into one of them.
constexpr std::string_view kFolders[] = {
    "app",      "engine", "capture", "cad",  "userext", "devbase", "support", "sim",   "grx",
    "platform", "tests",  "bench",   "fuzz", "share",   "docs",    "scripts", "cmake", ".ci"};

std::string ReadFile(const fs::path& path) {
    std::ifstream in{path, std::ios::binary};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Every word that could be an identifier, in the sources, scripts and build files.
std::set<std::string, std::less<>> WordsOfTheTree() {
    std::set<std::string, std::less<>> words;
    for (const std::string_view folder : kFolders) {
        if (folder == "docs" || !fs::is_directory(kRoot / folder))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(kRoot / folder)) {
            const std::string extension = entry.path().extension().string();
            const bool text = extension == ".h" || extension == ".cpp" || extension == ".inc" ||
                              extension == ".cmake" || extension == ".txt" || extension.empty();
            // This file's own cases name what does not exist.
            if (!entry.is_regular_file() || !text || entry.path().filename() == kThisFile)
                continue;
            const std::string content = ReadFile(entry.path());
            const auto isWordChar = [](char c) {
                return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
            };
            for (std::size_t at = 0; at < content.size();) {
                if (!isWordChar(content[at])) {
                    ++at;
                    continue;
                }
                std::size_t end = at;
                while (end < content.size() && isWordChar(content[end]))
                    ++end;
                words.emplace(content.substr(at, end - at));
                at = end;
            }
        }
    }
    return words;
}

/// The quoted path's existing form: without a trailing argument, and with a placeholder
/// (`<name>`, `FAMILY`) left to the reader.
bool PathExists(std::string path) {
    path = path.substr(0, path.find(' '));
    if (path.find('<') != std::string::npos || path.find("FAMILY") != std::string::npos ||
        path.find("NAME") != std::string::npos || path.find('*') != std::string::npos)
        return true;
    while (!path.empty() && (path.back() == '.' || path.back() == ','))
        path.pop_back();
    // "`pattern_features.h` and `.cpp`" and "`.h`/`.cpp`" name both halves of one concept.
    return fs::exists(kRoot / path);
}

/// Identifiers that read as code rather than as words of the trade: a constant (`kSlots`), a
/// member (`m_wKind`), a record or window class (`CItem`), a macro (`KEP_COMMAND`), or a name
/// joined of words (`StepKind`, `FindKeyword`).
std::vector<std::string> CodeNamesIn(const std::string& quoted) {
    static const std::regex name{
        R"(\b(k[A-Z][A-Za-z0-9]+|m_[A-Za-z0-9_]+|C[A-Z][a-z][A-Za-z0-9]*|[A-Z][A-Z0-9]*_[A-Z0-9_]+|[A-Z][a-z0-9]+[A-Z][A-Za-z0-9]*)\b)"};
    std::vector<std::string> names;
    for (auto it = std::sregex_iterator(quoted.begin(), quoted.end(), name);
         it != std::sregex_iterator(); ++it)
        names.push_back(it->str());
    return names;
}

bool StartsWithAFolder(std::string_view quoted) {
    for (const std::string_view folder : kFolders) {
        if (quoted.starts_with(std::string(folder) + "/"))
            return true;
    }
    return quoted == "README.md" || quoted == "CONTRIBUTING.md";
}

/// What in one guide's text names nothing of the tree: "line: `quoted` (name)".
std::vector<std::string> MissingNames(const std::string& guide,
                                      const std::set<std::string, std::less<>>& words) {
    std::vector<std::string> missing;
    std::istringstream lines{guide};
    int number = 0;
    bool inBlock = false;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        if (line.starts_with("```")) {
            inBlock = !inBlock;
            continue;
        }
        if (inBlock)
            continue;
        static const std::regex quote{"`([^`]+)`"};
        for (auto it = std::sregex_iterator(line.begin(), line.end(), quote);
             it != std::sregex_iterator(); ++it) {
            const std::string quoted = (*it)[1];
            const std::string where = std::to_string(number) + ": `" + quoted + "`";
            if (StartsWithAFolder(quoted)) {
                if (!PathExists(quoted))
                    missing.push_back(where);
                continue;
            }
            // A command line, a setting typed into a file or a name in quotes is not code.
            if (quoted.find('=') != std::string::npos || quoted.find('"') != std::string::npos ||
                quoted.starts_with('$') || quoted.starts_with('-'))
                continue;
            for (const std::string& name : CodeNamesIn(quoted)) {
                if (!words.contains(name) &&
                    std::ranges::find(kSpellings, name) == std::end(kSpellings))
                    missing.push_back(where + " (" + name + ")");
            }
        }
    }
    return missing;
}

std::vector<fs::path> Guides() {
    std::vector<fs::path> guides{kRoot / "README.md", kRoot / "CONTRIBUTING.md"};
    for (const auto& entry : fs::directory_iterator(kRoot / "docs")) {
        if (entry.path().extension() == ".md")
            guides.push_back(entry.path());
    }
    return guides;
}

TEST(GuideNames, EveryCodeNameAGuideQuotesExistsInTheTree) {
    const auto words = WordsOfTheTree();
    for (const fs::path& guide : Guides()) {
        SCOPED_TRACE(fs::relative(guide, kRoot).generic_string());
        for (const std::string& missing : MissingNames(ReadFile(guide), words))
            ADD_FAILURE() << missing << " names nothing in the tree";
    }
}

TEST(GuideNames, FindsAMadeUpTableAFileAndAMemberButNotPlainWords) {
    const std::set<std::string, std::less<>> words{"kSetups", "StepKind", "m_wKind"};
    const std::string guide =
        "Add it to `kSetups` and to `kKindsWithRoutines`.\n"
        "Its kind is a `StepKind`, in `engine/core/no_such_file.h`.\n"
        "```\nkInsideACodeBlock\n```\n"
        "Type `DoStat=1`, run `scripts/test -R Foo`, read `m_wKind`, "
        "`m_wNoSuchField` and `Circle`.\n";
    EXPECT_EQ(MissingNames(guide, words),
              (std::vector<std::string>{"1: `kKindsWithRoutines` (kKindsWithRoutines)",
                                        "2: `engine/core/no_such_file.h`",
                                        "6: `m_wNoSuchField` (m_wNoSuchField)"}));
}

}  // namespace
