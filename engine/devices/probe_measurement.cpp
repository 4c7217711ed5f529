// The rack as the engine uses it, the latest touch and its approach, and the calibration of tips.
#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

#include "devbase/util/constants.h"
#include "engine/core/damaged_file.h"
#include "engine/core/records/item.h"
#include "engine/devices/probe_facet.h"
#include "engine/devices/probe_rack.h"
#include "engine/devices/zoom_source.h"
#include "engine/engine.h"
#include "engine/geometry/circle.h"
#include "engine/geometry/item_geometry.h"
#include "engine/geometry/probe_point.h"
#include "engine/geometry/solids.h"
#include "platform/files/paths.h"

namespace kep {
namespace {

constexpr std::string_view kRackFile = "probe.cfg";
constexpr std::size_t kPathLength = 20;
constexpr double kLeastPathStep = 0.0001;
/// How far a place may stray from the line of the straight run it follows: a small part of the
/// tip's radius, within which the stage's resolution lies and which tilts the surface found by
/// far less, and beyond that the tangent of 3 degrees of its step from the run.
constexpr double kStraightWithin = 0.002;
constexpr double kStraightSlope = 0.0524;
constexpr double kNoRadius = 1e-7;
constexpr const char* kDefaultTips[] = {"Master", "Back", "Right", "Front", "Left"};

CDPoint PointOf(const std::array<double, 3>& xyz) {
    return {xyz[0], xyz[1], xyz[2]};
}

std::array<double, 3> ArrayOf(const CDPoint& point) {
    return {point.x, point.y, point.z};
}

// 0 is x, 1 is y and any other number is z; no axis is refused.
double& Axis(CDPoint& point, int axis) {
    return axis == 0 ? point.x : axis == 1 ? point.y : point.z;
}

double Axis(const CDPoint& point, int axis) {
    return axis == 0 ? point.x : axis == 1 ? point.y : point.z;
}

/// The newest places of the path, the latch first, that lie on one straight line: the approach
/// into the part. What came before was the way there: a probe lifted and carried across by hand,
/// or the first leg of a move in two.
std::vector<CDPoint> LastStraightRun(const std::deque<CDPoint>& path, double tipRadius) {
    std::vector<CDPoint> run;
    CD3Line line;
    for (const CDPoint& at : path) {
        // The first two places are taken untested, as it takes two to make a line. With a tip
        // radius of 1, a place 0.5 on from the last may lie 0.0524 * 0.5 = 0.0262 off the line;
        // after a step of 0.01 the slope would allow only 0.000524, so the fixed 0.002 decides.
        if (run.size() >= 2 &&
            line.Distance(at) >
                std::max(kStraightWithin * tipRadius, kStraightSlope * (at - run.back()).Length()))
            break;
        run.push_back(at);
        // Refitted with each place taken in, so that the line follows the whole run and not just
        // its first two places. If the fit fails, the run ends with that place already in it.
        if (run.size() >= 2 && !line.FitLine3(run))
            break;
    }
    return run;
}

}  // namespace

// The latest touch is filled in axis by axis in current and completed by CalculateProbePos from
// path; AddProbeCalPoint then copies it into calibration. No calculation empties either list, so
// the caller clears the path between touches and the calibration between tips.
struct ProbeFacet::State {
    CRack rack;
    CProbePoint current;
    std::deque<CDPoint> path;  ///< Newest first.
    std::vector<CProbePoint> calibration;
};

ProbeFacet::ProbeFacet() = default;

CRack& ProbeFacet::GetProbeRack() {
    return m_state->rack;
}

const CRack& ProbeFacet::GetProbeRack() const {
    return m_state->rack;
}

void ProbeFacet::ClearRack() {
    m_state->rack.Clear();
}

std::filesystem::path ProbeFacet::RackFile(const std::filesystem::path& file) const {
    return file.empty() ? RealPath(kRackFile, Engine().GetPath()) : file;
}

bool ProbeFacet::OpenProbe(const std::filesystem::path& file) {
    return m_state->rack.Open(RackFile(file));
}

bool ProbeFacet::SaveProbe(const std::filesystem::path& file) {
    return m_state->rack.Save(RackFile(file));
}

bool ProbeFacet::InitProbeRack() {
    const bool opened = OpenProbe();
    // The default probe is made only when the rack is left without probes, whether the file could
    // not be read or held none.
    if (m_state->rack.GetSize() > 0)
        return opened;
    // The default rack is saved over the file, so the tips' calibration in a damaged one lives on
    // only in its copy.
    KeepUnreadFileAside(RackFile(), opened, "it is not a whole probe file",
                        "The probe starts with its default tips.");
    CProbe probe;
    probe.SetName("Probe");
    // The first name becomes tip 0, from which the offsets of the others are counted.
    for (const char* name : kDefaultTips) {
        CTip tip;
        tip.m_strName = name;
        probe.Add(tip);
    }
    m_state->rack.Add(std::move(probe));
    return SaveProbe();
}

CProbe* ProbeFacet::GetActiveProbe() {
    return m_state->rack.GetActiveProbe();
}

CTip* ProbeFacet::GetActiveTip() {
    CProbe* probe = GetActiveProbe();
    return probe ? probe->GetActiveTip() : nullptr;
}

const CTip* ProbeFacet::GetActiveTip() const {
    const CProbe* probe = m_state->rack.GetActiveProbe();
    return probe ? probe->GetActiveTip() : nullptr;
}

int ProbeFacet::GetProbeCount() const {
    return m_state->rack.GetSize();
}

CProbe* ProbeFacet::GetProbe(int n) {
    return m_state->rack.GetAt(n);
}

int ProbeFacet::GetTipCount(int probe) const {
    const CProbe* found = m_state->rack.GetAt(probe);
    return found ? found->GetSize() : 0;
}

CTip* ProbeFacet::GetTip(int probe, int tip) {
    CProbe* found = GetProbe(probe);
    return found ? found->GetAt(tip) : nullptr;
}

// In the rack's order, so that a name's place in the list is the index GetProbe takes.
std::vector<std::string> ProbeFacet::GetProbeNames() const {
    std::vector<std::string> names;
    for (int n = 0; n < m_state->rack.GetSize(); ++n)
        names.push_back(m_state->rack.GetAt(n)->GetName());
    return names;
}

// Empty without an active probe; otherwise in the order of the active probe's tip indices.
std::vector<std::string> ProbeFacet::GetTipNames() const {
    std::vector<std::string> names;
    if (const CProbe* probe = m_state->rack.GetActiveProbe()) {
        for (int n = 0; n < probe->GetSize(); ++n)
            names.push_back(probe->GetAt(n)->m_strName);
    }
    return names;
}

int ProbeFacet::GetActiveProbeIndex() const {
    return m_state->rack.GetActiveProbeIndex();
}

int ProbeFacet::GetActiveTipIndex() const {
    return m_state->rack.GetActiveTipIndex();
}

// The index is cut to 16 bits, so -1 reaches the rack as 65535. The result tells whether a probe
// is active afterwards, not whether the choice changed.
bool ProbeFacet::ChangeProbe(int index) {
    m_state->rack.ChangeProbe(static_cast<std::uint16_t>(index));
    return m_state->rack.GetActiveProbe() != nullptr;
}

bool ProbeFacet::ChangeTip(int index) {
    m_state->rack.ChangeTip(static_cast<std::uint16_t>(index));
    return GetActiveTip() != nullptr;
}

// No tip gives none rather than 0, so that callers can tell it from a tip without a radius.
std::optional<double> ProbeFacet::GetActiveTipRadius() const {
    const CTip* tip = GetActiveTip();
    return tip ? std::optional{tip->m_dRadius} : std::nullopt;
}

// Stores a copy, so the trigger position must be complete by now, and CalculateProbePos must have
// run if the approach is wanted: the cosine corrections read it from the copy.
int ProbeFacet::AddProbeCalPoint() {
    m_state->calibration.push_back(m_state->current);
    return static_cast<int>(m_state->calibration.size()) - 1;
}

int ProbeFacet::GetProbeCalArraySize() const {
    return static_cast<int>(m_state->calibration.size());
}

void ProbeFacet::ClearProbeCalArray() {
    m_state->calibration.clear();
}

void ProbeFacet::AddProbePathList(const CDPoint& position) {
    auto& path = m_state->path;
    // A stage at rest would otherwise fill the path with one place and push out those that give
    // the approach its direction. Only the newest place is compared, so a stage that comes back to
    // an older one is recorded again.
    if (!path.empty() && (position - path.front()).Length() < kLeastPathStep)
        return;
    path.push_front({position.x, position.y, position.z});
    if (path.size() > kPathLength)
        path.pop_back();
}

void ProbeFacet::AddProbePathList(std::span<const double> position) {
    // Fewer than three values are ignored without a word, and those after the third are not read.
    if (position.size() >= 3)
        AddProbePathList(CDPoint{position[0], position[1], position[2]});
}

void ProbeFacet::ClearProbePathList() {
    m_state->path.clear();
}

int ProbeFacet::GetProbePathSize() const {
    return static_cast<int>(m_state->path.size());
}

// Changes one coordinate of the ball's centre; the surface point follows only at the next
// CalculateProbePos.
void ProbeFacet::SetTriggerPos(int axis, double value) {
    Axis(m_state->current.touchPosition, axis) = value;
}

double ProbeFacet::GetTriggerPos(int axis) const {
    return Axis(m_state->current.touchPosition, axis);
}

// Holds until the next CalculateProbePos, which overwrites all three axes.
void ProbeFacet::SetProbePos(int axis, double value) {
    Axis(m_state->current.probePosition, axis) = value;
}

double ProbeFacet::GetProbePos(int axis) const {
    return Axis(m_state->current.probePosition, axis);
}

const CProbePoint& ProbeFacet::GetCurrentProbePoint() const {
    return m_state->current;
}

// Fits a line to the last straight run, steps one tip radius from the trigger position along it,
// away from where the ball came, and shifts the result to the first tip. The trigger position, the
// path and the active tip must be set beforehand.
bool ProbeFacet::CalculateProbePos() {
    CProbePoint& touch = m_state->current;
    // Set first, so that the early returns below leave the trigger position as the result.
    touch.probePosition = touch.touchPosition;
    const CTip* tip = GetActiveTip();
    const std::vector<CDPoint> path = LastStraightRun(m_state->path, tip ? tip->m_dRadius : 0);
    // The order matters: the approach is fitted before the tip is looked at, so the touch keeps
    // its direction even when no tip is active.
    if (path.size() < 2 || !touch.approach.FitLine3(path) || !tip)
        return false;
    // A tip this small counts as a point: the surface is where it latched.
    if (tip->m_dRadius < kNoRadius)
        return true;

    // The ball's centre was on the approach when it latched, though the line fitted through the
    // places seen may pass beside it: the surface lies one tip radius on from there.
    CD3Line onward = touch.approach;
    onward.point = touch.touchPosition;
    // The sphere is centred on a point of the line, so the crossings lie one radius to either side
    // of the trigger position, one ahead and one behind.
    const std::vector<CDPoint> crossings = onward.Intersect(CDSphere{
        touch.touchPosition.x, touch.touchPosition.y, touch.touchPosition.z, tip->m_dRadius});
    if (crossings.size() < 2)
        return false;
    // The ball came from where the path lies furthest along the approach line. The run's oldest
    // place is not always there: a probe lifted straight off a touch and lowered again starts its
    // path where it was let go, beside the part, and a stage seen late has run on past the latch.
    const CDPoint& start =
        *std::ranges::max_element(m_state->path, {}, [&touch](const CDPoint& at) {
            return std::abs(Dot(at - touch.touchPosition, touch.approach.direction));
        });
    // The surface is the crossing farther from the start. A ball of radius 1 that came down from z
    // = 15 and latched at 10 has crossings at 11 and 9, which lie 4 and 6 from the start, so 9 is
    // taken.
    const bool firstIsFarther = (crossings[0] - start).Length() > (crossings[1] - start).Length();
    touch.probePosition = firstIsFarther ? crossings[0] : crossings[1];

    // Adds the first tip's offset and takes off this tip's own: with offsets of 0 and 5 in x, a
    // surface found at 105 is given as 100. For the first tip itself the two cancel out.
    if (const CTip* first = GetActiveProbe()->GetAt(0))
        touch.probePosition =
            touch.probePosition + PointOf(first->m_dOffset) - PointOf(tip->m_dOffset);
    return true;
}

// The first tip has to be calibrated before the others, because their offsets are measured from
// its stored position. A failed fit leaves the tip as it was.
bool ProbeFacet::CalculateProbeCalPos(int mode) {
    constexpr std::size_t kFewestTouches = 3;
    CTip* tip = GetActiveTip();
    if (!tip || m_state->calibration.size() < kFewestTouches)
        return false;
    std::vector<CDPoint> triggers;
    for (const CProbePoint& touch : m_state->calibration)
        triggers.push_back(touch.touchPosition);

    CDSphere fitted;
    if (!(mode == 0 ? fitted.Fit(triggers) : fitted.FitSphere(triggers)))
        return false;
    // The ball centres lie on a sphere as large as the rack's ball and the tip together: a fitted
    // radius of 13.5 around a ball of 12.5 gives a tip of 1.
    tip->m_dRadius = std::abs(fitted.radius - m_state->rack.GetBallRadius());
    tip->m_dPosition = ArrayOf(fitted.centre);
    const CTip* first = GetActiveProbe()->GetAt(0);
    // The tip's position is stored above before the first tip's is read here, so calibrating the
    // first tip gives it an offset of zero.
    tip->m_dOffset = ArrayOf(fitted.centre - PointOf(first->m_dPosition));
    return true;
}

// Four touches are the least: three for the circle of the wall and one for the top. The tip is
// written only after every check has passed.
bool ProbeFacet::CalculateProbeOffset(int line) {
    constexpr std::size_t kFewestTouches = 4;
    CTip* tip = GetActiveTip();
    const auto& calibration = m_state->calibration;
    if (!tip || calibration.size() < kFewestTouches)
        return false;
    std::vector<CDPoint> wall;
    // Stops one short of the end, since the last touch is the top and would spoil the circle.
    for (std::size_t n = 0; n + 1 < calibration.size(); ++n)
        wall.push_back(calibration[n].touchPosition);
    CDCircle circle;
    if (!circle.Fit(wall))
        return false;
    const CItem* camera = Engine().GetItem(line);
    if (!camera)
        return false;

    const CDPoint found = PointOf(*camera);
    const CDPoint seen{found.x, found.y, found.z};
    // X and y come from the circle's centre, but the height comes from the latest touch and not
    // from the list, so this must run before another touch replaces it.
    tip->m_dOffset = {circle.centre.x - seen.x, circle.centre.y - seen.y,
                      m_state->current.probePosition.z - seen.z};
    int lens = 0;
    if (const CMotion* controller = ZoomController(Engine()))
        lens = controller->GetZoomCurLens();
    else if (const CZoom* zoom = MotorisedZoom(Engine()))
        lens = zoom->GetCurLensIndex();
    // The index is unsigned, so a negative lens, which would turn into a large number, is stored
    // as 0, as is the case without any zoom.
    tip->m_wLensIndex = static_cast<std::uint16_t>(std::max(lens, 0));
    return true;
}

// Needs touches whose approach has been fitted. Only x is moved; a touch at the centre itself has
// no radial line and ends the loop with false.
bool ProbeFacet::CorrectProbeCalCirclePoints(double a, double b, double, double radius, int side) {
    const CDPoint centre{a, b, b};
    for (CProbePoint& touch : m_state->calibration) {
        CD3Line radial;
        if (!radial.FitLine3(std::vector<CDPoint>{centre, touch.touchPosition}))
            return false;
        // The difference between the angles that the approach and the radial line make with the x
        // axis. Where the two agree it is 0 and the touch stays put.
        const double d = std::acos(touch.approach.direction.x) - std::acos(radial.direction.x);
        touch.touchPosition.x += (side == 0 ? -1 : 1) * std::sin(d) * radius;
    }
    return true;
}

bool ProbeFacet::CorrectProbeCalSpherePoints(double a, double b, double, double radius, int side) {
    const CDPoint centre{a, b, b};
    for (CProbePoint& touch : m_state->calibration) {
        CD3Line radial;
        if (!radial.FitLine3(std::vector<CDPoint>{centre, touch.touchPosition}))
            return false;
        for (int axis = 0; axis < 3; ++axis) {
            // Each axis has its own pair of angles, and the radial line was fitted before the
            // loop, so moving one coordinate does not disturb the next.
            const double d = std::acos(Axis(touch.approach.direction, axis)) -
                             std::acos(Axis(radial.direction, axis));
            Axis(touch.touchPosition, axis) += (side == 0 ? 1 : -1) * std::sin(d) * radius;
        }
    }
    return true;
}

bool ProbeFacet::CorrectProbePoints(double a, double b, double, double radius, int index,
                                    int shape) {
    if (index < 0 || index >= GetProbeCalArraySize())
        return false;
    // Other shapes need no correction, which counts as success.
    if (shape != 0 && shape != 1)
        return true;
    CProbePoint& touch = m_state->calibration[static_cast<std::size_t>(index)];
    const CDPoint centre{a, b, b};
    CD3Line radial;
    if (!radial.FitLine3(std::vector<CDPoint>{centre, touch.probePosition}))
        return false;
    // Settled before any coordinate moves, because correcting x changes the distance from the
    // centre.
    const bool inside = (touch.probePosition - centre).Length() <= radius;
    const auto correct = [&](int axis, double reference) {
        const double d = std::acos(Axis(touch.approach.direction, axis)) -
                         std::acos(Axis(radial.direction, axis));
        // Nothing for an approach along the radial line; at a difference of 60 degrees and a
        // radius of 2 it is (1 - 0.5) * 2 = 1.
        const double correction = (1 - std::cos(d)) * radius;
        double& value = Axis(touch.probePosition, axis);
        // An inside touch moves towards the reference and an outside one away from it: with a
        // reference of 0, a value of 5 and a correction of 0.1, the results are 4.9 and 5.1.
        const bool beyond = reference < value;
        value += (beyond != inside ? 1 : -1) * correction;
    };
    correct(0, a);
    if (shape == 1)
        correct(2, a);
    return true;
}

}  // namespace kep
