// Finds both edges of a stripe, and measures the distance between two sets of points.
//
// For this finder the record's polarity says what the stripe is like: `Polarity::Any` darker than
// its surroundings, every other value brighter.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "engine/tools/finders/straight/line_edge_finder.h"

namespace kep {

inline constexpr Polarity kDarkStripe = Polarity::Any;
inline constexpr Polarity kBrightStripe = Polarity::Rising;

/// Along the scan direction.
enum class StripeEdge { First, Second };

class CLinewidthEdgeFinder : public CLineEdgeFinder {
public:
    using CLineEdgeFinder::CLineEdgeFinder;

    /// Scans every line both ways for the edge at which it enters the stripe, and clears each set
    /// of outliers. Either set may end up empty.
    void FindEdges();

    void SetEdgePoints(StripeEdge edge, std::vector<EdgeStruct> points) {
        GetEdges(edge) = std::move(points);
    }
    std::vector<EdgeStruct>& GetEdges(StripeEdge edge) {
        return edge == StripeEdge::First ? m_first : m_second;
    }
    const std::vector<EdgeStruct>& GetEdges(StripeEdge edge) const {
        return edge == StripeEdge::First ? m_first : m_second;
    }
    int GetEdgeTotal(StripeEdge edge) const { return static_cast<int>(GetEdges(edge).size()); }
    EdgeStruct GetEdge(StripeEdge edge, int index) const { return GetEdges(edge)[index]; }
    /// Empties both sets and the record.
    void FreePointSets();
    /// Turns both sets from pixels into lengths.
    void ScaleEdgePoints();

    // The widths are distances of each set's points from the line through the other set. The record
    // gets both sets, and as its centre the stripe's middle or the point of the extreme. When a set
    // has only one point, the average and the largest width are the distance of the first points.

    std::optional<double> CalcAverageWidth();
    std::optional<double> CalcMaxWidth();
    std::optional<double> CalcMinWidth();
    /// Where the last width lies on an edge: its mean position, or that edge's extreme point.
    EdgeStruct GetWidthPosition(StripeEdge edge) const {
        return edge == StripeEdge::First ? m_firstPosition : m_secondPosition;
    }

    void Teach(const TeachSwitches& switches);
    /// The direction across the stripe under the tool, looked for as far as the record's first
    /// result reaches. On the way the record is turned and sized to the narrowest crossing.
    std::optional<double> FindDirection();
    /// Searches first when both sets are empty.
    Point GetCenter();

private:
    struct StripeLines {
        EdgeLine first;
        EdgeLine second;
    };
    enum class Extreme { Narrowest, Widest };

    void ScanEdge(std::vector<EdgeStruct>& points, double direction);
    bool HasSinglePointSet() const;
    double WidthOfFirstPoints();
    std::optional<StripeLines> FitBothEdges();
    std::optional<double> CalcExtremeWidth(Extreme extreme);
    bool TurnToNarrowestCrossing();
    std::optional<EdgeContrast> SurveyStripe();

    std::vector<EdgeStruct> m_first;
    std::vector<EdgeStruct> m_second;
    EdgeStruct m_firstPosition;
    EdgeStruct m_secondPosition;
};

}  // namespace kep
