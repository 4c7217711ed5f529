#include "app/frames/windows/please_wait_dialog.h"

#include <fmt/format.h>

#include <QWidget>

namespace kep {
namespace {

/// A job that reports this much leaves the window to hide itself.
constexpr int kAsGoodAsDone = 97;
constexpr auto kLingerTime = 2s;

}  // namespace

CPleaseWaitDlg::CPleaseWaitDlg() : ToolWindow{Id::PleaseWait, DialogButtons::None} {
    SetLayout(Column{
        Label(Id::PleaseWait),
        Progress(
            {}, [this] { return m_percent; }, 100),
    });
    m_hideTimer.setSingleShot(true);
    m_hideTimer.callOnTimeout([this] { Show(false); });
}

void CPleaseWaitDlg::SetProgress(int percent) {
    if (percent == 0) {
        m_start = Now();
        m_hideTimer.stop();
    }
    if (percent == kAsGoodAsDone)
        m_hideTimer.start(kLingerTime);
    m_percent = percent;
    const std::chrono::duration<double> taken = Since(m_start);
    SetTitle(fmt::format("{}: {:.1f}s", Tr(TextId::Time), taken.count()));
    Refresh();
    // The job may be keeping this thread from its events.
    if (IsVisible())
        Window()->repaint();
}

}  // namespace kep
