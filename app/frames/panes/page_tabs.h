// The strip of tabs that turns the main window's pages.
#pragma once

#include <QTabBar>
#include <vector>

#include "app/frames/panes/page_sets.h"
#include "app/ui/views/view.h"

namespace kep {

class CKEDoc;

class CPanelPage : public QTabBar, public View {
public:
    explicit CPanelPage(CKEDoc& document, Qt::Orientation orientation = Qt::Horizontal);

    QWidget& Widget() override { return *this; }
    void OnUpdate(Hint, const std::optional<CHint>&) override {}
    /// Lists the tabs afresh. A page that has none gives way to the measuring page.
    void Invalidate() override;
    /// Marks the tab of the page that is shown, if it has one.
    void FollowPage();

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool IsUpright() const { return shape() == RoundedWest; }
    int TabOfPage() const;
    int ShownTab() const;
    void OnSelchangeTab(int index);
    void FitLabels();

    CKEDoc& m_document;
    std::vector<PageTab> m_tabs;
};

class CPanelPageV : public CPanelPage {
public:
    explicit CPanelPageV(CKEDoc& document) : CPanelPage{document, Qt::Vertical} {}
};

}  // namespace kep
