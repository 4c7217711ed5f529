// Shows how far a long job has come, and in its title how long it has taken.
#pragma once

#include <QTimer>

#include "app/frames/windows/tool_window.h"
#include "platform/threads/clock.h"

namespace kep {

class CPleaseWaitDlg : public ToolWindow {
public:
    CPleaseWaitDlg();

    /// 0 starts the clock.
    void SetProgress(int percent);

private:
    int m_percent = 0;
    TimePoint m_start = Now();
    QTimer m_hideTimer;
};

}  // namespace kep
