#include "app/ui/form/form_panel.h"

#include <QScrollArea>

namespace kep {

FormPanel::~FormPanel() {
    Detach();
    // A panel may be replaced from one of its own controls, which is then still at work.
    if (m_pane) {
        m_pane->hide();
        m_pane->deleteLater();
    }
}

QWidget& FormPanel::Widget() {
    if (!m_pane) {
        auto* pane = new QScrollArea;
        m_pane = pane;
        pane->setFrameShape(QFrame::NoFrame);
        pane->setWidgetResizable(true);
        Load();
        QWidget* content = Open();
        content->setContentsMargins(kControlGap, kControlGap, kControlGap, kControlGap);
        pane->setWidget(content);
    }
    return *m_pane;
}

void FormPanel::Reload() {
    Load();
    Refresh();
}

void FormPanel::OnEdit() {
    Store();
    Load();
}

}  // namespace kep
