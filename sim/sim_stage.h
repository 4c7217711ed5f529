// A simulated motion controller. Its axes move on the platform's clock, with speeds, ramps and
// limit switches; it has lights, a zoom motor and ports. It needs no thread: a position is worked
// out from the time when someone asks. Any thread may move and read it.
#pragma once

#include "devbase/motion/motion.h"
#include "sim/part.h"
#include "sim/sim_axis.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kep {

/// How the simulated stage is built.
struct SimStageSpec {
    int axes = 3;
    /// Home, position 0, is the middle of the travel.
    StagePosition travel{24.0, 24.0, 8.0, 4.0 * kPi};
    double speed = 4.0;  ///< Inches per second, until the configuration says otherwise.
    bool homed = true;
    /// The home switches do not answer, and homing does not start.
    bool homingFails = false;
    /// How much the zoom magnifies at the end of its travel, against its home.
    double zoomRatio = 6.0;
    /// How far the optical axis has wandered at the end of the zoom's travel, against its home,
    /// along the stage's axes (Z: the focus). It wanders in proportion to the motor's turn.
    std::array<double, 3> zoomAxisShift{};
    /// Where the stage really is when its scales read a position. None: the scales are true.
    std::function<StagePosition(const StagePosition&)> scaleError = {};
    /// The drive of a second Z axis, beyond those that the stage counts as its axes. It moves
    /// when a move names it, or spans it.
    std::optional<int> secondZAxis;
    /// The controller's type code, which decides some of what the program asks of it.
    int type = 22;
    /// The axes have no motors: the operator moves the stage by hand (`JumpTo`), and the scales
    /// report where it stands. A move sent to the controller goes nowhere.
    bool movedByHand = false;
    /// The controller switches a device (a laser, a probe head) on and off, and reports which it
    /// is.
    bool deviceSwitch = false;
    /// The ring light has eight sections of four rings each: a section takes a 16-bit value, its
    /// level 0 to 255 plus 256 times the switches of its rings. Otherwise it has four quadrants
    /// lit in percent.
    bool sectionRing = false;
};

/// A touch probe on the stage's Z axis. It triggers when its ball meets the part.
struct SimProbe {
    double tipRadius = 0.0;
    /// Of the ball's centre from the position that the stage stands at.
    std::array<double, 3> offset{};
    /// What lies on the stage now.
    std::function<Part()> part;
};

/// The lights as the camera sees them, in percent.
struct SimLighting {
    int top = 0;
    int bottom = 0;
    int aux = 0;
    int ring = 0;  ///< The mean of the quadrants, or of the sections with their rings lit.

    friend bool operator==(const SimLighting&, const SimLighting&) = default;
};

class SimStage : public CMotion {
public:
    /// The back light's level when the stage is switched on, with the other lights off. Under it
    /// the camera shows a part in the greys that the part is described in.
    static constexpr int kWorkingBackLight = 50;
    static constexpr int kDigitalLines = 8;
    static constexpr int kAnalogLines = 2;
    static constexpr double kZoomTravel = 6900.0;  ///< motor counts
    static constexpr int kRingSections = 8;
    static constexpr int kSectionRings = 4;
    static constexpr int kSectionLevelBits = 0xFF;
    static constexpr int kSectionRingShift = 8;
    static constexpr int kSectionValueBits = 0xFFF;

    explicit SimStage(SimStageSpec spec = {});

    // The machine, as the simulated camera and a test see and touch it.

    /// Where the stage physically is, whatever zero, calibration and error map make of it.
    StagePosition TruePosition() const;
    /// How long X, Y and Z have all stood still; 0 while one of them moves.
    double SecondsAtRest() const;
    /// Puts the stage at once where `FlyPos` reads `position`.
    void JumpTo(const StagePosition& position);
    SimLighting Lighting() const;
    /// 1 with the zoom at home; the true pixel size is that of home divided by this.
    double ZoomMagnification() const;
    /// Where the optical axis meets the part, against where it meets it with the zoom at home.
    std::array<double, 3> ZoomAxisShift() const;
    void SetDigitalInput(int line, bool high);
    bool DigitalOutput(int line) const;
    void SetAnalogInput(int channel, double volts);
    void PressFootSwitch(bool pressed) { m_footSwitchDown = pressed; }
    /// Stops every axis where it is, and refuses moves until released.
    void PressEmergencyStop(bool pressed);
    /// What the next move of the axis runs at: the speed set, or else that of its record.
    double MoveSpeed(int axis) const;
    /// The probe answers the trigger setting and latches the trigger position.
    void FitProbe(SimProbe probe);
    /// The operations that the controller offers by name, in their order.
    void FitControls(const std::vector<std::string>& names);
    bool IsDeviceOn() const { return m_deviceOn; }
    /// How often control operation `n` was triggered, offered or not.
    int ControlTriggers(int n) const;

    // CMotion

    int GetType() const override { return m_spec.type; }
    bool IfClosedLoop() const override { return true; }
    bool IfMultipleThread() const override { return true; }
    int GetSetting(MotionSetting setting) const override;
    /// Arming the trigger looks whether the probe has touched since it was last asked. A hit holds
    /// until it is acknowledged or the ball is free of the part.
    void SetSetting(MotionSetting setting, int value) override;
    double GetParameter(MotionParameter parameter) const override;
    bool ReadProfile(const Profile& profile, MotionProfile scope = MotionProfile::Saved) override;

