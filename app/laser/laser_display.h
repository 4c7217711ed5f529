// How the laser scans are shown: one set of choices for every laser view and the pages that set
// them, kept for the program's life.
#pragma once

namespace kep {

enum class LaserShowMode { Profile = 0, AllScans = 1 };
/// What the markers over a profile measure.
enum class LaserMeasuring { WidthAndHeight = 0, TwoSegments = 2, ThreeSegments = 3 };
enum class ProfileStyle { Dots = 0, Curve = 1 };
enum class AreaStyle { HeightImage = 0, Lines = 1, Surface = 2 };

struct LaserDisplaySettings {
    LaserShowMode showMode = LaserShowMode::Profile;
    LaserMeasuring measuring = LaserMeasuring::WidthAndHeight;
    int currentLine = 0;
    ProfileStyle profileStyle = ProfileStyle::Dots;
    AreaStyle areaStyle = AreaStyle::HeightImage;
    bool invertProfile = false;
    bool invertHeight = false;
    bool showGrid = false;
    bool keepScalingOnZoom = false;
    bool colourSurface = false;
    /// Of the heights in the 3-D graph; the scale commands only multiply it.
    double heightScale = 1.0;
};

LaserDisplaySettings& LaserDisplay();

}  // namespace kep
