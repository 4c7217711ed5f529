// Collects the points that a step is computed from: edge points of tools, entries of point buffers,
// laser scans, and the positions of other steps.
#include "devbase/laser/laser.h"
#include "engine/core/handlers/feature.h"
#include "engine/core/handlers/laser_points.h"
#include "engine/core/records/buffer_entries.h"
#include "engine/devices/laser_line.h"
#include "engine/devices/laser_settings.h"
#include "engine/devices/laser_steps.h"
#include "engine/engine.h"
#include "engine/features/collecting/point_buffer_step.h"
#include "engine/geometry/item_geometry.h"
#include "engine/tools/finders/tool.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <type_traits>

namespace kep {
namespace {

/// The type of laser sensor that reads 0 when it sees nothing.
constexpr int kZeroWhenBlindLaser = 1;

/// What an item holds. One with several of these kind bits counts as the first.
enum class Holding { EdgePoints, PointBuffer, LaserLine, LaserArea, OnePosition, Nothing };

Holding HoldingOf(const CItem& item) {
    if (item.Has(KindBit::ImageTool))
        return Holding::EdgePoints;
    if (item.Has(KindBit::PointBuffer))
        return Holding::PointBuffer;
    if (item.Has(KindBit::LaserLine))
        return Holding::LaserLine;
    if (item.Has(KindBit::LaserArea))
        return Holding::LaserArea;
    return item.Has(KindBit::Point) ? Holding::OnePosition : Holding::Nothing;
}

/// A growing list of points, each kept as `keep(point)` makes it: whole, or only its two
/// coordinates in a plane, so that a fit of many points copies each of them only once. They carry
/// no fourth value.
template <class Keep>
class Gatherer {
public:
    Gatherer(CEngine& engine, Keep keep) : m_engine(engine), m_keep(keep) {}

    /// The points of an item that holds a list of its own; false for any other item.
    bool AddOwnPoints(const CItem& item) {
        switch (HoldingOf(item)) {
        case Holding::EdgePoints: AddEdgePoints(item, PointOf(item).z); return true;
        case Holding::PointBuffer: AddBuffer(item); return true;
        case Holding::LaserLine:
            AddLaserLine(LaserScanStep{item}.LaserLine(), {m_engine.GetLaser().outlier});
            return true;
        case Holding::LaserArea:
            for (int n = LaserScanStep{item}.LaserLine(); n < LaserScanStep{item}.EndLaserLine();
                 ++n)
                AddLaserLine(n, {});
            return true;
        default: return false;
        }
    }

    void AddSource(const CItem& source, LaserFilter laserFilter) {
        switch (HoldingOf(source)) {
        case Holding::EdgePoints: return AddToolSource(source, PointOf(source).z);
        case Holding::LaserLine:
            return AddLaserLine(LaserScanStep{source}.LaserLine(), laserFilter);
        case Holding::OnePosition: return AddPosition(source);
        default: AddOwnPoints(source);
        }
    }

    void AddFlatSource(const CItem& source, double edgeHeight) {
        if (HoldingOf(source) == Holding::EdgePoints)
            AddToolSource(source, edgeHeight);
        else if (HoldingOf(source) == Holding::PointBuffer)
            AddBuffer(source);
        else if (source.Has(KindBit::Point))
            AddPosition(source);
    }

    void AddPosition(const CItem& item) {
        const CDPoint at = PointOf(item);
        Add(at.x, at.y, at.z);
    }

    std::vector<std::remove_cvref_t<std::invoke_result_t<Keep, const CDPoint&>>> points;

private:
    void Add(double x, double y, double z) { points.push_back(m_keep(CDPoint{x, y, z})); }

    bool AddEdgePoints(const CItem& item, double z) {
        const CTool* tool = m_engine.GetTool(item.m_dwTool);
        if (!tool || tool->m_pEdge.empty())
            return false;
        for (const EdgeStruct edge : tool->m_pEdge)
            Add(edge.x, edge.y, z);
        return true;
    }

