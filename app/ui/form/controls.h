// The controls of a form. Each is declared once, with its caption and the value that it edits.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/ui/form/binding.h"
#include "app/ui/form/item.h"
#include "app/ui/form/mask.h"
#include "app/ui/look.h"
#include "platform/drawing/rect.h"

class QWidget;

namespace kep {
class Canvas;
}

namespace kep::form {

/// The entries of a list: phrases, a copy of some strings, or a function when they change.
class Entries {
public:
    using Texts = std::vector<std::string>;

    Entries(std::initializer_list<Phrase> phrases);
    Entries(std::vector<Phrase> phrases);
    Entries(Texts texts);
    template <class Source>
    requires std::is_invocable_r_v<Texts, const Source&> Entries(Source source)
        : m_source{std::move(source)} {}

    /// "1", "2", "3" ...
    static Entries Numbers(int first, int last);

    Texts Get() const { return m_source(); }

private:
    std::function<Texts()> m_source;
};

class Label : public Item {
public:
    explicit Label(Phrase text);
    /// For sentences.
    Label& Wrapped();
    Label& Centered();
    Label& Toned(std::function<Tone()> tone);
};

/// A labelled value that the operator can copy but not change.
class Readout : public Item {
public:
    Readout(Phrase caption, Phrase value);
    Readout& Unit(Phrase unit);
    Readout& Toned(std::function<Tone()> tone);
};

/// A labelled edit. Bind a string where the decimals typed matter. A bound number is written only
/// when the operator edits it, so one that is merely shown rounded keeps its exact value.
class Field : public Item {
public:
    Field(Phrase caption, Binding value);
    Field& Unit(Phrase unit);
    /// Decimals shown of a real number; without this, as many as it has.
    Field& Digits(Amount digits);
    /// What is shown is the value times `factor`.
    Field& Scale(Amount factor);
    /// Adds arrows. The limits bind only them: any number can still be typed.
    Field& Spin(Amount least, Amount most);
    /// The arrows go round from one limit to the other.
    Field& Wraps();
    /// Only a click on the arrows steps: the arrow and page keys leave the value alone.
    Field& StepsByMouseOnly();
    /// OK, Apply and leaving the page are refused, with a message, outside these limits.
    Field& Range(Amount least, Amount most);
    /// A number accepts Mask::Decimal, and a string anything, unless told otherwise.
    Field& Accepts(Mask mask);
    Field& MaxLength(int characters);
    Field& Capitals();
    Field& Secret();
};

/// Several lines of text.
class TextArea : public Item {
public:
    TextArea(Phrase caption, Binding text, int lines = 5);
    TextArea& ReadOnly();
};

class Check : public Item {
public:
    Check(Phrase caption, Binding on);
};

/// Marked while `choice` is `value`. Radios that share a member are a group, wherever they stand.
class Radio : public Item {
public:
    Radio(Phrase caption, Binding choice, Amount value);
};

/// A column of radios that stand for 0, 1, 2 ...
class Radios : public Item {
public:
    Radios(const Binding& choice, std::initializer_list<Phrase> captions);
};

class Button : public Item {
public:
    Button(Phrase caption, Action click);
    /// Shows the icon, with the caption as its tip.
    Button& Icon(std::string name);
    /// Acts on being pressed, and calls `release` when let go, as a jog button does.
    Button& Held(Action release);
    /// Stays down while the rule holds.
    Button& DownIf(Rule rule);
};

/// A drop-down list. It edits the index of the entry (-1 for none), or its text if given a string.
class Choice : public Item {
public:
    Choice(Phrase caption, Binding chosen, Entries entries);
    /// What the entries stand for, where that is not their index.
    Choice& Values(std::initializer_list<Amount> values);
    /// The string may also be typed.
    Choice& Editable();
    /// Shown, greyed, while no entry is chosen.
    Choice& Placeholder(Phrase text);
};

/// An open list, bound like a Choice. For thousands of entries use a Table.
class List : public Item {
public:
    List(Phrase caption, Binding chosen, Entries entries);
    /// Any number of entries can be selected; `chosen` holds their indexes in order.
    List(Phrase caption, std::vector<int>& chosen, Entries entries);
    List& Lines(int lines);
    List& OnDoubleClick(Action action);
};

/// Rows of text that are asked for as they come into view.
class Table : public Item {
public:
    using Cell = std::function<std::string(int row, int column)>;

    Table(Phrase name, Entries headings, Amount rows, Cell cell);
    /// The index of the selected row, -1 for none.
    Table& Selection(Binding row);
    Table& Editable(std::vector<int> columns,
                    std::function<void(int row, int column, const std::string& text)> store);
    /// Starts each row with a check box.
    Table& Checks(std::function<bool(int row)> get, std::function<void(int row, bool on)> set);
    Table& Toned(std::function<Tone(int row, int column)> tone);
    Table& Lines(int lines);
    Table& OnDoubleClick(Action action);
};

class Slider : public Item {
public:
    Slider(Phrase caption, Binding position, Amount least, Amount most);
    /// Shown beside it in place of the position; an empty text shows nothing.
    Slider& Shows(Phrase value);
    Slider& Vertical();
    /// What an arrow key and Page Up or Page Down move it by; a tenth of the range by the page
    /// unless given.
    Slider& Steps(int line, int page);
};

class Progress : public Item {
public:
    Progress(Phrase caption, Amount done, Amount total);
};

/// A patch of a stored colour (0x00BBGGRR) that opens the colour chooser.
class Swatch : public Item {
public:
    Swatch(Phrase caption, Binding color);
};

/// The shapes that a painted area gives the mouse pointer.
enum class Pointer { Arrow, ResizeAcross };

/// An area that the form draws itself, on white in a frame, after every edit. It is at least `size`
/// pixels.
class Painted : public Item {
public:
    using Mouse = std::function<void(Point at, Size area)>;
    using PointerAt = std::function<Pointer(Point at, Size area)>;
    /// `delta` in eighths of a degree, positive away from the operator.
    using Wheel = std::function<void(Point at, Size area, int delta)>;

    Painted(Phrase name, Size size, std::function<void(Canvas&)> paint);
    /// The left button. Each counts as an edit.
    Painted& OnPress(Mouse handler);
    Painted& OnDrag(Mouse handler);
    Painted& OnRelease(Mouse handler);
    /// The pointer moving with no button held. It refreshes the form but is no edit.
    Painted& OnHover(Mouse handler);
    Painted& OnDoubleClick(Mouse handler);
    /// The right button going down, which counts as an edit.
    Painted& OnRightPress(Mouse handler);
    /// Each turn counts as an edit.
    Painted& OnWheel(Wheel handler);
    /// The pointer's shape, asked on every press and every move, with a button held or not.
    Painted& Pointing(PointerAt shape);
    /// Drawn straight on the window, in its colour and with no frame, in place of the white box.
    Painted& Bare();
};

/// Any other widget. The form owns what `create` returns.
class Custom : public Item {
public:
    Custom(Phrase name, std::function<QWidget*()> create);
};

}  // namespace kep::form
