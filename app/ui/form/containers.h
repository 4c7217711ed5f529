// The braces of a form. They nest as the screen does.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "app/ui/form/item.h"

namespace kep::form {

/// Top to bottom.
class Column : public Item {
public:
    Column(std::initializer_list<Item> items);
};

/// Left to right.
class Row : public Item {
public:
    Row(std::initializer_list<Item> items);
};

/// Left to right where the width allows it, else top to bottom: the columns of a panel that may
/// stand in a narrow pane, which then scrolls down instead of sideways.
class Flow : public Item {
public:
    Flow(std::initializer_list<Item> items);
};

/// One control a line, with labels, controls and units each lined up. A Row is one line, under the
/// label of its first control.
class Form : public Item {
public:
    Form(std::initializer_list<Item> lines);
};

/// Rows whose cells line up. A control with a label takes two cells.
class Grid : public Item {
public:
    Grid(std::initializer_list<Item> rows);
};

/// A titled frame: `Group{Id::Threshold, Form{...}}`.
class Group : public Item {
public:
    Group(Phrase title, const Item& content);
};

/// A column that keeps the window's margin on its left and right: the parts of a window that fills
/// from its corner that stand as they would in any other window.
class Inset : public Item {
public:
    Inset(std::initializer_list<Item> items);
};

/// Several items, or `make(0)` to `make(count - 1)`, as if they were written out in its place.
class Each : public Item {
public:
    Each(int count, const std::function<Item(int)>& make);
    explicit Each(const std::vector<Item>& items);
};

/// Takes up the spare room of a Row or Column; in a Grid it is an empty cell.
class Stretch : public Item {
public:
    Stretch();
};

}  // namespace kep::form
