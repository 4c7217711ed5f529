// The system type codes that the main window tells apart.
#pragma once

namespace kep {

struct Edition {
    enum : int {
        Inspection = 1,
        ReadOutLink = 4,  ///< Sends its read-out to another program.
        Video = 7,
        MultiSensor = 9,
        ImageOnly = 10,
        Comparator = 12,
        WithoutCamera = 13,
        LaserOnly = 14,
        Probing = 15,
        ProbingVariant = 16,
        VerticalTabs = 17,
        VideoVariant = 18,
    };
};

/// These take their points from the stage or a probe, and offer no image tools.
constexpr bool MeasuresWithoutImage(int typeCode) {
    return typeCode == Edition::WithoutCamera || typeCode == Edition::Probing ||
           typeCode == Edition::ProbingVariant;
}

}  // namespace kep
