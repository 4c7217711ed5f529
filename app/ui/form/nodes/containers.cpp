#include "app/ui/form/containers.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QMetaObject>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include "app/ui/form/nodes/node.h"
#include "app/ui/qt_text.h"

namespace kep::form {
namespace {

template <class Layout>
Layout* Fill(QWidget* widget, Layout* layout, Qt::Alignment packed) {
    widget->setLayout(layout);
    layout->setContentsMargins({});
    layout->setSpacing(kControlGap);
    // Spare room stays at the far end, unless something inside asks for it.
    layout->setAlignment(packed);
    return layout;
}

/// Framed groups want more air around them than single controls do.
void Append(QBoxLayout& box, QWidget* widget) {
    box.addWidget(widget);
    if (qobject_cast<QGroupBox*>(widget))
        box.setSpacing(kSectionGap);
}

class ColumnNode : public Node {
protected:
    QWidget* Create() override {
        auto* column = new QWidget;
        auto* layout = Fill(column, new QVBoxLayout, Qt::AlignTop);
        for (Node* part : Parts(GetScreen()))
            Append(*layout, part->BuildPacked(GetScreen()));
        return column;
    }
};

class InsetNode : public ColumnNode {
    QWidget* Create() override {
        QWidget* column = ColumnNode::Create();
        column->setContentsMargins(kWindowMargin, 0, kWindowMargin, 0);
        return column;
    }
};

/// Stands for its children. It is laid out as a column only where it is the whole content.
class SpliceNode : public ColumnNode {
    bool IsSplice() const override { return true; }
};

class RowNode : public Node {
public:
    /// As a line of a Form, which takes the label of the first control into its own column.
    Cells BuildAsLine(Screen& screen) {
        m_inForm = true;
        const Cells cells = Build(screen);
        return {m_firstLabel, cells.body, nullptr};
    }

private:
    QWidget* Create() override {
        auto* row = new QWidget;
        auto* layout = Fill(row, new QHBoxLayout, Qt::AlignLeft);
        m_firstLabel = nullptr;
        for (Node* part : Parts(GetScreen())) {
            if (m_inForm && layout->count() == 0) {
                const Cells cells = part->Build(GetScreen());
                m_firstLabel = cells.label;
                layout->addWidget(cells.body);
                if (cells.unit)
                    layout->addWidget(cells.unit);
            } else {
                Append(*layout, part->BuildPacked(GetScreen()));
            }
        }
        return row;
    }

    bool m_inForm = false;
    QWidget* m_firstLabel = nullptr;
};

/// Its parts side by side while it is as wide as they are together, else one under the other. It
/// asks for no more width than its widest part, so that a narrow pane stacks it, unless it stands
/// in a flow that stands side by side: that one stacks first.
class FlowBox : public QWidget {
public:
    FlowBox() : m_box{new QBoxLayout{QBoxLayout::LeftToRight}} {
        Fill(this, m_box, Qt::AlignLeft | Qt::AlignTop);
        m_box->setSizeConstraint(QLayout::SetNoConstraint);
    }

    void Add(QWidget* part) {
        m_box->addWidget(part, 0, Qt::AlignTop);
        HoldInnerFlowsWhole(m_box->direction() == QBoxLayout::LeftToRight);
    }

    QSize minimumSizeHint() const override {
        return {m_heldWhole ? SideBySide() : Least(), m_box->minimumSize().height()};
    }

    /// Stacked, it still asks for the width side by side, so that a flow inside another is given
    /// the room to stand side by side where there is room.
    QSize sizeHint() const override {
        int width = m_box->spacing() * std::max(m_box->count() - 1, 0);
        for (int index = 0; index < m_box->count(); ++index)
            width += m_box->itemAt(index)->sizeHint().width();
        const QSize laidOut = m_box->sizeHint();
        return {std::max(width, laidOut.width()), laidOut.height()};
    }

private:
    /// A flow within counts as it stands side by side: this one stacks first, and leaves the flow
    /// within the whole width to keep its parts side by side, so that the first lines of each
    /// stand in sight together.
    int SideBySide() const {
        int width = m_box->spacing() * std::max(m_box->count() - 1, 0);
        for (int index = 0; index < m_box->count(); ++index) {
            const QLayoutItem& item = *m_box->itemAt(index);
            const auto* inner = dynamic_cast<const FlowBox*>(item.widget());
            width += inner ? inner->SideBySide() : item.minimumSize().width();
        }
        return width;
    }

