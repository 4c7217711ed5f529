#include "tests/kit/ui/clipping.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QTabBar>

namespace kep {
namespace {

bool Fits(QSize needed, const QWidget& widget) {
    return needed.width() <= widget.width() && needed.height() <= widget.height();
}

bool ShowsItsText(const QWidget& widget) {
    const QFontMetrics metrics = widget.fontMetrics();
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        if (label->wordWrap())
            return label->heightForWidth(label->width()) <= label->height();
        return label->text().isEmpty() || Fits(label->QLabel::sizeHint(), widget);
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        return button->text().isEmpty() || Fits(button->minimumSizeHint(), widget);
    if (const auto* group = qobject_cast<const QGroupBox*>(&widget))
        return metrics.horizontalAdvance(group->title()) <= widget.width();
    if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) {
        const int arrow = widget.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        return combo->isEditable() ||
               Fits({metrics.horizontalAdvance(combo->currentText()) + arrow, metrics.height()},
                    widget);
    }
    if (const auto* tabs = qobject_cast<const QTabBar*>(&widget))
        return tabs->usesScrollButtons() || Fits(tabs->sizeHint(), widget);
    return !qobject_cast<const QLineEdit*>(&widget) || metrics.height() <= widget.height();
}

bool IsControl(const QWidget& widget) {
    return qobject_cast<const QLabel*>(&widget) || qobject_cast<const QAbstractButton*>(&widget) ||
           qobject_cast<const QLineEdit*>(&widget) || qobject_cast<const QComboBox*>(&widget) ||
           qobject_cast<const QAbstractSpinBox*>(&widget) ||
           qobject_cast<const QSlider*>(&widget) || qobject_cast<const QGroupBox*>(&widget) ||
           qobject_cast<const QAbstractScrollArea*>(&widget);
}

/// A panel that has to be scrolled sideways hides the ends of its lines, which nobody looks for.
/// Lists and tables may: their columns have headings.
bool ScrollsSideways(const QWidget& widget) {
    const auto* area = qobject_cast<const QScrollArea*>(&widget);
    return area && area->horizontalScrollBar()->isVisible();
}

bool Scrolls(const QWidget& widget) {
    const auto* area = qobject_cast<const QAbstractScrollArea*>(widget.parentWidget());
    return area && area->viewport() == &widget;
}

std::string Describe(const QWidget& widget) {
    return (QString{widget.metaObject()->className()} + " " + widget.objectName() + " \"" +
            widget.property("text").toString() + "\"")
        .toStdString();
}

void Inspect(const QWidget& parent, std::vector<std::string>& faults) {
    std::vector<const QWidget*> controls;
    for (const QWidget* child : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isVisible() || child->isWindow())
            continue;
        if (!ShowsItsText(*child))
            faults.push_back("clipped: " + Describe(*child));
        if (ScrollsSideways(*child))
            faults.push_back("hidden sideways: " + Describe(*child));
        if (!Scrolls(parent) && !child->size().isEmpty() &&
            !parent.rect().contains(child->geometry()))
            faults.push_back("sticks out: " + Describe(*child));
        if (IsControl(*child)) {
            for (const QWidget* other : controls) {
                if (other->geometry().intersects(child->geometry()))
                    faults.push_back("overlap: " + Describe(*other) + " and " + Describe(*child));
            }
            controls.push_back(child);
        }
        if (!child->inherits("QAbstractItemView"))
            Inspect(*child, faults);
    }
}

}  // namespace

std::vector<std::string> LayoutFaults(const QWidget& window) {
    std::vector<std::string> faults;
    Inspect(window, faults);
    return faults;
}

}  // namespace kep
