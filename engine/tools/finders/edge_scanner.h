// Samples grey values along one scan line at a time, and locates the edges on it.
//
// The searches of all straight and round tools are loops over `SampleLine` and `FindEdge`.
#pragma once

#include "engine/tools/finders/edge_finder.h"
#include "engine/tools/finders/grey_profile.h"

#include <optional>
#include <span>
#include <vector>

namespace kep {

/// An edge on a scan line.
struct LineEdge {
    EdgeStruct position;
    double gradient = 0.0;
};

/// What an automatic teach learns of an edge.
struct EdgeContrast {
    int contrast = 0;
    Polarity polarity = Polarity::Any;
};

class CEdgeScanner : public CEdgeFinder {
public:
    using CEdgeFinder::CEdgeFinder;

    /// On, a line has one sample a pixel along its major axis. Off, twice its half-length.
    void SetStepMode(bool wholePixels) { m_wholePixelStep = wholePixels; }
    bool IfWholePixelStep() const { return m_wholePixelStep; }

    /// Samples and filters the line about `center`. A line that leaves the image is refused whole.
    bool SampleLine(Point center, double angle, int halfLength);
    /// As above, along the direction whose cosine and sine `heading` holds.
    bool SampleLine(Point center, EdgeStruct heading, int halfLength);
    /// Twice `halfCount` samples from `from` towards `to`, unclipped and unfiltered.
    void SampleSegment(Point from, Point to, int halfCount);

    /// The profile last sampled.
    const GreyProfile& GetProfile() const { return m_profile; }
    void FilterProfile() { m_profile.Filter(GetNoiseFilter()); }
    void CalcGradient(GradientOperator kind = GradientOperator::Smoothed) {
        m_profile.CalcGradient(kind);
    }

    /// The strongest edge of the record's polarity that reaches its fixed threshold. It becomes the
    /// only line edge and the record's centre, unless the record asks for multiple edges and
    /// `FindMultipEdges` decides otherwise.
    std::optional<EdgeStruct> FindEdge();
    /// Lists the edges whose gradient passes `threshold`. With a rank that counts edges, keeps only
    /// that one and makes it the record's centre; false when the line has too few.
    bool FindMultipEdges(double threshold);
    std::span<const LineEdge> GetLineEdges() const { return m_lineEdges; }
    /// How many samples along its line the last strongest edge lies.
    double GetEdgeOffset() const { return m_edgeOffset; }
    /// How far the picture's blur spreads the last strongest edge across itself: the variance, in
    /// squared pixel widths, with what the noise filter and the gradient spread left out. Noise can
    /// make it negative; none where the gradient about the edge is not a single hump.
    std::optional<double> GetEdgeBlur() const;
    /// Keeps the last strongest edge for `PlaceKeptEdges`.
    void KeepCentredEdge();
    /// Where each edge kept since the last call lies, in the order kept, by a window centred on it
    /// rather than on its steepest sample: one that ends at whole samples takes a sample more on
    /// one side of an edge that lies between two. `points` holds one place for each.
    void PlaceKeptEdges(std::span<EdgeStruct> points);

    /// The steepest gradient of a polarity; a magnitude for `Polarity::Any`.
    double GetPeakGradient(Polarity polarity) const;
    /// Samples a line and gives its steepest gradient, with its sign.
    std::optional<int> GetMaxGradient(Point center, double angle, int halfLength);
    /// How sharp the profile is.
    double GetFocusGradient();
    int GetProfileRange() const { return m_profile.Range(); }
    /// The bright bands of the profile, by the record's relative threshold.
    std::vector<BrightBand> FindBands(int width) const;

    /// The mean contrast across a line, `reach` pixels to either side: large along an edge.
    double GetLineContrast(Point center, int halfLength, int reach, double angle);
    /// The first pixel of an edge on the way to the border. This angle runs clockwise.
    std::optional<Point> FindRayEdge(Point from, double angle);

protected:
    /// The gradient at which a walk along a profile takes it that an edge begins.
    static constexpr double kEdgeOnset = 10.0;
    /// A taught threshold lies this many times below the gradient of its edge.
    static constexpr int kContrastPerThreshold = 4;

    EdgeStruct PositionOf(double sample) const { return m_lineStart + sample * m_step; }
    std::optional<EdgeStruct> ScanForEdge(Point center, double angle, int halfLength);
    /// The edge that the ranks `kRankDominant` and `kRankNearThreshold` choose; none for others.
    std::optional<EdgeStruct> ChooseByGradient(std::span<const LineEdge> edges) const;
    /// The mean of the record's points becomes its centre; false when it has none.
    bool CenterOnPoints();

    /// Tallies whether the lines of a tool cross a rising or a falling edge.
    class PolarityVote {
    public:
        static constexpr double kEveryLine = -1.0;

        /// The profile last sampled votes, unless it is no steeper than `weakest`.
        void Add(CEdgeScanner& scanner, double weakest = kEveryLine);
        /// The mean gradient of the lines that voted so; none when no line did.
        std::optional<int> ContrastOf(Polarity polarity) const;
        /// A tie counts as falling.
        std::optional<EdgeContrast> Winner() const;

    private:
        struct Tally {
            int lines = 0;
            double gradients = 0.0;
        };
        Tally m_rising;
        Tally m_falling;
    };

    GreyProfile m_profile;
    EdgeStruct m_lineStart;
    EdgeStruct m_step;

private:
    void ReadSamples(int count, int simulatedEdge);
    /// The samples of a line whose every pixel lies in `pixels`.
    template <class Pixels>
    void ReadInside(const Pixels& pixels, std::span<int> samples) const;
    std::optional<LineEdge> LocateStrongestEdge();

    bool m_wholePixelStep = true;
    double m_edgeOffset = 0.0;
    int m_edgePeak = 0;
    std::vector<LineEdge> m_lineEdges;
    struct KeptLine {
        EdgeStruct start;
        EdgeStruct step;
    };
    std::vector<PeakWindow> m_keptWindows;
    std::vector<KeptLine> m_keptLines;
};

}  // namespace kep
