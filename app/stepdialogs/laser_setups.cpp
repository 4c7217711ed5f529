/*
 * Each setup function loads a step's values from its CItem into a dialog, runs it modally and
 * writes the values back only once the operator has confirmed. A false return means that the
 * dialog was left without confirming and that no setter has run; true means that the values were
 * stored. The dialogs only lay out their rows over public members, so a setup must fill the
 * members before DoModal and read them after it. The members keep the stored units, and the rows
 * scale them for display, so no setup converts a length or an angle itself.
 */
#include "app/stepdialogs/laser_setups.h"

#include <algorithm>
#include <numbers>

#include "app/ui/dialogs/input_dialogs.h"
#include "engine/core/control.h"
#include "engine/devices/laser_steps.h"
#include "engine/engine.h"
#include "engine/steps/motion/motion_features.h"
#include "engine/steps/motion/scan_features.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace kep {
namespace {

// A stored direction of pi/2 radians is shown as 90.0.
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
constexpr int kOffsetDigits = 6;
constexpr int kMotionDigits = 2;
constexpr int kDirectionDigits = 1;
constexpr int kResolutionDigits = 6;
constexpr int kWordDigits = 6;
/// A scan along its referenced steps asks only for the number of samples.
constexpr std::size_t kFewestScanReferences = 2;

/// A count kept in a real number: shown cut to a whole number, stored again only when changed.
void StoreCount(double stored, int shown, auto store) {
    // A stored 12.5 is shown as 12. When 12 comes back nothing is written and the half survives;
    // when 13 comes back, 13 is stored. The cast must stay the same as the one that filled the
    // dialog, or an untouched count would look edited.
    if (shown != static_cast<int>(stored))
        store(shown);
}

/// A typed number beyond what a word holds becomes the nearest that it does.
std::uint16_t Word(int value) {
    // 70000 becomes 65535 and -5 becomes 0, where the cast alone would wrap them to 4464 and
    // 65531.
    return static_cast<std::uint16_t>(std::clamp(value, 0, 0xFFFF));
}

}  // namespace

CLaserSettingDlg::CLaserSettingDlg(double lengthFactor) : FormDialog{Id::LaserSetting} {
    // Only the Z offset is a length and takes the factor: 0.1 inch at 25.4 display units per inch
    // reads 2.54. The other numbers are shown as they are stored.
    SetLayout(Column{
        Form{
            Choice(Id::PointType, m_pointType, {TextId::Single, TextId::Cross}),
            Field(TextId::Average, m_average).Width(kWordDigits),
            Field(Id::Power, m_power).Width(kWordDigits),
            Field(Id::Frequency, m_frequency).Width(kWordDigits),
        },
        Group{Id::Speed, Row{Radio(Id::Move, m_speed, 0), Radio(Id::Scan, m_speed, 1), Stretch{}}},
        Form{
            Field(Id::Delay, m_delay).Unit("ms").Width(kWordDigits),
            Field(Id::ModifyZOffset, m_offsetZ).Scale(lengthFactor).Digits(kOffsetDigits),
        },
    });
}

CLaserScanDlg::CLaserScanDlg(const bool area, double lengthFactor, int digits)
    : FormDialog{area ? Id::AreaScan : Id::LineScan} {
    // Captures by value, so each row gets its own copy of the factor and the digits, while the
    // member is passed on by reference.
    const auto interval = [=](Phrase caption, double& member) {
        return Field(std::move(caption), member).Scale(lengthFactor).Digits(digits);
    };
    // The position in this list is the value stored as the scan's mode: 0 for the start, 1 for the
    // centre and, for an area only, 2 for calibration. Reordering the entries would change the
    // meaning of stored steps.
    const form::Entries references = area ? form::Entries{Id::Start, Id::Center, TextId::Calibrate}
                                          : form::Entries{Id::Start, Id::Center};
    // One layout serves both scans. The rows that do not apply are hidden, and their members are
    // neither loaded nor stored by the setup of that scan.
    SetLayout(Form{
        Field(area ? Id::XSampleNumber : Id::SampleNumber, m_samples).Accepts(Mask::Digits),
        interval(area ? Id::XSampleInterval : Id::SampleInterval, m_interval),
        Field(Id::YSampleNumber, m_samplesY).Accepts(Mask::Digits).ShownIf(area),
        interval(Id::YSampleInterval, m_intervalY).ShownIf(area),
        Field(Id::Direction, m_direction)
            .Scale(kDegreesPerRadian)
            .Digits(kDirectionDigits)
            .ShownIf(!area),
        Choice(Id::ReferencePoint, m_reference, references),
    });
}

CSetMotionDlg::CSetMotionDlg(double lengthFactor) : FormDialog{Id::SetMotion} {
    // Builds the group of one axis; n indexes both member arrays. The three groups repeat the same
    // captions, so the axis letter is added to tell the fields apart, as in SpeedX and
    // AccelerationX.
    const auto axis = [=, this](const char* name, int n) {
        return Group{name, Form{
                               Field(Id::Speed, m_speed[n])
                                   .Scale(lengthFactor)
                                   .Digits(kMotionDigits)
                                   .Named(std::string{"Speed"} + name),
                               Field(Id::Acceleration, m_acceleration[n])
                                   .Scale(lengthFactor)
                                   .Digits(kMotionDigits)
                                   .Named(std::string{"Acceleration"} + name),
                           }};
    };
    SetLayout(Row{axis("X", 0), axis("Y", 1), axis("Z", 2)});
}

C3DProfilingDlg::C3DProfilingDlg() : FormDialog{Id::Profiling3D} {
    // The centre is the one position on offer, at index 0. The resolution has no scale and is
    // shown as stored, to six decimals.
    SetLayout(Form{
        Choice(Id::Position, m_position, {Id::Center}),
        Field(Id::SamplePlane, m_plane),
        Field(Id::Resolution, m_resolution).Digits(kResolutionDigits),
    });
}

