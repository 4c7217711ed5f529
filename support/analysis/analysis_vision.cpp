/*
 * Counts the objects of a picture through the library, keeps their figures in pixels and paints
 * them over the picture on demand. Analyse takes the undrawn picture from Source, lets Prepare
 * settle the greys and the band, has the library label the objects and lists those that
 * PassingLabels lets through. The labels stay in m_image, so perimeters and drawing hold only for
 * the last count. Draw shows a painted copy and keeps the clean picture beside it; Source and
 * BlobAnalysisRestoreImage tell the drawing by its address. The region, limits and borders should
 * therefore be set before a count and left until its objects are drawn.
 */
#include "support/analysis/analysis_vision.h"

#include "devbase/vision/dib.h"
#include "grx/grx.h"
#include "platform/threads/bands.h"
#include "support/picture/lead_image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <numeric>
#include <tuple>
#include <vector>

namespace kep {

namespace {

constexpr GRX_COLOR kOutline = {255, 0, 0};
constexpr GRX_COLOR kInside = {0, 255, 0};

/// Where a pixel of that depth keeps its green, which is the whole grey of a grey picture: the
/// green byte of blue, green, red, the high byte of a 16-bit grey.
constexpr int GreenByte(int bits) {
    return bits == 8 ? 0 : 1;
}

// A grey picture gives three equal channels, so the colour limits in Detected pick out pixels of
// colour pictures only.
Color PixelColor(const std::uint8_t* pixel, int bits) {
    return bits == 24 ? Color{pixel[2], pixel[1], pixel[0]} : Color::Grey(pixel[GreenByte(bits)]);
}

/// A colour picture whose rows need no padding lies in memory as the library's image does, the
/// bottom row first.
bool LiesAsImage(const Picture& picture) {
    // True for widths that are a multiple of 4: 640 pixels take 1920 bytes and need no padding,
    // while 641 take 1923 and would be padded to 1924.
    return picture.Bits() == 24 && 3 * picture.Width() % 4 == 0;
}

/// While it lives, the library takes the image's pixels from `bytes`, which lie as they do, when
/// they are given; the image's own pixels are left as they were.
class PixelsElsewhere {
public:
    // The image's own pointer is saved in the initialiser list, before the body replaces it. With
    // null nothing is replaced, so a caller can make the guard whether or not it has pixels to
    // lend.
    PixelsElsewhere(GRX_IMAGE& image, unsigned char* bytes) : m_image{image}, m_own{image.bits} {
        if (bytes)
            m_image.bits = bytes;
    }
    // Runs on every way out of the scope, a failed library call's early return included, so that
    // the image never keeps a pointer into a picture that may go away.
    ~PixelsElsewhere() { m_image.bits = m_own; }
    // A copy would put the pointer back a second time, perhaps while the first guard still lends
    // its pixels.
    PixelsElsewhere(const PixelsElsewhere&) = delete;
    PixelsElsewhere& operator=(const PixelsElsewhere&) = delete;

private:
    GRX_IMAGE& m_image;
    unsigned char* m_own;
};

/// Below it a background is dark; a detection's objects are drawn above it.
constexpr int kMiddleGrey = 128;
/// The local threshold's square is 15 pixels across.
constexpr int kLocalRadius = 7;

/// The mean or the median of each pixel's square of 2 radius + 1; the edge pixels repeat outwards.
GreyPlane Smoothed(const GreyPlane& grey, int radius, bool median) {
    // Results go into a copy, since later windows must still read the unsmoothed greys of their
    // neighbours.
    GreyPlane out = grey;
    std::vector<int> window;
    for (int y = 0; y < grey.height; ++y) {
        for (int x = 0; x < grey.width; ++x) {
            window.clear();
            for (int dy = -radius; dy <= radius; ++dy) {
                for (int dx = -radius; dx <= radius; ++dx)
                    window.push_back(grey.At(std::clamp(x + dx, 0, grey.width - 1),
                                             std::clamp(y + dy, 0, grey.height - 1)));
            }
            // The window has an odd count, so one middle exists: index 4 of 9 values for radius 1,
            // index 12 of 25 for radius 2.
            const auto middle = window.begin() + std::ssize(window) / 2;
            if (median) {
                std::nth_element(window.begin(), middle, window.end());
                out.At(x, y) = *middle;
            } else {
                const int sum = std::accumulate(window.begin(), window.end(), 0);
                // Half the count is added first to round to the nearest: a sum of 104 over 9
                // pixels gives (104 + 4) / 9 = 12, where plain division would give 11.
                out.At(x, y) =
                    (sum + std::ssize(window) / 2) / static_cast<int>(std::ssize(window));
            }
        }
    }
    return out;
}

/// Each grey taken against the mean of the square of 2 radius + 1 round it, the square cut at the
/// region's edge, and moved back to the level of `mean`.
GreyPlane AgainstLocalMean(const GreyPlane& grey, int radius, double mean) {
    const int w = grey.width, h = grey.height;
    // A table of sums, one column and one row larger than the region: entry (x, y) holds the sum
    // of all greys left of x and above y. Its first row and column stay 0, which spares the edge
    // pixels a special case.
    std::vector<double> sums(static_cast<std::size_t>(w + 1) * (h + 1), 0);
    const auto sum = [&](int x, int y) -> double& {
        return sums[static_cast<std::size_t>(y) * (w + 1) + x];
    };
    // Rows and columns must be filled in ascending order, as each entry builds on the ones to its
    // left and above; their common part, counted twice, is taken off once.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            sum(x + 1, y + 1) = grey.At(x, y) + sum(x, y + 1) + sum(x + 1, y) - sum(x, y);
    }
    GreyPlane out = grey;
    for (int y = 0; y < h; ++y) {
        // The bounds are half open and cut at the edge. With radius 7 the square is 15 wide inside
        // but runs from 0 to 8 at x = 0, so a corner pixel is compared with the mean of 64 pixels.
        const int top = std::max(y - radius, 0), bottom = std::min(y + radius + 1, h);
        for (int x = 0; x < w; ++x) {
            const int left = std::max(x - radius, 0), right = std::min(x + radius + 1, w);
            // Four entries of the table give the sum of the square, so the cost for each pixel
            // does not grow with the radius. The divisor is the count of pixels in the cut square.
            const double local =
                (sum(right, bottom) - sum(left, bottom) - sum(right, top) + sum(left, top)) /
                ((right - left) * (bottom - top));
            // A grey of 90 where the local mean is 100 lies 10 below it, so with a mean of 120 it
            // becomes 110. Results beyond 0 to 255 are held at the ends.
            out.At(x, y) =
                std::clamp(static_cast<int>(std::lround(grey.At(x, y) - local + mean)), 0, 255);
        }
    }
    return out;
}

/// Marks the 8-connected sets of `dark` pixels whose width or height reaches `size`.
void MarkLargeSets(const std::vector<bool>& dark, int w, int h, double size,
                   std::vector<bool>& marks) {
    // Marks are only ever set here, so pixels that the caller has already marked stay marked. The
    // sets are walked with an explicit stack, which keeps a large set from deepening the call
    // stack.
    std::vector<bool> seen(dark.size(), false);
    std::vector<int> set, todo;
    for (int start = 0; start < std::ssize(dark); ++start) {
        if (!dark[start] || seen[start])
            continue;
        set.clear();
        todo.assign(1, start);
        // A pixel counts as seen when it is put on the stack, not when it is taken off; otherwise
        // several neighbours could add it and it would be listed more than once.
        seen[start] = true;
        // The box starts inside out, so that the first pixel sets all four of its sides.
        int left = w, right = -1, top = h, bottom = -1;
        while (!todo.empty()) {
            const int n = todo.back();
            todo.pop_back();
            set.push_back(n);
            const int x = n % w, y = n / w;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                        continue;
                    const int m = ny * w + nx;
                    // The pixel itself, at dx = dy = 0, is already seen and drops out here without
                    // a test of its own.
                    if (dark[m] && !seen[m]) {
                        seen[m] = true;
                        todo.push_back(m);
                    }
                }
            }
        }
        // Either extent is enough: a set 3 wide and 20 high passes a size of 20. Size 0 lets every
        // dark set through.
        if (std::max(right - left + 1, bottom - top + 1) >= size) {
            for (const int n : set)
                marks[n] = true;
        }
    }
}

}  // namespace

