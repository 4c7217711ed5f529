// Works a window as the operator does, with mouse and key events. What the operator could not do,
// such as typing into a hidden or disabled field, fails the test.
#pragma once

#include <QImage>
#include <QWidget>
#include <concepts>
#include <string>
#include <string_view>
#include <vector>

#include "app/ui/language/phrase.h"

namespace kep {

/// A control, by the id or literal that it was declared with: `Id::Nominal`, or `{Id::Nominal, 2}`
/// for the third visible one of that name. A Label is "Label" and its name.
struct NamedControl {
    template <std::convertible_to<Phrase> Caption>
    NamedControl(const Caption& caption, int index = 0)
        : name{Phrase{caption}.Name()}, nth{index} {}

    std::string name;
    int nth;
};

class WindowDriver {
public:
    /// Shows and activates the window if need be.
    explicit WindowDriver(QWidget& window);

    void Click(const NamedControl& control);
    void SetChecked(const NamedControl& control, bool checked = true);
    /// Types over what is there; the focus stays.
    void Type(const NamedControl& control, std::string_view text);
    /// Types on at the end.
    void TypeMore(const NamedControl& control, std::string_view text);
    void Press(const NamedControl& control, Qt::Key key, Qt::KeyboardModifiers modifiers = {});
    /// Goes to whatever has the focus, so shortcuts work.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {});
    /// An entry of a drop-down list or a list, or a row of a table.
    void Choose(const NamedControl& control, int index);
    void Choose(const NamedControl& control, std::string_view entry);
    void TypeInCell(const NamedControl& table, int row, int column, std::string_view text);
    void OpenPage(const Phrase& title);
    /// The button that accepts: "OK", or "Close" beside "Cancel" where a dialog's accepting button
    /// reads so. A lone "Close" rejects, so it is never taken for OK.
    void Ok() {
        Click(IsShown(TextId::Ok) || !IsShown(TextId::Cancel) ? TextId::Ok : TextId::Close);
    }
    void Cancel() { Click(TextId::Cancel); }
    /// Through the window's menus or toolbars, which must offer it enabled; the modifiers are held
    /// on every click.
    void Command(CommandId id, Qt::KeyboardModifiers modifiers = {});

    bool IsShown(const NamedControl& control) const { return Look(control) != nullptr; }
    bool IsEnabled(const NamedControl& control) const;
    bool IsChecked(const NamedControl& control) const;
    /// What an edit, label, read-out or button shows, or the chosen entry of a list.
    std::string TextOf(const NamedControl& control) const;
    /// Of a list, or of one column of a table.
    std::vector<std::string> EntriesOf(const NamedControl& control, int column = 0) const;
    std::string Title() const { return m_window.windowTitle().toStdString(); }
    std::string MessageText() const;

    /// Also saved as `name`.png in the folder $KEP_SCREENSHOTS, when that is set.
    QImage Screenshot(std::string_view name) const;

    /// Null, and the test fails, when no such control is visible.
    QWidget* Find(const NamedControl& control) const;
    QWidget& Window() const { return m_window; }

private:
    QWidget* Look(const NamedControl& control) const;
    QWidget* Reach(const NamedControl& control) const;

    QWidget& m_window;
};

}  // namespace kep
