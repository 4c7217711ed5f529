// Between the platform's colours, rectangles and pictures and Qt's.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include "platform/drawing/picture.h"

namespace kep {

inline QColor ToQt(Color color) {
    return {color.red, color.green, color.blue};
}
inline QPoint ToQt(Point point) {
    return {point.x, point.y};
}
inline QRect ToQt(const Rect& rect) {
    return {rect.left, rect.top, rect.Width(), rect.Height()};
}
inline Point FromQt(QPoint point) {
    return {point.x(), point.y()};
}
inline Color FromQt(const QColor& color) {
    return {static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
            static_cast<std::uint8_t>(color.blue())};
}

/// A surface's pixels are borrowed, so copy() the image to keep it. Other pictures are converted.
QImage ToQt(const PictureView& picture);
/// At 24 bits; empty when the image is larger than a picture may be.
Picture FromQt(const QImage& image);

}  // namespace kep
