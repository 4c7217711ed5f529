/*
 * Drives the stage and the laser sensor to scan lines and areas, take single heights and change
 * the laser settings. Prepare fills a step with defaults, Complete does its first scan or move
 * unless the origin is Given, and Run repeats the work from what the step holds. The scans talk to
 * the engine through its one shared LASER_STRUCT: a step writes start, spacing and count there,
 * and a line scan's mean position is read back from it. Scans and points clear the item's valid
 * flag first and set it again only on success, and they check the travel before a StageInHand
 * pauses the move thread.
 */
#include "engine/devices/laser_steps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "devbase/laser/laser.h"
#include "devbase/motion/motion.h"
#include "devbase/util/filters.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/core/handlers/setup_list.h"
#include "engine/core/machine/travel_check.h"
#include "engine/core/message_box.h"
#include "engine/devices/laser_area.h"
#include "engine/devices/laser_line.h"
#include "engine/devices/laser_line_scan.h"
#include "engine/devices/laser_settings.h"
#include "engine/engine.h"
#include "engine/features/outline/figures.h"
#include "engine/geometry/item_geometry.h"
#include "platform/threads/clock.h"

namespace kep {
namespace {

constexpr Milliseconds kMoveThreadPatience{1000};
constexpr Milliseconds kBeforeReturn{500};
constexpr Milliseconds kAfterStart{50};
constexpr Milliseconds kBeforeArea{200};
constexpr Milliseconds kAfterPause{250};
// Spacings are given in millimetres and kept in inches: 0.005 mm is about 0.000197 in. With the
// default counts, a line is 1000 x 0.005 = 5 mm long, and an area has 25 rows 0.2 mm apart.
constexpr double kDefaultSpacing = 0.005 / 25.4;
constexpr double kDefaultLineSpacing = 0.2 / 25.4;
constexpr double kDefaultPoints = 1000;
constexpr double kDefaultLines = 25;
constexpr std::uint16_t kCentred = 1;
constexpr std::uint16_t kFourWays = 2;

/// The stage in the step's hands: the move thread waits, and is given the stage back on every way
/// out, with the scan speeds undone and the joystick on.
class StageInHand {
public:
    StageInHand(CEngine& engine, Milliseconds rest = {}) : m_engine{engine} {
        if (engine.IfInMoveThread()) {
            // The wait is bounded: after a second the thread is paused whether or not it reported
            // done. Outside the move thread nothing is waited for or paused, and m_paused stays
            // false.
            WaitUntil([&] { return engine.IfMoveThreadDone(); }, kMoveThreadPatience);
            if (rest.count() > 0)
                Sleep(rest);
            engine.PauseMoveThread(true);
            m_paused = true;
        }
    }
    // Runs on each early return of the block that holds the object, so callers need no clean-up of
    // their own. The thread is released last, after the speeds are restored and its position is
    // brought up to date with where the step left the stage.
    ~StageInHand() {
        if (CMotion* motion = m_engine.Motion()) {
            motion->RestoreSpeed(kAxisX);
            motion->RestoreSpeed(kAxisY);
            motion->StickOn();
        }
        m_engine.UpdateFlyMoveThreadPos();
        m_engine.PauseMoveThread(false);
    }
    StageInHand(const StageInHand&) = delete;
    StageInHand& operator=(const StageInHand&) = delete;

