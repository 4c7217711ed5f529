/*
 * Holds a part program as lines of command text and turns them into steps through one command
 * interpreter. Opening a file reads its lines and converts them in order, each passed on with its
 * zero-based number. Values travel back the other way: UpdateTextProgram hands the lines to the
 * interpreter again, UpdateModifier rewrites lines from the modifier list, and the text is then
 * saved to the remembered path. All of this works on one hidden state, in which modifiers refer to
 * lines by index, so the two have to be kept in step.
 */
#include "engine/textprog/text_program_facet.h"

#include <vector>

#include <fmt/format.h>

#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/core/lists/indexing.h"
#include "engine/core/message_box.h"
#include "engine/core/records/item_array.h"
#include "engine/engine.h"
#include "engine/textprog/commands/command_process.h"
#include "engine/textprog/modifier.h"
#include "engine/textprog/variable_array.h"
#include "engine/tools/finders/tool_types.h"
#include "platform/files/files.h"
#include "platform/text/text.h"

namespace kep {

struct TextProgramFacet::State {
    // A line's place here is its zero-based number, which the interpreter receives and CModifier's
    // index refers to; messages to the operator show it plus one.
    std::vector<std::string> lines;
    // Kept for saves that name no file. SaveTextProgram sets it before writing, so it changes even
    // when the write fails.
    std::filesystem::path file;
    bool needsUpdate = false;
    bool showInstruction = false;
    bool runningCommand = false;
    // Carries the unit from a conversion over to UpdateModifier, which scales double values by it.
    CCommandProcess interpreter;
    CModifierArray modifiers;
    std::vector<std::string> automationCommands;
};

TextProgramFacet::TextProgramFacet() = default;

int TextProgramFacet::GetTextProgramTotal() const {
    return static_cast<int>(m_state->lines.size());
}

std::string TextProgramFacet::GetTextProgramLine(int line) const {
    return ValueAt(m_state->lines, line);
}

void TextProgramFacet::ClearTextProgram() {
    // Modifiers refer to lines by index, so they go with the lines; left behind, they could
    // overwrite lines of the next program that contain their names.
    ClearModifierArray();
    m_state->lines.clear();
    CONTROL_STRUCT& control = Engine().GetControl();
    control.textProgramResultFolder.clear();
    control.textProgramResultName.clear();
    Engine().UseProgramType(ProgramType::Steps);
}

void TextProgramFacet::EnableUpdateTextProgram(bool on) {
    m_state->needsUpdate = on;
}

bool TextProgramFacet::IfNeedUpdateTextProgram() const {
    return m_state->needsUpdate;
}

void TextProgramFacet::InitAutomationCommands() {
    constexpr int kFirst = static_cast<int>(EngineText::NewDocument);
    constexpr int kLast = static_cast<int>(EngineText::UpdateAll);
    // Both ends are included and the entries follow the enum's order, so index 0 is NewDocument as
    // long as this runs once on an empty list.
    for (int text = kFirst; text <= kLast; ++text)
        m_state->automationCommands.push_back(GetTextEntry(EngineText{text}));
}

std::string TextProgramFacet::AutomationCommandSring(int index) const {
    return ValueAt(m_state->automationCommands, index);
}

void TextProgramFacet::SetTextProgramLine(int line, std::string text) {
    if (std::string* stored = ElementAt(m_state->lines, line))
        *stored = std::move(text);
}

namespace {

/// Blank lines and comments stay in the text, and are passed over.
bool Skipped(std::string_view trimmed) {
    // Expects text without blanks in front: "  ; note" counts as a comment only once it has been
    // trimmed.
    return trimmed.empty() || trimmed.starts_with(';');
}

}  // namespace

bool TextProgramFacet::OpenTextProgram(const std::filesystem::path& file) {
    // Read before anything is cleared, so a file that cannot be read leaves the current program as
    // it is.
    auto lines = ReadLines(file);
    if (!lines)
        return false;
    CEngine& engine = Engine();
    engine.FileNew();
    // Path and text are set after FileNew, which empties the program. If the conversion then
    // fails, the result is false, but the new path, the text and the steps made so far stay.
    m_state->file = file;
    m_state->lines = std::move(*lines);
    return ConvertWithToolsHidden();
}

bool TextProgramFacet::ConvertWithToolsHidden() {
    CEngine& engine = Engine();
    // Noted before the conversion, which may change the active tool while it makes steps. It is
    // selected again whether or not the conversion succeeds.
    const ToolType tool = engine.GetToolID();
    engine.EnableShowTool(false);
    const bool converted = ConvertTextProgram();
    engine.EnableShowTool(true);
    engine.EditTool(tool);
    return converted;
}

/// As a new program does, but the text, the position groups, the run counter and the settings that
/// belong to the program stay.
bool TextProgramFacet::RebuildFromText() {
    CEngine& engine = Engine();
    // The old steps and what they produced must be gone before the text is converted, or the new
    // steps would be added to them.
    engine.SetToolCount(0);
    engine.SetEditLine(kNoLine);
    engine.SetMode(WorkMode::Idle);
    engine.ClearSetupArray();
    engine.ClearTeachArray();
    engine.ClearNameArray();
    engine.ClearToolArray();
    engine.GetProgramItems().RemoveAll();
    engine.GetTeachItems().RemoveAll();
    engine.GetVariables().Clear();
    engine.ClearFrame();
    engine.SetActiveFrameNumber(0);
    engine.ClearPointBufferAll();
    engine.ClearMeasBufferAll();
    engine.ClearImageArray();
    engine.ClearModifierArray();
    engine.ClearResults();
    engine.ClearStringResultList();
    engine.ClearLaserLines();
    engine.ClearStat();
    engine.ResetNameCounts();
    engine.ClearUndo();
    // A text program that no longer converts has said so in its own messages.
    ConvertWithToolsHidden();
    return true;
}

bool TextProgramFacet::SaveTextProgram(const std::filesystem::path& file) {
    if (!file.empty())
        m_state->file = file;
    if (m_state->file.empty())
        return false;
    std::string text;
    for (const std::string& line : m_state->lines)
        text += line + "\n";
    return SaveText(m_state->file, text);
}

bool TextProgramFacet::ConvertTextProgram() {
    CEngine& engine = Engine();
    // Has to be switched off again on both ways out, the failing one included.
    engine.EnableOffline(true);
    m_state->needsUpdate = false;
    // Each text program states its own unit; one without a UNIT line is in inches.
    m_state->interpreter.SetUnit(0);
    // The zoom and the three light channels now in use are handed over as the command values
    // before the first line is converted.
    engine.SetCommandZoom(engine.GetCurZoomIndex());
    for (int channel = 0; channel < 3; ++channel)
        engine.SetLightCommand(channel, engine.GetLight(channel));
    for (std::size_t n = 0; n < m_state->lines.size(); ++n) {
        const std::string line = Trim(m_state->lines[n]);
        if (Skipped(line))
            continue;
        if (!m_state->interpreter.Convert(engine, line, static_cast<int>(n))) {
            EngineMessageBox(fmt::format("Error at line {}: {}", n + 1, m_state->lines[n]));
            engine.EnableOffline(false);
            return false;
        }
    }
    engine.EnableOffline(false);
    return true;
}

bool TextProgramFacet::UpdateTextProgram() {
    bool changed = false;
    for (std::size_t n = 0; n < m_state->lines.size(); ++n) {
        const std::string line = Trim(m_state->lines[n]);
        // The |= makes the call for every line, even after one has reported a change; a
        // short-circuiting || would leave the later lines without their update.
        if (!Skipped(line))
            changed |= m_state->interpreter.Update(Engine(), line, static_cast<int>(n));
    }
    // The file is written once, after the last line, and not at all when no line changed.
    if (changed)
        SaveTextProgram();
    return true;
}

void TextProgramFacet::EnableShowInstruction(bool on) {
    m_state->showInstruction = on;
}

bool TextProgramFacet::IfShowInstruction() const {
    return m_state->showInstruction;
}

CModifierArray& TextProgramFacet::GetModifierArray() {
    return m_state->modifiers;
}

int TextProgramFacet::GetModifierArraySize() const {
    return m_state->modifiers.GetSize();
}

CModifier* TextProgramFacet::GetModifier(int index) const {
    return m_state->modifiers.GetModifier(index);
}

void TextProgramFacet::ClearModifierArray() {
    m_state->modifiers.Clear();
}

bool TextProgramFacet::UpdateModifier(bool rebuild) {
    const double unit = m_state->interpreter.GetUnit();
    for (int n = 0; n < m_state->modifiers.GetSize(); ++n) {
        const CModifier& modifier = *m_state->modifiers.GetModifier(n);
        std::string* line = ElementAt(m_state->lines, modifier.index);
        // A modifier is passed over when its line is outside the program or no longer contains its
        // name.
        if (!line || !Contains(TrimRight(*line), modifier.name))
            continue;
        switch (modifier.type) {
        // The whole line is replaced, so anything else that stood on it goes. With a unit factor
        // of 25.4, a value of 0.5 for D1 gives "D1=12.70000".
        case VariableKind::Double:
            *line = fmt::format("{}={:.5f}", modifier.name, modifier.value * unit);
            break;
        case VariableKind::Integer:
        // Both kinds take their value from `flag`, not from `value`, and no unit is applied.
        case VariableKind::Logical:
            *line = fmt::format("{}={}", modifier.name, modifier.flag);
            break;
        // Points and strings have no written form here, so their lines stay as they are.
        default: break;
        }
    }
    SaveTextProgram();
    // Comes after the loop and the save, since the rebuild empties the modifier list and converts
    // the lines just written. Without `rebuild` the steps keep their old values.
    return !rebuild || RebuildFromText();
}

void TextProgramFacet::CommandInit() {
    m_state->interpreter.Init();
}

CCommandProcess& TextProgramFacet::GetCommandProcess() {
    return m_state->interpreter;
}

bool TextProgramFacet::CommandExec(std::string_view line, int lineNo) {
    // The line comes from the caller and need not be one of the stored lines.
    return m_state->interpreter.Exec(Engine(), line, lineNo);
}

void TextProgramFacet::CommandParse(std::string_view text, std::vector<std::string>& lines) {
    CCommandProcess::Parse(text, lines);
}

int TextProgramFacet::CommandGetCommandSize() const {
    return m_state->interpreter.GetCommandSize();
}

std::string TextProgramFacet::CommandGetName(int group) const {
    return m_state->interpreter.GetName(group);
}

int TextProgramFacet::CommandGetSize(int group) const {
    return m_state->interpreter.GetSize(group);
}

int TextProgramFacet::CommandGetType(int group) const {
    return m_state->interpreter.GetType(group);
}

std::string TextProgramFacet::CommandGetMethod(int group, int method) const {
    return m_state->interpreter.GetMethod(group, method);
}

std::uint16_t TextProgramFacet::CommandGetFilter(int group, int method) const {
    return m_state->interpreter.GetFilter(group, method);
}

std::string TextProgramFacet::CommandGetDefault(int group, int method) const {
    return m_state->interpreter.GetDefault(group, method);
}

void TextProgramFacet::EnableRunningCommand(bool on) {
    // Only records the state for those who ask; it neither starts nor stops the interpreter.
    m_state->runningCommand = on;
}

bool TextProgramFacet::IfRunningCommand() const {
    return m_state->runningCommand;
}

}  // namespace kep
