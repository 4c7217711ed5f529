#include "engine/core/config/config_facet.h"

#include <fmt/format.h>

#include <array>
#include <cerrno>
#include <cstdint>

#include "engine/core/config/config_keys.h"
#include "engine/core/control.h"
#include "engine/core/damaged_file.h"
#include "engine/devices/laser_settings.h"
#include "engine/engine.h"
#include "engine/output/link_settings.h"
#include "platform/files/files.h"
#include "platform/files/installation.h"
#include "platform/scope_exit.h"
#include "userext/user_functions.h"

namespace kep {
namespace {

/// Sets the members that follow from keys without having one of their own.
void DeriveSettings(CEngine& engine) {
    CONTROL_STRUCT& control = engine.GetControl();
    control.SetUnit(control.unit);
    control.displayDigits = control.resultDigits;
    control.currentResultFileName = control.resultFileName;
    control.mapLaser = static_cast<std::uint16_t>(control.mapLaser);
    engine.GetLaser().delay = static_cast<std::uint16_t>(control.laserDelay);

    SheetSettings& sheet = engine.GetSheetSettings();
    const SheetSettings defaults;
    if (sheet.rowLetter.empty())
        sheet.rowLetter = defaults.rowLetter;
    if (sheet.columnLetter.empty())
        sheet.columnLetter = defaults.columnLetter;
    // The sheet goes on where the last session left it, until output places it anew.
    if (const auto cell = engine.GetDDEColRow(engine.GetDDEConv(Conversation::Sheet).item)) {
        engine.GetSheetPosition().column = cell->column;
        engine.GetSheetPosition().row = cell->row;
    }
}

/// The cell that the output has reached becomes the first data cell of the next session. The
/// settings are saved while a session goes on too, and it goes on as it was.
void RememberSheetPosition(CEngine& engine, Profile& profile) {
    CONV_STRUCT& link = engine.GetDDEConv(Conversation::Sheet);
    const SheetPosition& position = engine.GetSheetPosition();
    {
        const ScopedValue mode{engine.GetSheetSettings().mode, 0};
        const ScopedValue style{link.cellStyle, CellStyle::LetterNumber};
        link.item = engine.SetDDEColRow(position.column, position.row);
    }
    profile.WriteString("Link", "SheetItem", link.item);
}

}  // namespace

void ConfigFacet::OpenConfig() {
    CEngine& engine = Engine();
    engine.ReadLaserFocusPosProfile();
    engine.ReadLaserFocusAngleProfile();
    for (const SettingsSection& section : ConfigKeys(engine))
        section.Read(Installation::Current().Settings());
    DeriveSettings(engine);
    engine.ReadFeatureName();
    // The exit writes the file over with what is in use, so a damaged one lives on only in its
    // copy.
    std::string problem;
    const bool read = engine.TCPIPOpen(engine.GetPath(), problem) || problem.empty();
    KeepUnreadFileAside(engine.GetPath() / kNetworkFile, read, problem,
                        "The link keeps its default settings.");
}

bool ConfigFacet::SaveConfig() {
    std::string failure;
    return SaveConfig(failure);
}

bool ConfigFacet::SaveConfig(std::string& failure) {
    CEngine& engine = Engine();
    Profile& profile = Installation::Current().Settings();
    engine.WriteLaserFocusPosProfile();
    engine.WriteLaserFocusAngleProfile();
    for (const SettingsSection& section : ConfigKeys(engine))
        section.Write(profile);
    // After the table, so that the profile keeps the operator's own mode and cell style.
    if (engine.GetSheetSettings().append)
        RememberSheetPosition(engine, profile);
    engine.WriteFeatureName();
    const auto unsaved = [&failure](const std::filesystem::path& file) {
        failure = fmt::format("{}: {}", file.string(), FileErrorText(errno));
        return false;
    };
    if (!engine.TCPIPSave(engine.GetPath()))
        unsaved(engine.GetPath() / kNetworkFile);
    return (profile.Save() || unsaved(profile.File())) && failure.empty();
}

int ConfigFacet::GetUserCount(UserGroup group) const {
    switch (group) {
    case UserGroup::Features: return UserFeatureCount();
    case UserGroup::Measurements: return UserMeasureCount();
    case UserGroup::GetCommands: return UserGetCommandCount();
    case UserGroup::SendCommands: return UserSendCommandCount();
    case UserGroup::Outputs: return UserOutputCount();
    }
    return 0;
}

std::string ConfigFacet::GetUserNameA(UserGroup group, int index) const {
    std::array<char, kUserNameSize> name{};
    switch (group) {
    case UserGroup::Features: UserFeatureName(index, name); break;
    case UserGroup::Measurements: UserMeasureName(index, name); break;
    case UserGroup::GetCommands: UserGetCommandName(index, name); break;
    case UserGroup::SendCommands: UserSendCommandName(index, name); break;
    case UserGroup::Outputs: UserOutputName(index, name); break;
    }
    return name.data();
}

}  // namespace kep
