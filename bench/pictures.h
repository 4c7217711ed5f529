// Scenes for the benchmarks, drawn with the general vision library that they are measured
// against, and the same pictures as the camera delivers them.
#pragma once

#include <cmath>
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

/// A printed-circuit board under a camera: dark pads, traces and vias on a light, unevenly lit
/// ground, blurred by the lens by `blur` pixels and with the sensor's noise of `noise` grey levels.
inline cv::Mat BoardScene(int width, int height, double blur, double noise) {
    cv::Mat ground{cv::Size{width, height}, CV_32F};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            ground.at<float>(y, x) = static_cast<float>(
                200 - 25 * std::hypot(x - width / 2.0, y - height / 2.0) / width);
    }
    cv::RNG random{7};
    const int features = width * height / 2500;
    for (int i = 0; i < features; ++i) {
        const cv::Point at{random.uniform(0, width), random.uniform(0, height)};
        const double grey = random.uniform(30, 120);
        switch (i % 3) {
        case 0:
            cv::rectangle(ground,
                          cv::Rect{at, cv::Size{random.uniform(4, 30), random.uniform(4, 30)}},
                          grey, cv::FILLED);
            break;
        case 1:
            cv::line(ground, at, at + cv::Point{random.uniform(-80, 80), random.uniform(-80, 80)},
                     grey, random.uniform(2, 6));
            break;
        default:
            cv::circle(ground, at, random.uniform(3, 12), grey, cv::FILLED, cv::LINE_AA);
            cv::circle(ground, at, 2, 230, cv::FILLED);
            break;
        }
    }
    cv::GaussianBlur(ground, ground, {}, blur);
    cv::Mat grain{ground.size(), CV_32F};
    random.fill(grain, cv::RNG::NORMAL, 0, noise);
    cv::Mat scene;
    cv::Mat(ground + grain).convertTo(scene, CV_8U);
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