    std::optional<StagePosition> FlyPos() override;
    std::optional<double> FlyPos(int axis) override;
    std::optional<std::int32_t> ReadPos(int axis) override;
    void ZeroScale(int axis = kAllAxes) override;

    void SetAbsPos(int axis, double target, MoveHint hint = MoveHint::Ordinary) override;
    void SetAbsPos(std::span<const double> target, MoveHint hint = MoveHint::Ordinary) override;
    void SetPos(int axis, double distance, MoveHint hint = MoveHint::Ordinary) override;
    void SetPos(std::span<const double> distance, MoveHint hint = MoveHint::Ordinary) override;
    void MoveConstant(int axis, int direction, JogSpeed speed) override;
    void Stop(int axis = kAllAxes) override;

    bool WaitAbsPos(int axis, double target) override;
    bool WaitAbsPos(std::span<const double> target) override;
    bool WaitMoveDone(int axis = kAllAxes) override;
    bool IfMoveDone(int axis = kAllAxes) override;
    bool IfMoveStop(int axis = kAllAxes) override { return IfMoveDone(axis); }
    bool IfLimitHit(int axis = kAllAxes) override;

    bool Homing(int axis = kAllAxes) override;
    bool NeedHoming(int axis = kAllAxes) override { return !HasHomed(axis); }
    bool HasHomed(int axis = kAllAxes) override;

    void SetSpeed(int axis, double speed) override;
    void SetAccel(int axis, double accel) override;
    void RestoreSpeed(int axis) override;
    void RestoreAccel(int axis) override;
    void RestoreSpeedAccel(int axis) override;
    void StickOn(int /*axis*/ = kAllAxes) override { m_stickOn = true; }
    void StickOff(int /*axis*/ = kAllAxes) override { m_stickOn = false; }

    bool InitLight(bool enable) override;
    void SetLightTop(int level) override;
    void SetLightBot(int level) override;
    void SetLightAux(int level) override;
    void SetLightQuad(int quadrant, int level) override;
    int GetLightQuadTotal() const override { return RingSegments(); }

    bool HomeZoom() override;
    void MoveZoomAbs(double count) override;
    int FindZoomCur() override;

    int Inport(int port, int line) override;
    bool Outport(int port, int line, int value) override;
    double Input(int kind, int channel) override;
    int DigitalInputTotal() const override { return kDigitalLines; }
    int DigitalOutputTotal() const override { return kDigitalLines; }
    int AnalogInputTotal() const override { return kAnalogLines; }
    bool IfFootSwitchPresse() override { return m_footSwitchDown; }
    bool IfFootSwitchRelease() override { return !m_footSwitchDown; }

private:
    struct Drive {
        SimAxis axis;
        double zero = 0.0;  ///< The scale reading that is reported as 0.
        std::optional<double> speed;
        std::optional<double> accel;
        bool homed = true;
    };

    void FitHardware();
    /// Moves as many axes, from `first` on, as there are values.
    void StartMove(int first, std::span<const double> values, bool relative);
    void SetLevel(int& stored, int level);
    /// Drive numbers, each axis at most once; kept without the heap, for the stage is read and
    /// asked whether it moves many times a program line.
    class AxisList {
    public:
        AxisList() = default;
        explicit AxisList(int axis) { Add(axis); }
        void Add(int axis) { m_axes[m_count++] = axis; }
        void Truncate(std::size_t count) { m_count = std::min(m_count, count); }
        template <class Predicate>
        void EraseIf(Predicate predicate) {
            m_count = static_cast<std::size_t>(std::remove_if(begin(), end(), predicate) - begin());
        }
        int* begin() { return m_axes.data(); }
        int* end() { return m_axes.data() + m_count; }
        const int* begin() const { return m_axes.data(); }
        const int* end() const { return m_axes.data() + m_count; }

    private:
        std::array<int, kMaxAxes> m_axes{};
        std::size_t m_count = 0;
    };

    void ForDrives(int axis, const std::function<void(Drive&, int axis)>& action);
    bool Any(const AxisList& axes, bool (SimAxis::*is)(double now) const) const;
    int RingSegments() const;
    bool WaitForArrival(const AxisList& axes);
    /// The axes that a number names: all, one, or none when the stage lacks it.
    AxisList Axes(int axis) const;
    bool HasDrive(int axis) const;

    void LookForTouch();

    // These need the mutex held.
    StagePosition Readings() const;
    StagePosition ReadingsAt(double seconds) const;
    StagePosition ToReported(const StagePosition& readings) const;
    StagePosition ToReadings(const StagePosition& reported) const;
    double Gain(int axis) const;
    void Start(int axis, double reading, double speed, double accel);

    const SimStageSpec m_spec;
    mutable std::mutex m_mutex;
    std::array<Drive, kMaxAxes> m_drives;
    std::atomic<double> m_zoomCount = 0.0;
    std::array<std::atomic<bool>, kDigitalLines> m_inputs{};
    std::array<std::atomic<bool>, kDigitalLines> m_outputs{};
    std::array<std::atomic<double>, kAnalogLines> m_analogInputs{};
    std::atomic<bool> m_footSwitchDown = false;
    std::atomic<bool> m_deviceOn = false;

    std::optional<SimProbe> m_probe;
    double m_probeLookedAt = 0.0;
    bool m_probeHit = false;
    StagePosition m_latched{};

    std::atomic<int> m_controlCount = 0;
    std::map<int, int> m_controlTriggers;
};

}  // namespace kep
