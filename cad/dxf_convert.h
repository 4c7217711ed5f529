// DXF drawings, in and out. It reads the points, vertices, lines, circles and arcs of a text DXF
// file wherever they stand, in the drawing's own unit and its world coordinates, and passes over
// everything else; a block gives its figures where each insert places them. A binary DXF file is
// not read.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "cad/dxf_placement.h"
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
    /// How the vertices that follow a polyline are placed.
    struct Polyline {
        Coordinates normal{0, 0, 1};
        bool planar = true;  ///< its vertices lie in its own coordinate system
    };

    struct Block {
        Coordinates base{};
        std::vector<std::variant<CEntity, DxfInsert>> content;
    };

    bool Import(CadDataType destination);
    /// Keeps an insert in the block being read, or places its figures at once outside blocks.
    void Insert(const DxfInsert& insert);
    /// Puts the figures of the inserted block, and of the blocks it inserts, where they land.
    /// `open`: the blocks being placed, which a block within them cannot insert again.
    void Place(const DxfInsert& insert, const DxfPlacement& outer, std::set<std::string>& open);
    CEntity TakePlaced();
    /// Whether what is read now is taken: outside blocks, and in a block that an insert places.
    /// A dimension's block goes with its dimension, and a block that nothing places is named.
    bool TakesWhatIsRead();

    std::string m_nextEntity;  ///< the name that ended the entity before it
    bool m_ended = false;      ///< the file's EOF was read, so nothing of it was cut off
    /// Inserts called for more copies or figures than a drawing is read with.
    bool m_overflowed = false;
    std::size_t m_copies = 0;  ///< of blocks, that the inserts read so far called for
    /// Of the block being read, upper case; empty outside blocks.
    std::string m_block;
    bool m_blockNamed = false;
    /// The blocks that the drawing's inserts place, and those that its dimensions draw with.
    std::set<std::string> m_inserted;
    std::set<std::string> m_dimensionBlocks;
    std::optional<Polyline> m_polyline;
    /// The blocks read so far, by upper-case name, and the figures that inserts placed, in order.
    std::map<std::string, Block> m_blocks;
    std::deque<CEntity> m_placed;
    std::optional<DxfWriter> m_writer;
    std::filesystem::path m_outputFile;
};

/// The drawing's unit as its header states it in $INSUNITS (1 inches, 4 millimetres, 9 mils,
/// 13 micrometres, and the others of DXF), or nothing when the file does not say or says 0.
std::optional<int> DxfStatedUnits(const std::filesystem::path& file);

/// The system of measurement that a header states in $MEASUREMENT, for a drawing without a unit.
enum class DxfMeasurement { English = 0, Metric = 1 };
std::optional<DxfMeasurement> DxfStatedMeasurement(const std::filesystem::path& file);

}  // namespace kep
