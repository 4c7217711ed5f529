// The motion controller: the stage and all that hangs on it. This class keeps the configuration
// and drives serial lights, but has no stage: it stands at 0 and every move is done at once. A
// controller derives from it.
#pragma once

#include "devbase/map/stage_error_map.h"
#include "devbase/motion/axis_config.h"
#include "devbase/motion/light_controller.h"
#include "devbase/motion/motion_accessories.h"
#include "devbase/motion/motion_settings.h"
#include "devbase/motion/zoom_front_end.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kep {

class Archive;
class Profile;
class ViewWindow;
struct SettingsSection;

/// What a move is for; a controller may drive it differently.
enum class MoveHint { Scan = -1, Ordinary = 0, SecondLeg = 1, Focus = 2 };

/// The speed code of a jog. The slowest is the jog pad's right button; a controller that has no
/// speed of its own for it jogs at its low speed.
enum class JogSpeed { Fine = 0, Low = 1, High = 2 };

/// How much of the configuration `ReadProfile` and `WriteProfile` take in.
enum class MotionProfile {
    /// Everything, as last saved: "manual.cfg" (or else "motion.cfg") and the keys that exist.
    Saved = -1,
    /// Everything, reading "motion.cfg" and taking a missing key at its default.
    Delivered = 2,
    LightsOnly = 3,
};

/// The part of a controller's configuration that is neither lights nor zoom nor error map.
struct ControllerConfig {
    std::array<AXIS_CONFIG, kMaxAxes> axes{
        {{.channel = 0}, {.channel = 1}, {.channel = 2}, {.channel = 3}}};
    std::int32_t axisCount = 3;
    std::array<std::int32_t, 2> addresses{0, 0x300};
    std::int32_t options = 0;
    std::int32_t anyAxisScale = 0;
    std::int32_t interfacePort = 0;
    std::int32_t joystick = 0;

    // Stored for the driver, and named after their setting numbers.
    std::int32_t word4 = 0;
    std::int32_t word6 = 4;
    std::int32_t word7 = 1;
    std::int32_t word9 = 1;
    std::int32_t word10 = 1;
    std::int32_t word11 = 1;
    double value4 = 0.1;
    std::string text;
};

