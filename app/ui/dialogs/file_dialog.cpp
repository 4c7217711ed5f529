#include "app/ui/dialogs/file_dialog.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>

#include "app/ui/desktop/qt_desktop.h"
#include "app/ui/language/phrase.h"
#include "app/ui/qt_text.h"

namespace kep {
namespace {

/// "Images (*.bmp)|*.bmp;*.dib||" becomes "Images (*.bmp) (*.bmp *.dib)": the dialog, told to
/// hide the patterns, shows the kind as it is written and filters by the patterns after it.
QStringList NameFilters(std::string_view filter) {
    const QStringList fields = ToQt(filter).split('|', Qt::SkipEmptyParts);
    QStringList filters;
    for (qsizetype at = 0; at + 1 < fields.size(); at += 2) {
        const QString kind = fields[at].trimmed();
        const QString patterns = QString{fields[at + 1]}.replace(';', ' ').replace("*.*", "*");
        filters << kind + " (" + patterns + ")";
    }
    return filters;
}

bool IsPattern(std::string_view name) {
    return name.find_first_of("*?") != std::string_view::npos;
}

/// The extension of the filter's type named `kind`, with its dot: ".png" for "*.png" and for
/// "*.png;*.PNG"; empty for a type of many extensions or of any.
QString ExtensionOfType(std::string_view filter, const QString& kind) {
    const QStringList fields = ToQt(filter).split('|', Qt::SkipEmptyParts);
    for (qsizetype at = 0; at + 1 < fields.size(); at += 2) {
        if (fields[at].trimmed() != kind)
            continue;
        const QString first = fields[at + 1].split(';').front().trimmed();
        const QString extension = first.mid(1);
        if (!first.startsWith("*.") || extension.size() < 2 || IsPattern(extension.toStdString()))
            return {};
        return extension;
    }
    return {};
}

/// Qt's own dialog opens too narrow for its detail columns, which then show "301...KiB" and
/// "28 Dec...:47". Give it room, and let the columns other than the name take what they need.
void ShowDetailsWhole(QFileDialog& dialog) {
    constexpr QSize kRoomy{960, 560};
    QSize size = dialog.sizeHint().expandedTo(kRoomy);
    if (const QScreen* screen = dialog.screen())
        size = size.boundedTo(screen->availableSize() * 9 / 10);
    dialog.resize(size);
    if (auto* details = dialog.findChild<QTreeView*>()) {
        QHeaderView* header = details->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
}

}  // namespace

std::optional<std::filesystem::path> CMyFileDialog::DoModal() const {
    using enum FileRequest::Purpose;
    const bool saving = m_request.purpose == Save;
    QFileDialog dialog{FrontWindow()};
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ShowDirsOnly, m_request.purpose == Folder);
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(m_request.purpose == Folder ? QFileDialog::Directory
                       : saving                    ? QFileDialog::AnyFile
                                                   : QFileDialog::ExistingFile);
    dialog.setWindowTitle(!m_request.title.empty()
                              ? ToQt(m_request.title)
                              : ToQt(Tr(saving ? Phrase{TextId::Save} : Phrase{Id::Open})));
    dialog.setLabelText(QFileDialog::Reject, ToQtCaption(Tr(TextId::Cancel)));
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(NameFilters(m_request.filter));
    if (!IsPattern(m_request.defaultExtension))
        dialog.setDefaultSuffix(ToQt(m_request.defaultExtension));
    if (!m_request.folder.empty())
        dialog.setDirectory(ToQt(m_request.folder.string()));
    if (!m_request.name.empty() && !IsPattern(m_request.name))
        dialog.selectFile(ToQt(m_request.name));
    ShowDetailsWhole(dialog);

    if (RunModalDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().empty())
        return std::nullopt;
    std::filesystem::path chosen = dialog.selectedFiles().front().toStdString();
    // A save whose extension the type decides: a name without one takes the chosen type's.
    if (saving && IsPattern(m_request.defaultExtension) && !chosen.has_extension()) {
        chosen += ExtensionOfType(m_request.filter, dialog.selectedNameFilter()).toStdString();
    }
    return chosen;
}

}  // namespace kep
