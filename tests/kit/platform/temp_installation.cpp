/*
 * Makes a uniquely named folder for a test and removes it with its contents at the end. An
 * installation is built on such a folder from a description written there first.
 */
#include "tests/kit/platform/temp_installation.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace kep {
namespace fs = std::filesystem;

TempFolder::TempFolder() {
    // `mkdtemp` replaces the X's in place, so the name must be a writable string.
    std::string name = fs::temp_directory_path() / "kep-test-XXXXXX";
    if (!mkdtemp(name.data()))
        throw std::runtime_error{"cannot make a temporary folder"};
    m_path = name;
}

TempFolder::~TempFolder() {
    // The error code keeps a failed removal from throwing out of the destructor.
    std::error_code error;
    fs::remove_all(m_path, error);
}

fs::path TempFolder::Write(const fs::path& name, std::string_view bytes) const {
    fs::path file = m_path / name;
    fs::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are flushed before
    // the path is returned.
    std::ofstream{file, std::ios::binary} << bytes;
    return file;
}

std::string TempFolder::Read(const fs::path& name) const {
    std::ifstream file{m_path / name, std::ios::binary};
    return {std::istreambuf_iterator<char>{file}, {}};
}

TempInstallation::TempInstallation(std::string_view description) {
    Write("Settings/installation.ini", description);
    m_installation.emplace(Path()).CreateFolders();
}

void TempInstallation::Restart() {
    // Saved first, because `emplace` destroys the old installation before it builds the new one
    // from the folder.
    m_installation->Settings().Save();
    m_installation.emplace(Path());
}

}  // namespace kep
