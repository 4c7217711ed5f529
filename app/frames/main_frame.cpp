#include "app/frames/main_frame.h"

#include <QCloseEvent>

#include "app/document/document.h"
#include "app/document/view_table.h"
#include "app/shell/main_app.h"

namespace kep {

CMainFrame::CMainFrame() {
    setWindowTitle("KEP");
    setCentralWidget(new QWidget);
    AddCommand({CommandId::Exit, [this] { close(); }});
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::CreateFrames(CKEDoc& document) {
    for (const PaneTemplate& pane : PaneTemplates(document.Settings())) {
        if (View* view = document.GetView(pane.pane))
            view->Widget().setParent(centralWidget());
    }
}

void CMainFrame::InitScreen() {
    ArrangeWindows();
    App().Document().UpdateAllViews(Hint::Overlay);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    event->setAccepted(App().CanExit());
}

}  // namespace kep
