#include "tests/kit/ui/clipping.h"

#include <fmt/format.h>
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <QToolTip>
#include <QTreeView>

namespace kep {
namespace {

bool Fits(QSize needed, const QWidget& widget) {
    return needed.width() <= widget.width() && needed.height() <= widget.height();
}

/// A text that the program itself cut short ends in an ellipsis.
bool IsElided(const QWidget& widget) {
    const QVariant text = widget.property("text");
    return text.isValid() && text.toString().contains(QChar{0x2026});
}

/// A field too narrow for the text it holds when the form opens.
bool ShowsItsWholeField(const QWidget& widget) {
    const auto* field = qobject_cast<const QLineEdit*>(&widget);
    if (!field)
        return true;
    const QMargins frame = field->textMargins();
    const int border =
        field->hasFrame() ? widget.style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
    const int room = widget.width() - frame.left() - frame.right() - 2 * border - 2;
    return widget.fontMetrics().horizontalAdvance(field->text()) <= room;
}

bool ShowsItsText(const QWidget& widget) {
    if (IsElided(widget))
        return false;
    const QFontMetrics metrics = widget.fontMetrics();
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        if (label->wordWrap())
            return label->heightForWidth(label->width()) <= label->height();
        return label->text().isEmpty() || Fits(label->QLabel::sizeHint(), widget);
    }
    // A button's height holds its text when it is lower than the style's padding asks.
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        return button->text().isEmpty() || (button->minimumSizeHint().width() <= widget.width() &&
                                            metrics.height() <= widget.height());
    if (const auto* group = qobject_cast<const QGroupBox*>(&widget))
        return metrics.horizontalAdvance(group->title()) <= widget.width();
    if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) {
        const int arrow = widget.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        const QString shown =
            combo->currentIndex() < 0 ? combo->placeholderText() : combo->currentText();
        return combo->isEditable() ||
               Fits({metrics.horizontalAdvance(shown) + arrow, metrics.height()}, widget);
    }
    if (const auto* tabs = qobject_cast<const QTabBar*>(&widget))
        return tabs->usesScrollButtons() || Fits(tabs->sizeHint(), widget);
    if (qobject_cast<const QLineEdit*>(&widget))
        return metrics.height() <= widget.height();
    return true;
}

/// What a cell needs beside its text: the margins, and the room of an icon or a tick box.
int CellSpare(const QAbstractItemView& view, const QModelIndex& index) {
    const QStyle& style = *view.style();
    int spare = 2 * (style.pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
    if (!index.data(Qt::DecorationRole).isNull())
        spare += view.iconSize().width() + 4;
    if (index.data(Qt::CheckStateRole).isValid())
        spare += style.pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &view) + 4;
    return spare;
}

/// Whether a text is or holds a figure: a number alone ("-5.0003", "12.5 mm", "90.000°") or a
/// measured value within a line ("Diameter 2.9987"). A step's name such as "Circle2" is none.
bool HoldsAFigure(const QString& text) {
    static const QRegularExpression alone{R"(^\s*[-+\x{00B1}]?\s*\d[\d.,]*\s*\S{0,4}\s*$)"};
    static const QRegularExpression decimal{R"(\d[.,]\d)"};
    return alone.match(text).hasMatch() || decimal.match(text).hasMatch();
}

/// A row of a list cut short at its side that shows its whole text in a tip where the pointer rests
/// on it. Only a line of text may be cut so: never a figure, nor a cell of a table, whose columns
/// hold the figures that parts are judged by.
bool TipsItsWholeLine(const QAbstractItemView& view, const QRect& cell, const QString& text) {
    if (!qobject_cast<const QListView*>(&view) || HoldsAFigure(text))
        return false;
    QWidget* rows = view.viewport();
    QHelpEvent help{QEvent::ToolTip, cell.center(), rows->mapToGlobal(cell.center())};
    QApplication::sendEvent(rows, &help);
    const bool whole = QToolTip::isVisible() && QToolTip::text() == text;
    QToolTip::hideText();
    return whole;
}

