// Controls that pick from entries: drop-down and open lists.

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <utility>

#include "app/ui/form/controls.h"
#include "app/ui/form/nodes/node.h"
#include "app/ui/qt_text.h"

namespace kep::form {
namespace {

constexpr int kChoiceDigits = 9;
constexpr int kListDigits = 20;
constexpr int kListLines = 8;

template <class Range, class Value, class Projection = std::identity>
int IndexOf(const Range& range, const Value& value, Projection projection = {}) {
    const auto found = std::ranges::find(range, value, projection);
    return found == range.end() ? -1 : static_cast<int>(found - range.begin());
}

/// Knows which entry the bound value stands for.
class PickNode : public Node {
public:
    PickNode(Phrase text, LabelPlace place, Binding chosen, Entries entries)
        : Node{std::move(text), place},
          m_chosen{std::move(chosen)},
          m_entries{std::move(entries)} {}

    std::vector<Amount> values;

protected:
    /// The entries, if they differ from those in the widget.
    std::optional<QStringList> ChangedEntries() {
        Entries::Texts texts = m_entries.Get();
        if (texts == m_texts)
            return std::nullopt;
        m_texts = std::move(texts);
        QStringList entries;
        for (const std::string& text : m_texts)
            entries << ToQt(text);
        return entries;
    }

    int ChosenIndex() const {
        if (m_chosen.IsText())
            return IndexOf(m_texts, m_chosen.GetText());
        const int index =
            values.empty() ? m_chosen.GetInt() : IndexOf(values, m_chosen.Get(), &Amount::Get);
        return index < std::ssize(m_texts) ? index : -1;
    }

    void Pick(int index) {
        if (index < 0 || index == ChosenIndex())
            return;
        Edit(m_chosen, [&] {
            if (m_chosen.IsText())
                m_chosen.SetText(m_texts[index]);
            else
                m_chosen.Set(index < std::ssize(values) ? values[index].Get() : index);
        });
    }

    Binding m_chosen;
    Entries::Texts m_texts;

private:
    Entries m_entries;
};

class ChoiceNode : public PickNode {
public:
    using PickNode::PickNode;

    bool editable = false;
    Phrase placeholder;

private:
    class Combo : public QComboBox {
        QSize minimumSizeHint() const override { return sizeHint(); }
        QSize sizeHint() const override {
            return QComboBox::sizeHint().expandedTo({DigitsWide(*this, kChoiceDigits), 0});
        }
    };

    QWidget* Create() override {
        m_texts.clear();
        m_combo = new Combo;
        m_combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        m_combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        m_combo->setMaxVisibleItems(20);
        IgnoreStrayWheel(*m_combo);
        if (editable) {
            m_combo->setEditable(true);
            m_combo->setInsertPolicy(QComboBox::NoInsert);
            m_combo->setCompleter(nullptr);
            QObject::connect(m_combo, &QComboBox::editTextChanged, Context(),
                             [this](const QString& text) {
                                 Edit(m_chosen, [&] { m_chosen.SetText(text.toStdString()); });
                             });
        } else {
            QObject::connect(m_combo, &QComboBox::activated, Context(),
                             [this](int index) { Pick(index); });
        }
        return m_combo;
    }

    void Show() override {
        if (const auto entries = ChangedEntries()) {
            m_combo->clear();
            m_combo->addItems(*entries);
        }
        if (placeholder)
            m_combo->setPlaceholderText(ToQt(placeholder.Text()));
        if (!editable)
            m_combo->setCurrentIndex(ChosenIndex());
        else if (const QString text = ToQt(m_chosen.GetText()); text != m_combo->currentText())
            m_combo->setEditText(text);
    }

    QComboBox* m_combo = nullptr;
};

class ListNode : public PickNode {
public:
    using PickNode::PickNode;

