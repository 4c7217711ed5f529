// The stone camera of the program: the active circle tool, run on the engine's camera.
#pragma once

#include "engine/geometry/stones/stone_gauge.h"

namespace kep {

class CEngine;

class ToolStoneCamera : public StoneCamera {
public:
    explicit ToolStoneCamera(CEngine& engine) : m_engine{engine} {}

    std::optional<OutlineRun> Run(CircleFit fit) override;
    double PixelSizeX() const override;
    void Snap() override;

private:
    CEngine& m_engine;
};

}  // namespace kep