/// The cells in sight whose text is cut, and the headings that are. A line of a list too long for
/// it passes only when its tip shows the line whole.
void InspectCells(const QAbstractItemView& view, std::vector<std::string>& faults) {
    const QAbstractItemModel* model = view.model();
    if (!model)
        return;
    const QRect sight = view.viewport()->rect();
    const auto describe = [&view](int row, int column, const QString& text) {
        return fmt::format("{} {} cell {},{} \"{}\"", view.metaObject()->className(),
                           view.objectName().toStdString(), row, column, text.toStdString());
    };
    const auto* tree = qobject_cast<const QTreeView*>(&view);
    for (int row = 0; row < model->rowCount(view.rootIndex()); ++row) {
        for (int column = 0; column < model->columnCount(view.rootIndex()); ++column) {
            const QModelIndex index = model->index(row, column, view.rootIndex());
            const QRect cell = view.visualRect(index);
            if (!cell.isValid() || !sight.intersects(cell) || cell.width() <= 0)
                continue;
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            const QVariant font = index.data(Qt::FontRole);
            const QFontMetrics metrics{font.isValid() ? font.value<QFont>() : view.font()};
            const int indent = tree && column == 0 && cell.left() <= 0 ? tree->indentation() : 0;
            const int needed = metrics.horizontalAdvance(text) + CellSpare(view, index) + indent;
            if (metrics.height() > cell.height() ||
                (needed > cell.width() && !TipsItsWholeLine(view, cell, text)))
                faults.push_back("clipped: " + describe(row, column, text));
        }
    }
    const auto headings = [&](const QHeaderView* header) {
        if (!header || !header->isVisible())
            return;
        const QFontMetrics metrics{header->font()};
        const int margin =
            2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        const int sort =
            header->isSortIndicatorShown()
                ? header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) + margin
                : 0;
        for (int section = 0; section < header->count(); ++section) {
            if (header->isSectionHidden(section))
                continue;
            const QString text =
                model->headerData(section, header->orientation(), Qt::DisplayRole).toString();
            const int room = header->orientation() == Qt::Horizontal ? header->sectionSize(section)
                                                                     : header->width();
            const int position = header->sectionViewportPosition(section);
            if (text.isEmpty() || position + room < 0 || position > header->length())
                continue;
            if (metrics.horizontalAdvance(text) + margin + sort > room)
                faults.push_back(fmt::format("clipped: heading {} of {} \"{}\"", section,
                                             view.objectName().toStdString(), text.toStdString()));
        }
    };
    if (const auto* table = qobject_cast<const QTableView*>(&view)) {
        headings(table->horizontalHeader());
        headings(table->verticalHeader());
    } else if (tree) {
        headings(tree->header());
    }
}

/// A push or tool button that shows neither a text, an icon nor an arrow.
bool IsBlank(const QWidget& widget) {
    if (const auto* tool = qobject_cast<const QToolButton*>(&widget)) {
        if (tool->arrowType() != Qt::NoArrow)
            return false;
    } else if (!qobject_cast<const QPushButton*>(&widget)) {
        return false;
    }
    const auto& button = static_cast<const QAbstractButton&>(widget);
    return button.text().trimmed().isEmpty() && button.icon().isNull();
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
/// A painted sheet, such as a page of paper, scrolls like any picture.
bool ScrollsSideways(const QWidget& widget) {
    const auto* area = qobject_cast<const QScrollArea*>(&widget);
    return area && area->horizontalScrollBar()->isVisible() && area->widget() &&
           !area->widget()->findChildren<QWidget*>().isEmpty();
}

bool Scrolls(const QWidget& widget) {
    const auto* area = qobject_cast<const QAbstractScrollArea*>(widget.parentWidget());
    return area && area->viewport() == &widget;
}

/// With the nearest named control round it, which says where to look.
std::string Describe(const QWidget& widget) {
    QString where;
    for (const QWidget* outer = widget.parentWidget(); outer; outer = outer->parentWidget()) {
        if (!outer->objectName().isEmpty() && !outer->objectName().startsWith("qt_")) {
            where = " in " + outer->objectName();
            break;
        }
    }
    return (QString{widget.metaObject()->className()} + " " + widget.objectName() + " \"" +
            widget.property("text").toString() + "\" " + QString::number(widget.width()) + "x" +
            QString::number(widget.height()) + where)
        .toStdString();
}

void Inspect(const QWidget& parent, Fields fields, std::vector<std::string>& faults) {
    std::vector<const QWidget*> controls;
    for (const QWidget* child : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isVisible() || child->isWindow())
            continue;
        if (!ShowsItsText(*child) || (fields == Fields::Whole && !ShowsItsWholeField(*child)))
            faults.push_back("clipped: " + Describe(*child));
        if (IsBlank(*child))
            faults.push_back("blank: " + Describe(*child));
        if (const auto* cells = qobject_cast<const QAbstractItemView*>(child))
            InspectCells(*cells, faults);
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
        // A toolbar moves what has no room into its extension menu, but shows no blank button.
        if (child->inherits("QToolBar")) {
            for (const QWidget* button : child->findChildren<QWidget*>()) {
                if (button->isVisible() && IsBlank(*button))
                    faults.push_back("blank: " + Describe(*button));
            }
        } else if (!child->inherits("QAbstractItemView")) {
            Inspect(*child, fields, faults);
        }
    }
}

}  // namespace

std::vector<std::string> LayoutFaults(const QWidget& window, Fields fields) {
    std::vector<std::string> faults;
    Inspect(window, fields, faults);
    return faults;
}

}  // namespace kep