CAnalysisVision::CAnalysisVision(CLeadImage& picture) : m_picture(picture) {}

// An image that was never fitted has no buffer, hence the test of each pointer.
CAnalysisVision::~CAnalysisVision() {
    OCRClose();
    PerfectFocusClose();
    for (GRX_IMAGE* image : {m_image, m_search, m_pattern, m_turned, m_turnedPattern}) {
        if (image)
            GRX_DestroyImageBuffer(image);
    }
}

// Brings the filter, background, colour limits, size limits and border flags back to taking
// everything, and drops the objects. The low and high thresholds, the region and the area type are
// not touched and carry over.
void CAnalysisVision::BlobAnalysisInit(int /*mode*/) {
    m_extra = 0;
    m_background = BlobBackground::Any;
    m_filter = BlobFilter::None;
    m_thresholdType = BlobThreshold::Fixed;
    std::fill(std::begin(m_colourLimits), std::end(m_colourLimits), 0);
    m_keepSize = m_ratio = 0;
    m_objects.clear();
    m_minimumArea = m_maximumArea = 0;
    m_limitSize = false;
    m_binMinimum = m_binMaximum = 0;
    std::fill(std::begin(m_borders), std::end(m_borders), 0);
}

// The order left, right, top, bottom is the one in which PassingLabels reads the flags. A set flag
// drops the objects that touch that side of the region, not of the picture.
void CAnalysisVision::BlobAnalysisSetBorderObjectFlags(int left, int right, int top, int bottom) {
    m_borders[0] = left != 0;
    m_borders[1] = right != 0;
    m_borders[2] = top != 0;
    m_borders[3] = bottom != 0;
}

// A band that is out of order or outside 0 to 255 is refused and the former one stays. An extra of
// 0 keeps the band fixed whatever the threshold type, as Band moves it only for an extra above 0.
bool CAnalysisVision::BlobAnalysisSetThreshold(int low, int high, int extra) {
    if (low < 0 || low > high || high > 255)
        return false;
    m_low = low;
    m_high = high;
    m_extra = std::clamp(extra, 0, 255);
    return true;
}