    /// Its width stacked, with the flows within it stacked too: held whole only while this one
    /// stands side by side, they ask no more of the boxes round this one, which may stack it.
    int Least() const {
        int widest = 0;
        for (int index = 0; index < m_box->count(); ++index) {
            const QLayoutItem& item = *m_box->itemAt(index);
            const auto* inner = dynamic_cast<const FlowBox*>(item.widget());
            widest = std::max(widest, inner ? inner->Least() : item.minimumSize().width());
        }
        return widest;
    }

    /// A scroll area shows its vertical bar while the flow stands stacked, or for a moment while it
    /// lays itself out, and would drop it once the flow stood side by side; the bar's width then
    /// counts as room, lest the flow stay stacked for a bar that its stacking brought. So it does
    /// for a flow within another, which the bar may squeeze below its width side by side.
    int Room() const {
        for (const QWidget* up = parentWidget(); up; up = up->parentWidget()) {
            const auto* area = qobject_cast<const QScrollArea*>(up);
            if (!area)
                continue;
            if (!area->widget())
                return width();
            // The viewport with no bars, as it would stand once the flow no longer needs one.
            const QSize whole = area->maximumViewportSize();
            const int heightSideBySide =
                area->widget()->sizeHint().height() - sizeHint().height() + TallestPart();
            const int bar = whole.width() - area->viewport()->width();
            return heightSideBySide <= whole.height() ? width() + bar : width();
        }
        return width();
    }

    /// The height of the flow side by side.
    int TallestPart() const {
        int tallest = 0;
        for (int index = 0; index < m_box->count(); ++index)
            tallest = std::max(tallest, m_box->itemAt(index)->sizeHint().height());
        return tallest;
    }

    void resizeEvent(QResizeEvent* event) override {
        const auto direction =
            Room() < SideBySide() ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
        QWidget::resizeEvent(event);
        if (direction == m_box->direction())
            return;
        m_box->setDirection(direction);
        HoldInnerFlowsWhole(direction == QBoxLayout::LeftToRight);
        // The boxes around it make room for its new height at once, rather than over as many
        // turns of the event loop as they are deep, each drawn squeezed. All of them learn of it
        // first, so that the flows that they resize in turn judge their room by the heights as
        // they now stand.
        std::vector<QWidget*> around;
        for (QWidget* up = this; up && !qobject_cast<QScrollArea*>(up->parentWidget());
             up = up->parentWidget()) {
            up->updateGeometry();
            around.push_back(up);
        }
        // Turned while the box around it places its parts, that box goes on to place the parts
        // after this one by this one's height before the turn; laid out again once it is done, it
        // places them by the height that this one now has.
        QMetaObject::invokeMethod(
            this, [this] { updateGeometry(); }, Qt::QueuedConnection);
        // Resized again while the boxes around it are still laid out for its last turn: they finish
        // that, and the event loop does the rest.
        if (m_turning)
            return;
        const QScopedValueRollback turning{m_turning, true};
        for (QWidget* up : around) {
            if (up != this && up->layout())
                up->layout()->activate();
        }
    }

    /// Side by side, the box shares out what its parts would like above what they need, and would
    /// give a flow within less than its parts need side by side, which squeezes them; so while this
    /// one stands side by side, a flow within it needs its width side by side.
    void HoldInnerFlowsWhole(bool whole) {
        for (int index = 0; index < m_box->count(); ++index) {
            auto* inner = dynamic_cast<FlowBox*>(m_box->itemAt(index)->widget());
            if (!inner || inner->m_heldWhole == whole)
                continue;
            inner->m_heldWhole = whole;
            inner->updateGeometry();
        }
    }

    bool m_turning = false;
    bool m_heldWhole = false;
    QBoxLayout* m_box;
};

class FlowNode : public Node {
    QWidget* Create() override {
        auto* flow = new FlowBox;
        for (Node* part : Parts(GetScreen()))
            flow->Add(part->BuildPacked(GetScreen()));
        return flow;
    }
};

class FormNode : public Node {
    enum GridColumn { kLabels, kBodies, kUnits };

    QWidget* Create() override {
        auto* form = new QWidget;
        auto* grid = Fill(form, new QGridLayout, Qt::AlignTop);
        grid->setHorizontalSpacing(kSectionGap);
        grid->setColumnStretch(kBodies, 1);
        int line = 0;
        for (Node* part : Parts(GetScreen()))
            AddLine(*grid, line++, *part);
        return form;
    }

