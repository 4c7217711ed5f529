// One installation of kep: a folder with Settings/, Program/, Result/ and Image/ in it.
//
// Settings/installation.ini says what machine this is. kep never writes it:
//
//     [Machine]
//     Model=3000
//     Type=7
//     Stage=simulated      (likewise Laser and Probe; "none" when absent)
//     Camera=simulated     (or a video source; the stored picture when absent)
//     SimulatedPart=sample (what the simulated camera sees: the demo's sample part, or "bench",
//                          the same with a step block and a sphere beside it; else nothing)
//     [Ports]
//     COM1=/dev/ttyUSB0
#pragma once

#include <filesystem>
#include <string>

#include "platform/files/profile.h"
#include "platform/io/descriptor.h"

namespace kep {

enum class Fitted { None, Simulated };

struct MachineDescription {
    int model = 1;
    int typeCode = 7;
    Fitted stage = Fitted::None;
    Fitted laser = Fitted::None;
    Fitted probe = Fitted::None;
    std::string camera;
};

class Installation {
public:
    /// $KEP_HOME, or else $XDG_DATA_HOME/kep.
    static std::filesystem::path DefaultHome();

    /// The newest living installation; one at DefaultHome when none was made.
    static Installation& Current();

    /// Reads the profile and installation.ini, creates nothing, and is Current while it lives.
    explicit Installation(const std::filesystem::path& home);
    ~Installation();
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;

    const std::filesystem::path& Home() const { return m_home; }
    std::filesystem::path SettingsFolder() const { return m_home / "Settings"; }
    std::filesystem::path ProgramFolder() const { return m_home / "Program"; }
    std::filesystem::path ResultFolder() const { return m_home / "Result"; }
    std::filesystem::path ImageFolder() const { return m_home / "Image"; }
    /// The result folder under its own name where `folder` names it in other letters, as a
    /// stored name of a folder that has gone does; otherwise `folder` as it is.
    std::filesystem::path AsResultFolder(const std::filesystem::path& folder) const;
    bool CreateFolders() const;

    MachineDescription Machine() const;
    /// All of installation.ini, for the keys of one device.
    const Profile& Description() const { return m_description; }
    /// The device behind COM`number`, counted from 1; empty when none is named.
    std::filesystem::path SerialDevice(int number) const;

    /// Settings/kep.ini, which the program, the engine and the devices share.
    Profile& Settings() { return m_settings; }

    /// False when another copy of kep is using this installation. Held until destruction. The
    /// copy that gets it clears away what the saves of earlier copies left half done.
    [[nodiscard]] bool LockForThisCopy();

private:
    std::filesystem::path m_home;
    Profile m_description;
    Profile m_settings;
    Installation* m_previous;
    Descriptor m_lockFile;
};

}  // namespace kep
