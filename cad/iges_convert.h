// Reads the points, lines, circles and arcs of an IGES file in its fixed 80-column form. Other
// entities, and transformation matrices, are passed over.
#pragma once

#include <map>
#include <string_view>

#include "cad/text_convert.h"

namespace kep {

class CIGESConvert : public CTextConvert {
public:
    bool Import() override;

private:
    bool HandleSectionEntry(std::string_view line);
    void HandleSectionData(std::string_view line, double scale);

    /// The figure whose parameters start at each sequence number, as an index into the list.
    std::map<int, std::size_t> m_figures;
};

}  // namespace kep