void CAnalysisVision::BlobAnalysisSetSetting(int index, int value) {
    // A value outside 0 to `last` leaves the setting as it was, so `last` must be the greatest
    // enumerator of its type; one added behind it has to be named in the switch below.
    const auto set = [&]<typename Setting>(Setting& setting, Setting last) {
        if (value >= 0 && value <= static_cast<int>(last))
            setting = static_cast<Setting>(value);
    };
    switch (static_cast<BlobSetting>(index)) {
    case BlobSetting::Background: set(m_background, BlobBackground::Bright); break;
    case BlobSetting::Filter: set(m_filter, BlobFilter::Median5); break;
    case BlobSetting::ThresholdType: set(m_thresholdType, BlobThreshold::DynamicRatio); break;
    }
}

// A limit of 0 means no limit in Detected, and negative values are taken as that.
void CAnalysisVision::BlobAnalysisSetRGB(int redGreen, int greenBlue, int blueRed) {
    m_colourLimits[0] = std::max(redGreen, 0);
    m_colourLimits[1] = std::max(greenBlue, 0);
    m_colourLimits[2] = std::max(blueRed, 0);
}

// Infinite, NaN and negative values become 0. For the ratio that switches the test off; for the
// size it means that every dark set is kept when a detection keeps dark sets. Other indexes are
// ignored.
void CAnalysisVision::BlobAnalysisSetParameter(int index, double value) {
    if (!std::isfinite(value) || value < 0)
        value = 0;
    if (index == 1)
        m_keepSize = value;
    else if (index == 2)
        m_ratio = value;
}

// Calling this is what turns the size limit on, even for 0 and 0, and BlobAnalysisInit turns it
// off again. Areas are in whole pixels and both ends belong to the bin.
void CAnalysisVision::BlobAnalysisSetBinZize(double minimum, double maximum) {
    m_limitSize = true;
    m_binMinimum = minimum;
    m_binMaximum = maximum;
}

void CAnalysisVision::BlobAnalysisGetBinSize(double& minimum, double& maximum) const {
    minimum = m_binMinimum;
    maximum = m_binMaximum;
}

void CAnalysisVision::BlobAnalysisRestoreImage() {
    // The picture drawn over is shown again as it is held: it is copied only once it is changed.
    if (m_drawn && &m_picture.GetPicture() == m_drawn.get()) {
        m_picture.SharePicture(m_clean);
        // Shown nowhere else, the drawing's pixels are those of the next drawing. It was made by
        // SetPicture, not const.
        if (m_drawn.use_count() == 1)
            m_spare = std::move(const_cast<Picture&>(*m_drawn));  // NOLINT(*-const-cast)
    }
    // Both are dropped even if another picture has been shown since the drawing. In that case the
    // newer picture stays as it is and the clean one no longer belongs to it.
    m_clean.reset();
    m_drawn.reset();
}

// Returns a copy of `clean` that can be painted on. The spare drawing's memory is used again only
// if size and depth both match, and it is taken out of m_spare so that it cannot be handed out
// twice.
Picture CAnalysisVision::Unpainted(const Picture& clean) {
    if (m_spare.GetSize() != clean.GetSize() || m_spare.Bits() != clean.Bits())
        return clean;
    // Into the pixels of the last drawing, a band of bytes on each core.
    Picture drawn = std::exchange(m_spare, {});
    const std::span<const std::uint8_t> from = clean.Bytes();
    const std::span<std::uint8_t> to = drawn.Bytes();
    constexpr int kLeastBandRows = 64;
    const int bands = BandsFor(clean.Height(), kLeastBandRows);
    ForEachBand(bands, [&](int band) {
        // The bytes are shared out in units of 64, and the last band also takes what is left over.
        // Of 1000 bytes, 15 units cover 960, and the last band copies up to 1000.
        const BandRows rows = RowsOfBand(static_cast<int>(from.size() / 64), bands, band);
        const std::size_t first = static_cast<std::size_t>(rows.first) * 64;
        const std::size_t end =
            band + 1 == bands ? from.size() : static_cast<std::size_t>(rows.end) * 64;
        std::copy(from.begin() + static_cast<std::ptrdiff_t>(first),
                  from.begin() + static_cast<std::ptrdiff_t>(end),
                  to.begin() + static_cast<std::ptrdiff_t>(first));
    });
    return drawn;
}

// Unlike Unpainted this copies nothing: the pixels may be those of an earlier drawing, so the
// caller must have every one of them written before the picture is shown.
Picture CAnalysisVision::Blank(const Picture& clean) {
    if (m_spare.GetSize() != clean.GetSize() || m_spare.Bits() != clean.Bits())
        return Picture{clean.GetSize(), clean.Bits()};
    return std::exchange(m_spare, {});
}

// While the drawing is shown this gives the picture beneath it, so that a new count does not take
// painted outlines for objects. The test is by address: any other picture set since then is used
// as it is.
const Picture& CAnalysisVision::Source() const {
    if (m_drawn && &m_picture.GetPicture() == m_drawn.get())
        return *m_clean;
    return m_picture.GetPicture();
}

// An empty region stands for the whole picture. One that lies wholly outside the picture comes out
// empty, which Analyse refuses.
Rect CAnalysisVision::Region(Size size) const {
    const Rect whole{0, 0, size.width, size.height};
    return m_region.IsEmpty() ? whole : m_region.Intersected(whole);
}

// Flag 1 goes with the coordinates that Analyse passes, rows counted from the top; the pattern
// matching loads its images with 0.
bool CAnalysisVision::Load(const Picture& picture) {
    return Copy(m_image, picture, 1);
}

