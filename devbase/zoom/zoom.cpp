/*
 * Connects the zoom to its motor and turns a wanted lens, field of view, magnification or pixel
 * size into a motor count. `Initialize` records the set-up, opens the port and sets `m_enabled`;
 * lens moves then go through `MoveToLens` and `MoveToCount` to the object that `Drive` returns.
 * Homing and limit moves clear `m_atCurrentLens`, so that asking for the current lens again really
 * moves the motor. With no drive of its own, `MoveToCount` and the ready and done checks return
 * true without touching the port.
 */
#include "devbase/zoom/zoom.h"

#include <cmath>

#include "devbase/serial/serial_comm.h"
#include "devbase/zoom/zoom_drive.h"

namespace kep {
namespace {

/// The first make whose stepper drive is sure to answer, and the last that kep can start by itself.
constexpr int kStepperLensType = 2;

ZoomDriveKind DriveOfType(int type) {
    switch (type) {
    case 1: return ZoomDriveKind::Hex;
    case kStepperLensType: return ZoomDriveKind::Stepper;
    // Kinds 3 and 4 have no name in `ZoomDriveKind`. `HasProtocol` refuses them, so `Initialize`
    // stores the set-up but opens no port.
    case 3:
    case 4: return ZoomDriveKind{type};
    default: return ZoomDriveKind::ByType;
    }
}

}  // namespace

CZoom::CZoom() : m_port{std::make_unique<CSerialComm>()} {
    MakeDefaultLenses();
}

// Defined here because the header only declares `CSerialComm` and `ZoomDrive`, and `unique_ptr`
// needs the complete types to delete them.
CZoom::~CZoom() = default;

ZoomStatus CZoom::Initialize(int port, int type, ZoomDriveKind drive, bool open) {
    if (type == kZoomSwitchOn || type == kZoomSwitchOff) {
        m_config.type = type == kZoomSwitchOn ? kZoomSwitchOn : kZoomFixed;
        return ZoomStatus::Ok;
    }
    if (type >= kZoomExternal) {
        StoreSetup(port, type, drive);
        if (open)
            ResetLensSteps();
        return ZoomStatus::Ok;
    }

    if (drive < ZoomDriveKind::Stepper)
        drive = DriveOfType(type);
    // This test and the next compare with the old set-up, so both must come before `StoreSetup`
    // overwrites it.
    if (m_config.type == kZoomFixed && type != kZoomFixed)
        ResetLensSteps();
    const bool unchanged = port == m_config.port && type == m_config.type && drive == GetDrive();
    StoreSetup(port, type, drive);
    if (!open || (unchanged && m_enabled && m_port->IsOpen()))
        return ZoomStatus::Ok;

    // `Close` empties the table but keeps `lensTotal`, so opening again after it refills the table
    // with default lenses.
    if (std::ssize(m_config.lenses) != m_config.lensTotal)
        MakeDefaultLenses();
    if (!HasProtocol(drive))
        return ZoomStatus::Ok;
    const ZoomStatus status = port < 0 ? SearchDrive() : Connect();
    m_enabled = status == ZoomStatus::Ok;
    m_atCurrentLens = false;
    if (m_enabled)
        Drive().SetUp();
    else
        m_port->Close();
    return status;
}

ZoomStatus CZoom::Initialize() {
    // Types above 2 are refused without opening a port, external ones included, and like a failed
    // connection they leave the lens fixed.
    const ZoomStatus status = GetType() > kStepperLensType
                                  ? ZoomStatus::UnknownType
                                  : Initialize(GetPort(), GetType(), GetDrive(), true);
    if (status != ZoomStatus::Ok)
        m_config.type = kZoomFixed;
    return status;
}

void CZoom::StoreSetup(int port, int type, ZoomDriveKind drive) {
    m_config.port = port;
    m_config.type = type;
    m_config.drive = drive;
}

ZoomStatus CZoom::Connect() {
    if (!m_port->Open(GetPort(), LineMode::Text9600))
        return ZoomStatus::NoPort;
    // Only a stepper of type 2 or above has to answer. For the others an open port is enough, so a
    // silent drive still counts as connected.
    const bool mustAnswer = GetDrive() == ZoomDriveKind::Stepper && GetType() >= kStepperLensType;
    return !mustAnswer || Drive().IsReady() ? ZoomStatus::Ok : ZoomStatus::NoAnswer;
}

ZoomStatus CZoom::SearchDrive() {
    for (const int port : {0, 1}) {
        if (GetDrive() == ZoomDriveKind::Stepper)
            m_config.port = port;
        if (!m_port->Open(port, LineMode::Text9600))
            break;
        if (Drive().IsReady())
            return ZoomStatus::Ok;
    }
    return ZoomStatus::NoPort;
}

void CZoom::Close() {
    m_config.lenses.clear();
    m_port->Close();
}

// Made on demand, because loading a zoom file can change the kind as well as Initialize.
ZoomDrive& CZoom::Drive() {
    // Replacing the drive destroys the old object, so a reference from an earlier call must not be
    // kept across a change of kind.
    if (!m_drive || m_drive->Kind() != GetDrive())
        m_drive = MakeZoomDrive(GetDrive(), *m_port);
    return *m_drive;
}

bool CZoom::MoveToLens(int lens) {
    if (!m_enabled) {
        m_currentLens = lens;
        return true;
    }
    if (lens == m_currentLens && m_atCurrentLens)
        return true;
    const CLens* record = GetLens(lens);
    if (!record)
        return false;
    // The lens becomes current even when the move fails. `m_atCurrentLens` is then false, so the
    // same request is sent again instead of being skipped.
    m_atCurrentLens = MoveToCount(0, record->counts);
    m_currentLens = lens;
    return m_atCurrentLens;
}

// Also works without a drive: the nearest lens then simply becomes the current one.
bool CZoom::MoveToFov(double fov) {
    return MoveToNearest(&CLens::fov, fov);
}

bool CZoom::MoveToMag(double magnification) {
    return !m_enabled || MoveToNearest(&CLens::magnification, magnification);
}

bool CZoom::MoveToPixel(double pixelSize) {
    return !m_enabled || MoveToNearest(&CLens::pixelX, pixelSize);
}

// On a tie the lower index wins: with values 1.0 and 2.0, a wanted 1.5 picks the first. A lens
// 10000 or more away is never picked, and an empty table gives false.
bool CZoom::MoveToNearest(double CLens::*quantity, double value) {
    std::optional<int> nearest;
    double least = 10000.0;
    for (int lens = 0; lens < GetTotalLens() && GetLens(lens); ++lens) {
        const double difference = std::abs(GetLens(lens)->*quantity - value);
        if (difference < least) {
            nearest = lens;
            least = difference;
        }
    }
    return nearest && MoveToLens(*nearest);
}

bool CZoom::MoveToCount(int axis, int count) {
    return !HasOwnDrive() || Drive().MoveTo(axis, count, (GetFocus() & kRelativeMoves) != 0);
}

bool CZoom::MoveToHome(int /*axis*/) {
    if (!HasOwnDrive())
        return true;
    m_atCurrentLens = false;
    return Drive().Home();
}

bool CZoom::MoveToLimit(int axis) {
    if (!HasOwnDrive())
        return true;
    m_atCurrentLens = false;
    return Drive().MoveToLimit(axis);
}

void CZoom::Reset(int axis) {
    Drive().Reset(axis);
}

bool CZoom::IfReady(int /*axis*/) {
    return !HasOwnDrive() || Drive().IsReady();
}

bool CZoom::IfMoveDone(int /*axis*/) {
    return !HasOwnDrive() || Drive().IsMoveDone();
}

bool CZoom::WaitMoveDone(int /*axis*/) {
    return !HasOwnDrive() || Drive().WaitMoveDone();
}

bool CZoom::IfHomed(int axis) const {
    return m_drive && m_drive->IsHomed(axis);
}

std::optional<int> CZoom::GetCount(int axis) {
    // For an external motor this is the count last commanded in slot 0, whatever the axis, and not
    // a reading.
    return GetType() >= kZoomExternal ? Drive().CommandedCount(0) : Drive().ReadCount(axis);
}

}  // namespace kep
