#include "app/ui/commands/icons.h"

#include <QFile>
#include <QRegularExpression>

#include "app/ui/language/phrase.h"
#include "app/ui/qt_text.h"

namespace kep {

QIcon LoadIcon(std::string_view name) {
    const QString file = ":/icons/" + ToQt(name) + ".svg";
    return QFile::exists(file) ? QIcon{file} : QIcon{};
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
