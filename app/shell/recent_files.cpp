/*
 * Keeps a short list of files, newest first, and stores it in a profile under numbered keys.
 */
#include "app/shell/recent_files.h"

#include <fmt/format.h>

#include "platform/files/profile.h"

namespace kep {
namespace {

constexpr std::string_view kSection = "Recent File List";

std::string Key(int index) {
    return fmt::format("File{}", index + 1);
}

}  // namespace

void RecentFiles::Add(const std::filesystem::path& file) {
    // `file` may be one of the entries.
    const std::filesystem::path newest = file;
    // A file already listed moves to the front and does not appear twice.
    std::erase(m_files, newest);
    m_files.insert(m_files.begin(), newest);
    if (std::ssize(m_files) > kMost)
        m_files.pop_back();
}

void RecentFiles::Load(const Profile& profile) {
    m_files.clear();
    for (int index = 0; index < kMost; ++index) {
        // Gaps close up: with File2 empty, File3 becomes the second entry.
        if (const std::string file = profile.GetString(kSection, Key(index)); !file.empty())
            m_files.emplace_back(file);
    }
}

void RecentFiles::Save(Profile& profile) const {
    // Keys beyond the list are removed, or old entries would come back at the next load.
    for (int index = 0; index < kMost; ++index) {
        if (index < std::ssize(m_files))
            profile.WriteString(kSection, Key(index), m_files[index].string());
        else
            profile.Remove(kSection, Key(index));
    }
}

}  // namespace kep
