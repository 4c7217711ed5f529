// The program as lines of the command language, and the link over which such commands are sent.
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/facet.h"

namespace kep {

class TextProgramFacet : public Facet<TextProgramFacet> {
public:
    TextProgramFacet();

    bool OpenTextProgram(const std::filesystem::path& file);
    /// Without a file, to the one that it was last opened from or saved to.
    bool SaveTextProgram(const std::filesystem::path& file = {});
    void EnableShowInstruction(bool on);

    int GetTextProgramTotal() const;
    /// Empty outside the program.
    std::string GetTextProgramLine(int line) const;
    /// Forgets the lines and their modifiers; the program is one of steps again.
    void ClearTextProgram();
    int GetModifierArraySize() const;
    void ClearModifierArray();
    /// Whether the end of a run writes its values back into the text.
    void EnableUpdateTextProgram(bool on);
    bool IfNeedUpdateTextProgram() const;
    bool UpdateTextProgram();

    /// Binds the command interpreter to the engine.
    void CommandInit();

    /// What the operator calls a command of the form-fitting program; empty beyond the last.
    virtual std::string AutomationCommandSring(int index) const;
    virtual bool AutomationIfActive();
    virtual bool AutomationInit(int mode);
    virtual bool AutomationTerminate();

protected:
    void InitAutomationCommands();

private:
    struct State;
    Hidden<State> m_state;
};

}  // namespace kep
