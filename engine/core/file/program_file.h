// The head of a part-program file: the machine settings that the program was taught with, and what
// is recorded about it. The position groups and the program's collections follow it.
//
//     version  added
//     2        header values as a list of any length
//     3        the stage position of each result
//     4        gamma, exposure and gains; the image size
//     5        a fifth list of variables
//     6        comment, picture and position groups
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "devbase/vision/dib.h"
#include "engine/core/machine/camera_settings.h"
#include "engine/core/units.h"

namespace kep {

class Archive;

/// What helps the operator to recognise a program. Both are empty in older files.
struct ProgramPreview {
    std::string comment;
    CDib picture;
};

struct ProgramHeader {
    static constexpr std::uint16_t kCurrentVersion = 6;

    /// Also tells the archive the version. Loading tells the operator of a file that is no part
    /// program, and leaves the members that an older file lacks as they are.
    void Serialize(Archive& archive);

    bool HasImageSize() const;
    bool HasPositionGroups() const;

    std::uint16_t version = kCurrentVersion;
    LengthUnit unit = LengthUnit::Inch;
    double pixelX = 0.0;
    double pixelY = 0.0;
    VIDEO_STRUCT video;
    Size imageSize;  ///< that the program's tools were placed for
    std::string created;
    std::string modified;
    std::vector<std::string> values;  ///< of the run header
    ProgramPreview preview;
};

}  // namespace kep
