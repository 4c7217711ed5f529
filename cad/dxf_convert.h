// DXF drawings, in and out. It reads the points, vertices, lines, circles and arcs wherever they
// stand, in the drawing's own unit, and passes over everything else.
#pragma once

#include <optional>

#include "cad/dxf_writer.h"
#include "cad/text_convert.h"

namespace kep {

class CDXFConvert : public CTextConvert {
public:
    bool Import() override;
    bool Import1() override;

    /// The file is written, whole, by Close; an older one stays until then.
    bool OpenToWrite(const std::filesystem::path& file) override;
    bool Export() override;
    bool Close() override;

protected:
    /// The next complete figure, not yet named. Nothing at the end of the drawing.
    std::optional<CEntity> ReadEntity();

private:
    bool Import(CadDataType destination);

    std::string m_nextEntity;  ///< the name that ended the entity before it
    std::optional<DxfWriter> m_writer;
    std::filesystem::path m_outputFile;
};

}  // namespace kep
