// The engine's settings: its records, the machine's model, the access levels and the texts.
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/facet.h"
#include "engine/core/machine/machine_model.h"
#include "engine/core/modes.h"

namespace kep {

struct CONTROL_STRUCT;
struct VIDEO_STRUCT;

class SettingsFacet : public Facet<SettingsFacet> {
public:
    SettingsFacet();

    CONTROL_STRUCT& GetControl();
    const CONTROL_STRUCT& GetControl() const;
    VIDEO_STRUCT& GetVideo();
    const VIDEO_STRUCT& GetVideo() const;

    /// The folder of the settings files.
    void SetPath(std::filesystem::path folder);
    const std::filesystem::path& GetPath() const;
    /// Where the control record's result folder really is.
    std::filesystem::path GetResultFolder() const;

    /// The model number.
    int GetSystem() const;
    /// Keeps the system type code.
    void SetSystem(int model);
    /// The model number with the system type code, and what they can do.
    const MachineModel& Machine() const;
    void SetMachine(MachineModel machine);
    /// Models below 100 have no stage that can be read.
    bool IfStageModel() const;
    /// Whether each result is also logged as text. Once a model has asked for it, it stays on.
    bool IfTextResults() const;

    /// Type 1 shows measurements in the manner of a coordinate-measuring machine.
    int GetType() const;
    void SetType(int type);
    /// Sets the control record's program setting, not what GetProgramType answers.
    void SetProgramType(int setting);

    /// All levels are open until the host closes them; the host's IfPass asks for the password.
    void EnablePass(AccessLevel level, bool open);
    virtual bool IfPass(AccessLevel level);
    /// What the host needs to check a level's password. The engine keeps it and never reads it.
    const std::string& GetPass(AccessLevel level) const;
    void SetPass(AccessLevel level, std::string verifier);

    /// The text table by number, for the language files. Code asks for a text by its name.
    std::string GetTextString(int index) const;
    void SetTextString(int index, std::string text);
    int GetTextStringTotal() const;
    /// Puts the English texts back.
    virtual void InitLanguage();

private:
    struct State;
    Hidden<State> m_state;
};

}  // namespace kep
