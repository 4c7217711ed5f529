/*
 * Holds the probes with their tips, saves and loads them, records the approach path and calibrates
 * tips on a ball. A rack reaches a tip through its probe, and lookups by index end in null outside
 * the list, which the callers here test before use. One Serialize per type serves both reading and
 * writing, so the order of its fields is the file layout.
 */
#include "engine/devices/probe_rack.h"

#include "engine/core/lists/indexing.h"
#include "engine/geometry/solids.h"
#include "platform/archive/archive_file.h"

namespace kep {
namespace {

constexpr std::uint16_t kFileVersion = 0;
constexpr double kLeastPathStep = 0.01;

CDPoint PointOf(std::span<const double, 3> xyz) {
    return {xyz[0], xyz[1], xyz[2]};
}

}  // namespace

// The three arrays are interleaved by axis: reserved, position and offset of x, then those of y,
// then of z. Exchanging whole arrays instead would no longer read existing files.
void CTip::Serialize(Archive& ar) {
    ar.Exchange(kFileVersion);
    ar(m_strName, m_wReservedA, m_wReservedB, m_dRadius, m_dReservedC, m_wLensIndex);
    for (std::size_t axis = 0; axis < 3; ++axis)
        ar(m_dReserved[axis], m_dPosition[axis], m_dOffset[axis]);
}

CTip* CProbe::GetAt(int n) {
    return ElementAt(m_tips, n);
}

const CTip* CProbe::GetAt(int n) const {
    return ElementAt(m_tips, n);
}

// Later tips move down by one, so indices and pointers taken before the call no longer name the
// same tips.
void CProbe::Delete(int n) {
    if (GetAt(n))
        m_tips.erase(m_tips.begin() + n);
}

void CProbe::CopyTipsFrom(const CProbe& other) {
    m_tips = other.m_tips;
    m_wType = other.m_wType;
}

void CProbe::Serialize(Archive& ar) {
    ar.Exchange(kFileVersion);
    ar(m_strName, m_wType, m_wActiveTip);
    ar.Objects(m_tips);
}

CProbe* CRack::GetAt(int n) {
    return ElementAt(m_probes, n);
}

const CProbe* CRack::GetAt(int n) const {
    return ElementAt(m_probes, n);
}

void CRack::Delete(int n) {
    if (GetAt(n))
        m_probes.erase(m_probes.begin() + n);
}

void CRack::ChangeTip(std::uint16_t n) {
    if (CProbe* probe = GetActiveProbe())
        probe->ChangeTip(n);
}

std::uint16_t CRack::GetActiveTipIndex() const {
    const CProbe* probe = GetActiveProbe();
    return probe ? probe->GetActiveTipIndex() : 0;
}

// Resizing keeps the probes already here, so their names and active tips survive. Copying three
// probes into a rack of two leaves the third with an empty name and active tip 0. The active probe
// index is untouched.
void CRack::CopyProbesFrom(const CRack& other) {
    m_probes.resize(other.m_probes.size());
    for (std::size_t n = 0; n < m_probes.size(); ++n)
        m_probes[n].CopyTipsFrom(other.m_probes[n]);
    m_wReserved = other.m_wReserved;
    m_dBallRadius = other.m_dBallRadius;
}

void CRack::AddPathPoint(const CDPoint& point) {
    if (!m_path.empty()) {
        if (Since(m_lastPathPoint) < m_pathDelay)
            return;
        // The delay restarts even if the point is then dropped as too near, so a resting probe is
        // measured at most once per delay.
        m_lastPathPoint = Now();
        const CPointObj& last = m_path.back();
        if ((point - CDPoint{last.x, last.y, last.z}).Length() <= kLeastPathStep)
            return;
    }
    m_path.push_back({point.x, point.y, point.z});
}

bool CRack::Calibrate(int probe, int tip, std::span<const CDPoint> touches) {
    constexpr std::size_t kFewestTouches = 4;
    CDSphere sphere;
    if (touches.size() < kFewestTouches || !sphere.FitSphere(touches))
        return false;
    // The tip's radius is the mean distance of the touches from the fitted centre, less the ball's
    // radius: a mean of 0.29 with a ball of 0.25 gives 0.04.
    double radius = 0.0;
    for (const CDPoint& touch : touches)
        radius += (touch - sphere.centre).Length() - m_dBallRadius;
    radius /= static_cast<double>(touches.size());

    // The tip is looked up before anything is written, so a failed calibration leaves the rack as
    // it was.
    CProbe* calibrated = GetAt(probe);
    CTip* stylus = calibrated ? calibrated->GetAt(tip) : nullptr;
    if (!stylus)
        return false;
    stylus->m_dRadius = radius;
    stylus->m_dPosition = {sphere.centre.x, sphere.centre.y, sphere.centre.z};
    // The first tip is the origin and gets a zero offset. The others are measured from its stored
    // position, so it must be calibrated before them. A tip found at a higher index implies that
    // tip 0 exists.
    const CDPoint offset =
        tip == 0 ? CDPoint{} : sphere.centre - PointOf(calibrated->GetAt(0)->m_dPosition);
    stylus->m_dOffset = {offset.x, offset.y, offset.z};
    return true;
}

void CRack::Stored::Serialize(Archive& ar) {
    ar.Exchange(kFileVersion);
    ar(activeProbe, reserved, ballRadius);
    ar.Objects(probes);
}

bool CRack::Open(const std::filesystem::path& file) {
    // Loading goes into a separate record, and the members are replaced after it has succeeded.
    Stored stored;
    if (LoadRecord(file, stored) != LoadResult::Loaded)
        return false;
    m_probes = std::move(stored.probes);
    m_wActiveProbe = stored.activeProbe;
    m_wReserved = stored.reserved;
    m_dBallRadius = stored.ballRadius;
    return true;
}

bool CRack::Save(const std::filesystem::path& file) {
    Stored stored{m_wActiveProbe, m_wReserved, m_dBallRadius, m_probes};
    return SaveRecord(file, stored);
}

}  // namespace kep
