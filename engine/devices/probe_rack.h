// The touch probes that the machine can carry, each with its tips, and the calibration ball on
// which the tips are calibrated. The rack is kept in "probe.cfg".
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "engine/core/records/point_objects.h"
#include "engine/geometry/point.h"
#include "platform/archive/archive.h"
#include "platform/threads/clock.h"

namespace kep {

/// One stylus. Lengths are inches.
class CTip {
public:
    static constexpr ArchiveClass kArchiveClass{"CTip", 1};

    void Serialize(Archive& ar);
    bool operator==(const CTip&) const = default;

    std::string m_strName;
    std::uint16_t m_wReservedA = 0;
    std::uint16_t m_wReservedB = 0;
    std::uint16_t m_wLensIndex = 0;  ///< At which the offset against the camera was calibrated.
    double m_dRadius = 0.0;          ///< Of the ball, as it acts.
    double m_dReservedC = 0.0;
    std::array<double, 3> m_dReserved{};
    std::array<double, 3> m_dPosition{};  ///< Of the calibration ball, as this tip sees it.
    std::array<double, 3> m_dOffset{};    ///< From the probe's first tip, or from the camera.
};

class CProbe {
public:
    static constexpr ArchiveClass kArchiveClass{"CProbe", 1};

    void Add(CTip tip) { m_tips.push_back(std::move(tip)); }
    /// Null outside the list.
    CTip* GetAt(int n);
    const CTip* GetAt(int n) const;
    int GetSize() const { return static_cast<int>(m_tips.size()); }
    void Clear() { m_tips.clear(); }
    /// Nothing happens outside the list.
    void Delete(int n);

    /// Not checked: an index outside the list makes no tip active.
    void ChangeTip(std::uint16_t n) { m_wActiveTip = n; }
    CTip* GetActiveTip() { return GetAt(m_wActiveTip); }
    const CTip* GetActiveTip() const { return GetAt(m_wActiveTip); }
    std::uint16_t GetActiveTipIndex() const { return m_wActiveTip; }

    std::uint16_t GetType() const { return m_wType; }
    void SetType(std::uint16_t type) { m_wType = type; }
    const std::string& GetName() const { return m_strName; }
    void SetName(std::string name) { m_strName = std::move(name); }

    /// Takes the other's tips and type, and keeps its own name and active tip.
    void CopyTipsFrom(const CProbe& other);

    void Serialize(Archive& ar);
    bool operator==(const CProbe&) const = default;

private:
    std::vector<CTip> m_tips;
    std::uint16_t m_wActiveTip = 0;
    std::uint16_t m_wType = 0;
    std::string m_strName;
};

class CRack {
public:
    static constexpr double kDefaultBallRadius = 0.25;

    void Add(CProbe probe) { m_probes.push_back(std::move(probe)); }
    CProbe* GetAt(int n);
    const CProbe* GetAt(int n) const;
    int GetSize() const { return static_cast<int>(m_probes.size()); }
    void Clear() { m_probes.clear(); }
    void Delete(int n);

    void ChangeProbe(std::uint16_t n) { m_wActiveProbe = n; }
    CProbe* GetActiveProbe() { return GetAt(m_wActiveProbe); }
    const CProbe* GetActiveProbe() const { return GetAt(m_wActiveProbe); }
    std::uint16_t GetActiveProbeIndex() const { return m_wActiveProbe; }
    /// Of the active probe; nothing happens, and 0 is answered, without one.
    void ChangeTip(std::uint16_t n);
    std::uint16_t GetActiveTipIndex() const;

    double GetBallRadius() const { return m_dBallRadius; }
    void SetBallRadius(double radius) { m_dBallRadius = radius; }

    /// Takes the other's probes (their tips and types), reserved value and ball radius.
    void CopyProbesFrom(const CRack& other);

    // A recorder of the approach path, which keeps a point at most every `delay` and only one
    // that lies more than 0.01 from the last.
    void SetPathDelay(Milliseconds delay) { m_pathDelay = delay; }
    void AddPathPoint(const CDPoint& point);
    void ClearPathPoints() { m_path.clear(); }
    std::span<const CPointObj> GetPathPoints() const { return m_path; }

    // The rack's own touch recording, which the engine's probe measurement does without.
    bool CalculateTouch(const CDPoint&, CDPoint&) { return true; }
    void StartTouching() {}
    void WhileTouching() {}
    void EndTouching() {}

    /// Fits a sphere through at least four touches of the calibration ball and gives the tip its
    /// radius, position and offset from the probe's first tip.
    bool Calibrate(int probe, int tip, std::span<const CDPoint> touches);

    /// A missing or damaged file changes nothing and gives false.
    bool Open(const std::filesystem::path& file);
    bool Save(const std::filesystem::path& file);

private:
    /// What "probe.cfg" holds.
    struct Stored {
        std::uint16_t activeProbe = 0;
        std::uint16_t reserved = 0;
        double ballRadius = kDefaultBallRadius;
        std::vector<CProbe> probes;

        void Serialize(Archive& ar);
    };

    std::vector<CProbe> m_probes;
    std::uint16_t m_wActiveProbe = 0;
    std::uint16_t m_wReserved = 0;
    double m_dBallRadius = kDefaultBallRadius;

    std::vector<CPointObj> m_path;
    TimePoint m_lastPathPoint{};
    Milliseconds m_pathDelay{200};
};

}  // namespace kep