    std::vector<int>* several = nullptr;
    int lines = kListLines;
    Action onDoubleClick;

private:
    /// As wide as its longest entry, beside a scroll bar, while the screen has room for it.
    class Box : public QListWidget {
        QSize sizeHint() const override {
            const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
            const int content = sizeHintForColumn(0) + bar + 4 * kControlGap;
            const QScreen* shown = screen();
            const int room = shown ? shown->availableGeometry().width() * 9 / 10
                                   : DigitsWide(*this, kWidestDigits);
            return minimumSize().expandedTo({std::min(content, room), 0});
        }
        static constexpr int kWidestDigits = 70;
    };

    QWidget* Create() override {
        m_texts.clear();
        m_list = new Box;
        m_list->setMinimumSize(DigitsWide(*m_list, kListDigits),
                               lines * (m_list->fontMetrics().height() + 2) + kControlGap);
        if (several)
            m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        QObject::connect(m_list, &QListWidget::itemSelectionChanged, Context(),
                         [this] { OnSelected(); });
        QObject::connect(m_list, &QListWidget::doubleClicked, Context(),
                         [this] { Run(onDoubleClick); });
        return m_list;
    }

    std::vector<int> Selected() const {
        std::vector<int> rows;
        for (const QModelIndex& index : m_list->selectionModel()->selectedRows())
            rows.push_back(index.row());
        std::ranges::sort(rows);
        return rows;
    }

    void OnSelected() {
        const std::vector<int> rows = Selected();
        if (several)
            Edit(Action{[this, before = *several] { *several = before; }},
                 [&] { *several = rows; });
        else if (rows.empty())
            Run({});
        else
            Pick(rows.front());
    }

    void Show() override {
        if (const auto entries = ChangedEntries()) {
            m_list->clear();
            m_list->addItems(*entries);
        }
        if (!several)
            return ShowOne(ChosenIndex());
        if (Selected() == *several)
            return;
        m_list->clearSelection();
        for (const int row : *several) {
            if (QListWidgetItem* item = m_list->item(row))
                item->setSelected(true);
        }
    }

    void ShowOne(int row) {
        if (row < 0)
            m_list->clearSelection();
        else if (!m_list->item(row)->isSelected())
            m_list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    }

    QListWidget* m_list = nullptr;
};

}  // namespace

Entries::Entries(std::initializer_list<Phrase> phrases) : Entries(std::vector<Phrase>(phrases)) {}

Entries::Entries(std::vector<Phrase> phrases)
    : m_source{[phrases = std::move(phrases)] {
          Texts texts;
          for (const Phrase& phrase : phrases)
              texts.push_back(phrase.Text());
          return texts;
      }} {}

Entries::Entries(Texts texts) : m_source{[texts = std::move(texts)] { return texts; }} {}

Entries Entries::Numbers(int first, int last) {
    Texts texts;
    for (int number = first; number <= last; ++number)
        texts.push_back(std::to_string(number));
    return texts;
}

Choice::Choice(Phrase caption, Binding chosen, Entries entries)
    : Item{std::make_shared<ChoiceNode>(std::move(caption), Node::LabelPlace::Beside,
                                        std::move(chosen), std::move(entries))} {}

Choice& Choice::Values(std::initializer_list<Amount> values) {
    As<ChoiceNode>().values = values;
    return *this;
}

Choice& Choice::Editable() {
    As<ChoiceNode>().editable = true;
    return *this;
}

Choice& Choice::Placeholder(Phrase text) {
    As<ChoiceNode>().placeholder = std::move(text);
    return *this;
}

List::List(Phrase caption, Binding chosen, Entries entries)
    : Item{std::make_shared<ListNode>(std::move(caption), Node::LabelPlace::Above,
                                      std::move(chosen), std::move(entries))} {}

List::List(Phrase caption, std::vector<int>& chosen, Entries entries)
    : List{std::move(caption), Binding{}, std::move(entries)} {
    As<ListNode>().several = &chosen;
}

List& List::Lines(int lines) {
    As<ListNode>().lines = lines;
    return *this;
}

List& List::OnDoubleClick(Action action) {
    As<ListNode>().onDoubleClick = std::move(action);
    return *this;
}

}  // namespace kep::form
