#include "app/frames/panes/page_tabs.h"

#include <QApplication>
#include <QFontInfo>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "app/document/document.h"
#include "app/frames/cameras.h"
#include "app/frames/main_frame.h"
#include "app/shell/system_settings.h"
#include "app/ui/qt_text.h"
#include "engine/core/control.h"
#include "engine/core/machine/machine_model.h"
#include "engine/engine.h"

namespace kep {
namespace {

constexpr int kLeastPadding = 8;
constexpr int kSmallestFont = 10;
constexpr int kMarkThickness = 3;

PageEquipment FittedEquipment() {
    const CVision& camera = App().LiveCamera();
    return {
        .hasCamera = App().Camera().GetType() != 0,
        .colorCamera = IsDigital(camera),
        .imagePageLocked = camera.GetAdjustment(CameraAdjustment::FixedZoom) != 0,
        .laser = App().Engine().Laser() != nullptr,
        .probe = App().Engine().GetControl().probeRack,
    };
}

}  // namespace

CPanelPage::CPanelPage(CKEDoc& document, Qt::Orientation orientation) : m_document{document} {
    setObjectName("PageTabs");
    setShape(orientation == Qt::Vertical ? RoundedWest : RoundedNorth);
    // The cursor keys belong to the stage and the tools.
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QTabBar::currentChanged, [this](int index) { OnSelchangeTab(index); });
    CPanelPage::Invalidate();
}

void CPanelPage::Invalidate() {
    CSystemSettings& settings = m_document.Settings();
    m_tabs = (IsUpright() ? VerticalTabs : HorizontalTabs)(settings, FittedEquipment());
    if (TabOfPage() < 0)
        settings.system.page = Page::Measure;

    const QSignalBlocker quiet{this};
    while (count() > 0)
        removeTab(0);
    for (const PageTab& tab : m_tabs)
        addTab(ToQt(Tr(tab.label)));
    FollowPage();
    FitLabels();
}

int CPanelPage::TabOfPage() const {
    const auto tab = std::ranges::find(m_tabs, m_document.Settings().system.page, &PageTab::page);
    return tab == m_tabs.end() ? -1 : static_cast<int>(tab - m_tabs.begin());
}

/// The tab of the page; the first when none carries it, as with the matrix mode's one tab.
int CPanelPage::ShownTab() const {
    return std::max(TabOfPage(), 0);
}

void CPanelPage::FollowPage() {
    const QSignalBlocker quiet{this};
    setCurrentIndex(ShownTab());
    update();
}

void CPanelPage::OnSelchangeTab(int index) {
    const CSystemSettings& settings = m_document.Settings();
    if (index < 0 || m_tabs[index].page == settings.system.page)
        return;
    if (m_document.Engine().IfOffline() || (!IsUpright() && settings.printingImage))
        return FollowPage();

    // Only the comparison page gives the live image its place back after the 3-D view.
    const Page page = m_tabs[index].page;
    if (settings.typeCode == Edition::ImageOnly && settings.system.page == Page::Render3D &&
        page == Page::Measure)
        m_document.MainFrame().ShowPage(Page::Comparison);
    m_document.MainFrame().ShowPage(page);
}

/// The page chosen arranges the window anew, this strip with it, so that another tab may then lie
/// under the mouse: the tab is taken where the press was, and the strip left to follow the page.
void CPanelPage::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QTabBar::mousePressEvent(event);
    event->accept();
    const int index = tabAt(event->position().toPoint());
    if (index < 0)
        return;
    OnSelchangeTab(index);
    FollowPage();
}

QSize CPanelPage::tabSizeHint(int index) const {
    const int length = fontMetrics().horizontalAdvance(tabText(index)) + kLeastPadding;
    return IsUpright() ? QSize{width(), length} : QSize{length, height()};
}

void CPanelPage::resizeEvent(QResizeEvent* event) {
    FitLabels();
    QTabBar::resizeEvent(event);
}

/// The strip is narrow, and seven tabs in some languages are long.
void CPanelPage::FitLabels() {
    QFont fitted = QApplication::font();
    fitted.setPixelSize(QFontInfo{fitted}.pixelSize());
    const auto needed = [&] {
        int length = 0;
        for (int index = 0; index < count(); ++index)
            length += QFontMetrics{fitted}.horizontalAdvance(tabText(index)) + kLeastPadding;
        return length;
    };
    while (fitted.pixelSize() > kSmallestFont && needed() > (IsUpright() ? height() : width()))
        fitted.setPixelSize(fitted.pixelSize() - 1);
    setFont(fitted);
}

/// Flat labels, with a rule along the one that is chosen.
void CPanelPage::paintEvent(QPaintEvent*) {
    for (int index = 0; index < count(); ++index) {
        QPainter painter{this};
        QRect tab = tabRect(index);
        if (IsUpright()) {
            painter.translate(tab.left(), tab.bottom() + 1);
            painter.rotate(-90);
            tab = QRect{{}, tab.size().transposed()};
        }
        const bool chosen = index == ShownTab();
        const QColor accent = palette().color(QPalette::Highlight);
        painter.setPen(chosen ? accent : palette().color(QPalette::WindowText));
        painter.drawText(tab, Qt::AlignCenter, tabText(index));
        tab.setTop(tab.bottom() + 1 - (chosen ? kMarkThickness : 1));
        painter.fillRect(tab, chosen ? accent : palette().color(QPalette::Mid));
    }
}

}  // namespace kep
