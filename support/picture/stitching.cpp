#include "support/picture/stitching.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace kep {
namespace {

/// Grey by the green byte, top row first.
cv::Mat GreyOf(const Picture& picture) {
    const Picture grey{picture.View(), 8};
    cv::Mat rows(grey.Height(), grey.Width(), CV_32F);
    for (int y = 0; y < grey.Height(); ++y) {
        const std::span<const std::uint8_t> row = grey.Row(y);
        for (int x = 0; x < grey.Width(); ++x)
            rows.at<float>(y, x) = row[x];
    }
    return rows;
}

/// Mean absolute difference of the two where `next`, with its corner at `corner` of `before`,
/// covers it; infinite where they share less than a sixteenth of a field.
double Mismatch(const cv::Mat& before, const cv::Mat& next, Point corner) {
    const cv::Rect overlap = cv::Rect{0, 0, before.cols, before.rows} &
                             cv::Rect{corner.x, corner.y, next.cols, next.rows};
    // A sliver matches by chance.
    constexpr int kLeastShare = 16;
    if (overlap.empty() || static_cast<std::size_t>(overlap.area()) * kLeastShare < before.total())
        return std::numeric_limits<double>::infinity();
    const cv::Rect inNext = overlap - cv::Point{corner.x, corner.y};
    return cv::norm(before(overlap), next(inNext), cv::NORM_L1) / overlap.area();
}

/// Phase correlation finds a shift only up to whole sizes of the field, which a field moved by
/// more than half its width makes ambiguous, and with a small overlap it may miss by a pixel: of
/// the shifts near those it allows, the best match is taken.
Point BestCorner(const cv::Mat& before, const cv::Mat& next, Point guess) {
    constexpr int kNear = 2;
    Point best = guess;
    double least = std::numeric_limits<double>::infinity();
    for (const int wrapX : {0, -before.cols, before.cols}) {
        for (const int wrapY : {0, -before.rows, before.rows}) {
            for (int dx = -kNear; dx <= kNear; ++dx) {
                for (int dy = -kNear; dy <= kNear; ++dy) {
                    const Point corner{guess.x + wrapX + dx, guess.y + wrapY + dy};
                    const double mismatch = Mismatch(before, next, corner);
                    if (mismatch < least) {
                        least = mismatch;
                        best = corner;
                    }
                }
            }
        }
    }
    return best;
}

}  // namespace

std::vector<Point> PlaceFields(std::span<const Picture> fields) {
    if (fields.empty() || std::ranges::any_of(fields, [&](const Picture& field) {
            return field.IsEmpty() || field.GetSize() != fields.front().GetSize();
        }))
        return {};
    std::vector<Point> corners{{0, 0}};
    cv::Mat before = GreyOf(fields.front());
    for (std::size_t i = 1; i < fields.size(); ++i) {
        cv::Mat next = GreyOf(fields[i]);
        // How far the content moved from one field to the next: the field itself moved the other
        // way.
        // Unwindowed: the overlap lies at the edges, which a window would fade out.
        const cv::Point2d moved = cv::phaseCorrelate(before, next);
        const Point step = BestCorner(
            before, next,
            {-static_cast<int>(std::lround(moved.x)), -static_cast<int>(std::lround(moved.y))});
        const Point last = corners.back();
        corners.push_back({last.x + step.x, last.y + step.y});
        before = std::move(next);
    }
    return corners;
}

std::optional<Picture> StitchFields(std::span<const Picture> fields) {
    std::vector<Point> corners = PlaceFields(fields);
    if (corners.empty())
        return std::nullopt;
    const auto [left, right] = std::ranges::minmax(corners, {}, &Point::x);
    const auto [top, bottom] = std::ranges::minmax(corners, {}, &Point::y);
    const Size field = fields.front().GetSize();
    Picture joined{{right.x - left.x + field.width, bottom.y - top.y + field.height},
                   fields.front().Bits()};
    if (joined.IsEmpty())
        return std::nullopt;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const Picture same{fields[i].View(), joined.Bits()};
        joined.Paste(same.View(), {corners[i].x - left.x, corners[i].y - top.y});
    }
    return joined;
}

}  // namespace kep
