// The titles of a sheet's pages, as its tabs show them.
#pragma once

#include <QTabWidget>
#include <QWidget>
#include <string>
#include <vector>

namespace kep {

inline std::vector<std::string> TabTitles(const QWidget& sheet) {
    std::vector<std::string> titles;
    if (const auto* tabs = sheet.findChild<QTabWidget*>()) {
        for (int index = 0; index < tabs->count(); ++index)
            titles.push_back(tabs->tabText(index).toStdString());
    }
    return titles;
}

}  // namespace kep