bool SetupLaserSettingStep(CEngine& engine, CFeature&, CItem& item) {
    LaserSettingStep step{item};
    CLaserSettingDlg dialog{engine.GetControl().unitFactor};
    dialog.m_pointType = step.PointType();
    dialog.m_speed = step.SpeedMode();
    dialog.m_average = step.Average();
    dialog.m_power = step.Power();
    dialog.m_frequency = step.Frequency();
    dialog.m_delay = step.Delay();
    dialog.m_offsetZ = step.ExtraOffsetZ();
    if (!dialog.DoModal())
        return false;
    // A negative choice means that nothing is selected, and the stored value then stays.
    if (dialog.m_pointType >= 0)
        step.SetPointType(dialog.m_pointType);
    if (dialog.m_speed >= 0)
        step.SetSpeedMode(dialog.m_speed);
    // The fields are wide enough for six digits, so a number such as 999999 can be typed; Word
    // brings each of the four into 0 to 65535 before it is stored.
    step.SetAverage(Word(dialog.m_average));
    step.SetPower(Word(dialog.m_power));
    step.SetFrequency(Word(dialog.m_frequency));
    step.SetDelay(Word(dialog.m_delay));
    step.SetExtraOffsetZ(dialog.m_offsetZ);
    return true;
}

bool SetupLaserLineStep(CEngine& engine, CFeature&, CItem& item) {
    LaserScanStep step{item};
    // With two or more referenced steps the path follows from them, so a plain input box for the
    // sample count replaces the full dialog, and mode, angle and spacing stay untouched.
    if (item.m_arrName.size() >= kFewestScanReferences) {
        const std::string shown = Printf("%d", static_cast<int>(step.Points()));
        CInputDlg input{Id::LineScan};
        input.m_text = shown;
        if (!input.DoModal())
            return false;
        // Comparing the text keeps a fraction that the display cut off: a stored 10.5 is shown as
        // 10 and stays 10.5 unless the text is changed.
        if (input.m_text != shown)
            step.SetPoints(ToDouble(input.m_text));
        return true;
    }
    const CONTROL_STRUCT& control = engine.GetControl();
    CLaserScanDlg dialog{false, control.unitFactor, control.displayDigits};
    dialog.m_reference = step.Mode();
    dialog.m_direction = step.Angle();
    dialog.m_samples = static_cast<int>(step.Points());
    // For a single line the sample interval is kept as the line spacing, not as the spacing that
    // an area scan uses along X.
    dialog.m_interval = step.LineSpacing();
    if (!dialog.DoModal())
        return false;
    if (dialog.m_reference >= 0)
        step.SetMode(Word(dialog.m_reference));
    step.SetAngle(dialog.m_direction);
    // The stored count is read again here, so it must not have been overwritten since the dialog
    // was filled.
    StoreCount(step.Points(), dialog.m_samples, [&](int n) { step.SetPoints(n); });
    step.SetLineSpacing(dialog.m_interval);
    return true;
}

bool SetupLaserAreaStep(CEngine& engine, CFeature&, CItem& item) {
    LaserScanStep step{item};
    const CONTROL_STRUCT& control = engine.GetControl();
    CLaserScanDlg dialog{true, control.unitFactor, control.displayDigits};
    dialog.m_reference = step.Mode();
    dialog.m_samples = static_cast<int>(step.Points());
    // Points and Spacing describe the samples along X, Lines and LineSpacing the rows along Y.
    dialog.m_interval = step.Spacing();
    dialog.m_samplesY = static_cast<int>(step.Lines());
    dialog.m_intervalY = step.LineSpacing();
    if (!dialog.DoModal())
        return false;
    if (dialog.m_reference >= 0)
        step.SetMode(Word(dialog.m_reference));
    // Both counts go through StoreCount, so a fraction in one survives when only the other was
    // edited.
    StoreCount(step.Points(), dialog.m_samples, [&](int n) { step.SetPoints(n); });
    step.SetSpacing(dialog.m_interval);
    StoreCount(step.Lines(), dialog.m_samplesY, [&](int n) { step.SetLines(n); });
    step.SetLineSpacing(dialog.m_intervalY);
    return true;
}

bool SetupSetMotionStep(CEngine& engine, CFeature&, CItem& item) {
    SetMotionStep step{item};
    CSetMotionDlg dialog{engine.GetControl().unitFactor};
    // The dialog's arrays have three elements, so kAxes must not exceed three.
    for (int axis = 0; axis < SetMotionStep::kAxes; ++axis) {
        dialog.m_speed[axis] = step.Speed(axis);
        dialog.m_acceleration[axis] = step.Acceleration(axis);
    }
    if (!dialog.DoModal())
        return false;
    for (int axis = 0; axis < SetMotionStep::kAxes; ++axis) {
        step.SetSpeed(axis, dialog.m_speed[axis]);
        step.SetAcceleration(axis, dialog.m_acceleration[axis]);
    }
    return true;
}

bool Setup3DProfilingStep(CEngine&, CFeature&, CItem& item) {
    ScanStep step{item};
    C3DProfilingDlg dialog;
    dialog.m_position = static_cast<int>(step.Reference());
    dialog.m_plane = step.Lines();
    dialog.m_resolution = step.Interval();
    if (!dialog.DoModal())
        return false;
    // The list index is cast straight to ScanReference, so the list must follow the order of that
    // enumeration.
    if (dialog.m_position >= 0)
        step.SetReference(static_cast<ScanReference>(dialog.m_position));
    step.SetLines(dialog.m_plane);
    step.SetInterval(dialog.m_resolution);
    return true;
}

}  // namespace kep
