#include "devbase/laser/laser.h"

#include <random>
#include <string_view>

#include "devbase/util/constants.h"
#include "platform/archive/archive_file.h"
#include "platform/files/paths.h"

namespace kep {
namespace {

constexpr std::string_view kSettingsFile = "laser.pst";

// The field that an index names, as const as the settings; or null.

template <class Settings>
auto FieldOf(Settings& settings, LaserInteger which) -> decltype(&settings.sign) {
    switch (which) {
    case LaserInteger::Sign: return &settings.sign;
    case LaserInteger::Power: return &settings.power;
    case LaserInteger::FinePower: return &settings.finePower;
    case LaserInteger::Frequency: return &settings.frequency;
    case LaserInteger::Rate: return &settings.rate;
    case LaserInteger::Option: return &settings.option;
    }
    return nullptr;
}

template <class Settings>
auto FieldOf(Settings& settings, LaserReal which) -> decltype(&settings.scale) {
    switch (which) {
    case LaserReal::Scale: return &settings.scale;
    case LaserReal::Bias: return &settings.bias;
    }
    return nullptr;
}

template <class T>
std::optional<T> ValueOf(const T* field) {
    return field ? std::optional{*field} : std::nullopt;
}

template <class T>
bool Store(T* field, T value) {
    if (field)
        *field = value;
    return true;
}

}  // namespace

double UnitsPerInch(LaserUnit unit) {
    switch (unit) {
    case LaserUnit::Millimetre: return kMmPerInch;
    case LaserUnit::Micron: return kMicronsPerInch;
    default: return 1.0;
    }
}

bool CLaser::Init(int value, bool enable) {
    m_initValue = value;
    m_enabled = enable;
    return true;
}

bool CLaser::Create(ViewWindow* parent) {
    m_window = parent;
    return true;
}

double CLaser::Read(int /*samples*/) {
    thread_local std::minstd_rand noise;
    return std::uniform_real_distribution{10.0, 11.0}(noise);
}

std::optional<int> CLaser::Get(LaserInteger which) const {
    return ValueOf(FieldOf(m_settings, which));
}

std::optional<double> CLaser::Get(LaserReal which) const {
    return ValueOf(FieldOf(m_settings, which));
}

bool CLaser::Set(LaserInteger which, int value) {
    return Store(FieldOf(m_settings, which), value);
}

bool CLaser::Set(LaserReal which, double value) {
    return Store(FieldOf(m_settings, which), value);
}

void CLaser::Settings::Serialize(Archive& ar) {
    const int version = ar.Exchange<std::uint16_t>(2);
    ar(sign, scale, bias, power, finePower, frequency);
    if (version >= 2)
        ar(activeLens, driverWords, option, lensTables.front().words, lensTables.front().values);
}

bool CLaser::OpenSetting() {
    const LoadResult result = LoadRecord(RealPath(kSettingsFile, m_workingPath), m_settings);
    if (result == LoadResult::Missing)
        m_settingsMissing = true;
    return result == LoadResult::Loaded;
}

bool CLaser::SaveSetting() {
    return SaveRecord(RealPath(kSettingsFile, m_workingPath), m_settings);
}

}  // namespace kep
