// The touch probes and their rack.
//
// A touch keeps the centre of the probe's ball in its values. Compensation works out where the ball
// met the surface, and makes that the touch's point.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/facet.h"

namespace kep {

class CDPoint;
struct CItem;
enum class KindBit : std::uint16_t;

class ProbeFacet : public Facet<ProbeFacet> {
public:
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

    /// The stage positions on the way to a touch, and where the trigger latched the axes; from
    /// them the touch is worked out.
    void ClearProbePathList();
    void AddProbePathList(std::span<const double> position);
    void SetTriggerPos(int axis, double value);
    bool CalculateProbePos();

    /// None when no tip is active.
    virtual std::optional<double> GetActiveTipRadius() const;

    bool IfProbeItem(const CItem& item) const;
    /// Whether some, or all, of the step's sources are touches. One that is gone is not.
    bool IfContainProbeItem(const CItem& item) const;
    bool IfContainAllProbeItem(const CItem& item) const;

    /// Compensates the sources, all of them touches, of a circle, a 3-D circle or a sphere; other
    /// shapes need nothing. The step must hold a provisional diameter: balls whose centres lie
    /// within it have touched from the inside.
    bool CalculateProbePoints(const CItem& item, KindBit shape);
    bool CalculateProbeCirclePoints(const CItem& item);
    bool CalculateProbeSpherePoints(const CItem& item);
    /// The same for the touches among other sources, about the step's provisional centre.
    bool CorrectProbePoints(const CItem& item, KindBit shape);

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
};

}  // namespace kep
