// Reads the pads of an RS-274-X photoplot: a circle of the current round aperture at the end of
// each G01 block while G75 is in force. Flashes, arcs, macros and repeats are passed over.
#pragma once

#include <string_view>

#include "cad/text_convert.h"

namespace kep {

class CGerberConvert : public CTextConvert {
public:
    bool Import() override { return Import(GetDataType()); }
    bool Import1() override { return Import(CadDataType::RecordStore); }

private:
    bool Import(CadDataType destination);
    /// Counts a block that places something other than a pad.
    void PassOver(std::string_view block, bool padMade);

    int m_operation = 1;
    bool m_circular = false;  ///< G02 or G03 in force
    bool m_inRegion = false;
};

}  // namespace kep
