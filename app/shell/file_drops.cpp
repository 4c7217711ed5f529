/*
 * Hands a file dropped on a window to the function that opens it. An event filter takes the drag
 * and drop events whose first URL is a local file, and lets everything else pass on to the window.
 */
#include "app/shell/file_drops.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QWidget>

namespace kep {
namespace {

using Opener = std::function<void(const std::filesystem::path&)>;

class DropFilter : public QObject {
public:
    // The window is the filter's parent and deletes it.
    DropFilter(QWidget& window, Opener open) : QObject{&window}, m_open{std::move(open)} {}

private:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::DragEnter && event->type() != QEvent::Drop)
            return false;
        auto& drop = static_cast<QDropEvent&>(*event);
        // Without URLs, value(0) gives an empty URL and so an empty path.
        const std::string file = drop.mimeData()->urls().value(0).toLocalFile().toStdString();
        if (file.empty())
            return false;
        drop.acceptProposedAction();
        // Opening may ask questions, and the program that dragged waits for this event to end.
        if (event->type() == QEvent::Drop)
            QTimer::singleShot(0, this, [this, file] { m_open(file); });
        return true;
    }

    Opener m_open;
};

}  // namespace

void AcceptDroppedFiles(QWidget& window, Opener open) {
    window.setAcceptDrops(true);
    window.installEventFilter(new DropFilter{window, std::move(open)});
}

}  // namespace kep
