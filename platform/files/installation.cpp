/*
 * Finds the folder that one copy of the program works in, reads what machine it describes and
 * keeps a second copy out of it. Living installations form a chain from g_current through
 * m_previous, newest first: the constructor puts itself at the head and the destructor takes
 * itself out again. Construction only reads; folders and the lock file are made when CreateFolders
 * or LockForThisCopy is called.
 */
#include "platform/files/installation.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

#include "platform/files/files.h"
#include "platform/text/text.h"

namespace kep {
namespace fs = std::filesystem;
namespace {

Installation* g_current = nullptr;

// An unset variable comes as a null pointer, from which no path can be built. It gives the same
// empty path as an empty variable, so DefaultHome goes on to its next choice.
fs::path FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

fs::path Installation::DefaultHome() {
    if (fs::path home = FromEnvironment("KEP_HOME"); !home.empty())
        return home;
    if (const fs::path data = FromEnvironment("XDG_DATA_HOME"); !data.empty())
        return data / "kep";
    return FromEnvironment("HOME") / ".local/share/kep";
}

Installation& Installation::Current() {
    // The constructor sets g_current itself, so making the static is enough for the return below.
    if (!g_current)
        static Installation standard{DefaultHome()};
    return *g_current;
}

// Members are initialized in the order of their declaration, and m_home must stay first because
// SettingsFolder() builds on it.
Installation::Installation(const fs::path& home)
    : m_home{fs::absolute(home)},
      m_description{SettingsFolder() / "installation.ini"},
      m_settings{SettingsFolder() / "kep.ini"},
      m_previous{std::exchange(g_current, this)} {}

Installation::~Installation() {
    // Installations may end in any order. With A, B and C made in turn, ending B points C's
    // m_previous at A and leaves g_current at C.
    Installation** link = &g_current;
    while (*link != this)
        link = &(*link)->m_previous;
    *link = m_previous;
}

bool Installation::CreateFolders() const {
    return MakeFolder(SettingsFolder()) && MakeFolder(ProgramFolder()) &&
           MakeFolder(ResultFolder()) && MakeFolder(ImageFolder());
}

fs::path Installation::AsResultFolder(const fs::path& folder) const {
    const fs::path own = ResultFolder();
    return EqualNoCase(fs::absolute(folder).lexically_normal().string(),
                       own.lexically_normal().string())
               ? own
               : folder;
}

MachineDescription Installation::Machine() const {
    const auto fitted = [this](std::string_view device) {
        return EqualNoCase(m_description.GetString("Machine", device), "simulated")
                   ? Fitted::Simulated
                   : Fitted::None;
    };
    const MachineDescription standard;
    return {.model = m_description.GetInt("Machine", "Model", standard.model),
            .typeCode = m_description.GetInt("Machine", "Type", standard.typeCode),
            .stage = fitted("Stage"),
            .laser = fitted("Laser"),
            .probe = fitted("Probe"),
            .camera = m_description.GetString("Machine", "Camera")};
}

fs::path Installation::SerialDevice(int number) const {
    return m_description.GetString("Ports", fmt::format("COM{}", number));
}

bool Installation::LockForThisCopy() {
    MakeFolder(SettingsFolder());
    const fs::path file = SettingsFolder() / "kep.lock";
    if (!m_lockFile)
        m_lockFile = Descriptor{open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666)};
    // A folder in which no lock can be made does not mean that another copy is running.
    if (!m_lockFile)
        return true;
    // Only EWOULDBLOCK means that another holder has the lock. After any other failure the program
    // may run, but without the clearing below, since another copy's saves could be under way.
    if (flock(m_lockFile.Get(), LOCK_EX | LOCK_NB) != 0)
        return errno != EWOULDBLOCK;
    RemoveLeftoverTemporaries(m_home);
    return true;
}

}  // namespace kep
