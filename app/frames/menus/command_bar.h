// A toolbar that stays where it is put, and takes smaller icons rather than hide a button.
#pragma once

#include <QToolBar>
#include <functional>
#include <span>
#include <string>

#include "app/ui/commands/menus.h"

class QComboBox;

namespace kep {

class CommandBar : public QToolBar {
public:
    CommandBar(const MenuEntries& entries, QWidget* parent);

    void Fill(const MenuEntries& entries);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FitIcons();
};

/// A drop-down list for a toolbar. Only the operator's own choice calls `chosen`, and the list
/// never takes the keys away from the stage and the tools.
QComboBox* MakeSelector(int width, std::function<void(int index)> chosen);
/// An index outside the list selects its nearest entry.
void FillSelector(QComboBox& selector, std::span<const std::string> entries, int index);

/// Entries that are there only if the condition holds now.
MenuEntry OnlyIf(bool condition, MenuEntries entries);

}  // namespace kep
