/*
 * Finds program files in a folder and turns their paths into the names shown in lists.
 */
#include "app/document/files/program_folder.h"

#include <algorithm>

#include "platform/text/text.h"

namespace kep {

std::vector<std::filesystem::path> ProgramsIn(const std::filesystem::path& folder,
                                              std::string_view extension) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // An unreadable folder gives an empty list; an error on the way ends the loop with the files
    // found so far.
    for (std::filesystem::directory_iterator entry{folder, error}, end; entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename();
        if (!name.starts_with('.') && EndsWithNoCase(name, extension) &&
            entry->is_regular_file(error))
            files.push_back(entry->path());
    }
    // Compares upper-cased names, so bolt.prg comes before Nut.prg.
    std::ranges::sort(files, {}, [](const auto& file) { return Upper(file.filename().string()); });
    return files;
}

std::string ProgramName(const std::filesystem::path& file) {
    const std::string name = file.filename();
    return name.substr(0, name.find('.'));
}

// Keeps the order and number of the files, so a list index picks the matching path.
std::vector<std::string> ProgramNames(const std::vector<std::filesystem::path>& files) {
    std::vector<std::string> names(files.size());
    std::ranges::transform(files, names.begin(), ProgramName);
    return names;
}

}  // namespace kep
