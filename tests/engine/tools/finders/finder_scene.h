// A finder in front of a picture. Parts are described in pixels, y downwards.
#pragma once

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "devbase/util/constants.h"
#include "engine/tools/finders/finder_source.h"
#include "engine/tools/finders/tool.h"
#include "sim/renderer.h"

namespace kep {

inline constexpr Size kImage{640, 480};

template <class Finder>
struct Scene {
    explicit Scene(Picture picture) : source{FrameView{std::move(picture)}} {}
    explicit Scene(const Part& part, double blur = 0.0, double noise = 0.0, std::uint32_t seed = 0)
        : Scene{RenderInPixels(part, kImage, blur, noise, seed)} {}

    void Place(Point position, int sizeX, int sizeY, double direction = 0.0) {
        tool.SetPos(position);
        tool.SetSize(sizeX, sizeY);
        tool.m_dDirection = direction;
    }

    FinderSource source;
    Finder finder{source};
    CTool& tool = finder.GetTool();
};

inline Picture Blank() {
    return {kImage, 8, 128};
}

/// Upright bars from x to the right border, each over those before it.
inline Part Steps(std::initializer_list<std::pair<double, double>> xAndGrey) {
    Part part = Part{}.Plate({320, 240}, 2000, 2000).Shaded(30);
    for (const auto& [x, grey] : xAndGrey)
        part = part.Plate({x + 500, 240}, 1000, 2000).Shaded(grey);
    return part;
}

/// A picture of the part whose pixels are `ratio` times as high as they are wide. The part's origin
/// lies on the image centre, and its y points up.
inline Picture WithTallPixels(const Part& part, double ratio) {
    return Render(part, {.imageSize = kImage, .pixelWidth = 1.0, .pixelHeight = ratio}, {});
}

/// The same numbers on every run.
class Dice {
public:
    double Between(double low, double high) {
        return low + (high - low) * static_cast<double>(m_bits()) / std::mt19937::max();
    }

private:
    std::mt19937 m_bits;
};

/// The largest of many errors. It must keep a limit, and goes into the test's XML report.
class WorstError {
public:
    WorstError(std::string name, double limit) : m_name{std::move(name)}, m_limit{limit} {}
    ~WorstError() {
        testing::Test::RecordProperty(m_name, std::to_string(m_worst));
        EXPECT_LE(m_worst, m_limit) << m_name;
    }
    void Add(double error) {
        m_worst = std::isnan(error) ? HUGE_VAL : std::max(m_worst, std::abs(error));
    }

private:
    std::string m_name;
    double m_limit;
    double m_worst = 0.0;
};

inline testing::AssertionResult IsAt(EdgeStruct found, EdgeStruct truth, double tolerance) {
    return testing::AssertionResult{Distance(found, truth) <= tolerance}
           << "(" << found.x << ", " << found.y << ") for (" << truth.x << ", " << truth.y << ")";
}

}  // namespace kep
