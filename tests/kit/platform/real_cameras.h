// The lenses and sensors that accuracy is judged with: a picture without blur and noise flatters
// every edge finder.
#pragma once

namespace kep {

/// A lens's blur (the standard deviation of its spot, in pixels) and a sensor's noise (in grey
/// levels), as real cameras have them.
struct LensAndSensor {
    double blur = 0.0;
    double noise = 0.0;
};

/// From a sharp lens on a quiet sensor to a soft lens on a noisy one.
inline constexpr LensAndSensor kRealCameras[] = {{0.7, 2.0}, {1.3, 5.0}, {2.0, 8.0}};

}  // namespace kep
