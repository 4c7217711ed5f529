// Where a position step's point lies in its frame, and where it should lie, as the operator sees
// them: x and y, or radius and degrees where the step is polar.
#pragma once

#include <array>
#include <string>

#include "app/measpages/result_rows.h"

namespace kep {

class CEngine;
class CFeature;
struct CItem;

class PlanePosition {
public:
    /// The step's basic position, and where its first source lies in the step's frame.
    void Load(CEngine& engine, const CFeature& feature, const CItem& step, int digits) {
        Load(engine, feature, step, digits, {digits, digits});
    }
    /// With the basic coordinates at digits of their own.
    void Load(CEngine& engine, const CFeature& feature, const CItem& step, int digits,
              std::array<int, 2> basicDigits);
    /// The measured point again, after its frame changed.
    void ShowMeasured(CEngine& engine, const CItem& step, int digits);
    /// The typed basic position into the step, as taught and as in force. Either coordinate
    /// edited moves the point; a point not edited stays exact.
    void Store(CItem& step);

    /// Whether a typed position has been stored.
    bool Moved() const { return m_moved; }

    /// Measured less basic, of each coordinate as the two are shown now.
    double Deviation(int axis) const;

    bool polar = false;
    double factor = 1;  ///< display units per inch
    std::array<TypedNumber, 2> nominal;
    std::array<std::string, 2> measured;

private:
    bool m_moved = false;

    /// The two coordinates of a point as shown: x and y, or radius and degrees.
    std::array<double, 2> Shown(double x, double y) const;
};

}  // namespace kep
