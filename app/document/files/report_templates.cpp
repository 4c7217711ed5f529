/*
 * Walks the templates built in as Qt resources under :/reports and writes out those whose file
 * name the folder lacks.
 */
#include "app/document/files/report_templates.h"

#include <QDirIterator>
#include <QFile>

#include "platform/files/files.h"

namespace kep {

void InstallReportTemplates(const std::filesystem::path& folder) {
    for (QDirIterator shipped{":/reports"}; shipped.hasNext();) {
        QFile file{shipped.next()};
        const std::filesystem::path target = folder / shipped.fileName().toStdString();
        // The target is tested first, so an edited template is not overwritten; a resource that
        // does not open is skipped.
        if (FileExists(target) || !file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        (void)SaveFile(target, {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                static_cast<std::size_t>(bytes.size())});
    }
}

}  // namespace kep
