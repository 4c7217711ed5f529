// The set-up of the current program step, as lines of text. A double click sets the step up; the
// right button offers the step's menu.
#pragma once

#include <QWidget>

#include "app/ui/views/view.h"

namespace kep {

class CKEDoc;

class CStepView : public QWidget, public View {
public:
    explicit CStepView(CKEDoc& document);

    QWidget& Widget() override { return *this; }
    /// The tools and their tests leave the step as it is.
    void OnUpdate(Hint hint, const std::optional<CHint>& lines) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    CKEDoc& m_document;
};

}  // namespace kep
