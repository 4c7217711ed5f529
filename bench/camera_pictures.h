// The photographs that the vision benchmarks also run on: those of the folder that
// $KEP_CAMERA_PICTURES names, when it names one, in colour as the camera delivers them and as the
// grey of their green bytes, which the steps search and count by.
#pragma once

#include <opencv2/core.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/picture/lead_image.h"

namespace kep {

struct CameraPicture {
    std::string name;  ///< the file's, without its extension
    Picture picture;
    cv::Mat greens;
};

/// In the order of their names; none when the folder is not named or holds no picture.
inline std::vector<CameraPicture> CameraPictures() {
    std::vector<CameraPicture> pictures;
    const char* folder = std::getenv("KEP_CAMERA_PICTURES");
    if (!folder || !std::filesystem::is_directory(folder))
        return pictures;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator{folder})
        files.push_back(entry.path());
    std::ranges::sort(files);
    for (const auto& file : files) {
        CLeadImage image;
        if (!image.Open(file, 24))
            continue;
        const Picture& picture = image.GetPicture();
        cv::Mat greens{cv::Size{picture.Width(), picture.Height()}, CV_8U};
        for (int y = 0; y < picture.Height(); ++y) {
            const auto row = picture.Row(y);
            for (int x = 0; x < picture.Width(); ++x)
                greens.at<std::uint8_t>(y, x) = row[static_cast<std::size_t>(3 * x + 1)];
        }
        pictures.push_back({file.stem().string(), picture, greens});
    }
    return pictures;
}

}  // namespace kep
