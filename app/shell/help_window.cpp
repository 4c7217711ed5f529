/*
 * Shows the operator's guide, a Markdown file, in a window of its own. ShowHelpTopics looks for a
 * guide window that its owner already has, and only if there is none reads the file and builds a
 * CHelpWindow. The text passes through WithoutDeadLinks before it reaches the browser.
 */
#include "app/shell/help_window.h"

#include <fmt/format.h>

#include <QApplication>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "app/ui/language/ids.h"
#include "app/ui/language/phrase.h"
#include "platform/files/files.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

// The object name by which ShowHelpTopics finds the window again.
constexpr const char* kWindowName = "HelpTopics";
constexpr QSize kWindowSize{720, 640};
constexpr int kMargin = 12;

/// Links to files that were not shipped with the guide become their plain text, so that no link
/// in the window leads nowhere.
QString WithoutDeadLinks(const QString& markdown, const std::filesystem::path& folder) {
    // Captures an optional exclamation mark, the text and the target, so images are matched as
    // well as links.
    static const QRegularExpression kLink{R"((!?)\[([^\]]*)\]\(([^)\s]+)\))"};
    QString kept;
    qsizetype from = 0;
    for (const QRegularExpressionMatch& link : kLink.globalMatch(markdown)) {
        const QString target = link.captured(3);
        // A target that is only an anchor stays within the guide and names no file to look for.
        const bool external = target.contains("://") || target.startsWith('#');
        // The anchor is cut off before the test: setup.md#zero is looked up as setup.md.
        const bool shipped =
            std::filesystem::exists(folder / target.section('#', 0, 0).toStdString());
        kept += markdown.mid(from, link.capturedStart() - from);
        // A missing image leaves its alternative text behind.
        kept += external || shipped ? link.captured(0) : link.captured(2);
        from = link.capturedEnd();
    }
    return kept + markdown.mid(from);
}

class CHelpWindow : public QWidget {
public:
    CHelpWindow(QWidget& owner, const std::filesystem::path& guide, const QString& text)
        : QWidget{&owner, Qt::Window} {
        setObjectName(kWindowName);
        setWindowTitle(QString::fromStdString(Tr(CommandId::HelpTopics)));
        auto* browser = new QTextBrowser{this};
        browser->setOpenExternalLinks(true);
        // Relative links and images are looked up beside the guide, the same folder that
        // WithoutDeadLinks tests.
        browser->setSearchPaths({QString::fromStdString(guide.parent_path().string())});
        browser->document()->setDocumentMargin(kMargin);
        browser->setMarkdown(WithoutDeadLinks(text, guide.parent_path()));
        auto* layout = new QVBoxLayout{this};
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(browser);
        resize(kWindowSize);
    }
};

}  // namespace

std::filesystem::path GuideFile(const std::filesystem::path& programFolder) {
    return (programFolder / KEP_GUIDE_FROM_PROGRAM / "operator.md").lexically_normal();
}

void ShowHelpTopics(QWidget& mainWindow) {
    // Asked from a dialog, the guide belongs to it, or the dialog would keep it from being read.
    QWidget* modal = QApplication::activeModalWidget();
    QWidget& owner = modal ? *modal : mainWindow;
    // Only direct children count, so a guide that belongs to another dialog is not taken for this
    // owner's.
    if (auto* open = owner.findChild<QWidget*>(kWindowName, Qt::FindDirectChildrenOnly)) {
        open->show();
        open->raise();
        open->activateWindow();
        return;
    }
    const std::filesystem::path guide = GuideFile(QApplication::applicationDirPath().toStdString());
    const std::optional<Bytes> text = ReadFile(guide);
    // No window is made here, so the next call tries the file again.
    if (!text) {
        ShowMessage(fmt::format("{} {}", Tr(TextId::FailToOpen), guide.string()));
        return;
    }
    auto* window = new CHelpWindow{owner, guide,
                                   QString::fromUtf8(reinterpret_cast<const char*>(text->data()),
                                                     static_cast<qsizetype>(text->size()))};
    window->show();
}

}  // namespace kep
