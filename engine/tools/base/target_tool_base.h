// The base of the tools that look for a taught pattern, which may reach beyond the image.
#pragma once

#include "engine/tools/base/image_tool.h"

namespace kep {

class CTargetToolBase : public CImageToolFeature {
public:
    /// What the traits of a target tool say that it gives.
    static constexpr KindMask kGives{KindBit::Point};

    using CImageToolFeature::CImageToolFeature;

    bool IfInBound(const CTool&) const override { return true; }
};

}  // namespace kep
