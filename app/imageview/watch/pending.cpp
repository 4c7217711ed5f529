#include "app/imageview/watch/watch_thread.h"
#include "platform/not_built.h"

namespace kep {

bool CWatchThread::Start() {
    return NotBuilt("the watch thread");
}

void CWatchThread::Stop() {}

void CWatchThread::SetPause(bool) {}

void CWatchThread::EnableLiveImage(bool) {}

void CWatchThread::EnableToolRepaint(bool) {}

void CWatchThread::EnableProbeWatch(bool) {}

double CWatchThread::GetLastPos(int) const {
    return 0.0;
}

}  // namespace kep
