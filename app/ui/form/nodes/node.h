// Behind each Item stands a node: it remembers the description, makes the widgets when the form
// opens, and keeps them and the bound value in step. Only the builder's own files include this.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/ui/form/item.h"
#include "app/ui/look.h"

class QLabel;
class QObject;
class QString;
class QWidget;

namespace kep::form {

class Screen;

/// A node's widgets. Only the body is always there.
struct Cells {
    QWidget* label = nullptr;
    QWidget* body = nullptr;
    QWidget* unit = nullptr;
};

class Node {
public:
    enum class LabelPlace { None, Inside, Beside, Above };

    explicit Node(Phrase text = {}, LabelPlace place = LabelPlace::None);
    virtual ~Node() = default;

    Cells Build(Screen& screen);
    /// The same, with label and unit packed into one widget.
    QWidget* BuildPacked(Screen& screen);
    /// For a container whose children are laid out by its parent.
    void BuildNothing(Screen& screen);
    void Update(bool parentEnabled, bool parentShown);
    bool Validate();
    void Revert();
    void Commit();

    void Adopt(const Item& item);
    /// Its children, with those that only stand for others replaced by them.
    std::vector<Node*> Parts(Screen& screen);
    /// Makes a widget follow the node's rules.
    void Govern(QWidget* widget) { m_widgets.push_back(widget); }

    Phrase caption;
    Phrase unit;
    std::string name;
    LabelPlace labelPlace;
    std::vector<Condition> enabledIf;
    std::vector<Condition> shownIf;
    std::vector<Action> onChange;
    int width = 0;
    int unitWidth = 0;
    int span = 1;
    bool whileWaiting = false;

protected:
    virtual QWidget* Create() = 0;
    /// Value to widget. Signals that this raises do not count as edits.
    virtual void Show() {}
    virtual bool IsValid() { return true; }
    virtual bool IsSplice() const { return false; }

    /// Carries out an edit by the operator: `write`, the handlers, then a refresh of the form.
    void Edit(const Binding& binding, const Action& write);
    void Edit(const Action& undo, const Action& write);
    /// Runs a handler that is not an edit, then refreshes the form.
    void Run(const Action& handler);
    /// Whether the refresh now going on comes from this node's own edit.
    bool IsEditing() const { return m_editing; }

    /// The caption, for a widget that shows it itself.
    QString InnerCaption() const;

    Screen& GetScreen() const { return *m_screen; }
    /// The receiver for connections, which ends them when the form closes.
    QObject* Context() const;

private:
    void PassOnChange(const Screen& screen) const;

    Node* m_parent = nullptr;
    std::vector<std::shared_ptr<Node>> m_children;
    Screen* m_screen = nullptr;
    std::vector<QWidget*> m_widgets;
    QLabel* m_label = nullptr;
    QLabel* m_unit = nullptr;
    Action m_undo;
    bool m_editing = false;
};

QLabel* MakeLabel();
int DigitsWide(const QWidget& widget, int digits);
void SetTone(QWidget& widget, Tone tone);
/// The wheel scrolls the form, and turns a control only once that has the focus.
void IgnoreStrayWheel(QWidget& widget);

}  // namespace kep::form
