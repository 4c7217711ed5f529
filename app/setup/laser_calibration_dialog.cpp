/*
 * Corrects the laser's offset by scanning along one axis at a time and adding the distance between
 * the scan's middle and the steepest point of its profile. Calibrate takes a snapshot, writes the
 * typed offsets into the engine's laser settings and runs CalibrateAxis, in which each pass starts
 * from the offset that the pass before it corrected. The engine's settings hold the working
 * values, and the dialog's fields are updated only on success. A failed axis puts the offsets, the
 * laser lines and the stage back.
 */
#include "app/setup/laser_calibration_dialog.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "devbase/motion/motion.h"
#include "engine/core/control.h"
#include "engine/core/handlers/feature.h"
#include "engine/core/records/item.h"
#include "engine/core/records/point_objects.h"
#include "engine/devices/laser_line.h"
#include "engine/devices/laser_settings.h"
#include "engine/devices/laser_steps.h"
#include "engine/engine.h"
#include "engine/geometry/point.h"
#include "platform/threads/clock.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

struct ScanPass {
    double step;    ///< mm between points
    double before;  ///< mm from the start of the scan to the edge
};

constexpr int kScanPoints = 1000;
// In each row the distance before the edge is half of 1000 steps, so an exact offset puts the edge
// in the middle of the scan: 1000 times 0.005 is 5 mm, with the edge 2.5 mm in. A change to
// kScanPoints or to a step has to keep that balance, or the imbalance goes into the offset.
constexpr ScanPass kPasses[] = {
    {0.005, 2.5}, {0.004, 2.0}, {0.002, 1.0}, {0.002, 1.0}, {0.002, 1.0}, {0.002, 1.0},
};
// Inches in one millimetre: the passes are in millimetres, the offsets in inches.
constexpr double kMillimetre = 1.0 / 25.4;
constexpr Milliseconds kAfterMove{50};

/// The scan's centre, which is where the edge should show, for the calibrated axis.
std::array<double, 3> ScanStart(const LASER_STRUCT& laser, const std::array<double, 3>& reference,
                                int axis, const ScanPass& pass) {
    std::array<double, 3> start{laser.offsetX + reference[0], laser.offsetY + reference[1],
                                laser.offsetZ + reference[2]};
    start[static_cast<std::size_t>(axis)] -= pass.before * kMillimetre;
    return start;
}

}  // namespace

std::optional<int> FindProfileEdge(std::span<const double> profile) {
    const int size = static_cast<int>(profile.size());
    const auto f = [&profile](int k) { return profile[static_cast<std::size_t>(k)]; };
    int steepest = -1;
    double largest = 0;
    // Two neighbours are needed on each side, so a profile of fewer than five points never enters
    // the loop. For 0, 0, 0, 1, 1, 1 the slope is 2 + 4 = 6 at both k = 2 and k = 3; the strict
    // comparison keeps the first, and the result is 2 - 3 = -1.
    for (int k = 2; k + 2 < size; ++k) {
        // Differences first, so that equal heights give a slope of exactly 0.
        const double slope = std::abs(2 * (f(k + 2) - f(k - 2)) + 4 * (f(k + 1) - f(k - 1)));
        if (slope > largest) {
            largest = slope;
            steepest = k;
        }
    }
    if (steepest < 0)
        return std::nullopt;
    return steepest - size / 2;
}

CLaserCalibrateDlg::CLaserCalibrateDlg(CEngine& engine)
    : FormDialog{"Calibration"}, m_engine{engine} {
    const double factor = engine.GetControl().unitFactor;
    // The same test as in Calibrate: from two items on, both axes are calibrated and there is
    // nothing to choose.
    const auto fewItems = [this] { return m_engine.GetTotal() < 2; };
    SetLayout(Column{
        Form{
            Field("X", m_offsetX).Scale(factor).Digits(4),
            Field("Y", m_offsetY).Scale(factor).Digits(4),
            Field("Z", m_offsetZ).Scale(factor).Digits(4),
        },
        Group{Id::Axis, Row{Radio("X", m_axis, 0).Named(Phrase{"Axis X"}),
                            Radio("Y", m_axis, 1).Named(Phrase{"Axis Y"})}}
            .ShownIf(fewItems),
        Row{Stretch{}, Button(TextId::Calibrate, [this] { Calibrate(); })},
    });
}

void CLaserCalibrateDlg::OnInit() {
    m_engine.ProcessTool();
    // Serves as the reference while the program has no items; otherwise Calibrate takes the
    // reference from them.
    for (int axis = 0; axis < 3; ++axis)
        m_reference.at(static_cast<std::size_t>(axis)) = m_engine.GetEdgePos(axis);
}

void CLaserCalibrateDlg::ReferenceFromItem(int line) {
    CDPoint at;
    at.GetPoint(*m_engine.GetItem(line));
    m_reference = {at.x, at.y, at.z};
}

