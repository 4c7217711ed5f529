/*
 * Runs an external program for its standard output, and finds the bounding box of the dark dots in
 * a page image.
 */
#include "tests/kit/ui/reader_tool.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <algorithm>
#include <climits>

namespace kep {

QByteArray RunReaderTool(const QString& program, const QStringList& arguments) {
    QProcess tool;
    tool.start(program, arguments);
    // The tool gets 60 seconds. ADD_FAILURE does not return, so the output is handed back even
    // after a failure.
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0)
        ADD_FAILURE() << program.toStdString() << " could not read the file";
    return tool.readAllStandardOutput();
}

QRect InkedDots(const QImage& page, const QRect& region) {
    const QRect within = region.intersected(page.rect());
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (int y = within.top(); y <= within.bottom(); ++y) {
        for (int x = within.left(); x <= within.right(); ++x) {
            if (qGray(page.pixel(x, y)) > 245)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // `right` is still -1 when no dot was dark enough. Both corners are inclusive: a lone dot at
    // 3,4 gives a 1x1 rectangle.
    return right < 0 ? QRect{} : QRect{QPoint{left, top}, QPoint{right, bottom}};
}

}  // namespace kep
