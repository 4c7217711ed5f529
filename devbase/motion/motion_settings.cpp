/*
 * Turns the numbers of settings, parameters and strings into fields of the controller and its lens
 * table. Lookup templates answer a pointer to the field or null, and since they take const and
 * non-const objects alike, getters and setters share one mapping. What is computed, limited or has
 * side effects is handled in the switches after the lookup. Reading an unknown number gives 0 or
 * an empty string, and writing one does nothing.
 */
#include "devbase/motion/motion_settings.h"

#include <algorithm>
#include <cstdint>

#include "devbase/motion/motion.h"

namespace kep {
namespace {

// Each of these three finds the field of the lens table that a number addresses, or null. The
// field is as const as the zoom.

template <class Zoom>
auto LensType(Zoom& zoom, MotionSetting setting) {
    // Setting 103 gives lens 3. Only the upper bound is tested here: a number below 100 gives a
    // negative index, and GetLens has to answer null for it.
    const int index = static_cast<int>(setting) - kFirstLensTypeSetting;
    auto* lens = index < kLensesPerBlock ? zoom.GetLens(index) : nullptr;
    return lens ? &lens->setting : nullptr;
}

template <class Zoom>
auto LensLight(Zoom& zoom, MotionSetting setting) {
    const int index = static_cast<int>(setting) - kFirstLensLightSetting;
    // Setting 1053 gives index 53, hence lens 2 and slot 3. The test for a negative index is
    // needed because division rounds towards zero: -1 / 25 is 0 and would pass for lens 0 with a
    // slot before its array.
    const bool inBlock = index >= 0 && setting < MotionSetting::AnalogLaser;
    auto* lens = inBlock ? zoom.GetLens(index / kLightsPerLens) : nullptr;
    return lens ? &lens->lightLevels[index % kLightsPerLens] : nullptr;
}

// The return type is spelled out because the plain `nullptr` returns and the field pointers would
// otherwise deduce different types.
template <class Zoom>
auto LensValue(Zoom& zoom, MotionParameter parameter) -> decltype(&zoom.GetLens(0)->pixelX) {
    // Works because each block starts at a multiple of 25: parameter 228 splits into lens 3 and
    // block 225, the Y offset. A new block must keep to this. Numbers outside the blocks, such as
    // 41, leave a remainder-free part that matches no case and end as null.
    const int index = static_cast<int>(parameter) % kLensesPerBlock;
    auto* lens = zoom.GetLens(index);
    if (!lens)
        return nullptr;
    switch (MotionParameter{static_cast<int>(parameter) - index}) {
        using enum MotionParameter;
    case LensTargetX: return &lens->target[kAxisX];
    case LensTargetY: return &lens->target[kAxisY];
    case LensTargetZ: return &lens->target[kAxisZ];
    case LensOffsetX: return &lens->offset[kAxisX];
    case LensOffsetY: return &lens->offset[kAxisY];
    case LensOffsetZ: return &lens->offset[kAxisZ];
    case LensPixelX: return &lens->pixelX;
    case LensPixelY: return &lens->pixelY;
    case LensFactorX: return &lens->factorX;
    case LensFactorY: return &lens->factorY;
    default: return nullptr;
    }
}

}  // namespace

// Covers the settings that are plain 32-bit fields, read and written without conversion or check.
// The lens types come last, as the fallback for numbers not named here.
template <class Self>
auto CMotion::StoredSetting(Self& self, MotionSetting setting) -> decltype(&self.m_zoomType) {
    switch (setting) {
    case MotionSetting::Options: return &self.m_config.options;
    case MotionSetting::AnyAxisScale: return &self.m_config.anyAxisScale;
    case MotionSetting::DriverWord4: return &self.m_config.word4;
    case MotionSetting::InterfacePort: return &self.m_config.interfacePort;
    case MotionSetting::DriverWord6: return &self.m_config.word6;
    case MotionSetting::DriverWord7: return &self.m_config.word7;
    case MotionSetting::DriverWord9: return &self.m_config.word9;
    case MotionSetting::DriverWord10: return &self.m_config.word10;
    case MotionSetting::Joystick: return &self.m_config.joystick;
    case MotionSetting::LightType: return &self.m_lights.type;
    case MotionSetting::LightOptions: return &self.m_lights.options;
    case MotionSetting::ZoomType: return &self.m_zoomType;
    default: return LensType(self.m_zoom, setting);
    }
}

// The lookups run first; the switch answers what is computed, fixed or not of the stored field's
// type.
int CMotion::GetSetting(MotionSetting setting) const {
    constexpr int kRawNumbers = 2;
    if (const std::int32_t* stored = StoredSetting(*this, setting))
        return *stored;
    if (const std::uint16_t* level = LensLight(m_zoom, setting))
        return *level;
    switch (setting) {
    case MotionSetting::AxisCount: return m_config.axisCount;
    case MotionSetting::ErrorMap: return m_mapSwitch;
    case MotionSetting::AccelUnit: return kRawNumbers;
    case MotionSetting::ZoomHoming: return m_zoomHoming;
    case MotionSetting::LightFeatures: return kQuadrantLight;
    case MotionSetting::MapIsGrid: return !IsMapPerAxis();
    case MotionSetting::MapZCount: return GetMapZCount();
    case MotionSetting::ZoomEnabled: return m_zoomEnabled;
    case MotionSetting::ReferenceLens: return m_zoom.GetReference();
    default: return 0;
    }
}

void CMotion::SetSetting(MotionSetting setting, int value) {
    if (std::int32_t* stored = StoredSetting(*this, setting))
        *stored = value;
    // Levels are 16 bits wide and larger values wrap: 65537 is stored as 1.
    if (std::uint16_t* level = LensLight(m_zoom, setting))
        *level = static_cast<std::uint16_t>(value);
    switch (setting) {
    // Wider than the limits applied when the profile is read, which hold the count to 2 or 3.
    case MotionSetting::AxisCount: m_config.axisCount = std::clamp(value, 0, kMaxAxes); break;
    case MotionSetting::ErrorMap: m_mapSwitch = value; break;
    case MotionSetting::ZoomHoming: m_zoomHoming = value != 0; break;
    case MotionSetting::ZoomMovesOn: m_zoomMoves = true; break;
    case MotionSetting::ZoomMovesOff: m_zoomMoves = false; break;
    case MotionSetting::ReferenceLens: m_zoom.SetReference(value); break;
    // Storing the number alone would not reach the lens table, so the zoom is initialised again
    // with its switch on for a positive value and off otherwise.
    case MotionSetting::ZoomEnabled:
        m_zoomEnabled = value;
        m_zoom.Initialize(0, value > 0 ? kZoomSwitchOn : kZoomSwitchOff, ZoomDriveKind::Stepper,
                          true);
        break;
    default: break;
    }
}

double CMotion::GetParameter(MotionParameter parameter) const {
    if (parameter == MotionParameter::DriverValue4)
        return m_config.value4;
    // An unknown parameter and a lens missing from the table both read as 0.0, so the caller
    // cannot tell them from a stored zero.
    const double* value = LensValue(m_zoom, parameter);
    return value ? *value : 0.0;
}

void CMotion::SetParameter(MotionParameter parameter, double value) {
    if (parameter == MotionParameter::DriverValue4)
        m_config.value4 = value;
    else if (double* stored = LensValue(m_zoom, parameter))
        *stored = value;
}

std::string CMotion::GetString(MotionString string) const {
    if (string == MotionString::DriverText)
        return m_config.text;
    if (string == MotionString::ZoomFileName)
        return m_zoomFileName;
    // Looks up with `find`, since indexing the map would insert an empty name and is not possible
    // in a const method.
    const auto name = m_controlNames.find(string);
    return name != m_controlNames.end() ? name->second : std::string{};
}

// Control names start at 501; a lower number that is neither of the two named strings is dropped.
void CMotion::SetString(MotionString string, const std::string& value) {
    if (string == MotionString::DriverText)
        m_config.text = value;
    else if (string == MotionString::ZoomFileName)
        m_zoomFileName = value;
    else if (string >= ControlName(0))
        m_controlNames[string] = value;
}

}  // namespace kep
