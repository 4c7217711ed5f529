// The program as lines of the command language, and the link over which such commands are sent.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/facet.h"

namespace kep {

class CCommandProcess;
class CModifier;
class CModifierArray;

class TextProgramFacet : public Facet<TextProgramFacet> {
public:
    TextProgramFacet();

    bool OpenTextProgram(const std::filesystem::path& file);
    /// Without a file, to the one that it was last opened from or saved to.
    bool SaveTextProgram(const std::filesystem::path& file = {});
    /// Turns the program's lines into steps. A line that fails is reported with its number and
    /// ends the conversion; the steps of the lines before it stay.
    bool ConvertTextProgram();
    void EnableShowInstruction(bool on);
    /// Whether message lines that give instructions become steps.
    bool IfShowInstruction() const;

    int GetTextProgramTotal() const;
    /// Empty outside the program.
    std::string GetTextProgramLine(int line) const;
    /// Nothing happens outside the program.
    void SetTextProgramLine(int line, std::string text);
    /// Forgets the lines and their modifiers; the program is one of steps again.
    void ClearTextProgram();
    CModifierArray& GetModifierArray();
    int GetModifierArraySize() const;
    /// Null outside the list.
    CModifier* GetModifier(int index) const;
    void ClearModifierArray();
    /// Writes each modifier's value into the line that assigns it and saves the text program;
    /// with `rebuild`, the steps are then made again from the text.
    bool UpdateModifier(bool rebuild);
    /// Whether the end of a run writes its values back into the text.
    void EnableUpdateTextProgram(bool on);
    bool IfNeedUpdateTextProgram() const;
    bool UpdateTextProgram();

    /// Binds the command interpreter to the engine.
    void CommandInit();
    CCommandProcess& GetCommandProcess();
    bool CommandExec(std::string_view line, int lineNo);
    /// The lines of a command text, without its blank ones.
    static void CommandParse(std::string_view text, std::vector<std::string>& lines);
    bool CommandCheckValid(std::string_view) const { return false; }
    int CommandGetCommandSize() const;
    std::string CommandGetName(int group) const;
    int CommandGetSize(int group) const;
    int CommandGetType(int group) const;
    std::string CommandGetMethod(int group, int method) const;
    std::uint16_t CommandGetFilter(int group, int method) const;
    std::string CommandGetDefault(int group, int method) const;
    void EnableRunningCommand(bool on);
    bool IfRunningCommand() const;

    /// What the operator calls a command of the form-fitting program; empty beyond the last.
    virtual std::string AutomationCommandSring(int index) const;
    virtual bool AutomationIfActive();
    virtual bool AutomationInit(int mode);
    virtual bool AutomationTerminate();

protected:
    void InitAutomationCommands();

private:
    /// The tool that was active stays so, and the conversion is not shown.
    bool ConvertWithToolsHidden();
    /// Empties the program but keeps its text, and converts the text again.
    bool RebuildFromText();

    struct State;
    Hidden<State> m_state;
};

}  // namespace kep
