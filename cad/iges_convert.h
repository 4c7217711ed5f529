// Reads the points, lines, circles and arcs of an IGES file in its fixed 80-column form, in any
// unit of the standard and at the model's scale, each moved by the transformation matrices it
// refers to. Other entities, and curves in the parameter space of a surface, are passed over.
#pragma once

#include <array>
#include <map>
#include <set>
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

    /// A curve on a surface, or a composite curve: what its parameters name is read from them.
    struct CurveEntry {
        int type = 0;
        int entry = 0;
    };

    bool HandleSectionEntry(std::string_view line);
    void HandleSectionData(std::string_view line, double scale);
    void ReadCurveNames(const CurveEntry& curve, std::string_view record);
    /// Moves every figure that refers to a matrix to where the drawing puts it, and drops those
    /// that are a surface's parameter-space images.
    void PlaceFigures();
    /// The entries of the figures that the curves on surfaces name as their images in the
    /// surfaces' parameter space, with the members of the composite curves among them.
    std::set<int> ParameterSpaceImages() const;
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
    /// Each figure's place in m_placements, by the sequence number of its entry.
    std::map<int, std::size_t> m_entryFigures;
    /// The curves whose parameters start at each sequence number.
    std::map<int, CurveEntry> m_curveParameters;
    /// The entries that a composite curve is made of, by its entry.
    std::map<int, std::vector<int>> m_compositeMembers;
    /// The entries that curves on surfaces name as their parameter-space images.
    std::vector<int> m_namedImages;
};

}  // namespace kep
