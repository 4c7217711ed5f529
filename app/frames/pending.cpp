#include "app/frames/main_frame.h"
#include "platform/not_built.h"

namespace kep {

void CMainFrame::ArrangeWindows() {
    NotBuilt("arranging the panes");
}

void CMainFrame::SyncLens(bool) {
    NotBuilt("the lens selector");
}

void CMainFrame::SelectProgramLens(double, double) {
    NotBuilt("the lens selector");
}

void CMainFrame::StartWatchThread() {
    NotBuilt("the watch thread");
}

void CMainFrame::EnableLiveImage(bool) {
    NotBuilt("the watch thread");
}

void CMainFrame::RestartLive(bool) {
    NotBuilt("restarting live video");
}

void CMainFrame::ShowWaitDialog(bool) {
    NotBuilt("the please-wait window");
}

void CMainFrame::UpdateWaitDialog(int) {
    NotBuilt("the please-wait window");
}

}  // namespace kep
