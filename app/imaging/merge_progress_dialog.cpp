/*
 * Works through a long job in steps on a timer, with a progress bar and a Cancel button on show. A
 * tick does at most one step: it grabs and pastes a tile, or scans one laser line. A mosaic step
 * ends by starting the move to the next tile, and later ticks wait for that move to end; a scan
 * step moves and waits within itself. Two flags keep steps from overlapping and let one give up
 * after a pause.
 */
#include "app/imaging/merge_progress_dialog.h"

#include <algorithm>

#include "app/document/imaging/image_capture_facet.h"
#include "app/frames/main_frame.h"
#include "app/shell/main_app.h"
#include "devbase/motion/motion.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/devices/laser_area.h"
#include "engine/devices/laser_settings.h"
#include "engine/devices/laser_steps.h"
#include "engine/engine.h"
#include "platform/threads/clock.h"

namespace kep {
namespace {

constexpr auto kTick = 100ms;
constexpr auto kFrameSettle = 50ms;
/// Cameras of these kinds have their frames copied by the watch thread, which must let go first.
constexpr int kCopiedKinds[] = {10, 20};
constexpr auto kCopyingStops = 1000ms;
constexpr auto kLineSettle = 100ms;
constexpr int kTileBits = 24;

bool HasCopiedFrames(const CVision& camera) {
    const int kind = camera.GetClearType();
    return kind == kCopiedKinds[0] || kind == kCopiedKinds[1];
}

}  // namespace

// Shared by the two constructors below, which fill in only the members that their mode uses.
CMergeProgressDlg::CMergeProgressDlg(CEngine& engine, Mode mode)
    : FormDialog{Id::Progress, DialogButtons::None}, m_engine{engine}, m_mode{mode} {
    SetLayout(Column{
        Progress(
            {}, [this] { return m_percent; }, 100),
        Row{Stretch{}, Button(TextId::Cancel, [this] { Reject(); })},
    });
    Every(kTick, [this] { Tick(); });
}

CMergeProgressDlg::CMergeProgressDlg(CEngine& engine, const Mosaic& mosaic)
    : CMergeProgressDlg{engine, Mode::Mosaic} {
    // Only the address is kept and the tiles are pasted through it, so the picture must outlive
    // the dialog.
    m_mosaic = &mosaic.mosaic;
    m_columns = mosaic.columns;
    m_rows = mosaic.rows;
    m_step = mosaic.step;
}

CMergeProgressDlg::CMergeProgressDlg(CEngine& engine, const AreaScan& scan)
    : CMergeProgressDlg{engine, Mode::AreaScan} {
    m_handler = &scan.handler;
    m_item = &scan.item;
    m_laser = &scan.laser;
}

void CMergeProgressDlg::OnInit() {
    m_percent = 0;
    m_busy = false;
    m_cancelled = false;
    if (m_mode == Mode::Mosaic) {
        CMotion& motion = *m_engine.Motion();
        // Bounded by both the machine's axes and the array; a position that cannot be read counts
        // as 0.
        for (int axis = 0; axis < std::min<int>(motion.GetAxes(), m_start.size()); ++axis)
            m_start[axis] = motion.FlyPos(axis).value_or(0.0);
        m_column = 0;
        m_row = 0;
    } else {
        m_position = m_laser->start;
        m_line = 0;
        m_lines = static_cast<int>(LaserScanStep{*m_item}.Lines());
    }
}

bool CMergeProgressDlg::OnCancel() {
    // Lets a step that is under way give up at its next test of the flag.
    m_cancelled = true;
    CMotion& motion = *m_engine.Motion();
    if (m_mode == Mode::AreaScan) {
        motion.RestoreSpeed(kAxisX);
        motion.RestoreSpeed(kAxisY);
    }
    motion.StickOn();
    return true;
}

void CMergeProgressDlg::Tick() {
    // A tick that comes during a step is dropped, not queued, and after Cancel no new step starts.
    if (m_busy || m_cancelled)
        return;
    m_busy = true;
    if (m_mode == Mode::Mosaic)
        TakeTile();
    else
        ScanLine();
    m_busy = false;
}

void CMergeProgressDlg::TakeTile() {
    CMotion& motion = *m_engine.Motion();
    // While the stage still moves, the tile is left to a later tick, so the wait does not block
    // here.
    if (!motion.IfMoveDone())
        return;
    CVision& camera = *m_engine.Vision();
    const bool copied = HasCopiedFrames(camera);
    if (copied) {
        App().MainFrame().EnableLiveImage(false);
        Sleep(kCopyingStops);
    }
    Sleep(kFrameSettle);
    if (m_cancelled)
        return;
    GrabFrame(camera, m_tile, kTileBits);
    const int width = m_tile.GetWidth();
    const int height = m_tile.GetHeight();
    m_mosaic->Merge(m_tile, Rect::At({m_column * width, m_row * height}, {width, height}));
    if (copied)
        App().MainFrame().EnableLiveImage(true);

    // Columns run fastest, and each new row starts again at column 0.
    if (++m_column >= m_columns) {
        m_column = 0;
        if (++m_row >= m_rows)
            return Finish();
    }
    // Counts the tiles done: with 3 columns and 2 rows, the fourth tile leaves column 1 and row 1,
    // and (1 + 3) * 100 / 6 gives 66.
    m_percent = (m_column + m_columns * m_row) * 100 / (m_columns * m_rows);
    // Reckoned from the starting point rather than the last stop, so that positioning errors do
    // not add up.
    const double target[] = {m_start[0] + m_column * m_step[0], m_start[1] + m_row * m_step[1]};
    motion.SetAbsPos(target);
}

void CMergeProgressDlg::ScanLine() {
    CMotion& motion = *m_engine.Motion();
    // Tested before a line is scanned, so a scan of no lines finishes at the first tick. Tilt,
    // when asked for, is removed before the offset.
    if (m_line >= m_lines) {
        CLaserArea& area = m_engine.GetLaserArea();
        if (m_engine.GetControl().tiltRemoval)
            area.TiltRemoval();
        area.OffsetRemoval(0);
        return Finish();
    }
    motion.RestoreSpeed(kAxisX);
    motion.RestoreSpeed(kAxisY);
    Sleep(kLineSettle);
    // ScanMove is on just for the move to the start of the line, and is off again before the laser
    // scans.
    motion.SetSetting(MotionSetting::ScanMove, 1);
    // X returns to the line's start; Y was already moved on after the line before.
    m_position[0] = m_laser->start[0];
    motion.SetAbsPos(m_position);
    Sleep(kLineSettle);
    motion.WaitMoveDone();
    motion.SetSetting(MotionSetting::ScanMove, 0);
    if (m_cancelled)
        return;

    // The line scan starts where the record says, so the record follows the stage.
    m_laser->start = m_position;
    m_engine.DoLineScan(*m_handler, *m_laser);
    m_position[1] += LaserScanStep{*m_item}.LineSpacing();
    // The caller's record moves on too, so a completed scan leaves its start one spacing beyond
    // the last line.
    m_laser->start[1] = m_position[1];
    // Worked out before the line is counted: the last of 4 lines shows 75, and Finish brings it to
    // 100.
    m_percent = m_line * 100 / std::max(1, m_lines);
    ++m_line;
}

void CMergeProgressDlg::Finish() {
    m_percent = 100;
    if (m_mode == Mode::Mosaic)
        m_engine.Motion()->StickOn();
    Accept();
}

}  // namespace kep
