#include "app/ui/commands/icons.h"

#include <QFile>
#include <QRegularExpression>
#include <functional>
#include <map>
#include <string>

#include "app/ui/language/phrase.h"
#include "app/ui/qt_text.h"

namespace kep {

QIcon LoadIcon(std::string_view name) {
    // One icon a name: each new icon of a drawing keeps pixmaps of its own in Qt's cache, so an
    // icon made afresh for every paint would fill that cache with copies of the same picture.
    static std::map<std::string, QIcon, std::less<>> loaded;
    if (const auto icon = loaded.find(name); icon != loaded.end())
        return icon->second;
    const QString file = ":/icons/" + ToQt(name) + ".svg";
    return loaded.emplace(name, QFile::exists(file) ? QIcon{file} : QIcon{}).first->second;
}

QIcon LoadIcon(CommandId id) {
    return LoadIcon(IconName(id));
}

std::string IconName(CommandId id) {
    static const QRegularExpression wordStart{"(?<=[a-z])(?=[A-Z])|(?<=.)(?=[A-Z][a-z])"};
    return ToQt(Phrase{id}.Name()).replace(wordStart, "_").toLower().toStdString();
}

QCursor LoadCursor(std::string_view name, QPoint hotSpot) {
    constexpr int kSide = 32;
    const QIcon drawing = LoadIcon(name);
    return drawing.isNull() ? QCursor{} : QCursor{drawing.pixmap(kSide), hotSpot.x(), hotSpot.y()};
}

}  // namespace kep
