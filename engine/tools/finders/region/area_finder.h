// Counts the pixels of a rectangle, a disc or a ring by their grey value.
//
// The record's sizes are half the rectangle's extents; size y is the outer and size x the inner
// radius. Its fixed and relative thresholds are the lower and upper limit of a band of grey values.
// Pixels beyond the image count for nothing.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "engine/tools/finders/edge_finder.h"

namespace kep {

/// What the area tool measures instead of an area; kept in the same bits, after the `AreaShape`s.
enum class AreaMode { Histogram = 3, Count = 4 };

/// Rectangles that together cover the record's shape, each pixel once.
std::vector<Rect> AreaPieces(const CTool& tool, AreaShape shape);

/// Leaves out what lies beyond the image.
void ForEachPixelIn(std::span<const Rect> pieces, Size image, auto visit) {
    for (const Rect& piece : pieces) {
        const Rect seen = piece.Intersected(Rect::Of(image));
        for (int y = seen.top; y < seen.bottom; ++y) {
            for (int x = seen.left; x < seen.right; ++x)
                visit(Point{x, y});
        }
    }
}

struct GreyRange {
    int lowest = 0;
    int highest = 0;
    int mostFrequent = 0;  ///< The highest is not eligible.
};

class CAreaFinder : public CEdgeFinder {
public:
    using Histogram = std::array<int, 256>;

    using CEdgeFinder::CEdgeFinder;

    /// Counts the pixels within the band, or with a polarity those outside it, and makes their
    /// centroid the record's centre. With the expected flag the automatic threshold stands in for
    /// the nearer of the band's limits.
    double MeasureArea();
    double GetArea() const { return m_area; }

    /// Of the rectangle, whatever the shape. False when it holds fewer than two grey values.
    bool CalcHistogram();
    const Histogram& GetHistogram() const { return m_histogram; }
    GreyRange GetGreyRange() const { return m_range; }

    /// The grey level that best parts a fresh histogram in two, by Otsu's method.
    std::optional<int> FindOtsuThreshold();
    /// Makes that level the record's threshold and the band's lower limit.
    bool TeachThreshold();

private:
    template <class Visit>
    void ForEachPixel(AreaShape shape, Visit visit) const;

    double m_area = 0.0;
    Histogram m_histogram{};
    GreyRange m_range;
};

}  // namespace kep
