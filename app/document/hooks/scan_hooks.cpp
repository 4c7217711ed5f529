// The scans that a step drives through the window. The line-camera scan of the Scan step reads one
// line a millisecond into the still picture, which is then turned so that the lines stand upright
// and shown in place of the live video. A laser area scan runs its lines under a progress dialog.
#include <cstdint>
#include <vector>

#include "app/document/document.h"
#include "app/document/hooks/app_engine.h"
#include "app/imaging/merge_progress_dialog.h"
#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "devbase/vision/vision.h"
#include "engine/steps/motion/scan_features.h"
#include "platform/threads/clock.h"
#include "platform/ui/desktop.h"
#include "support/picture/dib_image.h"
#include "support/picture/lead_image.h"

namespace kep {
namespace {

constexpr int kLineBits = 8;
constexpr int kQuarterTurn = 9000;  // hundredths of a degree
constexpr Milliseconds kLinePeriod{1};

/// Line k is read as soon as k + 1 periods have passed; empty when the camera fails a line, the
/// wait is cut short, or a line is not read within its period. The stage sweeps on by itself, so a
/// line read late shows the part where a later line belongs: the picture would be stretched, and
/// whatever is measured on it wrong.
std::vector<std::uint8_t> ReadLines(CVision& camera, int width, int lines) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * lines);
    const TimePoint start = Now();
    for (int line = 0; line < lines; ++line) {
        const Milliseconds due = kLinePeriod * (line + 1) - Since(start);
        if (due > Milliseconds::zero() && !Sleep(due))
            return {};
        const std::span<std::uint8_t> row{pixels.data() + static_cast<std::size_t>(line) * width,
                                          static_cast<std::size_t>(width)};
        if (!camera.FillBitmap(row, {0, 0, width, 1}, kLineBits) ||
            Since(start) >= kLinePeriod * (line + 2))
            return {};
    }
    return pixels;
}

}  // namespace

bool CAppEngine::DoVideoScan(CFeature&, CItem& item, LASER_STRUCT&) {
    CVision* camera = Vision(CameraSlot::Line);
    const ScanStep step{item};
    const Size size{camera ? camera->GetImageWidth() : 0, step.Lines()};
    if (!camera || !Picture::IsValidSize(size))
        return false;
    std::vector<std::uint8_t> lines;
    {
        const WaitCursor waiting;
        if (step.Reference() == ScanReference::Time) {
            lines = ReadLines(*camera, size.width, size.height);
            if (lines.empty())
                return false;
        }
    }
    OnDocument([&](CKEDoc& doc) {
        CDibImage& still = App().StillImage();
        CLeadImage& picture = still.GetImage();
        if (picture.GetSize() != size || picture.GetBits() != kLineBits)
            picture.Create(size, kLineBits);
        // Read by position, the picture keeps what it held.
        if (!lines.empty()) {
            const std::span<std::uint8_t> pixels = picture.AccessBitmap();
            std::copy_n(lines.begin(), std::min(lines.size(), pixels.size()), pixels.begin());
            picture.ReleaseBitmap();
        }
        // Turned whole, so that the sweep runs across and nothing is cut off.
        picture.Rotate(kQuarterTurn);
        still.CopyToDib();
        App().LiveCamera().Live(false);
        ChangeVision(CameraSlot::Still);
        ChangeImageSize();
        App().Settings().system.imageSource = ImageSource::Captured;
        doc.UpdateAllViews(Hint::Everything);
    });
    RepaintTool();
    return true;
}

bool CAppEngine::DoAreaScan(CFeature& handler, CItem& item, LASER_STRUCT& laser) {
    bool scanned = false;
    OnDocument([&](CKEDoc&) {
        CMergeProgressDlg progress{*this, CMergeProgressDlg::AreaScan{handler, item, laser}};
        scanned = progress.DoModal();
    });
    return scanned;
}

}  // namespace kep
