// Reads the hits of an NC drill program as circles, each with its tool's size as the radius.
// Values are inches, or millimetres after G21 or M71, with two digits before an implied point
// and four after it. G93 moves the work origin that later hits are measured from.
#pragma once

#include "cad/text_convert.h"

namespace kep {

class CNCConvert : public CTextConvert {
public:
    bool Import() override;
};

}  // namespace kep
