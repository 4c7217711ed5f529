// The root of the edge finders: the tool record that a search works on, and the picture it reads.
//
// A tool copies its record in with `SetTool`, searches, and copies `GetTool` back. Each search
// reads the frame that is current when it starts, and only that one. Angles that are passed as
// arguments are radians, counter-clockwise on the screen.
#pragma once

#include "engine/tools/finders/finder_source.h"
#include "engine/tools/finders/tool.h"

#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace kep {

class CEdgeFinder {
public:
    /// Without a source a finder sees no picture and serves only to fit given points.
    CEdgeFinder();
    /// The source must outlive the finder.
    explicit CEdgeFinder(const FinderSource& source);
    explicit CEdgeFinder(const FinderSource&&) = delete;

    /// The settings of a new finder.
    void Init();

    CTool& GetTool() { return m_tool; }
    const CTool& GetTool() const { return m_tool; }
    CTool& SetTool(const CTool& tool) { return m_tool = tool; }
    void ClearTool() { m_tool.Clear(); }
    void BackupTool() { m_backupTool = m_tool; }
    void RestoreTool() { m_tool = m_backupTool; }
    /// The points for the fitting operations, in place of those of a search.
    void SetPoints(std::vector<EdgeStruct> points) { m_tool.m_pEdge = std::move(points); }

    Polarity GetPolarity() const { return m_tool.GetPolarity(); }
    void SetPolarity(Polarity polarity) { m_tool.SetPolarity(polarity); }
    NoiseFilter GetNoiseFilter() const { return m_tool.GetNoiseFilter(); }
    CircleFit GetCircle() const { return m_tool.GetCircle(); }
    EdgeType GetEdgeType() const { return m_tool.GetEdgeType(); }
    FocusType GetFocusType() const { return m_tool.GetFocusType(); }
    bool GetScanSign() const { return m_tool.GetFlag(ToolFlag::ScanSign); }
    void SetScanSign(bool outwards) { m_tool.SetFlag(ToolFlag::ScanSign, outwards); }
    bool IfMultipEdge() const { return m_tool.GetFlag(ToolFlag::MultipEdge); }
    void EnableMultipEdge(bool on) { m_tool.SetFlag(ToolFlag::MultipEdge, on); }
    bool IfExpected() const { return m_tool.GetFlag(ToolFlag::Expected); }
    int GetFixThreshold() const { return m_tool.m_wFixThreshold; }
    void SetFixThreshold(int threshold);
    double GetOutlier() const { return m_tool.m_dOutlier; }
    BytePair GetRank() const { return m_tool.GetRank(); }

    /// A pixel's height over its width.
    void SetRatio(double ratio) { m_ratio = ratio; }
    void SetPixelSize(double x, double y) { m_pixelSize = {x, y}; }
    /// +1 or -1: how each machine axis lies against the image's.
    void SetSign(double x, double y) { m_axisSign = {x, y}; }

    /// The grey value `reach` pixels from `at` along `angle`, less the one as far the other way.
    int GetCrossContrast(Point at, int reach, double angle);

    /// Turns the record's points from pixels into lengths from the image centre, y upwards.
    void ScaleEdgePoints();

protected:
    /// Holds one frame for as long as it lives. Within another pin it keeps that pin's frame.
    class FramePin {
    public:
        explicit FramePin(CEdgeFinder& finder);
        /// Reads `reads` from a grey plane of the frame where the source keeps one.
        FramePin(CEdgeFinder& finder, const Rect& reads);
        FramePin(const FramePin&) = delete;
        FramePin& operator=(const FramePin&) = delete;
        ~FramePin();

    private:
        CEdgeFinder& m_finder;
    };

    // These five need a `FramePin`.
    const FrameView& Frame() const { return m_frame; }
    /// Null unless the outermost pin named what it reads, and the source has a plane of it.
    const GreyCopy* Plane() const { return m_plane.get(); }
    Size ImageSize() const { return m_imageSize; }
    int Grey(Point pixel) const { return m_frame.At(pixel.x, pixel.y); }
    int CrossContrast(Point at, Point reach) const;

    const FinderSource& Source() const { return *m_source; }
    bool IfSimulated() const { return m_source->IfToolSimulation(); }
    double Ratio() const { return m_ratio; }

    /// The offset in pixels of a point `length` pixel widths along `angle`.
    EdgeStruct Along(double angle, double length) const;
    /// The same along the direction whose cosine and sine `heading` holds.
    EdgeStruct Along(EdgeStruct heading, double length) const;
    /// The same in whole pixels, taken as square.
    static Point WholePixelsAlong(double angle, int length);

    void ScaleToLengths(std::span<EdgeStruct> points) const;

    /// What a search that found nothing leaves: no points, and the centre on the tool's position.
    bool FoundNothing();

    CTool m_tool;

private:
    const FinderSource* m_source;
    FrameView m_frame;
    std::shared_ptr<const GreyCopy> m_plane;
    Size m_imageSize;
    int m_pins = 0;

    CTool m_backupTool;
    EdgeStruct m_pixelSize{1.0, 1.0};
    EdgeStruct m_axisSign{1.0, 1.0};
    double m_ratio = 1.0;
};

}  // namespace kep
