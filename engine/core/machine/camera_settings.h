// How the live camera and its lenses are set.
#pragma once

#include <cstdint>
#include <string>

namespace kep {

class CVision;

/// The camera's adjustments. A part program stores those from `brightness` to `setting2`.
struct VIDEO_STRUCT {
    std::uint16_t camera = 0;
    std::uint16_t standard = 0;
    std::uint16_t input = 0;
    std::uint16_t brightness = 0;
    std::uint16_t contrast = 0;
    std::uint16_t saturation = 0;
    std::uint16_t hue = 0;
    std::uint16_t sharpness = 0;
    std::uint16_t gamma = 0;
    std::uint16_t exposure = 0;
    std::uint16_t monoGain = 0;
    std::uint16_t redGain = 0;
    std::uint16_t greenGain = 0;
    std::uint16_t blueGain = 0;
    std::uint16_t remember = 0;  ///< Bit 0: the camera is given these values at start-up.
    std::uint16_t setting2 = 0;
    std::uint16_t setting3 = 0;
    std::uint16_t setting4 = 0;
    std::uint16_t setting5 = 0;

    bool operator==(const VIDEO_STRUCT&) const = default;
};

/// Brings a camera that has just been opened to the remembered settings.
void ApplyVideoSettings(CVision& camera, const VIDEO_STRUCT& video, int overlayType);
/// Notes how the camera is adjusted now.
void ReadVideoSettings(const CVision& camera, VIDEO_STRUCT& video);

/// One step of the lens table. Pixel sizes are inches.
struct LENS_STRUCT {
    std::string name;
    double scale = 0.0;
    double pixelX = 0.0;
    double pixelY = 0.0;
};

inline constexpr int kLensTableSize = 50;

}  // namespace kep