// Gives `image` the size of the picture but leaves its pixels unset. A change of size replaces the
// buffer, so structures made on the old one are gone and pointers to it are no longer valid. As
// `image` is the caller's own pointer, it is null after a failed creation.
bool CAnalysisVision::Fit(GRX_IMAGE*& image, const Picture& picture, int coordinates) {
    int error = 0;
    if (picture.IsEmpty())
        return false;
    if (!GRX_IsLibraryInitialized())
        GRX_Initialize();
    if (!image || image->width != picture.Width() || image->height != picture.Height()) {
        if (image)
            GRX_DestroyImageBuffer(image);
        image = GRX_CreateImageBuffer(picture.Width(), picture.Height(), &error);
        if (!image)
            return false;
    }
    // Set on a buffer that is used again too, so that the flag is that of the latest call.
    GRX_SetImageCoordinateSystemFlag(image, coordinates);
    return true;
}

bool CAnalysisVision::Copy(GRX_IMAGE*& image, const Picture& picture, int coordinates) {
    if (!Fit(image, picture, coordinates))
        return false;
    const int width = picture.Width(), height = picture.Height();
    // Rows are padded to a multiple of 4 bytes: a width of 5 takes 15 bytes and a stride of 16, a
    // width of 4 takes 12 and stays 12.
    const int stride = (3 * width + 3) / 4 * 4;
    // Both keep the bottom row first. A band of rows for each core.
    constexpr int kLeastBandRows = 64;
    const int bands = BandsFor(height, kLeastBandRows);
    ForEachBand(bands, [&](int band) {
        const BandRows rows = RowsOfBand(height, bands, band);
        for (int row = rows.first; row < rows.end; ++row) {
            unsigned char* out = image->bits + static_cast<std::ptrdiff_t>(row) * stride;
            // Picture rows are addressed from the top, so the image's row 0 takes row height - 1.
            // Each band writes only its own rows, and so no lock is needed.
            const int y = height - 1 - row;
            if (picture.Bits() == 24) {
                const auto in = picture.Row(y);
                std::copy(in.begin(), in.end(), out);
            } else {
                // A grey picture: each pixel's grey is the byte that `GreenByte` names.
                const auto in = picture.Row(y);
                const int step = picture.Bits() / 8, at = GreenByte(picture.Bits());
                for (int x = 0; x < width; ++x)
                    std::fill_n(out + 3 * x, 3, in[static_cast<std::size_t>(x * step + at)]);
            }
        }
    });
    return true;
}

// Both flags are cleared because they would otherwise keep the values of an earlier detection, and
// m_local also decides in TakesGreysAsLoaded whether the picture can be counted where it lies.
bool CAnalysisVision::BlobAnalysisFindObjects(int /*mode*/) {
    m_keep = m_local = false;
    return Analyse(false);
}

bool CAnalysisVision::BlobAnalysisDetectObjects(int mode) {
    m_keep = (mode & kKeepDark) != 0;
    m_local = (mode & kLocalThreshold) != 0;
    return Analyse(true);
}

