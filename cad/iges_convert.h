// Reads the points, lines, circles and arcs of an IGES file in its fixed 80-column form, in any
// unit of the standard and at the model's scale, each moved by the transformation matrices it
// refers to. Other entities, and curves in the parameter space of a surface, are passed over.
#pragma once

#include <array>
#include <map>
#include <string_view>
#include <vector>

#include "cad/text_convert.h"

namespace kep {

class CIGESConvert : public CTextConvert {
public:
    bool Import() override;

    /// A rotation and a shift: the rows of the rotation, each with its shift last.
    using Matrix = std::array<std::array<double, 4>, 3>;

private:
    struct MatrixEntry {
        int parent = 0;  // the entry of the matrix applied after this one, or 0
        std::optional<Matrix> matrix;
    };

    bool HandleSectionEntry(std::string_view line);
    void HandleSectionData(std::string_view line, double scale);
    /// Moves every figure that refers to a matrix to where the drawing puts it.
    void PlaceFigures();
    std::optional<Matrix> MatrixOf(int entry) const;

    /// The figure whose parameters start at each sequence number, as an index into the list.
    std::map<int, std::size_t> m_figures;
    /// The matrix entry that each figure of this file refers to, or 0, from m_firstFigure on.
    std::vector<int> m_placements;
    std::size_t m_firstFigure = 0;
    /// The matrices by the sequence number of their entry.
    std::map<int, MatrixEntry> m_matrices;
    /// The matrix entry whose parameters start at each sequence number.
    std::map<int, int> m_matrixParameters;
};

}  // namespace kep