    /// A tool without edge points, such as a crosshair, stands for its own position.
    void AddToolSource(const CItem& source, double edgeHeight) {
        if (!AddEdgePoints(source, edgeHeight))
            AddPosition(source);
    }

    void AddBuffer(const CItem& item) {
        const int buffer = PointBufferStep{item}.Buffer();
        if (m_engine.GetPointBufferSize(buffer) == 0)
            return;  // Asking a buffer that does not exist for its entries would create it.
        const std::span<const CBufferPoint> entries = m_engine.GetPointBufferEntries(buffer);
        points.reserve(points.size() + entries.size());
        for (const CBufferPoint& entry : entries)
            Add(entry.x, entry.y, entry.z);
    }

    void AddLaserLine(int number, LaserFilter filter) {
        if (const CLaserLine* line = m_engine.GetLaserLine(number))
            std::ranges::transform(LaserLinePoints(*line, filter), std::back_inserter(points),
                                   m_keep);
    }

    CEngine& m_engine;
    Keep m_keep;
};

/// The positions that the stage was moved to while a step of touches was taught are where each
/// touch started from, not points on the part: such a step leaves them out.
bool IsApproach(const CEngine& engine, const CItem& item, const CItem& source) {
    return source.Has(KindBit::MoveTo) && engine.IfContainProbeItem(item);
}

/// Keeps every point whole.
Gatherer<std::identity> WholePoints(CEngine& engine) {
    return {engine, {}};
}

LaserFilter SourceFilter(const CEngine& engine) {
    return {.outlierFraction = engine.GetLaser().outlier,
            .findOutliers = true,
            .dropZeroReadings = engine.Laser() && engine.Laser()->GetType() == kZeroWhenBlindLaser};
}

}  // namespace

std::vector<CDPoint> CFeature::GatherPoints(const CItem& item, PointOrder order) const {
    auto gathered = WholePoints(m_engine);
    if (gathered.AddOwnPoints(item))
        return std::move(gathered.points);

    for (const std::string& name : item.m_arrName)
        if (const CItem* source = m_engine.GetItem(name);
            source && !IsApproach(m_engine, item, *source))
            gathered.AddSource(*source, SourceFilter(m_engine));
    if (order == PointOrder::AscendingX)
        std::ranges::stable_sort(gathered.points, {}, &CDPoint::x);
    else if (order == PointOrder::AscendingY)
        std::ranges::stable_sort(gathered.points, {}, &CDPoint::y);
    return std::move(gathered.points);
}

std::vector<EdgeStruct> CFeature::GatherPoints(const CItem& item, ProjectionPlane plane) const {
    Gatherer gathered{m_engine, [plane](const CDPoint& point) {
                          const PlanePoint in = point.In(plane);
                          return EdgeStruct{in.u, in.v};
                      }};
    if (HoldingOf(item) == Holding::EdgePoints) {
        gathered.AddOwnPoints(item);
    } else {
        for (const std::string& name : item.m_arrName)
            if (const CItem* source = m_engine.GetItem(name);
                source && !IsApproach(m_engine, item, *source))
                gathered.AddFlatSource(*source, PointOf(item).z);
    }
    return std::move(gathered.points);
}

int CFeature::CountPoints(const CItem& item) const {
    return static_cast<int>(GatherPoints(item).size());
}

int CFeature::CountTeachPoints() const {
    auto gathered = WholePoints(m_engine);
    for (const std::string& name : m_engine.GetPickedNames()) {
        const CItem* pick = m_engine.GetItem(name);
        if (pick && HoldingOf(*pick) == Holding::Nothing)
            gathered.AddPosition(*pick);
        else if (pick)
            gathered.AddSource(*pick, {});
    }
    return static_cast<int>(gathered.points.size());
}

CDPoint CFeature::AveragePoints(std::span<const CDPoint> points) {
    CDPoint average = Centroid(points);
    for (const CDPoint& point : points)
        average.w += point.w;
    return average;
}

}  // namespace kep
