// The part programs that were opened or saved last, newest first.
#pragma once

#include <filesystem>
#include <vector>

namespace kep {

class Profile;

class RecentFiles {
public:
    static constexpr int kMost = 4;

    void Add(const std::filesystem::path& file);
    const std::vector<std::filesystem::path>& Files() const { return m_files; }

    void Load(const Profile& profile);
    void Save(Profile& profile) const;

private:
    std::vector<std::filesystem::path> m_files;
};

}  // namespace kep
