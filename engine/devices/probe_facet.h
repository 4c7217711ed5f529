// The touch probes and their rack.
//
// A touch keeps the centre of the probe's ball in its values. Compensation works out where the ball
// met the surface, and makes that the touch's point.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/facet.h"

namespace kep {

class CDPoint;
class CProbe;
class CRack;
class CTip;
struct CItem;
struct CProbePoint;
enum class KindBit : std::uint16_t;

class ProbeFacet : public Facet<ProbeFacet> {
public:
    ProbeFacet();

    // The rack
    CRack& GetProbeRack();
    const CRack& GetProbeRack() const;
    void ClearRack();
    /// An empty path means "probe.cfg" in the settings folder.
    bool OpenProbe(const std::filesystem::path& file = {});
    bool SaveProbe(const std::filesystem::path& file = {});
    /// The file that `OpenProbe` and `SaveProbe` use for `file`.
    std::filesystem::path RackFile(const std::filesystem::path& file = {}) const;
    CProbe* GetActiveProbe();
    /// Null unless both the probe and its tip exist.
    CTip* GetActiveTip();
    const CTip* GetActiveTip() const;
    int GetProbeCount() const;
    CProbe* GetProbe(int n);
    int GetTipCount(int probe) const;
    CTip* GetTip(int probe, int tip);

    /// On while the probe page is shown.
    void SetProbeMode(bool on) { m_probeMode = on; }
    bool GetProbeMode() const { return m_probeMode; }

    /// Of the rack's probes, and of the active probe's tips.
    std::vector<std::string> GetProbeNames() const;
    std::vector<std::string> GetTipNames() const;
    int GetActiveProbeIndex() const;
    int GetActiveTipIndex() const;
    bool ChangeProbe(int index);
    bool ChangeTip(int index);

    /// Above 0 while a tip is being calibrated.
    int GetProbeCalType() const { return m_calibrationType; }
    void SetProbeCalType(int type) { m_calibrationType = type; }
    /// Keeps the last touch for the calibration, and returns its index.
    int AddProbeCalPoint();
    int GetProbeCalArraySize() const;
    void ClearProbeCalArray();
    /// Calibrates the active tip on the rack's ball from at least three touches: its radius, its
    /// position and its offset from the probe's first tip. Mode 0 fits a circle, any other a
    /// sphere.
    bool CalculateProbeCalPos(int mode);
    /// The active tip's offset from the camera: the touches are a bore's wall and, last, its top,
    /// and the step at `line` measured the same bore with the camera.
    bool CalculateProbeOffset(int line);

    // The latest touch. The approach path keeps the last 20 stage positions before it, newest
    // first; a position within 0.0001 of the newest is passed over.
    void AddProbePathList(const CDPoint& position);
    /// X, Y and Z.
    void AddProbePathList(std::span<const double> position);
    void ClearProbePathList();
    int GetProbePathSize() const;
    void SetTriggerPos(int axis, double value);
    double GetTriggerPos(int axis) const;
    void SetProbePos(int axis, double value);
    double GetProbePos(int axis) const;
    const CProbePoint& GetCurrentProbePoint() const;
    /// The point of the surface that the ball touched: from its centre at the trigger, one tip
    /// radius on along the approach, expressed for the probe's first tip. Without a path of two
    /// points it stays at the trigger position, and the result is false.
    bool CalculateProbePos();

    void EnableWaitProbeTriggeer(bool on) { m_waitForTrigger = on; }
    bool IfWaitProbeTrigger() const { return m_waitForTrigger; }
    void ProbeTriggered(bool on) { m_triggered = on; }
    bool IfProbeTriggered() const { return m_triggered; }

    /// Cosine corrections of the calibration touches about the centre (a, b); they are not used
    /// by the calibrations above. The centre's z is b, as these were always written; c is unused.
    bool CorrectProbeCalCirclePoints(double a, double b, double c, double radius, int side);
    bool CorrectProbeCalSpherePoints(double a, double b, double c, double radius, int side);
    bool CorrectProbePoints(double a, double b, double c, double radius, int index, int shape);

    /// None when no tip is active.
    virtual std::optional<double> GetActiveTipRadius() const;

    bool IfProbeItem(const CItem& item) const;
    /// Whether some, or all, of the step's sources are touches. One that is gone is not.
    bool IfContainProbeItem(const CItem& item) const;
    bool IfContainAllProbeItem(const CItem& item) const;

    /// Compensates the sources, all of them touches, of a circle, a 3-D circle or a sphere; other
    /// shapes need nothing. Each touch's point, which lies beyond its ball's centre towards the
    /// surface, tells from which side the ball touched.
    bool CalculateProbePoints(const CItem& item, KindBit shape);
    bool CalculateProbeCirclePoints(const CItem& item);
    bool CalculateProbeSpherePoints(const CItem& item);
    /// The same for the touches among other sources, about the step's provisional centre.
    bool CorrectProbePoints(const CItem& item, KindBit shape);
    /// One touch about a feature's centre: the ball touched from the inside when its centre lies
    /// within the feature's radius, in the plane for a circle and in space for a sphere.
    static bool CorrectProbePoints(const CDPoint& centre, CDPoint& ball, double featureRadius,
                                   double tipRadius, KindBit shape);

    /// Moves a ball's centre by its radius: away from `start` when it touched from the inside,
    /// otherwise towards it. False for a ball without a radius, or at `start`.
    static bool CalculateProbeTouchPoint(const CDPoint& start, CDPoint& ball, double tipRadius,
                                         bool inside);

protected:
    /// Loads the rack. One that is empty gets, and is saved with, a probe of five tips.
    bool InitProbeRack();

private:
    bool m_probeMode = false;
    int m_calibrationType = 0;
    bool m_waitForTrigger = false;
    bool m_triggered = false;

    struct State;
    Hidden<State> m_state;
};

}  // namespace kep
