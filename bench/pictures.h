// Scenes for the benchmarks, drawn with the general vision library that they are measured
// against, and the same pictures as the camera delivers them.
#pragma once

#include <opencv2/imgproc.hpp>

#include "platform/drawing/picture.h"

namespace kep {

/// `count` bright discs of radius 4 to 21 at random places on a dark ground, the same each time.
inline cv::Mat DiscScene(int width, int height, int count) {
    cv::Mat scene{cv::Size{width, height}, CV_8U, cv::Scalar{20}};
    cv::RNG random{1};
    for (int i = 0; i < count; ++i)
        cv::circle(scene, {random.uniform(0, width), random.uniform(0, height)},
                   random.uniform(4, 22), 220, cv::FILLED, cv::LINE_AA);
    return scene;
}

/// A grey scene in colour, blue, green and red alike, as the camera delivers it.
inline Picture ColourPicture(const cv::Mat& grey) {
    Picture picture({grey.cols, grey.rows}, 24);
    for (int y = 0; y < grey.rows; ++y)
        cv::cvtColor(grey.row(y), cv::Mat{1, grey.cols, CV_8UC3, picture.Row(y).data()},
                     cv::COLOR_GRAY2BGR);
    return picture;
}

}  // namespace kep
