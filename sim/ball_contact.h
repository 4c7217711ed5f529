// How far a ball reaches into a part: the test of a touch probe's contact.
#pragma once

#include "sim/part.h"

namespace kep {

struct BallCentre {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

/// The largest height by which some point of the ball lies below the top of the material under it:
/// 0 or more once the ball touches. The search is fine enough for a ball touching a wall to be
/// found within a millionth of its radius.
double Penetration(const Part& part, const BallCentre& ball, double radius);

}  // namespace kep