bool CAnalysisVision::Analyse(bool detect) {
    // Cleared before anything can fail, so that a count that returns false leaves no objects of
    // the one before.
    m_objects.clear();
    m_minimumArea = m_maximumArea = 0;
    const Picture& picture = Source();
    // Greys taken as they are need not be copied when the picture lies as the library's image
    // does. A circular area changes the greys outside its circle first, so it takes a copy.
    const bool inPlace = TakesGreysAsLoaded(detect) && m_areaType != 2 && LiesAsImage(picture);
    // Counted in place, the image only needs the right size; otherwise it takes a copy of the
    // pixels that Prepare may then overwrite.
    if (picture.IsEmpty() || !Picture::IsValidSize(picture.GetSize()) ||
        !(inPlace ? Fit(m_image, picture, 1) : Load(picture)))
        return false;
    const Rect region = Region(picture.GetSize());
    if (region.Width() < 2 || region.Height() < 2 || !Prepare(picture, region, detect))
        return false;
    // Read only after Prepare, which sets the band for this picture.
    const int low = m_band[0], high = m_band[1];

    // Type 2 counts in the largest circle that fits the region. It must come after Prepare, which
    // may rewrite the region's greys. A band of 50 to 255 paints the outside 0, and a band of 0 to
    // 100 paints it 255.
    if (m_areaType == 2) {
        // Outside the circle, a grey that no object has; with a band of every grey, none is.
        const int outside = low > 0 ? 0 : high < 255 ? 255 : -1;
        const double radius = std::min(region.Width(), region.Height()) / 2.0;
        const double cx = region.left + region.Width() / 2.0,
                     cy = region.top + region.Height() / 2.0;
        for (int y = region.top; outside >= 0 && y < region.bottom; ++y) {
            for (int x = region.left; x < region.right; ++x) {
                // Distances are taken from pixel centres, hence the 0.5: in a region 10 wide
                // starting at 0 the middle is 5, and pixels 4 and 5 lie equally far from it. The
                // factor 0x010101 puts the grey into all three channels.
                if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) > radius)
                    GRX_SetPixelColor(m_image, x, y, 0x010101 * outside);
            }
        }
    }

    GRX_IMAGE* image = m_image;
    if (GRX_BlobAnalysisCreateStructure(image) != 0 ||
        GRX_BlobAnalysisSetROI(image, region.left, region.top, region.right - 1,
                               region.bottom - 1) != 0 ||
        GRX_BlobAnalysisSetThresholds(image, low, high) != 0)
        return false;
    {
        // The count only reads the picture's pixels. The objects are labelled and measured alone:
        // which pass, on the borders and in the bin of sizes, and their summary are judged here.
        const PixelsElsewhere counted{
            *image, inPlace ? const_cast<unsigned char*>(picture.Bytes().data()) : nullptr};
        if (GRX_BlobAnalysisThresholdObjects(image, GRX_GREEN) != 0)
            return false;
    }

    int error = 0;
    // The library's figures come in calibrated units. Dividing by these coefficients, and the area
    // by that of one pixel, brings them back to pixels, in which the limits are given.
    const GRX_FLOAT_PAIR cal = GRX_GetCalibrationCoefficients(image, &error);
    const float units = GRX_GetLinearUnitsCoefficient(image, &error);
    const float pixel = GRX_GetAreaFromNumberOfPixels(image, 1, &error);
    m_perimeterScale = 1.0 / (units * cal.first);
    const std::vector<GRX_BLOB_FIGURES> figures = Figures();
    const std::vector<int> passing = PassingLabels(region, figures);
    m_objects.reserve(passing.size());
    for (const int n : passing) {
        const GRX_BLOB_FIGURES& found = figures[static_cast<std::size_t>(n)];
        Object object;
        object.x = found.centroid.x;
        object.y = found.centroid.y;
        object.area = found.area / pixel;
        object.width = found.xAxisProjection / (units * cal.first);
        object.height = found.yAxisProjection / (units * cal.second);
        // The index in m_objects and the library's label part as soon as one object is dropped: if
        // label 1 of 0, 1 and 2 fails, the object at index 1 has label 2. Perimeters are asked for
        // by label.
        object.label = n;
        // Pixel counts are whole, so rounding removes what the float division leaves, such as
        // 41.99999 for 42.
        object.area = std::round(object.area);
        object.width = std::round(object.width);
        object.height = std::round(object.height);
        m_objects.push_back(object);
    }
    // Draw compares its region with this one, to know whether all pixels of the objects still lie
    // inside.
    m_counted = region;
    m_regionArea =
        m_areaType == 2
            ? std::numbers::pi * std::pow(std::min(region.Width(), region.Height()) / 2.0, 2)
            : static_cast<double>(region.Width()) * region.Height();
    // An empty list has no smallest element to read, and both areas stay 0.
    if (!m_objects.empty()) {
        const auto [low, high] =
            std::ranges::minmax_element(m_objects, {}, [](const Object& o) { return o.area; });
        m_minimumArea = low->area;
        m_maximumArea = high->area;
    }
    return true;
}

// The plane starts at the region's corner, so its (0, 0) is the picture's (region.left,
// region.top). The filters see nothing beyond the region, whose edge greys they repeat.
GreyPlane CAnalysisVision::Greys(const Picture& picture, const Rect& region) const {
    GreyPlane grey{region.Width(), region.Height(), {}};
    grey.values.resize(static_cast<std::size_t>(grey.width) * grey.height);
    const int step = picture.Bits() / 8, at = GreenByte(picture.Bits());
    for (int y = 0; y < grey.height; ++y) {
        // Points at the green or grey byte of the region's first pixel in this row; steps of one
        // pixel then reach the same byte of the next ones.
        const std::uint8_t* in = picture.Row(region.top + y).data() + region.left * step + at;
        int* out = &grey.At(0, y);
        for (int x = 0; x < grey.width; ++x)
            out[x] = in[x * step];
    }
    switch (m_filter) {
    case BlobFilter::None: return grey;
    case BlobFilter::Mean3: return Smoothed(grey, 1, false);
    case BlobFilter::Mean5: return Smoothed(grey, 2, false);
    case BlobFilter::Median3: return Smoothed(grey, 1, true);
    case BlobFilter::Median5: return Smoothed(grey, 2, true);
    }
    return grey;
}

bool CAnalysisVision::BackgroundAsExpected(const GreyPlane& grey) const {
    if (m_background == BlobBackground::Any)
        return true;
    // Works on a copy, because nth_element reorders the values and the plane is still needed in
    // place.
    std::vector<int> sorted = grey.values;
    const auto middle = sorted.begin() + std::ssize(sorted) / 2;
    std::nth_element(sorted.begin(), middle, sorted.end());
    // The median stands for the background. A median of 40 is below 128 and passes for Dark but
    // fails for Bright; exactly 128 counts as bright.
    return (*middle < kMiddleGrey) == (m_background == BlobBackground::Dark);
}

// Take a band of 100 to 150 and an extra of 120. Dynamic shifts it by the mean less the extra, so
// a mean of 130 gives 110 to 160. DynamicRatio scales it by their quotient, so a mean of 60 gives
// 50 to 75. An extra of 0 skips both, and with it the division by 0.
std::pair<int, int> CAnalysisVision::Band(double mean) const {
    double low = m_low, high = m_high;
    if (m_extra > 0 && m_thresholdType == BlobThreshold::Dynamic) {
        low += mean - m_extra;
        high += mean - m_extra;
    } else if (m_extra > 0 && m_thresholdType == BlobThreshold::DynamicRatio) {
        low *= mean / m_extra;
        high *= mean / m_extra;
    }
    const auto grey = [](double level) {
        return std::clamp(static_cast<int>(std::lround(level)), 0, 255);
    };
    return {grey(low), grey(high)};
}

