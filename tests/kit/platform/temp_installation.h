// Folders that last as long as a test.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files/installation.h"

namespace kep {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(const std::filesystem::path& name) const {
        return m_path / name;
    }

    /// Writes the bytes as they are, making folders as needed, and returns the file's path.
    std::filesystem::path Write(const std::filesystem::path& name, std::string_view bytes) const;
    /// Empty when the file is missing.
    std::string Read(const std::filesystem::path& name) const;

private:
    std::filesystem::path m_path;
};

/// The current installation while it lives, with its four folders made.
class TempInstallation : public TempFolder {
public:
    /// `description` is the content of installation.ini.
    explicit TempInstallation(std::string_view description = {});

    Installation& operator*() { return *m_installation; }
    Installation* operator->() { return &*m_installation; }

    /// Saves the profile and reads everything again, as a restart of kep does.
    void Restart();

private:
    std::optional<Installation> m_installation;
};

}  // namespace kep
