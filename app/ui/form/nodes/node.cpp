#include "app/ui/form/nodes/node.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QStyle>
#include <algorithm>
#include <utility>

#include "app/ui/desktop/application.h"
#include "app/ui/desktop/qt_picture.h"
#include "app/ui/form/nodes/screen.h"
#include "app/ui/qt_text.h"
#include "platform/scope_exit.h"

namespace kep::form {
namespace {

class StrayWheelFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel || static_cast<QWidget*>(watched)->hasFocus())
            return false;
        event->ignore();
        return true;
    }
};

bool AllHold(const std::vector<Condition>& conditions) {
    return std::ranges::all_of(conditions, &Condition::Holds);
}

}  // namespace

Node::Node(Phrase text, LabelPlace place)
    : caption{std::move(text)}, name{caption.Name()}, labelPlace{place} {}

void Node::Adopt(const Item& item) {
    m_children.push_back(item.GetNode());
    m_children.back()->m_parent = this;
}

std::vector<Node*> Node::Parts(Screen& screen) {
    std::vector<Node*> parts;
    for (const auto& child : m_children) {
        if (child->IsSplice()) {
            child->BuildNothing(screen);
            std::ranges::copy(child->Parts(screen), std::back_inserter(parts));
        } else {
            parts.push_back(child.get());
        }
    }
    return parts;
}

void Node::BuildNothing(Screen& screen) {
    m_screen = &screen;
    m_widgets.clear();
    m_label = m_unit = nullptr;
    m_undo = {};
}

Cells Node::Build(Screen& screen) {
    BuildNothing(screen);
    QWidget* body = Create();
    // A container's name would hide a control that shares its title.
    if (m_children.empty())
        body->setObjectName(ToQt(name));
    // The digits are the text's room; a spin box's arrows come beside them.
    if (width > 0) {
        const auto* spin = qobject_cast<const QAbstractSpinBox*>(body);
        const int arrows =
            spin ? body->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, body) : 0;
        body->setMinimumWidth(DigitsWide(*body, width) + arrows);
    }
    if (whileWaiting)
        AcceptInputWhileWaiting(*body);
    Govern(body);
    if (caption && (labelPlace == LabelPlace::Beside || labelPlace == LabelPlace::Above))
        Govern(m_label = MakeLabel());
    if (unit)
        Govern(m_unit = MakeLabel());
    if (m_unit && unitWidth > 0)
        m_unit->setMinimumWidth(DigitsWide(*m_unit, unitWidth));
    return {m_label, body, m_unit};
}

QWidget* Node::BuildPacked(Screen& screen) {
    const Cells cells = Build(screen);
    if (!cells.label && !cells.unit)
        return cells.body;

    const bool above = labelPlace == LabelPlace::Above;
    auto* pack = new QWidget;
    auto* layout = new QBoxLayout{above ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, pack};
    layout->setContentsMargins({});
    layout->setSpacing(above ? kControlGap / 2 : kControlGap);
    layout->setAlignment(above ? Qt::AlignTop : Qt::AlignLeft);
    for (QWidget* cell : {cells.label, cells.body, cells.unit}) {
        if (cell)
            layout->addWidget(cell);
    }
    Govern(pack);
    return pack;
}

void Node::Update(bool parentEnabled, bool parentShown) {
    const bool enabled = parentEnabled && AllHold(enabledIf);
    const bool shown = parentShown && AllHold(shownIf);
    // What is hidden may stand for something that does not exist, so its value is not asked for.
    if (shown && !m_widgets.empty()) {
        if (m_label)
            m_label->setText(ToQt(caption.Text()));
        if (m_unit)
            m_unit->setText(ToQt(unit.Text()));
        Show();
    }
    for (const auto& child : m_children)
        child->Update(enabled, shown);
    for (QWidget* widget : m_widgets) {
        widget->setEnabled(enabled);
        widget->setVisible(shown);
    }
}

bool Node::Validate() {
    if (!AllHold(shownIf) || !AllHold(enabledIf))
        return true;
    return IsValid() && std::ranges::all_of(m_children, &Node::Validate);
}

void Node::Revert() {
    if (const Action undo = std::exchange(m_undo, {}))
        undo();
    for (const auto& child : m_children)
        child->Revert();
}

void Node::Commit() {
    m_undo = {};
    for (const auto& child : m_children)
        child->Commit();
}

void Node::Edit(const Binding& binding, const Action& write) {
    Edit(binding.Undoer(), write);
}

void Node::Edit(const Action& undo, const Action& write) {
    const auto screen = m_screen->shared_from_this();
    if (!screen->IsOpen() || screen->IsRefreshing())
        return;
    const ScopedValue editing{m_editing, true};
    if (!m_undo)
        m_undo = undo;
    write();
    PassOnChange(*screen);
    screen->TellEdited();
    screen->Refresh();
}

void Node::PassOnChange(const Screen& screen) const {
    for (const Node* node = this; node; node = node->m_parent) {
        for (const Action& handler : node->onChange) {
            if (screen.IsOpen())
                handler();
        }
    }
}

void Node::Run(const Action& handler) {
    const auto screen = m_screen->shared_from_this();
    if (handler)
        handler();
    screen->Refresh();
}

QString Node::InnerCaption() const {
    return labelPlace == LabelPlace::Inside ? ToQtCaption(caption.Text()) : QString{};
}

QObject* Node::Context() const {
    return m_screen->Context();
}

QLabel* MakeLabel() {
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    return label;
}

int DigitsWide(const QWidget& widget, int digits) {
    return digits * widget.fontMetrics().horizontalAdvance('0') + 2 * kControlGap;
}

void SetTone(QWidget& widget, Tone tone) {
    QPalette palette = widget.palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        for (const auto role : {QPalette::WindowText, QPalette::Text})
            palette.setColor(group, role, ToQt(ColorOf(tone)));
    }
    if (palette != widget.palette())
        widget.setPalette(palette);
}

void IgnoreStrayWheel(QWidget& widget) {
    widget.setFocusPolicy(Qt::StrongFocus);
    widget.installEventFilter(new StrayWheelFilter{&widget});
}

}  // namespace kep::form
