// The steps that scan with the laser sensor: a Laser Line scans one line of points, a Laser Area a
// grid of lines; a Laser Point takes one settled height, and a Laser Setting changes the laser
// settings for the rest of the run.
//
// Each step drives the stage itself, with the move thread paused; whatever way it ends, the thread
// runs again, the speeds are restored and the joystick is on.
#pragma once

#include "engine/core/records/item.h"
#include "engine/steps/function_feature.h"

namespace kep {

struct LASER_STRUCT;

/// What the step parameters and words of a Laser Line or a Laser Area step hold.
struct LaserScanStep {
    CItem& item;

    double& Angle() { return item.m_dA; }    ///< Laser Line: radians.
    double& Spacing() { return item.m_dA; }  ///< Laser Area: along a line.
    double& Points() { return item.m_dB; }
    double& LineSpacing() { return item.m_dC; }  ///< Laser Line: the points' spacing.
    double& Lines() { return item.m_dD; }
    /// Where the scan starts from: 0 its start, 1 its centre; a Laser Area may also calibrate.
    std::uint16_t Mode() const { return item.m_wGroup; }
    void SetMode(std::uint16_t mode) { item.m_wGroup = mode; }
};

/// The laser settings that a Laser Setting step gives the rest of the run.
struct LaserSettingStep {
    CItem& item;

    /// 0 a single point, 1 a cross.
    int PointType() const { return item.GetState(0); }
    void SetPointType(int type) { item.SetState(0, type); }
    /// 0 the stage's move speeds, 1 its scan speeds.
    int SpeedMode() const { return item.GetState(1); }
    void SetSpeedMode(int mode) { item.SetState(1, mode); }
    /// Average, power, frequency and the delay in milliseconds, in that order.
    std::uint16_t& Word(int n) { return item.m_wLight.at(static_cast<std::size_t>(n)); }
    /// Added to the laser's Z offset, in inches.
    double& ExtraOffsetZ() { return item.m_dData; }
};

/// What the laser scan steps have in common: they are geometry that later steps pick.
class CLaserScanFeatureBase : public CFunctionFeature {
public:
    using CFunctionFeature::CFunctionFeature;

    StepCategory IsKind() const override { return StepCategory::Geometry; }
    bool CanModify() const override { return true; }
    bool CanRename() const override { return true; }
    bool Calculation(CItem&, bool) override { return true; }
    bool Shift(CItem& item, const CDPoint& offset, int mode) override;
    std::string GetString(int form, const CItem& item) const override;
    bool GetSetup(CItem& item, int layout) override;

protected:
    /// The start of a scan: the stage's position or the first reference's, with the laser's offset.
    bool StartOf(const CItem& item, std::array<double, 3>& start) const;
};

class CLaserLineFeature : public CLaserScanFeatureBase {
public:
    explicit CLaserLineFeature(CEngine& engine);

    bool Run(CItem& item, RUN_STRUCT& run) override;
    bool DoScan(CItem& item) override;
    void Draw(CItem& item) override;

private:
    bool Prepare(CItem& item, Origin origin) override;
    bool Complete(CItem& item, Origin origin) override;
    void OnAdded(CItem& item) override { Draw(item); }
};

class CLaserAreaFeature : public CLaserScanFeatureBase {
public:
    explicit CLaserAreaFeature(CEngine& engine);

    bool Run(CItem& item, RUN_STRUCT&) override { return DoScan(item); }
    bool DoScan(CItem& item) override;

private:
    bool Prepare(CItem& item, Origin origin) override;
    bool Complete(CItem& item, Origin origin) override;
};

class CLaserPointFeature : public CLaserScanFeatureBase {
public:
    explicit CLaserPointFeature(CEngine& engine);

    bool CanSetup(const CItem&) const override { return false; }
    bool Run(CItem& item, RUN_STRUCT& run) override;
    void Draw(CItem& item) override;

private:
    bool Prepare(CItem& item, Origin origin) override;
    bool Complete(CItem& item, Origin origin) override;
    void OnAdded(CItem& item) override { Draw(item); }
    double Settle(bool movedZ);
};

class CLaserSettingFeature : public CLaserScanFeatureBase {
public:
    explicit CLaserSettingFeature(CEngine& engine);

    bool Run(CItem& item, RUN_STRUCT& run) override;
    std::string GetString(int form, const CItem& item) const override;
    bool GetSetup(CItem& item, int layout) override;

private:
    bool Prepare(CItem& item, Origin origin) override;
    bool Complete(CItem& item, Origin origin) override;
};

}  // namespace kep
