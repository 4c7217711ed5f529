// A small laser scan whose every point is known.
#pragma once

#include <memory>

#include "engine/devices/laser_area.h"

namespace kep {

/// Two lines of three points, 0.1 mm apart along X, 0.5 mm apart in Y, in millimetres; the
/// heights rise by a quarter from point to point and from line to line.
inline CLaserArea Scanned() {
    CLaserArea area;
    area.SetDataType(1);
    area.SetGrid(0.1 / 25.4, 0.5 / 25.4);
    area.SetOrigin({1.0, 2.0, 0.0});
    for (int row = 0; row < 2; ++row) {
        auto line = std::make_unique<CLaserLine>();
        line->Create(3, LaserData::Points);
        line->SetUnit(1);
        line->SetSpacing(0.1 / 25.4);
        for (int k = 0; k < 3; ++k)
            line->Add((10 + k * 0.1) / 25.4, (20 + row * 0.5) / 25.4, 0.0, 0.25 * (k + row));
        area.Add(std::move(line));
    }
    return area;
}

}  // namespace kep