    /// When the move thread was paused, gives the stage it drove a quarter second to come to rest.
    void SettleAfterPause() const {
        if (m_paused)
            Sleep(kAfterPause);
    }

private:
    CEngine& m_engine;
    bool m_paused = false;
};

CDPoint FlyPosition(CEngine& engine) {
    return {engine.GetFlyPos(kAxisX), engine.GetFlyPos(kAxisY), engine.GetFlyPos(kAxisZ)};
}

void MoveAndWait(CMotion& motion, const CDPoint& to) {
    motion.WaitAbsPos(std::array{to.x, to.y, to.z});
}

// Readings come in the sensor's own unit and are divided by this to get inches. For a sensor in
// millimetres 0.254 becomes 0.254 / 25.4 = 0.01. Without a laser the divisor is 1, so the division
// stays harmless.
double LaserDivisor(const CEngine& engine) {
    const CLaser* laser = engine.Laser();
    return laser ? UnitsPerInch(laser->GetUnit()) : 1.0;
}

/// The laser's spot over `at`, less its offset again when positions keep it.
CDPoint SpotOver(const LASER_STRUCT& laser, CDPoint at) {
    // With offsetX 2 and a point at X 1, the stage is sent to 3 when useOffset is set and to 1
    // when it is 0. CLaserPointFeature::Run takes the same offsets off its result under the same
    // flag, so the two must change together.
    at = at + CDPoint{laser.offsetX, laser.offsetY, laser.offsetZ + laser.extraOffsetZ};
    if (!laser.useOffset)
        at = at - CDPoint{laser.offsetX, laser.offsetY, laser.offsetZ + laser.extraOffsetZ};
    return at;
}

}  // namespace

// What the laser kinds share

bool CLaserScanFeatureBase::Shift(CItem& item, const CDPoint& offset, int) {
    // ShiftPoint gets the offset with its sign turned round: {1, 2, 0} goes in as {-1, -2, 0}. The
    // mode is ignored.
    return ShiftPoint(item, CDPoint{} - offset);
}

std::string CLaserScanFeatureBase::GetString(int, const CItem& item) const {
    return CFeature::GetString(kWithName, GetItemName(), "", item);
}

bool CLaserScanFeatureBase::GetSetup(CItem& item, int) {
    return SetupList{Engine()}.GetLaserPointSetup(GetItemName(), item);
}

// A named reference that cannot be found fails the scan instead of falling back to the stage's
// position, and leaves `start` untouched. The laser's offset is applied only to a reference; the
// stage's own position is taken as it stands.
bool CLaserScanFeatureBase::StartOf(const CItem& item, std::array<double, 3>& start) const {
    CEngine& engine = Engine();
    const LASER_STRUCT& laser = engine.GetLaser();
    CDPoint at = FlyPosition(engine);
    if (!item.m_arrName.empty()) {
        const CItem* first = Source(item, 0);
        if (!first)
            return false;
        at = SpotOver(laser, PointOf(*first));
    }
    start = {at.x, at.y, at.z};
    return true;
}

// Laser Line

CLaserLineFeature::CLaserLineFeature(CEngine& engine)
    : CLaserScanFeatureBase{
          engine,
          StepKind::LaserLine,
          {.slot = NameSlot::LaserLine,
           .inserted = false,
           .picks = PickRule{" (1, 2", {KindBit::Point, KindBit::PointBuffer}, 1, 2},
           .notesUnit = true}} {}

bool CLaserLineFeature::Prepare(CItem& item, Origin) {
    item.Set(ItemFlag::Enabled);
    item.Set({KindBit::LaserLine, KindBit::Point});
    // The view writes straight into the item's general fields, whose meaning depends on the kind
    // of step: m_dA is an angle here but the point spacing in a Laser Area.
    LaserScanStep step{item};
    step.SetAngle(0);
    step.SetPoints(kDefaultPoints);
    step.SetLineSpacing(kDefaultSpacing);
    item.m_wGroup = 0;
    return true;
}

// The stage's position is noted before the scan, because DoScan leaves the stage wherever the line
// ended. DoScan's own StageInHand is gone by the time it returns, so the way back needs a new one.
bool CLaserLineFeature::Complete(CItem& item, Origin origin) {
    if (origin == Origin::Given)
        return true;
    CEngine& engine = Engine();
    const CDPoint from = FlyPosition(engine);
    if (!DoScan(item))
        return false;
    if (CMotion* motion = engine.Motion()) {
        const StageInHand hand{engine};
        Sleep(kBeforeReturn);
        MoveAndWait(*motion, from);
    }
    CDPoint{engine.GetLaser().meanPosition[0], engine.GetLaser().meanPosition[1],
            engine.GetLaser().meanPosition[2]}
        .SetPoint(item);
    return true;
}

bool CLaserLineFeature::Run(CItem& item, RUN_STRUCT&) {
    if (!DoScan(item))
        return false;
    const auto& mean = Engine().GetLaser().meanPosition;
    CDPoint{mean[0], mean[1], mean[2]}.SetPoint(item);
    Draw(item);
    return true;
}

bool CLaserLineFeature::DoScan(CItem& item) {
    CEngine& engine = Engine();
    CMotion* motion = engine.Motion();
    LaserScanStep step{item};
    item.SetValid(false);
    // The count is a divisor further down, so anything below one point is refused before the
    // spacing is worked out.
    if (!engine.Laser() || !motion || step.Points() < 1.0)
        return false;
    LASER_STRUCT& laser = engine.GetLaser();
    double angle = step.Angle();
    double spacing = step.LineSpacing();
    const double points = step.Points();
    double stepX = 0;
    double stepY = 0;

    // The first name is the start of the line and the second its end. A name without its item
    // stops the scan, so a line picked with two points cannot quietly run as a line with one.
    const CItem* first = item.m_arrName.empty() ? nullptr : Source(item, 0);
    const CItem* second = item.m_arrName.size() < 2 ? nullptr : Source(item, 1);
    if ((!item.m_arrName.empty() && !first) || (item.m_arrName.size() >= 2 && !second))
        return false;
    if (first) {
        CVision& camera = engine.ToolCamera();
        camera.DrawCross(camera.GetCenterX(), camera.GetImageHeight() / 2, 50, 50);
        camera.DrawString(200, 350, Color{}, "LASER SCANNING");
    }
    if (second) {
        // Two references override the step's angle and spacing for this scan only; the step's own
        // values are not rewritten. From (0, 0) to (3, 4) with 1000 points the spacing is 5 / 1000
        // = 0.005, stepX 0.003 and stepY 0.004.
        const CDPoint a = PointOf(*first);
        const CDPoint b = PointOf(*second);
        angle = std::atan2(b.y - a.y, b.x - a.x);
        spacing = std::hypot(b.x - a.x, b.y - a.y) / points;
        stepX = (b.x - a.x) / points;
        stepY = (b.y - a.y) / points;
    } else {
        if (first) {
            // The step's angle is relative to the current frame, so the frame's own turn is added.
            // Sending both the origin and a unit X through the frame and subtracting cancels its
            // translation: if they come out as (5, 5) and (5, 6), the turn is atan2(1, 0), a
            // quarter turn. Without a reference the angle is used in the stage's axes.
            CDPoint origin{};
            CDPoint alongX{1, 0, 0};
            engine.GetFrame(kNoLine, origin, 0);
            engine.GetFrame(kNoLine, alongX, 0);
            angle += std::atan2(alongX.y - origin.y, alongX.x - origin.x);
        }
        stepX = std::cos(angle) * spacing;
        stepY = std::sin(angle) * spacing;
    }
    std::array<double, 3> start{};
    if (!StartOf(item, start))
        return false;
    // Moves the start back by half the line: 100 points at a stepX of 0.01 start 0.5 in before the
    // centre. Two references already fix both ends, so the mode is ignored for them.
    if (step.Mode() == kCentred && !second) {
        start[0] -= stepX * points / 2;
        start[1] -= stepY * points / 2;
    }
    // The start and the spacing come from the program and from what it measured.
    if (!CheckTravel(*motion, start) ||
        !CheckTravel(*motion, LineScanEnd(start, stepX, stepY, points)))
        return false;

    {
        const StageInHand hand{engine};
        motion->RestoreSpeed(kAxisX);
        motion->RestoreSpeed(kAxisY);
        motion->SetAbsPos(start);
        // SetAbsPos only starts the move; the pause gives it time to get under way before
        // WaitMoveDone asks whether it has finished.
        Sleep(kAfterStart);
        motion->WaitMoveDone();
        if (laser.focus) {
            // This first reading is thrown away and the second is used. A reading under 0.01 in
            // corrects the height, so a stage at Z 1.000 that reads 0.004 goes to 1.004; a larger
            // one leaves the start's Z as planned.
            engine.ReadLaser(laser.averageCount);
            const double reading = engine.ReadLaser(laser.averageCount) / LaserDivisor(engine);
            if (std::abs(reading) < 0.01) {
                start[2] = engine.GetFlyPos(kAxisZ) + reading;
                motion->WaitAbsPos(start);
            }
        }
        Sleep(Milliseconds{laser.delay});

        // The inputs of the scan go into the engine's shared settings and stay there afterwards,
        // so each scan has to set all of them again.
        laser.pointCount = static_cast<std::uint16_t>(points);
        laser.angle = angle;
        laser.start = start;
        laser.stepX = stepX;
        laser.stepY = stepY;
        engine.ScanLaserLine(laser);
        // A line that found nothing to read (over an opening, beyond the part) has no point, or
        // only places without a reading.
        const CLaserLine* scanned = engine.GetLaserLine(engine.GetLaserLineTotal() - 1);
        if (scanned && !scanned->HasAnyReading()) {
            // The number of the empty line is still recorded, although the item stays invalid.
            // Line numbers count from 0, so with three lines held the newest is number 2.
            step.SetLaserLine(engine.GetLaserLineTotal() - 1);
            EngineMessageBox(GetTextEntry(EngineText::TooFewLinePoints));
            return false;
        }
        if (CLaserLine* line = engine.GetLaserLine(engine.GetLaserLineTotal() - 1)) {
            // Tilt comes off before the offset, so the offset is taken from the levelled line.
            // Both change the stored line itself; the mean position and mean reading used below
            // were computed by the scan beforehand.
            if (engine.GetControl().tiltRemoval)
                line->TiltRemoval();
            double offset = 0;
            line->OffsetRemoval(offset, engine.GetControl().offsetRemoval);
        }
        CDPoint{laser.meanPosition[0], laser.meanPosition[1], laser.meanPosition[2]}.SetPoint(item);
        item.m_dData = laser.meanReading / engine.GetControl().unitFactor;
        engine.ShowTool();
        step.SetLaserLine(engine.GetLaserLineTotal() - 1);
    }
    item.SetValid(true);
    return true;
}

// The figure is begun before the references are looked up, so a line without a reference ends up
// with an empty figure. With one reference the length is points times spacing, 1000 x 0.000197 =
// 0.197 in by default; with two, GetTwoPoints supplies both ends.
void CLaserLineFeature::Draw(CItem& item) {
    BeginFigure(item, EntityType::Line);
    const CItem* first = item.m_arrName.empty() ? nullptr : Source(item, 0);
    if (!first)
        return;
    LaserScanStep step{item};
    CDPoint from = PointOf(*first);
    CDPoint to = from + CDPoint{std::cos(step.Angle()), std::sin(step.Angle()), 0} *
                            (step.Points() * step.LineSpacing());
    if (item.m_arrName.size() >= 2 && !GetTwoPoints(item, from, to))
        return;
    DrawLine(item, from, to);
}

// Laser Area

CLaserAreaFeature::CLaserAreaFeature(CEngine& engine)
    : CLaserScanFeatureBase{engine,
                            StepKind::LaserArea,
                            {.slot = NameSlot::LaserArea,
                             .inserted = false,
                             .picks = PickRule{" (1", {KindBit::Point, KindBit::PointBuffer}, 1, 1},
                             .notesUnit = true}} {}

bool CLaserAreaFeature::Prepare(CItem& item, Origin) {
    item.Set(ItemFlag::Enabled);
    item.Set({KindBit::LaserArea, KindBit::Plane});
    LaserScanStep step{item};
    step.SetSpacing(kDefaultSpacing);
    step.SetPoints(kDefaultPoints);
    step.SetLineSpacing(kDefaultLineSpacing);
    step.SetLines(kDefaultLines);
    item.m_wGroup = 0;
    return true;
}

bool CLaserAreaFeature::Complete(CItem& item, Origin origin) {
    return origin == Origin::Given || DoScan(item);
}

bool CLaserAreaFeature::DoScan(CItem& item) {
    CEngine& engine = Engine();
    CMotion* motion = engine.Motion();
    LaserScanStep step{item};
    item.SetValid(false);
    if (!engine.Laser() || !motion)
        return false;
    if (!item.m_arrName.empty() && !Source(item, 0))
        return false;
    // The four-way scan turns about a picked point, so it is refused without a reference.
    if (step.Mode() == kFourWays && item.m_arrName.empty())
        return false;

    LASER_STRUCT& laser = engine.GetLaser();
    CLaserArea& area = engine.GetLaserArea();
    area.Clear();
    const CDPoint home = FlyPosition(engine);
    std::array<double, 3> start{};
    if (!StartOf(item, start))
        return false;
    // Centring works on both axes: with the defaults the start moves back 1000 x 0.005 / 2 = 2.5
    // mm in X and 25 x 0.2 / 2 = 2.5 mm in Y.
    if (step.Mode() == kCentred) {
        start[0] -= step.Spacing() * step.Points() / 2;
        start[1] -= step.LineSpacing() * step.Lines() / 2;
    }
    // Each row runs along X from the start's X, and the rows follow one another along Y. The line
    // scan does not turn, so the four directions all scan the first row.
    const double lastRow =
        step.Mode() == kFourWays ? 0.0 : step.LineSpacing() * std::max(step.Lines() - 1.0, 0.0);
    // The rows run along the axes, so the start and the opposite corner bound the whole grid and
    // checking these two is enough. The last row lies one gap less than the row count away: 25
    // rows 0.2 mm apart end at 24 x 0.2 = 4.8 mm.
    const double rowEnd = LineScanEnd(start, step.Spacing(), 0.0, step.Points())[0];
    if (!CheckTravel(*motion, start) ||
        !CheckTravel(*motion, std::array{rowEnd, start[1] + lastRow, start[2]}))
        return false;
    laser.pointCount = static_cast<std::uint16_t>(step.Points());
    laser.angle = 0;
    laser.stepX = step.Spacing();
    laser.stepY = 0;
    laser.areaScanMode = step.Mode();
    laser.start = start;
    area.SetGrid(step.Spacing(), step.LineSpacing());
    area.SetOrigin(start);
    // The current total is the number the next line will get, so it is stored before scanning, and
    // the total afterwards becomes the exclusive end. With 4 lines held and 25 added, the area
    // owns numbers 4 to 28 and its end is 29.
    step.SetLaserLine(engine.GetLaserLineTotal());

    bool scanned = true;
    {
        const StageInHand hand{engine, kBeforeArea};
        if (step.Mode() == kFourWays) {
            laser.areaScanMode = 1;
            for (const double angle :
                 {0.0, std::numbers::pi / 4, std::numbers::pi / 2, -std::numbers::pi / 4}) {
                laser.angle = angle;
                // Angle and start are set anew for each pass because the scan works on the shared
                // settings. In this mode `scanned` stays true, so the count of points found
                // decides whether the step succeeds.
                laser.start = start;
                engine.DoLineScan(*this, laser);
            }
        } else {
            scanned = engine.DoAreaScan(*this, item, laser);
        }
        // The end number is stored and the stage sent home before the result is looked at, so a
        // failed scan also leaves a closed range of lines and the stage where it began.
        step.SetEndLaserLine(engine.GetLaserLineTotal());
        MoveAndWait(*motion, home);
    }
    if (!scanned)
        return false;
    // An area that found too few places to read (over an opening, beyond the part) is no plane.
    if (CountPoints(item) < 3) {
        // Three points are the fewest that fix a plane. The stage is home and the move thread
        // released before this box opens.
        EngineMessageBox(GetTextEntry(EngineText::PlaneFitFailed));
        return false;
    }
    item.SetValid(true);
    return true;
}

// Laser Point

CLaserPointFeature::CLaserPointFeature(CEngine& engine)
    : CLaserScanFeatureBase{engine,
                            StepKind::LaserPoint,
                            {.slot = NameSlot::LaserPoint,
                             .inserted = false,
                             .picks = PickRule{" (= 1", {KindBit::Point}, 1, 1},
                             .notesUnit = true}} {}

bool CLaserPointFeature::Prepare(CItem& item, Origin origin) {
    item.Set(ItemFlag::Enabled);
    item.Set(ItemFlag::Taught);
    item.Set(KindBit::Point);
    return origin == Origin::Given || Engine().Laser() != nullptr;
}

bool CLaserPointFeature::Complete(CItem& item, Origin origin) {
    if (origin == Origin::Given)
        return true;
    CEngine& engine = Engine();
    const CDPoint home = FlyPosition(engine);
    CDPoint taught = home;
    engine.GetFrame(engine.GetEditLine(), taught);
    // Stored in the frame's coordinates, so that the point follows the part when the frame moves.
    // This has to come before Run, which reads the value back with GetScale and turns it into a
    // stage position with GetReverseFrame.
    taught.SetScale(item);
    RUN_STRUCT run{.m_nLine = engine.GetEditLine()};
    // The step is kept whatever Run returns; when no height was read, the item just stays invalid.
    Run(item, run);
    if (CMotion* motion = engine.Motion()) {
        const StageInHand hand{engine};
        hand.SettleAfterPause();
        MoveAndWait(*motion, home);
    }
    return true;
}

// Waits until two readings 10 ms apart differ by less than 0.00002 in: after 0.01000, 0.01005 and
// 0.01006 it stops at the third. There are up to 20 tries, or 5 when Z was not moved and the last
// point ended within ten seconds. Running out of tries is no failure; the last reading is
// returned.
double CLaserPointFeature::Settle(bool movedZ) {
    constexpr double kSteady = 2e-05;
    CEngine& engine = Engine();
    LASER_STRUCT& laser = engine.GetLaser();
    const double divisor = LaserDivisor(engine);
    const bool recent = laser.lastPointEnded && Since(*laser.lastPointEnded) <= Milliseconds{10000};
    const int tries = !movedZ && recent ? 5 : 20;
    double reading = engine.ReadLaser(1) / divisor;
    for (int attempt = 0; attempt < tries; ++attempt) {
        Sleep(Milliseconds{10});
        const double next = engine.ReadLaser(1) / divisor;
        const bool steady = std::abs(next - reading) < kSteady;
        reading = next;
        if (steady)
            break;
    }
    return reading;
}

bool CLaserPointFeature::Run(CItem& item, RUN_STRUCT& run) {
    CEngine& engine = Engine();
    CMotion* motion = engine.Motion();
    item.SetValid(false);
    if (!engine.Laser() || !motion)
        return false;
    LASER_STRUCT& laser = engine.GetLaser();
    CDPoint at;
    at.GetScale(item);
    at.w = 0;
    if (!item.m_arrName.empty()) {
        const CItem* reference = Source(item, 0);
        if (!reference)
            return false;
        at = PointOf(*reference);
    } else {
        engine.GetReverseFrame(run.m_nLine, at, 0);
    }
    const CDPoint target = SpotOver(laser, at);
    const std::array goal{target.x, target.y, target.z};
    if (!CheckTravel(*motion, goal))
        return false;
    const double divisor = LaserDivisor(engine);

    double reading = 0;
    CDPoint position;
    // A sensor that sees no surface in its range reads 0, which is no height: each reading is
    // taken only when the sensor answers.
    bool answered = true;
    const auto measure = [&] {
        double seen = 0;
        // The laser is read before `answered` is tested, so the call is made even after an earlier
        // miss. One miss keeps the flag false, so in a cross all five places have to answer.
        answered = engine.ReadLaser(1, seen) && answered;
        return engine.ReadLaser(laser.averageCount) / divisor;
    };
    {
        const StageInHand hand{engine};
        motion->RestoreSpeed(kAxisX);
        motion->RestoreSpeed(kAxisY);
        motion->WaitMoveDone();
        // When the stage cannot tell its height, the target's stands in, the difference becomes 0
        // and the shorter branch is taken.
        const double z = motion->FlyPos(kAxisZ).value_or(target.z);
        const bool movesZ = std::abs(z - target.z) > 0.002 && !laser.referenceTaken;
        if (movesZ) {
            // pointMovesZ is used up by the first point that gets here; later ones move only X and
            // Y even though movesZ is true. Once a reference reading is taken movesZ stays false,
            // because later heights are compared with that reading and a change of Z would falsify
            // them.
            if (laser.pointMovesZ) {
                motion->SetAbsPos(goal);
                laser.pointMovesZ = false;
            } else {
                motion->SetAbsPos(std::span(goal).first(2));
            }
            motion->WaitMoveDone();
            Sleep(kBeforeReturn);
        } else {
            motion->SetAbsPos(std::span(goal).first(2));
            motion->WaitMoveDone(kAxisX);
            motion->WaitMoveDone(kAxisY);
        }
        if (laser.delay > 0) {
            // The laser is read about every millisecond during the delay, with the values dropped.
            // The loop also ends early if Sleep returns false.
            const TimePoint began = Now();
            while (Since(began) < Milliseconds{laser.delay} && Sleep(Milliseconds{1}))
                engine.ReadLaser(1);
        }
        // Mainly a wait for the sensor to calm down. The value kept here is replaced below once
        // the final reading is known to be good.
        item.m_dData = Settle(movesZ);

        if (laser.pointType == 0) {
            reading = measure();
            position = FlyPosition(engine);
        } else {
            constexpr double kAside = 0.0002;
            std::array<double, 5> readings{};
            CDPoint sum = FlyPosition(engine);
            readings[0] = measure();
            const std::array<CDPoint, 4> asides{CDPoint{-kAside, 0, 0}, CDPoint{kAside, 0, 0},
                                                CDPoint{0, -kAside, 0}, CDPoint{0, kAside, 0}};
            for (std::size_t i = 0; i < asides.size(); ++i) {
                const CDPoint there = target + asides[i];
                motion->SetAbsPos(std::array{there.x, there.y, there.z});
                Sleep(Milliseconds{10});
                motion->WaitMoveDone();
                readings[i + 1] = measure();
                sum = sum + FlyPosition(engine);
            }
            // The median drops a stray reading: 0.010, 0.011, 0.050, 0.010 and 0.012 give 0.011,
            // where the mean would be 0.0186. Sorting loses which place each reading came from, so
            // the position is the mean of all five places.
            kep::sort(readings);
            reading = readings[2];
            position = sum * (1.0 / 5);
        }
        laser.lastPointEnded = Now();
    }
    if (!answered)
        return false;
    item.m_dData = reading;

    // Takes off what SpotOver added, so the result is the picked place and not where the stage
    // stood. With zDataType 0, a stage at Z 1.000, a reading of 0.003 and a Z offset of 0.5 give a
    // height of 0.503.
    const CDPoint offsets{laser.offsetX, laser.offsetY, laser.offsetZ + laser.extraOffsetZ};
    if (laser.zDataType == 0) {
        position.z += reading;
        if (laser.useOffset)
            position = position - offsets;
    } else {
        // The first point becomes zero and the others are differences from it: a reading of 0.012
        // against a reference of 0.010 gives 0.002. The stage's Z is not part of such a height, so
        // only the X and Y offsets come off.
        if (item.m_strName == laser.firstPointName) {
            laser.referenceReading = reading;
            laser.referenceTaken = true;
            position.z = 0;
        } else {
            position.z = reading - laser.referenceReading;
        }
        if (laser.useOffset)
            position = position - CDPoint{laser.offsetX, laser.offsetY, 0};
    }
    position.SetPoint(item);
    Draw(item);
    item.SetValid(true);
    return true;
}

void CLaserPointFeature::Draw(CItem& item) {
    DrawPoint(item);
}

// Laser Setting

CLaserSettingFeature::CLaserSettingFeature(CEngine& engine)
    : CLaserScanFeatureBase{
          engine,
          StepKind::LaserSetting,
          {.inserted = false, .picks = PickRule{" (= 0, 1", {KindBit::Point}, 0, 1}}} {}

std::string CLaserSettingFeature::GetString(int, const CItem& item) const {
    if (item.m_arrName.empty())
        return GetItemName();
    return CFeature::GetString(kWithoutName, GetItemName(), "", item);
}

bool CLaserSettingFeature::GetSetup(CItem& item, int) {
    Engine().ClearSetupArray();
    Engine().AddSetupString(GetItemName());
    (void)item;
    return true;
}

bool CLaserSettingFeature::Prepare(CItem& item, Origin) {
    CEngine& engine = Engine();
    const LASER_STRUCT& laser = engine.GetLaser();
    LaserSettingStep step{item};
    // A new step starts from the settings in force. Any nonzero point type is stored as 1, and a
    // parameter the device does not report is stored as 0.
    step.SetPointType(laser.pointType != 0 ? 1 : 0);
    step.SetSpeedMode(0);
    step.SetAverage(laser.averageCount);
    if (const CLaser* device = engine.Laser()) {
        step.SetPower(static_cast<std::uint16_t>(device->Get(LaserInteger::Power).value_or(0)));
        step.SetFrequency(
            static_cast<std::uint16_t>(device->Get(LaserInteger::Frequency).value_or(0)));
    }
    if (const CMotion* motion = engine.Motion()) {
        for (int axis = 0; axis < 3; ++axis)
            item.m_dPoint[static_cast<std::size_t>(axis)] = motion->GetAxisConfig(axis).speed;
    }
    return true;
}

bool CLaserSettingFeature::Complete(CItem& item, Origin origin) {
    CEngine& engine = Engine();
    CDPoint position = FlyPosition(engine);
    // Only a reference that is found moves the stage; otherwise its present position is what gets
    // stored.
    if (origin != Origin::Given && !item.m_arrName.empty()) {
        if (const CItem* reference = Source(item, 0)) {
            position = PointOf(*reference);
            if (CMotion* motion = engine.Motion()) {
                const StageInHand hand{engine};
                hand.SettleAfterPause();
                MoveAndWait(*motion, position);
            }
        }
    }
    position.SetScale(item);
    return true;
}

bool CLaserSettingFeature::Run(CItem& item, RUN_STRUCT&) {
    CEngine& engine = Engine();
    LASER_STRUCT& laser = engine.GetLaser();
    const LaserSettingStep step{item};
    laser.pointType = static_cast<std::uint16_t>(step.PointType());
    laser.averageCount = step.Average();
    if (CLaser* device = engine.Laser()) {
        // The device is written only when its value differs from the step's. A parameter it does
        // not report counts as 0, so a step that also holds 0 sends nothing.
        if (device->Get(LaserInteger::Power).value_or(0) != step.Power())
            device->Set(LaserInteger::Power, step.Power());
        if (device->Get(LaserInteger::Frequency).value_or(0) != step.Frequency())
            device->Set(LaserInteger::Frequency, step.Frequency());
    }
    CMotion* motion = engine.Motion();
    if (!item.m_arrName.empty() && motion) {
        if (const CItem* reference = Source(item, 0)) {
            // The hand must be released before the speeds are set below, because its destructor
            // restores the X and Y speeds and would undo them.
            const StageInHand hand{engine};
            hand.SettleAfterPause();
            MoveAndWait(*motion, SpotOver(laser, PointOf(*reference)));
        }
    }
    Sleep(Milliseconds{step.Delay()});
    if (motion) {
        const bool scanSpeeds = step.SpeedMode() != 0;
        const std::array speeds{laser.scanSpeedX, laser.scanSpeedY, laser.scanSpeedZ};
        const std::array accels{laser.scanAccelX, laser.scanAccelY, laser.scanAccelZ};
        for (int axis = 0; axis < 3; ++axis) {
            const AXIS_CONFIG& config = motion->GetAxisConfig(axis);
            const auto i = static_cast<std::size_t>(axis);
            // Mode 0 writes the configured speeds back instead of leaving the axes alone, so it
            // also cancels the scan speeds of an earlier Laser Setting.
            motion->SetSpeed(axis, scanSpeeds ? speeds[i] : config.speed);
            motion->SetAccel(axis, scanSpeeds ? accels[i] : config.accel);
        }
    }
    constexpr double kLargestExtraZ = 0.1;
    // Replaces the previous extra offset and does not add to it. Sizes of 0.1 in or more count as
    // none: 0.05 is kept, while 0.1 and -0.25 both become 0.
    laser.extraOffsetZ = std::abs(step.ExtraOffsetZ()) < kLargestExtraZ ? step.ExtraOffsetZ() : 0.0;
    item.SetValid(true);
    return true;
}

}  // namespace kep
