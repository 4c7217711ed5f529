/*
 * Speaks the serial protocols of three motor drives behind one interface. `MoveTo` remembers the
 * count last commanded in each slot, skips a move that would change nothing, and leaves the route
 * to the `Travel` of the drive, which may go by way of home. A failed move empties the remembered
 * count, so the next one starts from an unknown position. `WaitMoveDone` polls the drive's own
 * `IsMoveDone`, and the drives differ in whether `Travel` waits for the last leg.
 */
#include "devbase/zoom/zoom_drive.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "devbase/serial/serial_comm.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"
#include "platform/threads/clock.h"

namespace kep {
namespace {

// Fits one full position report of the hex drive: two axes, each a letter and six digits, make 14.
constexpr int kReplyLength = 14;

// A wait that times out does not end a sequence of commands: the lens may only be slow, and is
// better sent on than left at home. The move is reported as failed all the same.

/// Has no absolute moves: it counts from its home switch, or from where it was last sent.
class StepperDrive final : public ZoomDrive {
public:
    using ZoomDrive::ZoomDrive;

    void SetUp() override {
        for (const std::string_view command : {"ECHO=1", "IOS 20=0", "IOS 21=12,0,0,0,0"}) {
            Sleep(kCommandGap);
            m_port.Write(command);
        }
    }

    // Either answer will do, busy or not: the question is whether the drive talks at all. Only a
    // reply with none of these words or digits means not ready.
    bool IsReady() override {
        const std::string reply = Print("BSY");
        return IsNo(reply) || Contains(reply, "TRUE") || Contains(reply, "1");
    }

    // Both flags must be reported clear. A missing reply is not a "no", so silence counts as still
    // moving.
    bool IsMoveDone() override {
        const auto isClear = [this](std::string_view flag) {
            Sleep(kCommandGap);
            return IsNo(Print(flag));
        };
        return isClear("PCHG") && isClear("MVG");
    }

private:
    static constexpr Milliseconds kCommandGap = 30ms;

    static bool IsNo(std::string_view reply) {
        return Contains(reply, "FALSE") || Contains(reply, "0");
    }

    /// As much of the answer as came.
    std::string Print(std::string_view flag) {
        std::string reply;
        m_port.Ask(fmt::format("PRINT {}", flag), reply);
        return reply;
    }

    bool SendHome() override { return m_port.Write("SLEW -10000, 0"); }

    // With `relative` and a known start, going from 627 to 1254 sends MOVR=627. Otherwise the lens
    // is homed and sent MOVR=1254 from there; a target of 0 or less ends at home.
    bool Travel(int /*axis*/, std::optional<int> from, int to, bool relative) override {
        // The difference is taken in 64 bits because two `int` counts far apart, such as
        // 2000000000 and -2000000000, would overflow.
        if (relative && from)
            return MoveBy(std::int64_t{to} - *from);
        const bool homed = SendHome() && WaitMoveDone();
        // `homed` is tested last, so that the move is still sent when homing timed out.
        return (to <= 0 || MoveBy(to)) && homed;
    }

    bool MoveBy(std::int64_t counts) {
        Sleep(kCommandGap);
        return m_port.Write(fmt::format("MOVR={}", counts)) && Sleep(100ms) && WaitMoveDone();
    }
};

/// Echoes a command once it is carried out, and keeps sending "X<hex>Y<hex>" with its position.
class HexDrive final : public ZoomDrive {
public:
    using ZoomDrive::ZoomDrive;

    bool IsReady() override { return IsMoveDone(); }

    // Bytes trickle in far slower than they are asked for, so a line is gathered across calls.
    bool IsMoveDone() override {
        constexpr int kMostBytes = 1000;
        // The limit on bytes keeps a drive that never stops reporting from holding the caller
        // here.
        for (int i = 0; i < kMostBytes && !m_done; ++i) {
            const auto byte = m_port.ReadAvailable();
            if (!byte)
                break;
            if (*byte == '\r' || *byte == '\n')
                m_line.clear();
            else if (m_line.size() < kReplyLength)
                m_line += *byte;
            m_done = m_line == "X000000" || m_line == m_lastCommand;
        }
        return m_done;
    }

    bool IsHomed(int axis) const override { return axis == 0 && m_homed; }

    std::optional<int> ReadCount(int axis) override {
        constexpr std::size_t kDigits = 6;
        std::string status;
        if (!m_port.ReadReply(status, kReplyLength) || status.size() < kReplyLength)
            return std::nullopt;
        // In "X0001F4Y000000" axis 0 starts at index 1 and gives 500, while axis 1 starts at 8. A
        // read that began in mid-report, such as "Y000000X0001F4", still yields axis 0, but axis 1
        // would run past the end and gives nothing.
        const std::size_t start = Contains(status, "X") ? status.find('X') : 0;
        const std::size_t first = start + (axis == 0 ? 1 : 2 + kDigits);
        if (first + kDigits > status.size())
            return std::nullopt;

        int count = 0;
        const char* digits = status.data() + first;
        if (std::from_chars(digits, digits + kDigits, count, 16).ptr != digits + kDigits)
            return std::nullopt;
        return count;
    }

