// How the watch thread reaches the main window and the document's views.

#include <mutex>

#include "app/document/document.h"
#include "app/document/view_roles.h"
#include "app/frames/main_frame.h"
#include "app/imageview/image_view.h"
#include "app/imageview/watch/watch_thread.h"
#include "app/shell/main_app.h"
#include "app/ui/desktop/ui_thread.h"

namespace kep {
namespace {

/// Repaints every view that plays `Role`; there may be none.
template <class Role>
void InvalidateViews() {
    // Posted repaints can arrive when no document is open, so this is asked on each call.
    if (!App().HasDocument())
        return;
    for (View* view : App().Document().Views()) {
        // The cast to a pointer gives null for a view without the role, which skips it.
        if (dynamic_cast<Role*>(view))
            view->Invalidate();
    }
}

/// Frames that come faster than the window paints are dropped: only the newest is shown.
class FrameMailbox {
public:
    // The callback keeps `this`, so a mailbox must stay at one address for as long as its post can
    // run.
    FrameMailbox()
        : m_post{[this] {
              auto frame = Take();
              // Take leaves the slot empty, so a callback that finds nothing new returns here. A
              // frame that arrives without a document is dropped.
              if (!frame || !App().HasDocument())
                  return;
              if (CImageView* view = App().Document().FindView<CImageView>())
                  view->ShowFrame(std::move(frame));
          }} {}

    void Put(std::shared_ptr<const Picture> frame) {
        {
            // The lock covers only the swap of the pointer and is released before the request
            // below.
            const std::scoped_lock lock{m_mutex};
            m_frame = std::move(frame);
        }
        m_post.Request();
    }

private:
    std::shared_ptr<const Picture> Take() {
        const std::scoped_lock lock{m_mutex};
        return std::exchange(m_frame, nullptr);
    }

    std::mutex m_mutex;
    std::shared_ptr<const Picture> m_frame;
    MergedPost m_post;
};

WatchPeers WindowPeers() {
    const MergedPost readOut{InvalidateViews<ReadOutRole>};
    const MergedPost graphics{InvalidateViews<PartGraphicsRole>};
    const MergedPost tools{InvalidateViews<CImageView>};
    // `std::function` needs a copyable callable, which a mailbox with its mutex is not. The shared
    // pointer gives all copies of the peers one mailbox and keeps it alive with them.
    auto frames = std::make_shared<FrameMailbox>();
    return {
        .probeHit = [] { CallOnUi([] { App().MainFrame().OnProbeHit(); }); },
        .enter = [] { CallOnUi([] { App().SendCommand(CommandId::KeyEnter); }); },
        .dispatchIOCommand = [] { App().MainFrame().DispatchIOCommand(); },
        .readOutChanged = [readOut] { readOut.Request(); },
        .graphicsChanged = [graphics] { graphics.Request(); },
        .repaintTools = [tools] { tools.Request(); },
        .newFrame = [frames](auto frame) { frames->Put(std::move(frame)); },
    };
}

}  // namespace

CWatchThread::CWatchThread() : CWatchThread{App().Engine(), App().Settings(), WindowPeers()} {}

}  // namespace kep
