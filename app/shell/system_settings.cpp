#include "app/shell/system_settings.h"

#include <fmt/format.h>

#include <algorithm>
#include <ranges>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/shell/settings_keys.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace kep {
namespace {

constexpr double kWidestStandardScreen = 1.5;

struct ScreenRow {
    int leastWidth;
    ScreenClass screenClass;
    bool large;
};

constexpr ScreenRow kStandardScreens[] = {
    {1600, ScreenClass::Standard1600, true},
    {1280, ScreenClass::Standard1280, true},
    {1024, ScreenClass::Standard1024, false},
};

constexpr ScreenRow kWideScreens[] = {
    {2560, ScreenClass::Wide2560, true},  {1920, ScreenClass::Wide1920, true},
    {1680, ScreenClass::Wide1680, true},  {1440, ScreenClass::Wide1440, false},
    {1280, ScreenClass::Wide1280, false},
};

std::string LensKey(int index) {
    return fmt::format("Calibration{}", index + 1);
}

/// The lens's name, then its pixel sizes in X and Y as numbers that stand whole.
bool HoldsPixelSizes(std::string_view entry) {
    std::vector<std::string> fields = Split(ReplaceAll(Trim(entry), "\t", " "), ' ');
    std::erase(fields, "");
    return fields.size() == 3 && ParseDouble(fields[1]) && ParseDouble(fields[2]);
}

/// "Name 0.0052 0.0051". A lens whose sizes cannot be read is uncalibrated.
LensCalibration ParseLens(std::string_view entry, int index) {
    LensCalibration lens{fmt::format("Cal{}", index + 1), kUncalibratedPixel, kUncalibratedPixel};
    const std::string trimmed = Trim(entry);
    std::string_view rest = trimmed;
    if (rest.empty())
        return lens;
    lens.name = rest.substr(0, rest.find_first_of(kBlanks));
    rest.remove_prefix(lens.name.size());
    const auto x = TakeDouble(rest);
    const auto y = TakeDouble(rest);
    if (x && y) {
        lens.pixelX = *x;
        lens.pixelY = *y;
    }
    return lens;
}

/// The name is written as one word, or it would be read back as the sizes.
std::string FormatLens(const LensCalibration& lens, int index) {
    std::string name = Trim(lens.name);
    std::ranges::replace_if(
        name, [](char c) { return kBlanks.find(c) != kBlanks.npos; }, '_');
    // Twelve decimals of an inch, so that the ten decimals of a millimetre shown read as typed.
    return fmt::format("{} {:.12f} {:.12f}", name.empty() ? ParseLens({}, index).name : name,
                       lens.pixelX, lens.pixelY);
}

}  // namespace

CSystemSettings::CSystemSettings(int modelNumber, int systemTypeCode)
    : model{modelNumber}, typeCode{systemTypeCode} {
    LoadSettings(Profile{{}});
}

void CSystemSettings::LoadSettings(const Profile& profile) {
    SettingsKeys{*this}.Read(profile);
    moveThread = false;

    const std::pair<const char*, int*> kWords[] = {{"CurLens", &optics.curLens},
                                                   {"TotalLens", &optics.totalLens},
                                                   {"CurObjective", &optics.curObjective}};
    for (const auto& [key, word] : kWords) {
        const int read = *word;
        *word = static_cast<std::uint16_t>(*word);
        if (word == &optics.totalLens)
            *word = std::clamp(*word, 1, kLensTableSize);
        if (*word != read)
            profile.NoteUnread("Optics", key, profile.GetString("Optics", key),
                               fmt::to_string(*word));
    }
    for (int index = 0; index < kLensTableSize; ++index) {
        const std::string entry = profile.GetString("Optics", LensKey(index));
        const LensCalibration& lens = optics.lenses[index] = ParseLens(entry, index);
        if (!Trim(entry).empty() && !HoldsPixelSizes(entry))
            profile.NoteUnread("Optics", LensKey(index), entry,
                               fmt::format("{} {} {}", lens.name, lens.pixelX, lens.pixelY));
    }

    if (!IsModelSeries3() && !IsModelSeries4())
        zoom.type = zoom.drive = zoom.focus = 0;

    passwords.master.verifier = profile.GetString("System", "MasterPassword");
    passwords.operatorOpen = !passwords.forOperator.IsSet();
    passwords.supervisorOpen = !passwords.forSupervisor.IsSet();
}

void CSystemSettings::SaveSettings(Profile& profile) {
    general.init = true;
    for (StoredPassword* password :
         {&passwords.forOperator, &passwords.forSupervisor, &passwords.master})
        password->Upgrade();

    SettingsKeys{*this}.Write(profile);
    for (int index = 0; index < kLensTableSize; ++index)
        profile.WriteString("Optics", LensKey(index), FormatLens(optics.lenses[index], index));
    if (passwords.master.IsSet())
        profile.WriteString("System", "MasterPassword", passwords.master.verifier);
}

void CSystemSettings::SaveLinearMap(Profile& profile) {
    SettingsKeys{*this}.WriteLinearMaps(profile);
}

bool CSystemSettings::ClassifyScreen(Size screen) {
    const bool wide = screen.width > kWidestStandardScreen * screen.height;
    const auto rows = wide ? std::span<const ScreenRow>{kWideScreens} : kStandardScreens;
    const auto row = std::ranges::find_if(
        rows, [&](const ScreenRow& each) { return screen.width >= each.leastWidth; });
    if (row == rows.end())
        return false;
    general.screenRes = row->screenClass;
    largeScreen = row->large;
    wideScreen = wide;
    return true;
}

}  // namespace kep