    bool MoveToLimit(int axis) override {
        // Where the limit lies is unknown, so the remembered count is dropped and the next
        // `MoveTo` on this axis goes home first.
        m_counts[Slot(axis)].reset();
        return m_port.Write(Command(axis, "L"));
    }

    void Reset(int axis) override { m_port.Write(Command(axis, "R")); }

private:
    // Keeps a separate count for each axis. Axes out of range are clamped, 5 to 2 and -1 to 0,
    // which also keeps the index within "XYZ".
    int Slot(int axis) const override { return std::clamp(axis, 0, 2); }

    std::string Command(int axis, std::string_view order) const {
        return fmt::format("{}{}", "XYZ"[Slot(axis)], order);
    }

    bool SendHome() override {
        m_homed = true;
        return StartMove(Command(0, "H"));
    }

    // Only a move up goes by way of home.
    bool Travel(int axis, std::optional<int> from, int to, bool /*relative*/) override {
        const bool homed =
            (from && to < *from) || (StartMove(Command(axis, "H")) && WaitMoveDone());
        // The mask keeps a negative target to six digits: -1 becomes FFFFFF.
        return StartMove(Command(axis, fmt::format("G{:06X}", to & 0xFFFFFF))) && homed;
    }

    // The old line and the done flag are cleared before the command goes out, so that its echo is
    // not matched against leftovers of the previous one.
    bool StartMove(const std::string& command) {
        m_lastCommand = command;
        m_line.clear();
        m_done = false;
        return m_port.Write(command);
    }

    std::string m_lastCommand;
    std::string m_line;
    bool m_done = true;
    bool m_homed = false;
};

/// Takes absolute targets, but is homed before each.
class ServoDrive final : public ZoomDrive {
public:
    using ZoomDrive::ZoomDrive;

    bool IsReady() override {
        std::string status;
        return m_port.Write("GST") && Sleep(50ms) && m_port.ReadReply(status, kReplyLength);
    }

    // Judged by two position readings 50 ms apart. If either fails, the lens counts as still
    // moving.
    bool IsMoveDone() override {
        const auto before = Position();
        return before && Sleep(50ms) && Position() == before;
    }

private:
    /// The homing sequence is slow, so the lens is first brought this near.
    static constexpr int kNearHome = 500;

    std::optional<int> Position() {
        std::string reply;
        if (!m_port.Write("POS") || !Sleep(10ms) || !m_port.ReadLine(reply, kReplyLength))
            return std::nullopt;
        return ToInt(reply);
    }

    bool SendHome() override { return m_port.Write("GOHOSEQ") && Sleep(50ms); }

    // From 3000 the lens goes to 500, through the homing sequence, then to the target; from 400
    // the first leg is dropped. An empty `from` compares below any number, so an unknown start
    // goes straight to homing. The last leg is not waited for.
    bool Travel(int /*axis*/, std::optional<int> from, int to, bool /*relative*/) override {
        const bool near =
            from <= kNearHome || (StartMove(kNearHome) && Sleep(5ms) && WaitMoveDone());
        const bool homed = SendHome() && WaitMoveDone();
        return StartMove(to) && near && homed;
    }

    bool StartMove(int count) {
        return m_port.Write(fmt::format("LA{}", count)) && Sleep(5ms) && m_port.Write("M");
    }
};

}  // namespace

bool ZoomDrive::MoveTo(int axis, int count, bool relative) {
    // An empty count never equals a target, so after a failure even the same request is carried
    // out.
    std::optional<int>& commanded = m_counts[Slot(axis)];
    if (commanded == count)
        return true;
    const bool moved = Travel(axis, commanded, count, relative);
    commanded = moved ? std::optional{count} : std::nullopt;
    return moved;
}

bool ZoomDrive::Home() {
    const bool sent = SendHome();
    // Zero is recorded once the command is sent, not once the lens arrives; a caller that needs it
    // at rest must still use `WaitMoveDone`.
    m_counts.front() = sent ? std::optional{0} : std::nullopt;
    return sent;
}

bool ZoomDrive::WaitMoveDone() {
    return WaitUntil([this] { return IsMoveDone(); }, 5000ms);
}

bool HasProtocol(ZoomDriveKind kind) {
    return kind >= ZoomDriveKind::Stepper && kind <= ZoomDriveKind::Servo;
}

std::unique_ptr<ZoomDrive> MakeZoomDrive(ZoomDriveKind kind, CSerialComm& port) {
    switch (kind) {
    case ZoomDriveKind::Stepper: return std::make_unique<StepperDrive>(kind, port);
    case ZoomDriveKind::Hex: return std::make_unique<HexDrive>(kind, port);
    case ZoomDriveKind::Servo: return std::make_unique<ServoDrive>(kind, port);
    // Kinds without a protocol get the plain base object, so `CZoom::Drive` has something to
    // return for any stored kind.
    default: return std::make_unique<ZoomDrive>(kind, port);
    }
}

}  // namespace kep
