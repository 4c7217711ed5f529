// The installation's settings beyond the profile's lines: the records that the engine, the stage
// and the machine's description take from the profiles, and the devices' and the links' own files.
#include <filesystem>
#include <optional>
#include <string>

#include "devbase/laser/laser.h"
#include "devbase/motion/motion.h"
#include "engine/devices/card_ports.h"
#include "engine/devices/digital_io.h"
#include "engine/geometry/stones/stone.h"
#include "fuzz/entries/families.h"
#include "fuzz/entries/machine.h"
#include "platform/files/files.h"
#include "platform/files/installation.h"
#include "platform/files/profile.h"

namespace kep::fuzz {
namespace {

namespace fs = std::filesystem;

/// A card that is never there: whatever a file says, no port of this computer is touched.
class NoPorts : public CardPorts {
public:
    std::optional<std::uint8_t> Read(int /*address*/) override { return std::nullopt; }
    bool Write(int /*address*/, std::uint8_t /*byte*/) override { return false; }
};

void ReadPortFile(Input input) {
    const fs::path folder = AsFile(input, "port.pst").parent_path();
    CDigitalIO io;
    io.SetPorts(std::make_unique<NoPorts>());
    if (!io.Open(folder))
        return;
    io.Generate();
    (void)io.ControlWord();
    for (int n = 0; n < io.GetInputCount(); ++n)
        (void)io.ReadInput(n);
    for (int n = 0; n < io.GetOutputCount(); ++n)
        io.WriteOutput(n, 1);
}

void ReadLaserSettings(Input input) {
    CLaser laser;
    laser.SetWorkingPath(AsFile(input, "laser.pst").parent_path());
    if (laser.OpenSetting())
        (void)laser.SaveSetting();
}

/// The stage's own record, and the keys of the profile that give the rest of its configuration,
/// read as the engine reads them when it starts. The keys are read beside no record, so that what
/// an earlier input left as the record has no say in what this one does.
void ReadStage(Input input, bool profile) {
    CMotion motion;
    const fs::path file = AsFile(input, profile ? "stage.ini" : "motion.cfg");
    if (profile) {
        motion.SetWorkingPath(file.parent_path() / "no-record");
        motion.ReadProfile(Profile{file});
    } else {
        motion.SetWorkingPath(file.parent_path());
        motion.OpenConfig(file);
    }
}

void ReadStones(Input input) {
    StoneTable table;
    ReadStoneFile(AsFile(input, "stone.pst"), table);
    for (int shape = 0; shape < kStoneShapes; ++shape)
        (void)table.Find(shape, 0);
}

/// The input as the profile of another installation, read as a start of kep reads it. The next
/// input finds the engine's records as they were; the names and the laser's focus come back from
/// the machine's own profile here.
void ReadEngineProfile(Workstation& machine, Input input, bool description) {
    const fs::path home = machine.installation / "other";
    if (!MakeFolder(home / "Settings") ||
        !SaveFile(home / "Settings" / (description ? "installation.ini" : "kep.ini"), input))
        std::abort();  // the installation itself is broken: no input can be read
    {
        const Installation other{home};
        if (description) {
            (void)other.Machine();
            for (int port = 1; port <= 8; ++port)
                (void)other.SerialDevice(port);
        } else {
            machine.engine.OpenConfig();
        }
    }
    machine.engine.ReadLaserFocusPosProfile();
    machine.engine.ReadLaserFocusAngleProfile();
    machine.engine.ReadFeatureName();
}

/// The network link's settings, which the engine reads when it starts.
void ReadNetworkSettings(Workstation& machine, Input input) {
    (void)machine.engine.TCPIPOpen(AsFile(input, "network.pst").parent_path());
}

}  // namespace

void ReadSettings(Input input) {
    const auto [reader, rest] = Choose(input, 8);
    switch (reader) {
    case 0: ReadNetworkSettings(Machine(), rest); break;
    case 1: ReadLaserSettings(rest); break;
    case 2: ReadPortFile(rest); break;
    case 3: ReadStage(rest, false); break;
    case 4: ReadStage(rest, true); break;
    case 5: ReadStones(rest); break;
    case 6: ReadEngineProfile(Machine(), rest, false); break;
    default: ReadEngineProfile(Machine(), rest, true); break;
    }
}

}  // namespace kep::fuzz