namespace {

/// What a calibration that fails must leave as it found it: the stage's place, the laser's
/// offsets and the operator's scans.
class CalibrationUndo {
public:
    explicit CalibrationUndo(CEngine& engine) : m_engine{engine} {
        const LASER_STRUCT& laser = engine.GetLaser();
        m_offsets = {laser.offsetX, laser.offsetY, laser.offsetZ};
        // Copied by value, because Undo clears the engine's list and builds new lines from these
        // copies.
        for (int line = 0; line < engine.GetLaserLineTotal(); ++line)
            if (const CLaserLine* scanned = engine.GetLaserLine(line))
                m_lines.push_back(*scanned);
        // In the controller's own coordinates, in which the stage is sent back.
        // A stage that cannot say where it stands is not sent anywhere.
        if (CMotion* motion = engine.Motion()) {
            for (const int axis : {kAxisX, kAxisY, kAxisZ})
                if (const auto at = motion->FlyPos(axis))
                    m_stage.push_back(*at);
            // The positions carry no axis of their own, so with one missing the others would be
            // taken for the wrong axes.
            if (m_stage.size() < 3)
                m_stage.clear();
        }
    }

    void Undo() const {
        LASER_STRUCT& laser = m_engine.GetLaser();
        laser.offsetX = m_offsets[0];
        laser.offsetY = m_offsets[1];
        laser.offsetZ = m_offsets[2];
        m_engine.ClearLaserLines();
        for (const CLaserLine& line : m_lines)
            m_engine.AddLaserLine(std::make_unique<CLaserLine>(line));
        if (CMotion* motion = m_engine.Motion(); motion && !m_stage.empty()) {
            motion->RestoreSpeed(kAxisX);
            motion->RestoreSpeed(kAxisY);
            motion->WaitMoveDone();
            motion->WaitAbsPos(m_stage);
        }
    }

private:
    CEngine& m_engine;
    std::array<double, 3> m_offsets{};
    std::vector<CLaserLine> m_lines;
    std::vector<double> m_stage;
};

}  // namespace

void CLaserCalibrateDlg::Calibrate() {
    // Has to be taken before the typed offsets overwrite the engine's.
    const CalibrationUndo undo{m_engine};
    LASER_STRUCT& laser = m_engine.GetLaser();
    laser.offsetX = m_offsetX;
    laser.offsetY = m_offsetY;
    laser.offsetZ = m_offsetZ;

    const auto fail = [&undo](int axis) {
        undo.Undo();
        ShowMessage(axis == 0 ? "Calibration X failed!" : "Calibration Y failed!", Buttons::Ok,
                    Severity::Warning);
    };
    if (m_engine.GetTotal() >= 2) {
        // Item 0 is the reference for X and item 1 for Y. The first X scan runs at the typed Y
        // offset, so a second round measures X again with Y already corrected.
        for (int round = 0; round < 2; ++round) {
            for (int axis = 0; axis < 2; ++axis) {
                ReferenceFromItem(axis);
                if (!CalibrateAxis(axis))
                    return fail(axis);
            }
        }
    } else {
        if (m_engine.GetTotal() == 1)
            ReferenceFromItem(0);
        if (!CalibrateAxis(m_axis))
            return fail(m_axis);
    }
    m_offsetX = laser.offsetX;
    m_offsetY = laser.offsetY;
}

bool CLaserCalibrateDlg::CalibrateAxis(int axis) {
    CMotion* motion = m_engine.Motion();
    CFeature* scanner = m_engine.GetFeature(StepKind::LaserLine);
    if (!motion || !scanner)
        return false;
    const WaitCursor waiting;
    LASER_STRUCT& laser = m_engine.GetLaser();
    for (const ScanPass& pass : kPasses) {
        motion->RestoreSpeed(kAxisX);
        motion->RestoreSpeed(kAxisY);
        motion->WaitMoveDone();
        motion->SetAbsPos(ScanStart(laser, m_reference, axis, pass));
        Sleep(kAfterMove);
        motion->WaitMoveDone();
        // The scan starts where the engine sees the stage; a sample that the move thread took
        // before the stage came to rest would start it short of its place, and the edge's
        // distance from the scan's middle would be off by as much.
        m_engine.UpdateFlyMoveThreadPos();

        CItem scan;
        scan.m_wKind = StepKind::LaserLine;
        scan.m_pFeature = scanner;
        LaserScanStep step{scan};
        // The scan runs along the calibrated axis, at 0 for X and a quarter turn for Y, which is
        // the axis that ScanStart pulls back.
        step.SetAngle(axis == 0 ? 0.0 : std::numbers::pi / 2);
        step.SetPoints(kScanPoints);
        step.SetLineSpacing(pass.step * kMillimetre);
        if (!scanner->DoScan(scan))
            return false;

        // Points times the step give millimetres, and then inches. In the first pass a shift of 40
        // points is 0.2 mm, so about 0.00787 inch is added to the offset.
        const auto shift = FindLaserEdge();
        if (!shift)
            return false;
        (axis == 0 ? laser.offsetX : laser.offsetY) += *shift * pass.step * kMillimetre;
    }
    return true;
}

std::optional<int> CLaserCalibrateDlg::FindLaserEdge() const {
    const int lines = m_engine.GetLaserLineTotal();
    if (lines == 0)
        return std::nullopt;
    // Relies on the scan just made being the last in the engine's list.
    const CLaserLine* line = m_engine.GetLaserLine(lines - 1);
    if (!line)
        return std::nullopt;
    std::vector<double> profile;
    for (int k = 0; k < line->GetSize(); ++k) {
        if (line->GetDataType() == LaserData::Values)
            profile.push_back(line->GetAtf(k));
        else
            profile.push_back(line->GetAt(k)->value);
    }
    return FindProfileEdge(profile);
}

}  // namespace kep