std::vector<bool> CAnalysisVision::Detected(const Picture& picture, const Rect& region,
                                            const GreyPlane& grey, std::pair<int, int> band) const {
    const auto [low, high] = band;
    std::vector<bool> objects(grey.values.size()), dark(grey.values.size());
    const int step = picture.Bits() / 8;
    for (int y = 0; y < grey.height; ++y) {
        const std::uint8_t* row = picture.Row(region.top + y).data() + region.left * step;
        for (int x = 0; x < grey.width; ++x) {
            const int g = grey.At(x, y);
            // The colour comes from the picture itself, while `g` has been through the filter and
            // perhaps the local mean.
            const Color c = PixelColor(row + x * step, picture.Bits());
            const int differences[3] = {c.red - c.green, c.green - c.blue, c.blue - c.red};
            bool coloured = false;
            for (int n = 0; n < 3; ++n)
                coloured |= m_colourLimits[n] > 0 && std::abs(differences[n]) > m_colourLimits[n];
            const std::size_t i = static_cast<std::size_t>(y) * grey.width + x;
            // Either reason is enough: a pixel outside the band is still an object when two of its
            // channels differ by more than their limit.
            objects[i] = (low <= g && g <= high) || coloured;
            dark[i] = g < low;
        }
    }
    // Dark pixels lie below the band, so they are objects only if this step marks their set or
    // their colour did so above.
    if (m_keep)
        MarkLargeSets(dark, grey.width, grey.height, m_keepSize, objects);
    return objects;
}

// Analyse and Prepare must get the same answer from this. Were the greys changed in m_image while
// the library counted the picture's own pixels, the changes would not be counted.
bool CAnalysisVision::TakesGreysAsLoaded(bool detect) const {
    return !detect && !m_local && m_filter == BlobFilter::None;
}

bool CAnalysisVision::Prepare(const Picture& picture, const Rect& region, bool detect) {
    // Unfiltered, the greys are the green bytes that the library was given; unless the band moves
    // with their mean or the background is checked, they need not even be read.
    const bool asLoaded = TakesGreysAsLoaded(detect);
    const bool dynamic = m_extra > 0 && m_thresholdType != BlobThreshold::Fixed;
    if (asLoaded && !dynamic && m_background == BlobBackground::Any) {
        // Here the band does not depend on the mean, so any value can be passed for it.
        std::tie(m_band[0], m_band[1]) = Band(0);
        return true;
    }
    GreyPlane grey = Greys(picture, region);
    // The check uses the filtered greys, before the local mean evens out the very level that it
    // looks at.
    if (!BackgroundAsExpected(grey))
        return false;
    // Summed whole, which is exact and gives the same mean as a sum in floating point would.
    const double mean = static_cast<double>(std::accumulate(grey.values.begin(), grey.values.end(),
                                                            std::int64_t{0})) /
                        static_cast<double>(std::ssize(grey.values));
    // The greys move back to the level of the old mean, so the band worked out from that mean
    // below still fits them.
    if (m_local)
        grey = AgainstLocalMean(grey, kLocalRadius, mean);
    const std::pair<int, int> band = Band(mean);
    std::vector<bool> objects;
    if (detect)
        objects = Detected(picture, region, grey, band);

    // The library sees the processed greys, or for a detection its objects in white; greys taken
    // as they are, it has already.
    const int stride = (3 * m_image->width + 3) / 4 * 4;
    for (int y = 0; y < grey.height && !asLoaded; ++y) {
        // The image's rows run from the bottom: at a height of 100 and a region top of 10, the
        // plane's row 0 goes to row 89. Only the region is written, which is all that the library
        // is told to search.
        const int row = m_image->height - 1 - (region.top + y);
        unsigned char* out =
            m_image->bits + static_cast<std::ptrdiff_t>(row) * stride + 3 * region.left;
        const std::size_t first = static_cast<std::size_t>(y) * grey.width;
        const int* greys = grey.values.data() + first;
        if (detect) {
            for (int x = 0; x < grey.width; ++x, out += 3)
                out[0] = out[1] = out[2] = objects[first + static_cast<std::size_t>(x)] ? 255 : 0;
        } else {
            for (int x = 0; x < grey.width; ++x, out += 3)
                out[0] = out[1] = out[2] = static_cast<unsigned char>(greys[x]);
        }
    }
    // A detection has already applied the band, and its image holds only 0 and 255, so the upper
    // half of the greys picks out the white.
    m_band[0] = detect ? kMiddleGrey : band.first;
    m_band[1] = detect ? 255 : band.second;
    return true;
}

std::vector<GRX_BLOB_FIGURES> CAnalysisVision::Figures() const {
    int error = 0;
    // Sized for all labelled objects, dropped ones included, so that an object's place in the list
    // is its label. An error empties the list, and then no label passes.
    std::vector<GRX_BLOB_FIGURES> figures(
        static_cast<std::size_t>(GRX_BlobAnalysisGetFullScaleNumberOfObjects(m_image, &error)));
    GRX_BlobAnalysisGetObjectsFigures(m_image, figures.data(), static_cast<int>(figures.size()),
                                      &error);
    if (error != 0)
        figures.clear();
    return figures;
}

