// The steps that scan with the laser sensor: a Laser Line scans one line of points, a Laser Area a
// grid of lines; a Laser Point takes one settled height, and a Laser Setting changes the laser
// settings for the rest of the run.
//
// Each step drives the stage itself, with the move thread paused; whatever way it ends, the thread
// runs again, the speeds are restored and the joystick is on.
#pragma once

#include "engine/steps/function_feature.h"

namespace kep {

struct LASER_STRUCT;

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
