// The steps that scan with the laser sensor: a Laser Line scans one line of points, a Laser Area a
// grid of lines; a Laser Point takes one settled height, and a Laser Setting changes the laser
// settings for the rest of the run.
//
// Each step drives the stage itself, with the move thread paused; whatever way it ends, the thread
// runs again, the speeds are restored and the joystick is on.
#pragma once

#include "engine/core/records/item.h"
#include "engine/core/records/step_view.h"
#include "engine/steps/function_feature.h"

namespace kep {

struct LASER_STRUCT;

/// What the step parameters and words of a Laser Line or a Laser Area step hold.
class LaserScanStep : public StepView {
public:
    using StepView::StepView;

    double Angle() const { return Item().m_dA; }  ///< Laser Line: radians.
    void SetAngle(double radians) { Edit().m_dA = radians; }
    double Spacing() const { return Item().m_dA; }  ///< Laser Area: along a line.
    void SetSpacing(double inches) { Edit().m_dA = inches; }
    double Points() const { return Item().m_dB; }
    void SetPoints(double count) { Edit().m_dB = count; }
    double LineSpacing() const { return Item().m_dC; }  ///< Laser Line: the points' spacing.
    void SetLineSpacing(double inches) { Edit().m_dC = inches; }
    double Lines() const { return Item().m_dD; }
    void SetLines(double count) { Edit().m_dD = count; }
    /// Where the scan starts from: 0 its start, 1 its centre; a Laser Area may also calibrate.
    std::uint16_t Mode() const { return Item().m_wGroup; }
    void SetMode(std::uint16_t mode) { Edit().m_wGroup = mode; }

    /// The engine's number of the laser line that the scan made; a Laser Area's first.
    int LaserLine() const { return Item().m_wLight[kFirstLineWord]; }
    void SetLaserLine(int number) { Edit().m_wLight[kFirstLineWord] = Word(number); }
    /// A Laser Area's lines end before this number.
    int EndLaserLine() const { return Item().m_wLight[kEndLineWord]; }
    void SetEndLaserLine(int number) { Edit().m_wLight[kEndLineWord] = Word(number); }

private:
    static constexpr std::size_t kFirstLineWord = 0;
    static constexpr std::size_t kEndLineWord = 1;

    static std::uint16_t Word(int number) { return static_cast<std::uint16_t>(number); }
};

/// The laser settings that a Laser Setting step gives the rest of the run.
class LaserSettingStep : public StepView {
public:
    using StepView::StepView;

    /// 0 a single point, 1 a cross.
    int PointType() const { return State(kPointTypeState); }
    void SetPointType(int type) { SetState(kPointTypeState, type); }
    /// 0 the stage's move speeds, 1 its scan speeds.
    int SpeedMode() const { return State(kSpeedModeState); }
    void SetSpeedMode(int mode) { SetState(kSpeedModeState, mode); }

    /// The readings averaged for each point.
    std::uint16_t Average() const { return Item().m_wLight[kAverageWord]; }
    void SetAverage(std::uint16_t count) { Edit().m_wLight[kAverageWord] = count; }
    /// The laser device's power and frequency parameters.
    std::uint16_t Power() const { return Item().m_wLight[kPowerWord]; }
    void SetPower(std::uint16_t power) { Edit().m_wLight[kPowerWord] = power; }
    std::uint16_t Frequency() const { return Item().m_wLight[kFrequencyWord]; }
    void SetFrequency(std::uint16_t frequency) { Edit().m_wLight[kFrequencyWord] = frequency; }
    /// Waited before the settings take effect, in milliseconds.
    std::uint16_t Delay() const { return Item().m_wLight[kDelayWord]; }
    void SetDelay(std::uint16_t milliseconds) { Edit().m_wLight[kDelayWord] = milliseconds; }

    /// Added to the laser's Z offset, in inches.
    double ExtraOffsetZ() const { return Item().m_dData; }
    void SetExtraOffsetZ(double inches) { Edit().m_dData = inches; }

private:
    static constexpr int kPointTypeState = 0;
    static constexpr int kSpeedModeState = 1;
    static constexpr std::size_t kAverageWord = 0;
    static constexpr std::size_t kPowerWord = 1;
    static constexpr std::size_t kFrequencyWord = 2;
    static constexpr std::size_t kDelayWord = 3;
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
