// The fields that mean the same in every geometric step. Each kind's view builds on this one.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "engine/core/records/step_view.h"
#include "engine/geometry/item_geometry.h"

namespace kep {

class FeatureStep : public StepView {
public:
    using StepView::StepView;

    /// The point or the centre, in machine coordinates.
    CDPoint Position() const { return Triple(Item().m_dPoint); }
    void SetPosition(const CDPoint& position) { SetTriple(Edit().m_dPoint, position); }

    /// The frame in which the step's settings are meant; empty for none.
    const std::string& FrameName() const { return Item().m_strRefName; }
    void SetFrameName(std::string name) { Edit().m_strRefName = std::move(name); }

protected:
    static CDPoint Triple(const std::array<double, 4>& values) {
        return {values[0], values[1], values[2]};
    }
    /// Keeps the fourth value.
    static void SetTriple(std::array<double, 4>& values, const CDPoint& to) {
        values = {to.x, to.y, to.z, values[3]};
    }
};

/// A step that is fitted to the points of its sources.
class FittedStep : public FeatureStep {
public:
    using FeatureStep::FeatureStep;

    /// Of the last calculation, up to the largest number that the field holds.
    int PointCount() const { return Item().m_wLight[0]; }
    void SetPointCount(std::size_t count) {
        constexpr std::size_t kMost = std::numeric_limits<std::uint16_t>::max();
        Edit().m_wLight[0] = static_cast<std::uint16_t>(std::min(count, kMost));
    }
};

}  // namespace kep
