// An initialised library, and images that are given back at the end of the test.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "grx/grx.h"

namespace kep {

class Grx : public testing::Test {
protected:
    Grx() { GRX_Initialize(); }
    ~Grx() override {
        GRX_Initialize();
        for (GRX_IMAGE* image : m_images)
            GRX_DestroyImageBuffer(image);
        GRX_Shutdown();
    }

    GRX_IMAGE* Keep(GRX_IMAGE* image) { return m_images.emplace_back(image); }

    /// Of `grey(x, y)`, y counting from the bottom.
    GRX_IMAGE* Paint(int width, int height, const std::function<int(int, int)>& grey) {
        GRX_IMAGE* image = Keep(GRX_CreateImageBuffer(width, height, &error));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                GRX_SetPixelColor(image, x, y, 0x010101 * grey(x, y));
        }
        return image;
    }

    int Grey(GRX_IMAGE* image, int x, int y) {
        return GRX_GetPixelColor(image, x, y, &error).green;
    }

    static std::vector<unsigned char> Pixels(const GRX_IMAGE* image) {
        return {image->bits, image->bits + (3 * image->width + 3) / 4 * 4 * image->height};
    }

    /// A texture that does not repeat.
    static int Noise(int x, int y) {
        return (x * x * 31U + y * y * 17U + x * y * 7U + x * 13U) * 2654435761U >> 24;
    }

    int error = -1;

private:
    std::vector<GRX_IMAGE*> m_images;
};

/// The score of the window whose lower left is (left, bottom), every sum taken as it is written:
/// the pattern's pixels every `step` rows and columns against the picture's under them.
template <class Picture, class Pattern>
double ScoreByTheSums(const Picture& picture, const Pattern& pattern, int width, int height,
                      int step, int left, int bottom) {
    std::vector<std::pair<double, double>> pairs;
    for (int i = 0; i < height; i += step) {
        for (int j = 0; j < width; j += step)
            pairs.emplace_back(picture(left + j, bottom + i), pattern(j, i));
    }
    double meanB = 0, meanP = 0;
    for (const auto& [b, p] : pairs) {
        meanB += b;
        meanP += p;
    }
    meanB /= static_cast<double>(pairs.size());
    meanP /= static_cast<double>(pairs.size());
    double sp = 0, sb = 0, sbp = 0;
    for (const auto& [b, p] : pairs) {
        sp += (p - meanP) * (p - meanP);
        sb += (b - meanB) * (b - meanB);
        sbp += (b - meanB) * (p - meanP);
    }
    const double d = std::sqrt(sp) * std::sqrt(sb);
    return std::abs(d) >= 1e-10 ? std::abs(sbp / d) : 0;
}

}  // namespace kep
