// A line or an area scanned from where the stage stands, shown at once and kept out of the program.
// The stage comes back to where it was, so that the operator can scan again.
#include <algorithm>

#include "app/document/document.h"
#include "app/frames/machine/stage_control.h"
#include "app/laser/laser_view.h"
#include "app/shell/system_settings.h"
#include "devbase/motion/motion.h"
#include "engine/core/handlers/feature.h"
#include "engine/devices/laser_steps.h"
#include "engine/engine.h"
#include "engine/steps/move_task.h"
#include "platform/threads/clock.h"

namespace kep {
namespace {

constexpr double kInchesPerMillimetre = 1 / 25.4;
constexpr int kMostReturnedAxes = 4;
/// Lets the stage settle before a line scan, and the views catch up after either.
constexpr Milliseconds kSettle{100};

}  // namespace

void CLaserView::DefaultScanSteps() {
    LaserScanStep line{m_lineScan};
    line.SetAngle(0);
    line.SetPoints(1000);
    line.SetLineSpacing(0.005 * kInchesPerMillimetre);
    LaserScanStep area{m_areaScan};
    area.SetSpacing(0.005 * kInchesPerMillimetre);
    area.SetPoints(1000);
    area.SetLineSpacing(0.2 * kInchesPerMillimetre);
    area.SetLines(25);
}

void CLaserView::AddScanCommands() {
    // They hold their scans as the program's steps do, so that what counts an area's points
    // finds them.
    m_lineScan.m_wKind = StepKind::LaserLine;
    m_lineScan.Set({KindBit::LaserLine, KindBit::Point});
    m_areaScan.m_wKind = StepKind::LaserArea;
    m_areaScan.Set({KindBit::LaserArea, KindBit::Plane});
    DefaultScanSteps();
    const auto canScan = [this] {
        const CEngine& engine = m_document.Engine();
        return engine.Laser() && engine.Motion();
    };
    AddCommands({
        {CommandId::ScanLineNow, [this] { ScanNow(m_lineScan, true); }, canScan},
        {CommandId::ScanAreaNow, [this] { ScanNow(m_areaScan, false); }, canScan},
    });
}

void CLaserView::ScanNow(CItem& item, bool settleFirst) {
    CEngine& engine = m_document.Engine();
    CFeature* scanner = engine.GetFeature(item.m_wKind);
    if (!scanner || !scanner->Setup(item))
        return;
    item.m_pFeature = scanner;
    StagePosition home{};
    const int axes = std::min(engine.GetAxes(), kMostReturnedAxes);
    for (int axis = 0; axis < axes; ++axis)
        home[axis] = GetAxisFlyPos(axis);

    if (settleFirst)
        Sleep(kSettle);
    (void)scanner->DoScan(item);
    m_document.UpdateAllViews(Hint::Overlay);
    Sleep(kSettle);

    if (m_document.Settings().moveThread) {
        engine.AddMoveThreadTask({.type = TaskType::Move, .position = home});
        return;
    }
    if (CMotion* motion = engine.Motion()) {
        (void)motion->WaitAbsPos(std::span<const double>{home}.first(axes));
        motion->StickOff();
    }
}

}  // namespace kep
