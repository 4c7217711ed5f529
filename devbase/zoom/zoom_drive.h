// The protocols of the zoom's motor drives. A move is written once, here; a kind of drive says how
// it travels and how it is asked whether it has stopped.
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "devbase/zoom/zoom.h"

namespace kep {

class CSerialComm;

/// By itself, a drive of unknown kind: always ready, never done, and deaf to commands.
class ZoomDrive {
public:
    ZoomDrive(ZoomDriveKind kind, CSerialComm& port) : m_port{port}, m_kind{kind} {}
    virtual ~ZoomDrive() = default;

    ZoomDriveKind Kind() const { return m_kind; }

    /// Sends nothing when the axis was last sent to the same count.
    bool MoveTo(int axis, int count, bool relative);
    /// Starts the lens axis toward count 0.
    bool Home();
    /// False after five seconds.
    bool WaitMoveDone();
    /// Where the axis was last sent; nothing after a move that failed.
    std::optional<int> CommandedCount(int axis) const { return m_counts[Slot(axis)]; }

    virtual void SetUp() {}
    virtual bool IsReady() { return true; }
    virtual bool IsMoveDone() { return false; }
    virtual bool IsHomed(int /*axis*/) const { return false; }
    virtual std::optional<int> ReadCount(int axis) { return CommandedCount(axis); }
    virtual bool MoveToLimit(int /*axis*/) { return true; }
    virtual void Reset(int /*axis*/) {}

protected:
    /// `from` is nothing when it is not known where the motor stands.
    virtual bool Travel(int /*axis*/, std::optional<int> /*from*/, int /*to*/, bool /*relative*/) {
        return false;
    }
    virtual bool SendHome() { return false; }
    /// Which of the remembered counts is that of an axis. Most drives have one motor.
    virtual int Slot(int /*axis*/) const { return 0; }

    CSerialComm& m_port;
    std::array<std::optional<int>, 3> m_counts{0, 0, 0};

private:
    ZoomDriveKind m_kind;
};

bool HasProtocol(ZoomDriveKind kind);
std::unique_ptr<ZoomDrive> MakeZoomDrive(ZoomDriveKind kind, CSerialComm& port);

}  // namespace kep