// Gives the labels that pass, in ascending order. Analyse lists its objects from it and Draw calls
// it again, so an index means the same object in both while the region and the settings are those
// of the count.
std::vector<int> CAnalysisVision::PassingLabels(
    const Rect& region, const std::vector<GRX_BLOB_FIGURES>& figures) const {
    int error = 0;
    const auto count = static_cast<int>(figures.size());
    std::vector<bool> dropped(count, false);
    // Touching the edge with one pixel is enough to be dropped, and an object met several times is
    // merely marked again. Numbers outside the list of figures are passed over.
    const auto drop = [&](int x, int y) {
        const int n = GRX_BlobAnalysisGetObjectNumberAtCoordinate(m_image, x, y, &error);
        if (n >= 0 && n < count)
            dropped[n] = true;
    };
    for (int y = region.top; y < region.bottom; ++y) {
        if (m_borders[0])
            drop(region.left, y);
        if (m_borders[1])
            drop(region.right - 1, y);
    }
    for (int x = region.left; x < region.right; ++x) {
        if (m_borders[2])
            drop(x, region.top);
        if (m_borders[3])
            drop(x, region.bottom - 1);
    }
    const float pixel = GRX_GetAreaFromNumberOfPixels(m_image, 1, &error);
    const GRX_FLOAT_PAIR cal = GRX_GetCalibrationCoefficients(m_image, &error);
    const float units = GRX_GetLinearUnitsCoefficient(m_image, &error);
    // With a ratio of 0.5, an object 10 wide and 8 high must cover at least 40 pixels of its box.
    // The extents are rounded as Analyse rounds them, so the test agrees with the figures
    // reported.
    const auto filled = [&](const GRX_BLOB_FIGURES& object, double area) {
        const double width = std::round(object.xAxisProjection / (units * cal.first));
        const double height = std::round(object.yAxisProjection / (units * cal.second));
        return area >= m_ratio * width * height;
    };
    std::vector<int> passing;
    for (int n = 0; n < count; ++n) {
        const GRX_BLOB_FIGURES& object = figures[static_cast<std::size_t>(n)];
        const double area = std::round(object.area / pixel);
        if (!dropped[n] && (!m_limitSize || (m_binMinimum <= area && area <= m_binMaximum)) &&
            (m_ratio <= 0 || filled(object, area)))
            passing.push_back(n);
    }
    return passing;
}

// The pointer reaches into m_objects and holds only until the next count or BlobAnalysisInit
// clears the list. Callers turn null into zeros.
const CAnalysisVision::Object* CAnalysisVision::At(int index) const {
    return index >= 0 && index < BlobAnalysisObjectsFound() ? &m_objects[index] : nullptr;
}

bool CAnalysisVision::BlobAnalysisObjectCentroid(int index, double& x, double& y) const {
    const Object* object = At(index);
    x = object ? object->x : 0;
    y = object ? object->y : 0;
    return object != nullptr;
}

double CAnalysisVision::BlobAnalysisObjectArea(int index) const {
    const Object* object = At(index);
    return object ? object->area : 0;
}

double CAnalysisVision::BlobAnalysisObjectXAxisProjection(int index) const {
    const Object* object = At(index);
    return object ? object->width : 0;
}

double CAnalysisVision::BlobAnalysisObjectYAxisProjection(int index) const {
    const Object* object = At(index);
    return object ? object->height : 0;
}

double CAnalysisVision::BlobAnalysisObjectEquivalentDiameter(int index) const {
    // The diameter of a circle with the same area: 100 pixels give about 11.28. An unknown index
    // has area 0 and so gives 0.
    return std::sqrt(BlobAnalysisObjectArea(index) * 4 / std::numbers::pi);
}

double CAnalysisVision::BlobAnalysisObjectPerimeter(int index) const {
    const Object* object = At(index);
    if (!object)
        return 0;
    // The library still holds the objects of the last count, which listed these.
    int error = 0;
    const float perimeter = GRX_BlobAnalysisGetObjectPerimeter(m_image, object->label, &error);
    return error == 0 ? perimeter * m_perimeterScale : 0;
}

double CAnalysisVision::BlobAnalysisAverageArea() const {
    if (m_objects.empty())
        return 0;
    double sum = 0;
    for (const Object& object : m_objects)
        sum += object.area;
    return sum / static_cast<double>(m_objects.size());
}

double CAnalysisVision::BlobAnalysisMedianArea() const {
    if (m_objects.empty())
        return 0;
    std::vector<double> areas;
    for (const Object& object : m_objects)
        areas.push_back(object.area);
    // For areas 3, 5, 8 and 20 the middle is index 2, which nth_element fills with 8. All values
    // before it are no larger, so the greatest of them, 5, is the other middle one, and the median
    // is 6.5.
    const std::size_t middle = areas.size() / 2;
    std::ranges::nth_element(areas, areas.begin() + static_cast<std::ptrdiff_t>(middle));
    if (areas.size() % 2 == 1)
        return areas[middle];
    const double upper = areas[middle];
    const double lower =
        *std::max_element(areas.begin(), areas.begin() + static_cast<std::ptrdiff_t>(middle));
    return (lower + upper) / 2;
}

double CAnalysisVision::BlobAnalysisAreaPercentage() const {
    // Average times count is the total area: three objects averaging 50 pixels in a region of 100
    // by 100 make 1.5 percent.
    return m_regionArea > 0 ? 100 * BlobAnalysisAverageArea() *
                                  static_cast<double>(m_objects.size()) / m_regionArea
                            : 0;
}

bool CAnalysisVision::BlobAnalysisDrawAll() {
    return Draw(-1);
}

