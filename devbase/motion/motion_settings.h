// The numbered settings, parameters and strings of a motion controller. A controller answers 0 for
// a number that it does not know; the plain `CMotion` knows only those marked (kept).
#pragma once

namespace kep {

enum class MotionSetting : int {
    Options = 2,        ///< (kept) Bits of `MotionOption`.
    AnyAxisScale = 3,   ///< (kept) An axis has a scale of its own.
    DriverWord4 = 4,    ///< (kept) Like the other driver words, only stored.
    InterfacePort = 5,  ///< (kept) 0 is COM1.
    DriverWord6 = 6,
    DriverWord7 = 7,
    AxisCount = 8,  ///< (kept)
    DriverWord9 = 9,
    DriverWord10 = 10,
    Joystick = 12,      ///< (kept) 1: the program reads the joystick.
    ErrorMap = 13,      ///< (kept) The controller applies the stage error map.
    LightType = 14,     ///< (kept)
    LightOptions = 16,  ///< (kept) Bits of `LightOption`.
    SpeedUnit = 17,     ///< (kept) Below 2, speeds are lengths per second; otherwise raw numbers.
    AccelUnit = 18,     ///< (kept) Likewise for accelerations.
    ZoomHoming = 19,    ///< (kept) Every lens change homes the zoom first.
    SerialInterface = 20,  ///< 1: a scale read-out on the interface port, not a motorised stage.
    HasDeviceSwitch = 30,
    MotionEnabled = 31,
    LightFeatures = 32,  ///< (kept) Bits of `LightFeature`.
    DigitalInputs = 33,
    DigitalOutputs = 34,
    IndexSearch = 37,
    Trigger =
        41,  ///< Set 1 to arm, 0 to disarm. Reads 1 on a probe hit, or a push button's number.
    AcknowledgeTrigger = 42,
    MapIsGrid = 67,      ///< (kept)
    MapZCount = 70,      ///< (kept)
    ZoomType = 71,       ///< (kept)
    ZoomEnabled = 72,    ///< (kept)
    ZoomMovesOn = 73,    ///< (kept) Setting it, to any value, lets lens changes move the motor.
    ZoomMovesOff = 74,   ///< (kept) Setting it makes lens changes only select the lens's data.
    ReferenceLens = 75,  ///< (kept)
    HasExtraChannels = 80,
    HasSecondZ = 81,
    SecondZAxis = 82,
    LaserChannel = 83,
    HasMotionSwitch = 86,
    DeviceOff = 87,
    DeviceOn = 88,
    EmergencyStop = 90,
    MotorisedFocus = 93,
    FocusButton = 94,  ///< The foot switch is a button that runs the focus tool.
    ManualStage = 99,  ///< A `ManualStageKind`.

    // The plain `CMotion` keeps the lenses' calibration types from 100 to 124 (`LensTypeSetting`).
    // A controller gives the first three these meanings.
    FocusSettleMs = 100,
    LensOutput = 101,     ///< The lens index is sent to `kLensPort`.
    OwnJogControl = 102,  ///< Non-zero: the program offers no jog keys.

    FixedLenses = 201,  ///< The engine chooses among its own fixed lenses.
    HardwareFocus = 204,
    ScanMove = 303,      ///< 1 round the moves of a laser scan.
    ControlCount = 500,  ///< How many `ControlSetting` operations there are.
    DeviceAdjustment = 503,
    AnalogLaser = 2000,
};

enum MotionOption : int {
    kOptionCommonSpeed = 0x02,  ///< One speed for X and Y together.
    kOptionNoJogSpeeds = 0x08,
    kOptionNoMoveThread = 0x10,
    kOptionAskBeforeHoming = 0x20,
    kOptionFootSwitch = 0x40,
};

enum LightOption : int {
    kAuxIsLaserBeam = 0x02,  ///< The auxiliary channel feeds the focus laser, not a light.
};

enum LightFeature : int {
    kMultiChannelLight = 0x02,
    kQuadRingLight = 0x04,  ///< Sections with four rings each; levels are 16-bit words.
    kQuadrantLight = 0x20,
};

enum ManualStageKind : int { kManualWithButtons = 1, kManualWithFocusDrive = 2 };

/// Ports of `CMotion::Inport` and `CMotion::Outport`.
enum MotionPort : int { kDigitalPort = 0, kFocusDrivePort = 1, kLensPort = 10 };

enum class MotionParameter : int {
    DriverValue4 = 4,  ///< (kept)
    TriggerX = 40,     ///< Latched at the last probe hit.
    TriggerY = 41,
    TriggerZ = 42,

    // Each of these starts a block with one entry a lens: see `LensParameter`.
    LensTargetX = 100,  ///< (kept) Where the stage stands to calibrate the lens.
    LensTargetY = 125,
    LensTargetZ = 150,
    LensOffsetX = 200,  ///< (kept)
    LensOffsetY = 225,
    LensOffsetZ = 250,
    LensPixelX = 300,  ///< (kept)
    LensPixelY = 325,
    LensFactorX = 350,  ///< (kept)
    LensFactorY = 375,

    AnalogLaser = 2000,  ///< One raw sample.
};

enum class MotionString : int {
    DriverText = 0,    ///< (kept)
    ZoomFileName = 1,  ///< (kept)
};

inline constexpr int kLensesPerBlock = 25;
inline constexpr int kLightsPerLens = 25;
inline constexpr int kFirstLensTypeSetting = 100;
inline constexpr int kFirstLensLightSetting = 1000;
inline constexpr int kFirstControl = 501;

constexpr MotionSetting LensTypeSetting(int lens) {
    return MotionSetting{kFirstLensTypeSetting + lens};
}

/// Entry `slot` of the light levels remembered for a lens.
constexpr MotionSetting LensLightSetting(int lens, int slot) {
    return MotionSetting{kFirstLensLightSetting + kLightsPerLens * lens + slot};
}

constexpr MotionParameter LensParameter(MotionParameter block, int lens) {
    return MotionParameter{static_cast<int>(block) + lens};
}

/// The same for a block of X, Y and Z, named by its X.
constexpr MotionParameter LensParameter(MotionParameter blockX, int lens, int axis) {
    return LensParameter(blockX, kLensesPerBlock * axis + lens);
}

/// Setting this to 1 carries out the controller's own operation n.
constexpr MotionSetting ControlSetting(int n) {
    return MotionSetting{kFirstControl + n};
}

constexpr MotionString ControlName(int n) {
    return MotionString{kFirstControl + n};
}

}  // namespace kep
