// The motorised zoom lens: its table of calibrated steps, their file, and the serial motor drive.
#pragma once

#include "devbase/zoom/lens.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace kep {

class Archive;
class CSerialComm;
class ZoomDrive;

/// Ordered. Types from 1 to 98 name the make of a lens with a serial drive.
enum ZoomType : int {
    kZoomFixed = 0,
    kZoomSwitchOff = 99,  ///< Only for `Initialize`: become `kZoomFixed` and do nothing else.
    kZoomExternal = 100,  ///< From here up, someone else drives the motor.
    kZoomSwitchOn = 101,  ///< External; `Initialize` leaves the lens table alone.
};

enum class ZoomDriveKind : std::int32_t {
    ByType = -1,  ///< Only for `Initialize`: the drive that the type comes with.
    Stepper = 0,  ///< Relative moves; answers "PRINT" questions.
    Hex = 1,      ///< Two axes, hexadecimal targets; reports its position unasked.
    Servo = 2,    ///< Loads a target, then moves.
};

enum class ZoomStatus { Ok = 0, NoPort = 1, NoAnswer = 2, UnknownType = 3 };

/// The values of the first and of the last lens, whichever is the larger; -1 where unknown.
struct ZoomRange {
    double first = -1.0;
    double last = -1.0;
};

class CZoom {
public:
    static constexpr int kSearchPort = -1;     ///< Try COM1, then COM2.
    static constexpr int kRelativeMoves = 16;  ///< In `GetFocus`: a stepper need not home first.
    /// Pseudo-axes of `GetTotalCounts`: the travels of the two usual lenses.
    static constexpr int kLongTravelPreset = -1;
    static constexpr int kShortTravelPreset = -2;
    static constexpr int kMostLenses = 1000;

    /// Eleven evenly spaced lenses, none of them current, and no drive.
    CZoom();
    virtual ~CZoom();

    // The lens table. For a lens that is missing, sizes are -1, offsets 0, and nothing is set.
    CLens* GetLens(int lens);
    const CLens* GetLens(int lens) const;
    CLens* GetCurLens() { return GetLens(m_currentLens); }
    const CLens* GetCurLens() const { return GetLens(m_currentLens); }
    int GetCurLensIndex() const { return m_currentLens; }
    int GetTotalLens() const { return m_config.lensTotal; }
    /// Another total replaces every lens by a default one.
    void SetLensTotal(int total);

    double GetFov(int lens) const;
    double GetMag(int lens) const;
    double GetPixelX(int lens) const;
    double GetPixelY(int lens) const;
    double GetOffset(int lens, int axis) const;
    void SetPixel(int lens, double x, double y);
    void SetOffset(int lens, int axis, double offset);
    double GetCurFov() const { return GetFov(m_currentLens); }
    double GetCurMag() const { return GetMag(m_currentLens); }
    double GetCurPixelX() const { return GetPixelX(m_currentLens); }
    double GetCurPixelY() const { return GetPixelY(m_currentLens); }
    double GetOffset(int axis) const { return GetOffset(m_currentLens, axis); }
    void SetCurPixel(double x, double y) { SetPixel(m_currentLens, x, y); }
    ZoomRange GetFovRange() const;
    ZoomRange GetZoomMagRange() const;

    /// Derives every lens's field of view and magnification from its pixel size and these widths.
    void Updatelens();
    void SetImageSize(int pixels) { m_config.imageSize = pixels; }
    void SetScreenSize(double width) { m_config.screenSize = width; }

    /// The motor's whole travel. Setting that of axis 0 spreads the lenses evenly over it.
    int GetTotalCounts(int axis) const;
    void SetTotalCounts(int axis, int counts);

    int GetPort() const { return m_config.port; }
    int GetType() const { return m_config.type; }
    ZoomDriveKind GetDrive() const { return m_config.drive; }
    int GetDisplay() const { return m_config.display; }
    void SetDisplay(int display) { m_config.display = display; }
    int GetFocus() const { return m_config.focus; }
    void SetFocus(int bits) { m_config.focus = bits; }
    int GetReference() const { return m_config.reference; }
    void SetReference(int lens) { m_config.reference = lens; }
    int GetSetting(int /*n*/) const { return -1; }
    void SetSetting(int /*n*/, int /*value*/) {}
    void SetSpeed(int /*speed*/) {}

    // The zoom file, in the working folder; a name shorter than two characters means "zoom.cfg".
    void SetWorkingPath(const std::filesystem::path& folder) { m_workingPath = folder; }
    /// A missing or damaged file changes nothing.
    bool OpenCfg(std::string_view name = {});
    bool SaveCfg(std::string_view name = {});
    std::filesystem::path CfgPath(std::string_view name) const;
    virtual void Serialize(Archive& ar);

    /// Stores the set-up and, with `open`, connects to the drive. Port 0 is COM1.
    ZoomStatus Initialize(int port, int type, ZoomDriveKind drive, bool open);
    /// Connects with the stored set-up; on failure the lens becomes a fixed one.
    ZoomStatus Initialize();
    /// Empties the lens table and closes the port.
    void Close();
    bool IfEnabled() const { return m_enabled; }

    // Without a drive of its own, the zoom is always ready and done, and a move only selects the
    // lens. A move is false when the drive kept it waiting for five seconds; asking for the same
    // place again then repeats it. Some drives are still moving on return: see `WaitMoveDone`.
    bool MoveToLens(int lens);
    bool MoveToFov(double fov);  ///< To the nearest lens, as are the next two.
    bool MoveToMag(double magnification);
    bool MoveToPixel(double pixelSize);
    bool MoveToCount(int axis, int count);
    bool MoveToPos(int axis, int count) { return MoveToCount(axis, count); }
    bool MoveToHome(int axis);
    bool MoveToLimit(int axis);
    void Reset(int axis);

    bool IfReady(int axis);
    bool IfMoveDone(int axis);
    /// Up to five seconds. A drive answers for all its axes at once.
    bool WaitMoveDone(int axis);
    bool IfHomed(int axis) const;
    std::optional<int> GetCount(int axis);
    std::optional<int> GetPos(int axis) { return GetCount(axis); }

private:
    /// What the zoom file holds.
    struct Config {
        void Serialize(Archive& ar);

        std::int32_t port = 0;
        std::int32_t type = kZoomFixed;
        ZoomDriveKind drive = ZoomDriveKind::Stepper;
        std::int32_t display = 0;
        std::int32_t focus = 0;
        std::int32_t reference = 0;
        std::int32_t lensTotal = 11;
        std::int32_t countsPerLens = 627;
        std::array<std::int32_t, 2> totalCounts{6900, 6900};
        std::array<std::int32_t, 2> spare{1, 0};
        double screenSize = 1.0;
        std::int32_t imageSize = 0;
        std::vector<CLens> lenses;
    };

    void MakeDefaultLenses();
    void SpaceLenses();
    void ResetLensSteps();

    void StoreSetup(int port, int type, ZoomDriveKind drive);
    ZoomStatus Connect();
    ZoomStatus SearchDrive();
    ZoomDrive& Drive();
    bool HasOwnDrive() const { return m_enabled && m_config.type < kZoomExternal; }
    bool MoveToNearest(double CLens::*quantity, double value);

    Config m_config;
    std::filesystem::path m_workingPath;
    int m_currentLens = -1;
    bool m_atCurrentLens = false;  ///< False after homing and after a move that timed out.
    bool m_enabled = false;
    std::unique_ptr<CSerialComm> m_port;
    std::unique_ptr<ZoomDrive> m_drive;
};

}  // namespace kep