bool CAnalysisVision::BlobAnalysisDrawSingle(int index) {
    // The index is checked first because Draw takes a negative one to mean all objects.
    return At(index) && Draw(index);
}

bool CAnalysisVision::Draw(int only) {
    if (!m_image || m_objects.empty())
        return false;
    // A second drawing starts again from the clean picture, so that drawings replace each other
    // and do not pile up.
    const auto clean =
        m_drawn && &m_picture.GetPicture() == m_drawn.get() ? m_clean : m_picture.Pin();
    // The labels belong to m_image, and a picture of another size set since the count cannot be
    // matched to its pixels.
    if (clean->Width() != m_image->width || clean->Height() != m_image->height)
        return false;
    const Rect region = Region(clean->GetSize());
    std::vector<int> passing = PassingLabels(region, Figures());
    // The objects were listed in the order of the labels that pass.
    if (only >= 0) {
        // The region or the limits may have changed since the count, so that fewer labels pass
        // than there are objects listed.
        if (only >= static_cast<int>(passing.size()))
            return false;
        passing = {passing[static_cast<std::size_t>(only)]};
    }
    // The outline pixels are those that the tool paints in its line colour, the others of an
    // object in its fill colour.
    m_image->line.color = kOutline;
    m_image->fillColor = kInside;
    const int stride = (3 * m_image->width + 3) / 4 * 4, step = clean->Bits() / 8;
    // Objects share no pixel, so that they are drawn apart, a share of them on each core.
    const auto count = static_cast<int>(passing.size());
    const int bands = std::min(count, 4 * BandThreads());
    // One char for each band, because bands write at the same time. The packed bits of a
    // vector<bool> share bytes, and writing them from several threads would be a data race.
    std::vector<char> failed(static_cast<std::size_t>(bands), 0);
    if (LiesAsImage(*clean) && region == m_counted) {
        // Every pixel of the objects lies in the region: the tool paints them where they are
        // shown, each band of rows taken from the clean picture just before.
        Picture drawn = Blank(*clean);
        const PixelsElsewhere where{*m_image, drawn.Bytes().data()};
        // A single call paints all the objects, so one entry is enough to tell Shown whether it
        // failed.
        failed.assign(1, GRX_BlobAnalysisDrawObjectsOver(m_image, m_image, passing.data(), count,
                                                         clean->Bytes().data()) != 0);
        return Shown(clean, std::move(drawn), failed);
    }
    Picture drawn = Unpainted(*clean);
    // Otherwise each object's runs are carried over from the tool's image, its rows bottom first.
    // Only pixels just painted are carried over: after a count of the picture where it lies, the
    // rest are an older picture's.
    ForEachBand(bands, [&](int band) {
        const BandRows these = RowsOfBand(count, bands, band);
        std::vector<GRX_RUN> runs;
        int error = 0;
        for (int at = these.first; at < these.end; ++at) {
            const int n = passing[static_cast<std::size_t>(at)];
            if (GRX_BlobAnalysisDrawObject(m_image, n) != 0) {
                failed[static_cast<std::size_t>(band)] = 1;
                // Ends this band only; the others run on, and Shown discards the whole drawing
                // once one has failed.
                return;
            }
            // The first call, with room for 0 runs, asks how many there are; the second fills the
            // list. The error is tested after both.
            runs.resize(static_cast<std::size_t>(
                GRX_BlobAnalysisGetObjectRuns(m_image, n, runs.data(), 0, &error)));
            GRX_BlobAnalysisGetObjectRuns(m_image, n, runs.data(), static_cast<int>(runs.size()),
                                          &error);
            if (error != 0) {
                failed[static_cast<std::size_t>(band)] = 1;
                return;
            }
            // The region may have moved since the count: only what lies in it now is drawn.
            for (const GRX_RUN& run : runs) {
                // Both ends of a run belong to it, while the region's right side does not: a run
                // from 5 to 20 in a region from 10 to 15 is cut to 10 to 14.
                const int first = std::max(run.first, region.left),
                          last = std::min(run.last, region.right - 1);
                if (run.y < region.top || run.y >= region.bottom || first > last)
                    continue;
                const unsigned char* in =
                    m_image->bits +
                    static_cast<std::ptrdiff_t>(m_image->height - 1 - run.y) * stride;
                std::uint8_t* out = drawn.Row(run.y).data();
                if (step == 3) {
                    std::copy(in + 3 * first, in + 3 * (last + 1), out + 3 * first);
                    continue;
                }
                // The image's bytes lie blue, green, red and are turned round here for a colour
                // given as red, green, blue.
                for (int x = first; x <= last; ++x)
                    drawn.SetColor(x, run.y, {in[3 * x + 2], in[3 * x + 1], in[3 * x]});
            }
        }
    });
    return Shown(clean, std::move(drawn), failed);
}

bool CAnalysisVision::Shown(const std::shared_ptr<const Picture>& clean, Picture drawn,
                            const std::vector<char>& failed) {
    // On failure nothing has been changed yet, so the picture shown and the pair of clean and
    // drawn stay as they were.
    if (std::ranges::find(failed, 1) != failed.end())
        return false;
    m_clean = clean;
    m_picture.SetPicture(std::move(drawn));
    // Pinned only after it is set, so that m_drawn is the very picture now shown; the address
    // tests in Source, Draw and BlobAnalysisRestoreImage rest on that.
    m_drawn = m_picture.Pin();
    return true;
}

}  // namespace kep
