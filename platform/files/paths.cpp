/*
 * Turns stored names into paths on a file system that tells letter cases apart. Both entry points
 * split the name into components and let Descend match them one folder at a time, each match being
 * the folder in which the next is sought. RealPath chooses where to start, while PathInside first
 * refuses names that lead out.
 */
#include "platform/files/paths.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "platform/files/installation.h"
#include "platform/text/code_page.h"
#include "platform/text/text.h"

namespace kep {
namespace fs = std::filesystem;
namespace {

bool IsDrive(std::string_view name) {
    return name.size() == 2 && name[1] == ':';
}

bool IsInstallationFolder(std::string_view name) {
    constexpr std::string_view kFolders[] = {"Settings", "Program", "Result", "Image"};
    return std::ranges::any_of(kFolders, [&](auto folder) { return EqualNoCase(name, folder); });
}

/// The entry of that name in any letter case, or the name as it is when there is none.
fs::path Entry(const fs::path& folder, const std::string& name) {
    std::error_code error;
    if (fs::exists(folder / name, error))
        return folder / name;
    // Reached only when no entry has the exact spelling, so of "a.bmp" and "A.bmp" side by side
    // the one asked for wins.
    const std::string wanted = UpperInCodePage(name);
    for (fs::directory_iterator entry{folder.empty() ? "." : folder, error}, end; entry != end;
         entry.increment(error)) {
        if (UpperInCodePage(entry->path().filename().string()) == wanted)
            return folder / entry->path().filename();
    }
    // A folder that cannot be listed ends up here too, so the path of a file yet to be made still
    // comes out whole.
    return folder / name;
}

fs::path Descend(fs::path path, std::span<const std::string> names) {
    for (const std::string& name : names) {
        if (!name.empty())
            path = Entry(path, name);
    }
    return path;
}

std::vector<std::string> Names(std::string_view stored) {
    return Split(ReplaceAll(stored, "\\", "/"), '/');
}

}  // namespace

fs::path RealPath(std::string_view stored, const fs::path& folder) {
    if (stored.empty())
        return folder;
    const std::vector<std::string> names = Names(stored);
    if (!IsDrive(names.front()))
        return Descend(names.front().empty() ? "/" : folder, names);

    // C:\kep\Image\a.bmp goes on from "Image" below the home folder. D:\parts\a.bmp has no such
    // component, so only the drive is dropped and "parts/a.bmp" is sought there.
    const auto known = std::ranges::find_if(names, IsInstallationFolder);
    return Descend(Installation::Current().Home(),
                   {known != names.end() ? known : names.begin() + 1, names.end()});
}

std::optional<fs::path> PathInside(const fs::path& folder, std::string_view name) {
    const std::string first = Names(name).front();
    if (first.empty() || IsDrive(first) || name.find('\0') != name.npos)
        return std::nullopt;
    // Normalizing moves any ".." that leads out to the front, so one look at the first component
    // is enough: "a/../b" becomes "b", but "a/../../b" becomes "../b".
    const fs::path relative = fs::path{ReplaceAll(name, "\\", "/")}.lexically_normal();
    if (*relative.begin() == "..")
        return std::nullopt;
    return Descend(folder, Names(relative.string()));
}

}  // namespace kep