    void AddLine(QGridLayout& grid, int line, Node& part) {
        auto* row = dynamic_cast<RowNode*>(&part);
        const Cells cells = row ? row->BuildAsLine(GetScreen()) : part.Build(GetScreen());
        const bool tall = part.labelPlace == LabelPlace::Above;
        if (cells.label)
            grid.addWidget(cells.label, line, kLabels, tall ? Qt::AlignTop : Qt::Alignment{});
        if (cells.unit)
            grid.addWidget(cells.unit, line, kUnits);
        // A body without a unit also takes the room under the units of the lines beside it, so
        // that a wide choice does not widen the column of fields.
        const int first = cells.label ? kBodies : kLabels;
        const int last = cells.unit ? kBodies : kUnits;
        grid.addWidget(cells.body, line, first, 1, last - first + 1);
    }
};

class GridNode : public Node {
    QWidget* Create() override {
        auto* widget = new QWidget;
        auto* grid = Fill(widget, new QGridLayout, Qt::AlignTop);
        int line = 0;
        for (Node* part : Parts(GetScreen())) {
            if (dynamic_cast<RowNode*>(part)) {
                part->BuildNothing(GetScreen());
                AddCells(*grid, line++, part->Parts(GetScreen()));
            } else {
                grid->addWidget(part->BuildPacked(GetScreen()), line++, 0, 1, -1);
            }
        }
        return widget;
    }

    void AddCells(QGridLayout& grid, int line, const std::vector<Node*>& parts) {
        int column = 0;
        for (Node* part : parts) {
            Cells cells = part->Build(GetScreen());
            if (cells.label)
                grid.addWidget(cells.label, line, column++);
            if (cells.unit) {
                auto* withUnit = new QHBoxLayout;
                grid.addLayout(withUnit, line, column, 1, part->span);
                withUnit->addWidget(cells.body);
                withUnit->addWidget(cells.unit);
            } else {
                grid.addWidget(cells.body, line, column, 1, part->span);
            }
            column += part->span;
        }
    }
};

class GroupNode : public Node {
public:
    using Node::Node;

private:
    QWidget* Create() override {
        m_box = new QGroupBox;
        m_box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        auto* layout = Fill(m_box, new QVBoxLayout, Qt::AlignTop);
        layout->setContentsMargins(kSectionGap, kControlGap + 2, kSectionGap, kControlGap + 2);
        for (Node* part : Parts(GetScreen()))
            Append(*layout, part->BuildPacked(GetScreen()));
        return m_box;
    }

    void Show() override { m_box->setTitle(ToQtCaption(caption.Text())); }

    QGroupBox* m_box = nullptr;
};

/// Grows only along the box that it is in, so that it never makes a row tall or a column wide.
class Spacer : public QWidget {
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ParentChange && parentWidget()) {
            const QLayout* box = parentWidget()->layout();
            const auto along = [](bool grows) {
                return grows ? QSizePolicy::Expanding : QSizePolicy::Preferred;
            };
            setSizePolicy(along(qobject_cast<const QHBoxLayout*>(box)),
                          along(qobject_cast<const QVBoxLayout*>(box)));
        }
        return QWidget::event(event);
    }
};

class StretchNode : public Node {
    QWidget* Create() override { return new Spacer; }
};

template <class Container>
std::shared_ptr<Node> Holding(std::span<const Item> items) {
    auto node = std::make_shared<Container>();
    for (const Item& item : items)
        node->Adopt(item);
    return node;
}

}  // namespace

Column::Column(std::initializer_list<Item> items) : Item{Holding<ColumnNode>(items)} {}

Row::Row(std::initializer_list<Item> items) : Item{Holding<RowNode>(items)} {}

Flow::Flow(std::initializer_list<Item> items) : Item{Holding<FlowNode>(items)} {}

Form::Form(std::initializer_list<Item> lines) : Item{Holding<FormNode>(lines)} {}

Grid::Grid(std::initializer_list<Item> rows) : Item{Holding<GridNode>(rows)} {}

Group::Group(Phrase title, const Item& content)
    : Item{std::make_shared<GroupNode>(std::move(title))} {
    GetNode()->Adopt(content);
}

Inset::Inset(std::initializer_list<Item> items) : Item{Holding<InsetNode>(items)} {}

Each::Each(int count, const std::function<Item(int)>& make) : Item{std::make_shared<SpliceNode>()} {
    for (int index = 0; index < count; ++index)
        GetNode()->Adopt(make(index));
}

Each::Each(const std::vector<Item>& items) : Item{Holding<SpliceNode>(items)} {}

Stretch::Stretch() : Item{std::make_shared<StretchNode>()} {}

}  // namespace kep::form
