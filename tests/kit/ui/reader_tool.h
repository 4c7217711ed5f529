// Another program's reading of a file that the program wrote, such as a printed PDF page.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

namespace kep {

/// What the reader writes out; the test fails when it cannot read the file.
QByteArray RunReaderTool(const QString& program, const QStringList& arguments);

/// The rectangle of the dots within `region` of a page as the reader drew it that are not white;
/// empty when all are.
QRect InkedDots(const QImage& page, const QRect& region);

}  // namespace kep
