// Reads the hits of an NC drill program as circles, each with its tool's size as the radius.
// Values are taken as inches, with two digits before an implied point and four after it.
#pragma once

#include "cad/text_convert.h"

namespace kep {

class CNCConvert : public CTextConvert {
public:
    bool Import() override;
};

}  // namespace kep