class CMotion : public LightController,
                public ZoomFrontEnd,
                public StageErrorMap,
                public MotionAccessories {
public:
    /// Connects to the controller. True on success.
    virtual bool Initialization(bool enable);
    virtual void Close() {}
    /// Identifies the controller; 0 is none, and from 20 up it holds its axes in position itself.
    virtual int GetType() const { return 0; }
    virtual int CheckStatus(int /*axis*/, int /*what*/) { return 0; }
    void Enable(bool enable) { m_enabled = enable; }
    bool IfEnabled() const { return m_enabled; }
    void EnableAccessible(bool accessible) { m_accessible = accessible; }
    bool IfAccessible() const { return m_accessible; }
    const std::string& GetErrorMsg() const { return m_errorMessage; }
    void SetErrorMsg(std::string message) { m_errorMessage = std::move(message); }

    // Axes. Unless `kAllAxes` is the default, an axis is a number below `kMaxAxes`.
    virtual int GetAxes() const { return m_config.axisCount; }
    virtual double GetStageSize(int axis) const { return GetAxisConfig(axis).size; }
    /// Edit a record only while the move thread is paused, then call `Update`.
    AXIS_CONFIG& GetAxisConfig(int axis) { return m_config.axes[axis]; }
    const AXIS_CONFIG& GetAxisConfig(int axis) const { return m_config.axes[axis]; }
    virtual void Update(int axis = kAllAxes);
    void EnableLock(int axis, bool locked) { m_locked[axis] = locked; }
    bool IfLock(int axis) const { return m_locked[axis]; }

    // Where the stage is; nothing when it cannot be read. Axes that it lacks read 0.
    virtual std::optional<StagePosition> FlyPos() { return StagePosition{}; }
    virtual std::optional<double> FlyPos(int /*axis*/) { return 0.0; }
    virtual std::optional<std::int32_t> ReadPos(int /*axis*/) { return 0; }  ///< In scale counts.
    virtual void ZeroScale(int axis = kAllAxes);

    // Starting a move: `SetAbsPos` to a position, `SetPos` by a distance. A span moves as many
    // axes, from X on, as it holds and the stage has: `std::span{target}.first(2)` moves X and Y.
    virtual void SetAbsPos(int axis, double target, MoveHint hint = MoveHint::Ordinary);
    virtual void SetAbsPos(std::span<const double> target, MoveHint hint = MoveHint::Ordinary);
    virtual void SetPos(int axis, double distance, MoveHint hint = MoveHint::Ordinary);
    virtual void SetPos(std::span<const double> distance, MoveHint hint = MoveHint::Ordinary);
    virtual bool Move(int /*axis*/, std::int32_t /*counts*/) { return true; }
    virtual bool MoveAll(std::span<const std::int32_t> /*counts*/) { return true; }
    /// Jogs in the direction of the sign of `direction` until `Stop`.
    virtual void MoveConstant(int /*axis*/, int /*direction*/, JogSpeed /*speed*/) {}
    virtual void Stop(int /*axis*/ = kAllAxes) {}

    // Waiting for it. False when the stage did not get there.
    virtual bool WaitAbsPos(int axis, double target);
    virtual bool WaitAbsPos(std::span<const double> target);
    virtual bool WaitMoveDone(int /*axis*/ = kAllAxes) { return true; }
    virtual bool IfMoveDone(int /*axis*/ = kAllAxes) { return true; }
    virtual bool IfMoveStop(int /*axis*/ = kAllAxes) { return true; }
    virtual bool IfLimitHit(int /*axis*/ = kAllAxes) { return false; }

    // Coordinated moves, to a point or along a path.
    virtual bool MoveCoor(std::span<const double> /*target*/, MoveHint) { return true; }
    virtual bool MoveCoor(std::span<const StagePosition> /*path*/, MoveHint) { return true; }
    virtual bool IfMoveCoorDone(int /*group*/) { return true; }
    virtual bool WaitMoveCoorDone(int /*group*/) { return true; }

    virtual bool Homing(int axis = kAllAxes);
    virtual bool NeedHoming(int /*axis*/ = kAllAxes) { return false; }
    virtual bool HasHomed(int /*axis*/ = kAllAxes) { return true; }

    // Speeds for the moves that follow; `Restore` returns to those of the axis's record.
    virtual void SetSpeed(int /*axis*/, double /*speed*/) {}
    virtual void SetAccel(int /*axis*/, double /*accel*/) {}
    virtual void RestoreSpeed(int /*axis*/) {}
    virtual void RestoreAccel(int /*axis*/) {}
    virtual void RestoreSpeedAccel(int /*axis*/) {}
    virtual void PresetSpeedAccel(int /*axis*/, int /*preset*/) {}
    virtual void SetStepMode(int /*axis*/, int /*mode*/) {}
    virtual int GetModeType() const { return m_moveType; }
    virtual void SetMoveType(int type) { m_moveType = type; }

    // The joystick. Whichever thread polls the stage calls `SetStick` on every cycle.
    virtual void StickOn(int /*axis*/ = kAllAxes) {}
    virtual void StickOff(int /*axis*/ = kAllAxes) {}
    virtual bool IfStickOn() const { return m_stickOn; }
    virtual void SetStick(int /*mode*/ = 0) {}

    // What the controller can do.
    virtual bool IfClosedLoop() const { return false; }
    virtual bool IfCoorMove() const { return false; }
    virtual bool IfMultipleThread() const { return false; }
    virtual bool IfSelectHoming() const { return false; }
    virtual bool IfKeyMove() const { return true; }
    virtual bool IfSingleSpeed() const { return false; }
    virtual bool IfSlowReading() const { return false; }
    virtual bool IfUseMultiplePosRead() const { return false; }
    virtual int SpeedUnit() const { return 1; }
    virtual int AccelerationUnit() const { return 1; }

    // Numbered values.
    virtual int GetSetting(MotionSetting setting) const;
    virtual void SetSetting(MotionSetting setting, int value);
    virtual double GetParameter(MotionParameter parameter) const;
    virtual void SetParameter(MotionParameter parameter, double value);
    virtual std::string GetString(MotionString string) const;
    virtual void SetString(MotionString string, const std::string& value);
    int GetAddress(int n) const { return m_config.addresses[n == 0 ? 0 : 1]; }
    void SetAddress(int n, int address) { m_config.addresses[n == 0 ? 0 : 1] = address; }

    // The configuration: a file in the working folder, overlaid by keys of the profile.
    /// Until this is called, it is the settings folder of the installation.
    virtual void SetWorkingPath(const std::filesystem::path& folder);
    /// Only the first call reads more than the lights. False when the file is there but damaged.
    virtual bool ReadProfile(const Profile& profile, MotionProfile scope = MotionProfile::Saved);
    /// False when "manual.cfg" could not be written; the keys are set all the same.
    virtual bool WriteProfile(Profile& profile, MotionProfile scope = MotionProfile::Saved);
    /// Without a path, "motion.cfg" in the working folder. A damaged file changes nothing.
    virtual bool OpenConfig(const std::filesystem::path& path = {});
    virtual bool SaveConfig(const std::filesystem::path& path = {});
    virtual void Serialize(Archive& ar);

    // The driver's own dialogs.
    virtual ViewWindow* GetWnd() const { return m_window; }
    virtual void SetWnd(ViewWindow* window) { m_window = window; }
    virtual void ShowProperties(int /*page*/, ViewWindow* /*parent*/) {}

protected:
    /// Scale counts to inches.
    virtual double ConvertToPos(int axis, std::int32_t counts) const;
    /// Inches to motor steps, so not the inverse of `ConvertToPos`. A calibration below 0.9 is
    /// taken for a mistake and replaced by 1.
    virtual std::int32_t ConvertToScale(int axis, double position);
    virtual double ConvertSpeedToPos(int axis, double speed) const;
    virtual double ConvertAccelToPos(int axis, double accel) const;
    virtual double ConvertSpeedToScale(int axis, double speed) const;
    virtual double ConvertAccelToScale(int axis, double accel) const;

    ControllerConfig m_config;
    StagePosition m_commanded{};
    std::atomic<bool> m_stickOn = false;

private:
    struct Stored;

    std::span<AXIS_CONFIG> ConfiguredAxes();
    bool ReadStageProfile(const Profile& profile, MotionProfile scope);
    std::filesystem::path ConfigPath(std::string_view name) const;
    std::vector<SettingsSection> StageKeys(bool keepWhenAbsent);
    SettingsSection LightKeys();
    void RepairScales();
    /// The field behind a setting that is merely stored, as const as `self`; else null.
    template <class Self>
    static auto StoredSetting(Self& self, MotionSetting setting) -> decltype(&self.m_zoomType);

    std::filesystem::path m_workingPath;
    std::string m_errorMessage;
    std::map<MotionString, std::string> m_controlNames;
    std::array<bool, kMaxAxes> m_locked{};
    ViewWindow* m_window = nullptr;
    int m_moveType = 0;
    bool m_enabled = false;
    bool m_accessible = true;
    bool m_stageProfileRead = false;
};

}  // namespace kep
