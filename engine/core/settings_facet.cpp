/*
 * Keeps the engine's settings in one hidden state object and answers from it. The control and
 * video records are handed out by reference, so callers edit them in place and later calls, such
 * as GetResultFolder, see the edits. Model changes pass through SetMachine, which also updates the
 * text logging flag. The text methods are the exception: they forward to a table outside this
 * state.
 */
#include "engine/core/settings_facet.h"

#include <array>
#include <utility>

#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/core/machine/camera_settings.h"
#include "platform/files/installation.h"
#include "platform/files/paths.h"

namespace kep {
namespace {

struct Access {
    bool open = true;
    std::string verifier;
};

}  // namespace

struct SettingsFacet::State {
    // The level is the index into the three entries; at() throws std::out_of_range for a value
    // beyond them.
    Access& Of(AccessLevel level) { return access.at(static_cast<std::size_t>(level)); }
    const Access& Of(AccessLevel level) const { return access.at(static_cast<std::size_t>(level)); }

    CONTROL_STRUCT control;
    VIDEO_STRUCT video;
    std::filesystem::path folder;
    /// No model until the program names one.
    MachineModel machine{0, Edition::Video};
    bool textResults = false;
    int type = 0;
    std::array<Access, 3> access;
};

SettingsFacet::SettingsFacet() = default;

CONTROL_STRUCT& SettingsFacet::GetControl() {
    return m_state->control;
}

const CONTROL_STRUCT& SettingsFacet::GetControl() const {
    return m_state->control;
}

VIDEO_STRUCT& SettingsFacet::GetVideo() {
    return m_state->video;
}

const VIDEO_STRUCT& SettingsFacet::GetVideo() const {
    return m_state->video;
}

void SettingsFacet::SetPath(std::filesystem::path folder) {
    m_state->folder = std::move(folder);
}

const std::filesystem::path& SettingsFacet::GetPath() const {
    return m_state->folder;
}

// Worked out on each call from the control record and the settings folder, so a change to either
// shows at the next call.
std::filesystem::path SettingsFacet::GetResultFolder() const {
    return Installation::Current().AsResultFolder(
        RealPath(ResultFolderInUse(GetControl()), GetPath()));
}

int SettingsFacet::GetSystem() const {
    return m_state->machine.Number();
}

// Goes through SetMachine rather than assigning the model, so that a new number can also turn text
// results on.
void SettingsFacet::SetSystem(int model) {
    SetMachine(MachineModel{model, m_state->machine.TypeCode()});
}

const MachineModel& SettingsFacet::Machine() const {
    return m_state->machine;
}

void SettingsFacet::SetMachine(MachineModel machine) {
    m_state->machine = machine;
    // Or-ed in, not assigned: after a model that logs text, a switch to one that does not leaves
    // the flag true.
    m_state->textResults |= machine.LogsResultsAsText();
}

bool SettingsFacet::IfStageModel() const {
    return m_state->machine.HasStage();
}

bool SettingsFacet::IfTextResults() const {
    return m_state->textResults;
}

int SettingsFacet::GetType() const {
    return m_state->type;
}

void SettingsFacet::SetType(int type) {
    m_state->type = type;
}

void SettingsFacet::SetProgramType(int setting) {
    GetControl().programSetting = setting;
}

// Leaves the verifier alone, so a level can be closed and opened again without setting it anew.
void SettingsFacet::EnablePass(AccessLevel level, bool open) {
    m_state->Of(level).open = open;
}

// Answers from the flag alone and never looks at the verifier; an override may do more.
bool SettingsFacet::IfPass(AccessLevel level) {
    return m_state->Of(level).open;
}

const std::string& SettingsFacet::GetPass(AccessLevel level) const {
    return m_state->Of(level).verifier;
}

void SettingsFacet::SetPass(AccessLevel level, std::string verifier) {
    m_state->Of(level).verifier = std::move(verifier);
}

std::string SettingsFacet::GetTextString(int index) const {
    return GetTextEntry(EngineText{index});
}

void SettingsFacet::SetTextString(int index, std::string text) {
    SetTextEntry(index, std::move(text));
}

int SettingsFacet::GetTextStringTotal() const {
    return kEngineTextCount;
}

void SettingsFacet::InitLanguage() {
    InitTextTable();
}

}  // namespace kep
