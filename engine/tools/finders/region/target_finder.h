// Finds a round mark, a cross or a rectangle by trying its outline at every place of a grid.
//
// A place scores the mean of the grey values a pole's length outside the outline, less those as far
// inside: positive for a dark target, negative for a bright one. The record's interval is both the
// step along the outline and the step of the grid.
//
// Teaching stores the score at the record's position as its threshold. A search moves the record to
// the best place that passes the relative threshold of that score, and learns the new score. When
// there is none it leaves the record alone.
#pragma once

#include <functional>

#include "engine/tools/finders/edge_finder.h"

namespace kep {

/// Where the outside of an upright piece of outline lies.
enum class OutlineSide { Right = 0, Above = 1, Left = 2, Below = 3 };

class CTargetFinder : public CEdgeFinder {
public:
    using CEdgeFinder::CEdgeFinder;

    /// Where the searches look. The camera gets it as its region of interest.
    void SetSearchRect(const Rect& region);

    double GetCircleContrast(Point center, int radius);
    double GetEdgeContrast(Point center, int length, OutlineSide outside);

protected:
    using Score = std::function<double(Point center)>;

    Score CircleScore(int radius) const;
    void TeachScore(const Score& score);
    /// `margin` keeps the places so far from the search rectangle's sides.
    bool SearchBest(const Score& score, Size margin);
    /// The places of a grid with this step that lie in the image, as a rectangle of that grid.
    Rect PlacesWithin(Size margin, int step) const;

private:
    Rect m_searchRect;
};

/// The record's size y is the radius.
class CRoundTargetFinder : public CTargetFinder {
public:
    using CTargetFinder::CTargetFinder;

    void TeachTarget();
    bool SearchTarget();
    /// Every dark disc that scores half as well as the best, row by row, up to 400. Their positions
    /// become the record's edge points, and their number is the result.
    int FindTarget();
};

/// The record's sizes are half the extents along x and y. A cross's arms are two poles wide.
class CCrossTargetFinder : public CRoundTargetFinder {
public:
    using CRoundTargetFinder::CRoundTargetFinder;

    void TeachCross();
    bool SearchCross();
    void TeachRect();
    bool SearchRect();

private:
    Score CrossScore();
    Score RectScore();
    Size Margin() const { return {m_tool.m_wSizeX + 1, m_tool.m_wSizeY + 1}; }
};

}  // namespace kep
