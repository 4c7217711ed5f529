/*
 * Lays out the two stage pages and moves their values between the form and the axis, laser,
 * settings and motion records. The shared base loads a copy of each axis, binds the fields to a
 * single shown copy, and swaps that copy when another axis is chosen. On Store the shown copy is
 * merged back, and the axes are compared with what was loaded. Plain settings are written in any
 * case, but the controller is written, saved and updated only after an edit that concerns it.
 */
#include "app/setup/system/stage_pages.h"

#include <algorithm>

#include "devbase/motion/motion.h"
#include "devbase/motion/motion_settings.h"
#include "engine/devices/laser_settings.h"
#include "engine/engine.h"
#include "platform/files/installation.h"

namespace kep {
namespace {

/// Below this a speed unit or slope unit means lengths a second; from it on, raw counts.
constexpr int kRawUnits = 2;
// When this bit is set, the speed and slope fields appear for X only.
constexpr int kOneSpeedForAll = 0x02;  ///< in the controller's options
// When this bit is set, the jog fields are hidden for every axis.
constexpr int kNoJogSpeeds = 0x08;
// For this controller type the foot switch offers Enable in place of a COM connection, and its
// port choice stays disabled.
constexpr int kFootSwitchEnableType = 4;
constexpr int kSerialPorts = 6;

// Returns a pointer into the laser record so that loading and storing share one mapping. An axis
// without a scan speed gives null, which callers must test.
double* ScanSpeed(LASER_STRUCT& laser, int axis) {
    switch (axis) {
    case kAxisX: return &laser.scanSpeedX;
    case kAxisY: return &laser.scanSpeedY;
    case kAxisZ: return &laser.scanSpeedZ;
    default: return nullptr;
    }
}

double* ScanAccel(LASER_STRUCT& laser, int axis) {
    switch (axis) {
    case kAxisX: return &laser.scanAccelX;
    case kAxisY: return &laser.scanAccelY;
    case kAxisZ: return &laser.scanAccelZ;
    default: return nullptr;
    }
}

}  // namespace

// The count is held between 1 and mostAxes, so there is an axis to show even if the engine reports
// none. With mostAxes 3, a report of 4 gives 3.
CStageAxesPage::CStageAxesPage(const SetupContext& context, int mostAxes)
    : CSetupPage{Id::Stage}, m_axisCount{std::clamp(context.engine.GetAxes(), 1, mostAxes)} {}

// An axis is named by its position in the letters, so three axes give X, Y and Z. The choice
// writes m_axis first, and ShowAxis then brings the fields into line with it.
form::Item CStageAxesPage::AxisChoice() {
    std::vector<std::string> names;
    for (int axis = 0; axis < m_axisCount; ++axis)
        names.emplace_back(1, "XYZR"[axis]);
    return Choice(Id::Axis, m_axis, names).OnChange([this] { ShowAxis(); });
}

form::Item CStageAxesPage::LinearCalibration() {
    return Group{Id::LinearCalibration, Form{
                                            Field(Id::Nominal, m_shown.linear.nominal).Digits(10),
                                            Field(Id::Actual, m_shown.linear.actual).Digits(10),
                                        }};
}

// The edit must go back under the old index before m_shown is overwritten, or it would be lost.
// Going from X to Z saves m_shown into entry 0, sets m_shownAxis to 2 and copies entry 2 into
// m_shown.
void CStageAxesPage::ShowAxis() {
    if (m_axis < 0 || m_axis >= m_axisCount)
        return;
    m_axes.at(m_shownAxis) = m_shown;
    m_shownAxis = m_axis;
    m_shown = m_axes.at(m_axis);
}

// The axis on show may hold edits that m_axes lacks until the choice changes, so they are merged
// into a copy. This leaves the page itself unchanged and lets const callers use it.
std::array<StageAxisValues, kMaxAxes> CStageAxesPage::Axes() const {
    std::array<StageAxisValues, kMaxAxes> axes = m_axes;
    axes.at(m_shownAxis) = m_shown;
    return axes;
}

// Reads all kMaxAxes entries, although StoreAxes writes back only the first m_axisCount.
void CStageAxesPage::LoadAxes(const SetupContext& context) {
    LASER_STRUCT& laser = context.engine.GetLaser();
    for (int axis = 0; axis < kMaxAxes; ++axis) {
        StageAxisValues& values = m_axes.at(axis);
        values.config = context.motion.GetAxisConfig(axis);
        if (const double* speed = ScanSpeed(laser, axis))
            values.scanSpeed = *speed;
        if (const double* accel = ScanAccel(laser, axis))
            values.scanAccel = *accel;
        values.linear = context.settings.motion.linearMaps.at(axis);
    }
    // Both indexes and m_shown must point to the same axis; otherwise the next switch would save
    // the shown values under the wrong one.
    m_axis = m_shownAxis = 0;
    m_shown = m_axes.front();
    // The baseline for AxesEdited, taken once every entry is filled.
    m_loaded = m_axes;
}

void CStageAxesPage::StoreAxes(SetupContext& context) const {
    const auto axes = Axes();
    LASER_STRUCT& laser = context.engine.GetLaser();
    for (int axis = 0; axis < m_axisCount; ++axis) {
        const StageAxisValues& values = axes.at(axis);
        AXIS_CONFIG& config = context.motion.GetAxisConfig(axis);
        // Kept aside because the next assignment replaces the whole record, calibration included.
        // It is put back when the pair gives no usable ratio.
        const double calibration = config.calibration;
        config = values.config;
        // A nominal length of 10 and an actual length of 10.02 give 1.002. Requiring both to be
        // positive also rules out a division by zero.
        config.calibration = values.linear.nominal > 0 && values.linear.actual > 0
                                 ? values.linear.actual / values.linear.nominal
                                 : calibration;
        if (double* speed = ScanSpeed(laser, axis))
            *speed = values.scanSpeed;
        if (double* accel = ScanAccel(laser, axis))
            *accel = values.scanAccel;
        context.settings.motion.linearMaps.at(axis) = values.linear;
    }
}

CSysStagePage1000::CSysStagePage1000(const SetupContext& context)
    : CStageAxesPage{context, kMaxAxes} {
    const CMotion& motion = context.motion;
    const double factor = context.factor;
    // Lengths a second are shown to four decimals; raw counts whole.
    const bool lengthSpeeds = motion.GetSetting(MotionSetting::SpeedUnit) < kRawUnits;
    // Speeds and slopes have separate units, so one may be shown as lengths while the other is
    // shown as raw counts.
    const bool lengthSlopes = motion.GetSetting(MotionSetting::AccelUnit) < kRawUnits;
    // A scale of 1 leaves raw counts untouched. With 25.4 display units per inch, a speed of 2
    // inches a second is shown as 50.8000.
    const double speedScale = lengthSpeeds ? factor : 1.0;
    const double slopeScale = lengthSlopes ? factor : 1.0;
    const int speedDigits = lengthSpeeds ? 4 : 0;
    const int slopeDigits = lengthSlopes ? 4 : 0;
    const int options = motion.GetSetting(MotionSetting::Options);
    // The test for a positive value comes first because a negative number such as -1 would have
    // both option bits set.
    const bool jog = !(options > 0 && (options & kNoJogSpeeds));
    const bool oneSpeed = options > 0 && (options & kOneSpeedForAll);
    // Reads m_axis whenever it is called, so the fields can follow the axis choice. oneSpeed is
    // captured by value because it is a local of the constructor.
    const auto speedsShown = [this, oneSpeed] { return !oneSpeed || m_axis == kAxisX; };
    // The fields are tied to the record inside m_shown, which ShowAxis overwrites in place, so one
    // set of fields serves every axis.
    AXIS_CONFIG& axis = m_shown.config;
    SetLayout(Row{
        Column{
            Form{
                AxisChoice(),
                Field(Id::Size, axis.size).Scale(factor).Digits(2),
                Field(Id::Speed, axis.speed)
                    .Scale(speedScale)
                    .Digits(speedDigits)
                    .ShownIf(speedsShown),
                Field(Id::Acceleration, axis.accel)
                    .Scale(slopeScale)
                    .Digits(slopeDigits)
                    .ShownIf(speedsShown),
                Field(Id::JogLowSpeed, axis.lowSpeed)
                    .Scale(speedScale)
                    .Digits(speedDigits)
                    .ShownIf(speedsShown)
                    .ShownIf(jog),
                Field(Id::JogLowAccel, axis.lowAccel)
                    .Scale(slopeScale)
                    .Digits(slopeDigits)
                    .ShownIf(speedsShown)
                    .ShownIf(jog),
                Field(Id::JogHighSpeed, axis.highSpeed)
                    .Scale(speedScale)
                    .Digits(speedDigits)
                    .ShownIf(speedsShown)
                    .ShownIf(jog),
                Field(Id::JogHighAccel, axis.highAccel)
                    .Scale(slopeScale)
                    .Digits(slopeDigits)
                    .ShownIf(speedsShown)
                    .ShownIf(jog),
                Field(Id::ScanSpeed, m_shown.scanSpeed).Scale(factor).Digits(4),
                Field(Id::ScanAccel, m_shown.scanAccel).Scale(factor).Digits(4),
            },
            LinearCalibration(),
            Stretch(),
        },
        Column{
            Check(Id::ReverseMoveX, m_reverseX),
            Check(Id::ReverseMoveY, m_reverseY),
            Check(Id::MoveOnImage, m_moveOnImage),
            Check(Id::PositiveZ, m_positiveZ),
            Stretch(),
        },
    });
}

void CSysStagePage1000::Load(const SetupContext& context) {
    LoadAxes(context);
    const StageSettings& motion = context.settings.motion;
    m_reverseX = motion.reverseMoveX;
    m_reverseY = motion.reverseMoveY;
    m_moveOnImage = motion.moveOnImage;
    // The loaded state is kept beside the edited one because the check box lies outside the axis
    // copies that AxesEdited compares.
    m_positiveZ = m_loadedPositiveZ =
        (context.motion.GetAxisConfig(kAxisZ).flags & AXIS_CONFIG::kPositiveZ) != 0;
}

void CSysStagePage1000::Store(SetupContext& context) const {
    StageSettings& motion = context.settings.motion;
    motion.reverseMoveX = m_reverseX;
    motion.reverseMoveY = m_reverseY;
    motion.moveOnImage = m_moveOnImage;
    // The settings above are already stored by now; returning here skips only the work on the axes
    // and the controller.
    if (!AxesEdited() && m_positiveZ == m_loadedPositiveZ)
        return;
    StoreAxes(context);
    // Must follow StoreAxes, which replaces the Z record, flags included, with the page's copy.
    // Only the positive Z bit is set or cleared; the other flags keep their values.
    std::int32_t& flags = context.motion.GetAxisConfig(kAxisZ).flags;
    flags = m_positiveZ ? flags | AXIS_CONFIG::kPositiveZ : flags & ~AXIS_CONFIG::kPositiveZ;
    motion.softLimitZ = m_positiveZ;
    // The profile and the update come last so that they take in the finished axis records.
    context.motion.WriteProfile(Installation::Current().Settings());
    context.motion.Update();
}

CSysStagePage::CSysStagePage(const SetupContext& context) : CStageAxesPage{context, 3} {
    const CMotion& motion = context.motion;
    const double factor = context.factor;
    const bool rightButton = motion.GetSetting(MotionSetting::FocusButton) > 0;
    // Either condition changes the second connection entry from COM to Enable. A right button also
    // changes the group's title and hides the port.
    const bool enableOnly = motion.GetType() == kFootSwitchEnableType || rightButton;
    const bool zDrive = motion.GetSetting(MotionSetting::MotorisedFocus) > 0;
    AXIS_CONFIG& axis = m_shown.config;
    SetLayout(Row{
        Column{
            Form{
                AxisChoice(),
                Field(Id::Resolution, axis.scale).Digits(6).Unit("micron"),
                Field(Id::Size, axis.size).Scale(factor).Digits(4),
                Field(Id::DeadBand, axis.deadBand).Scale(factor).Digits(4),
                Choice(Id::Sign, axis.sign, {"+1", "-1"}).Values({1, -1}),
            },
            LinearCalibration(),
            Stretch(),
        },
        Column{
            Form{
                Field(Id::Pitch, m_zPitch).Digits(4),
                Field(Id::LowSpeed, m_zLowSpeed).Scale(factor).Digits(2),
                Field(Id::HighSpeed, m_zHighSpeed).Scale(factor).Digits(2),
                Choice(Id::Polarity, m_zPolarity, {"-1", "+1"}),
            }
                .ShownIf(zDrive),
            Group{rightButton ? Phrase(TextId::RightButton) : Phrase(Id::FootSwitch),
                  Form{
                      Choice(TextId::Connect, m_footSwitch,
                             {TextId::None, enableOnly ? Phrase(Id::Enable) : Phrase("COM")}),
                      Choice(Id::Comport, m_footSwitchPort, SerialPorts(kSerialPorts))
                          .EnabledIf([this, &motion] {
                              // The type is read from the controller at each call, so the motion
                              // object must outlive the page's layout.
                              return motion.GetType() != kFootSwitchEnableType && m_footSwitch > 0;
                          })
                          .ShownIf(!rightButton),
                  }},
            Group{Id::Interface,
                  Form{Choice(Id::Comport, m_interfacePort, SerialPorts(kSerialPorts))
                           .Named(Phrase("InterfacePort"))}}
                .ShownIf(motion.GetSetting(MotionSetting::SerialInterface) == 1),
            Check(Id::UseIndex, m_useIndex)
                .ShownIf(motion.GetSetting(MotionSetting::IndexSearch) > 0),
            Stretch(),
        },
    });
}

// The Z drive values get members of their own, beside the Z entry in the axis copies, so switching
// axes does not touch them.
void CSysStagePage::Load(const SetupContext& context) {
    LoadAxes(context);
    const CMotion& motion = context.motion;
    const AXIS_CONFIG& z = motion.GetAxisConfig(kAxisZ);
    m_zPitch = z.pitch;
    m_zLowSpeed = z.lowSpeed;
    m_zHighSpeed = z.highSpeed;
    m_zPolarity = z.polarity;
    m_footSwitch = motion.GetFootswitchType();
    m_footSwitchPort = motion.GetFootswitchPort();
    m_interfacePort = motion.GetSetting(MotionSetting::InterfacePort);
    m_useIndex = context.settings.motion.useIndex;
}

// The axes are compared with the loaded copies, but the drive, port and foot switch values with
// what the controller holds now. It must therefore run before Store writes any of them.
bool CSysStagePage::ControllerEdited(const CMotion& motion) const {
    const AXIS_CONFIG& z = motion.GetAxisConfig(kAxisZ);
    return AxesEdited() || z.polarity != m_zPolarity || z.pitch != m_zPitch ||
           z.lowSpeed != m_zLowSpeed || z.highSpeed != m_zHighSpeed ||
           motion.GetSetting(MotionSetting::InterfacePort) != m_interfacePort ||
           motion.GetFootswitchType() != m_footSwitch ||
           motion.GetFootswitchPort() != m_footSwitchPort;
}

void CSysStagePage::Store(SetupContext& context) const {
    CMotion& motion = context.motion;
    // The index option belongs to the settings, so it is stored even when the controller needs no
    // write.
    context.settings.motion.useIndex = m_useIndex;
    if (!ControllerEdited(motion))
        return;
    StoreAxes(context);
    // These four must follow StoreAxes, whose copy of the Z record still carries the drive values
    // from loading and would overwrite the edits.
    AXIS_CONFIG& z = motion.GetAxisConfig(kAxisZ);
    z.polarity = m_zPolarity;
    z.pitch = m_zPitch;
    z.lowSpeed = m_zLowSpeed;
    z.highSpeed = m_zHighSpeed;
    motion.SetSetting(MotionSetting::InterfacePort, m_interfacePort);
    motion.SetFootswitchType(m_footSwitch, m_footSwitchPort);
    motion.WriteProfile(Installation::Current().Settings());
    motion.Update();
}

}  // namespace kep
