/*
 * Converts pictures both ways: 32-bit views with a positive stride are wrapped where they lie,
 * other views are copied pixel by pixel, and Qt images pass through 24-bit BGR.
 */
#include "app/ui/desktop/qt_picture.h"

namespace kep {

QImage ToQt(const PictureView& picture) {
    const auto [width, height] = picture.size;
    if (picture.IsEmpty())
        return {};
    if (picture.bits == 32 && picture.stride > 0)
        return {picture.topRow, width, height, picture.stride, QImage::Format_RGB32};

    QImage image{width, height, QImage::Format_RGB32};
    // If the allocation fails the image is null and its height 0, so nothing is written.
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const Color color = picture.ColorAt(x, y);
            row[x] = qRgb(color.red, color.green, color.blue);
        }
    }
    return image;
}

Picture FromQt(const QImage& image) {
    const QImage bgr = image.convertToFormat(QImage::Format_BGR888);
    // The stride is passed along because Qt pads rows to four bytes: three pixels fill 9 bytes but
    // take 12.
    return {PictureView{bgr.constBits(), bgr.bytesPerLine(), {bgr.width(), bgr.height()}, 24}, 24};
}

}  // namespace kep
