/*
 * Applies single operations and whole chains to pictures by laying an OpenCV matrix over the pixel
 * bytes. ApplyProcess and Run both work on a copy and move it into the caller's picture at the
 * end, so a refusal halfway changes nothing. A chain grows only through Insert, which keeps it
 * within its capacity. CaptureChains hands out the one shared set.
 */
#include "support/picture/processing.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace kep {
namespace {

/// Over the picture's own bytes; the rows lie bottom first, which no operation here minds.
cv::Mat Pixels(Picture& picture) {
    // The matrix owns no memory, so the picture must outlive it and keep its buffer. No row step
    // is given, so OpenCV takes the rows to follow one another without gaps.
    return {picture.Height(), picture.Width(), picture.Bits() == 24 ? CV_8UC3 : CV_8UC1,
            picture.Bytes().data()};
}

// Works out the map once for each of the 256 byte values, then replaces all bytes through the
// table. The cast rounds and clamps to 0 to 255, and the one-channel table serves every channel
// alike. `map` is a plain function pointer, so its parameter comes in as `value` rather than by
// capture.
void Lookup(cv::Mat& pixels, double (*map)(double byte, double value), double value) {
    cv::Mat table(1, 256, CV_8U);
    for (int byte = 0; byte < 256; ++byte)
        table.at<std::uint8_t>(byte) = cv::saturate_cast<std::uint8_t>(map(byte, value));
    cv::LUT(pixels, table, pixels);
}

/// Hue in degrees and saturation as a fraction, through a floating-point conversion so that small
/// turns are not lost to rounding.
void ChangeColour(cv::Mat& pixels, double hueDegrees, double saturationFactor) {
    cv::Mat hsv;
    // In floating point OpenCV expects colours from 0 to 1 and gives hue as 0 to 360 and
    // saturation as 0 to 1.
    pixels.convertTo(hsv, CV_32FC3, 1.0 / 255);
    cv::cvtColor(hsv, hsv, cv::COLOR_BGR2HSV);
    hsv.forEach<cv::Vec3f>([&](cv::Vec3f& pixel, const int*) {
        // fmod keeps the sign of its first argument, hence the second round: hue 10 turned by -30
        // gives -20, then 340.
        pixel[0] = static_cast<float>(std::fmod(std::fmod(pixel[0] + hueDegrees, 360) + 360, 360));
        pixel[1] = static_cast<float>(std::clamp(pixel[1] * saturationFactor, 0.0, 1.0));
    });
    cv::cvtColor(hsv, hsv, cv::COLOR_HSV2BGR);
    hsv.convertTo(pixels, CV_8UC3, 255);
}

// False only for a percentage out of range: from 50 on, the two ends would leave nothing between
// them.
bool StretchHistogram(cv::Mat& pixels, double percent) {
    if (percent < 0 || percent >= 50)
        return false;
    std::array<std::int64_t, 256> counts{};
    // One row of single bytes: the channels of a colour picture share one histogram and are
    // stretched by the same range.
    const cv::Mat bytes = pixels.reshape(1, 1);
    for (int i = 0; i < bytes.cols; ++i)
        ++counts[bytes.at<std::uint8_t>(i)];
    // With 1000 bytes and 1 percent, `left` is 10, and `low` stops at the first value by which
    // more than 10 bytes have been seen. With 0 percent it stops at the darkest value present.
    const auto left = static_cast<std::int64_t>(std::floor(bytes.cols * percent / 100));
    int low = 0;
    for (std::int64_t seen = counts[0]; low < 255 && seen <= left; seen += counts[++low]) {
    }
    int high = 255;
    for (std::int64_t seen = counts[255]; high > 0 && seen <= left; seen += counts[--high]) {
    }
    // A picture of a single value has no range to stretch, and the scale would divide by zero; it
    // is kept and counts as done.
    if (high <= low)
        return true;
    // With low 50 and high 200 the scale is 1.7 and the offset -85, so 50 becomes 0 and 200
    // becomes 255.
    const double scale = 255.0 / (high - low);
    pixels.convertTo(pixels, -1, scale, -low * scale);
    return true;
}

/// The odd side of a square window, or 0 for one wider than twice the picture's larger side: such a
/// window reaches past every edge and only makes the work unbounded.
int OddWindow(double value, const Picture& picture) {
    const int widest = 2 * std::max(picture.Width(), picture.Height()) + 1;
    // Compared before the cast, since converting a double too large for int is undefined. For 640
    // x 480 `widest` is 1281: 1281.5 is cut to 1281, 1282 is refused, and 4 becomes 5.
    if (value >= widest + 1)
        return 0;
    const int side = value < 1 ? 1 : static_cast<int>(value);
    return std::min(side % 2 == 0 ? side + 1 : side, widest);
}

}  // namespace

// Gamma at 100 gives exponent 1 and keeps the picture. Of the kinds that start at 0, only
// Histo-Contrast still changes it.
double DefaultProcessValue(ProcessKind kind) {
    switch (kind) {
    case ProcessKind::GammaCorrect: return 100;
    case ProcessKind::Average:
    case ProcessKind::Median: return 3;
    case ProcessKind::Posterize: return 8;
    case ProcessKind::Sharpen: return 100;
    default: return 0;
    }
}

bool ApplyProcess(Picture& picture, ProcessKind kind, double value) {
    // NaN would slip through the range checks below, as every comparison with it is false.
    if (picture.IsEmpty() || (picture.Bits() != 8 && picture.Bits() != 24) || !std::isfinite(value))
        return false;
    Picture result = picture;
    // The operations must write back the same size and type; otherwise OpenCV would allocate
    // another buffer and `result` would stay as it was.
    cv::Mat pixels = Pixels(result);
    const bool colour = picture.Bits() == 24;
    switch (kind) {
    case ProcessKind::Brightness: pixels.convertTo(pixels, -1, 1, value); break;
    case ProcessKind::Contrast: {
        // Below -100 the gain would turn negative and invert the picture.
        if (value < -100)
            return false;
        const double gain = 1 + value / 100;
        // The offset holds 128 in place: at 50 the gain is 1.5 and the offset -64, so 128 stays
        // and 200 becomes 236.
        pixels.convertTo(pixels, -1, gain, 128 * (1 - gain));
        break;
    }
    case ProcessKind::Hue:
        if (colour)
            ChangeColour(pixels, value, 1);
        break;
    case ProcessKind::Saturation:
        if (value < -100)
            return false;
        if (colour)
            ChangeColour(pixels, 0, 1 + value / 100);
        break;
    case ProcessKind::GammaCorrect:
        // Gamma 200 gives exponent 0.5, which lifts byte 64 to 128; at 0 the exponent would divide
        // by zero.
        if (value <= 0)
            return false;
        Lookup(
            pixels,
            [](double byte, double gamma) { return 255 * std::pow(byte / 255, 100 / gamma); },
            value);
        break;
    case ProcessKind::HistoContrast:
        if (!StretchHistogram(pixels, value))
            return false;
        break;
    case ProcessKind::Average:
    case ProcessKind::Median: {
        const int side = OddWindow(value, picture);
        if (side == 0)
            return false;
        if (side > 1 && kind == ProcessKind::Average)
            cv::blur(pixels, pixels, {side, side}, {-1, -1}, cv::BORDER_REPLICATE);
        else if (side > 1)
            cv::medianBlur(pixels.clone(), pixels, side);
        break;
    }
    case ProcessKind::Posterize:
        // A single level would make n - 1 zero in the map.
        if (value < 2 || value > 256)
            return false;
        Lookup(
            pixels,
            [](double byte, double levels) {
                // A fraction is cut off. With 4 levels, byte 100 falls in step 1 and becomes 85,
                // and 255 falls in step 3 and stays 255.
                const int n = static_cast<int>(levels);
                return std::floor(byte * n / 256) * 255 / (n - 1);
            },
            value);
        break;
    case ProcessKind::Sharpen: {
        cv::Mat blurred;
        // Blurred into a matrix of its own, because the sum below still needs the original: 150
        // with an average of 130 becomes 170 at 100 percent.
        cv::blur(pixels, blurred, {3, 3}, {-1, -1}, cv::BORDER_REPLICATE);
        const double amount = value / 100;
        cv::addWeighted(pixels, 1 + amount, blurred, -amount, 0, pixels);
        break;
    }
    default: return false;
    }
    picture = std::move(result);
    return true;
}

bool CProcess::Insert(int index, ProcessEntry entry) {
    // An index equal to the count is allowed and appends, which is how Add works.
    if (IsFull() || index < 0 || index > GetCount())
        return false;
    m_entries.insert(m_entries.begin() + index, entry);
    return true;
}

bool CProcess::Remove(int index) {
    if (index < 0 || index >= GetCount())
        return false;
    m_entries.erase(m_entries.begin() + index);
    return true;
}

// An empty chain succeeds and changes nothing, even for a picture that ApplyProcess would refuse.
bool CProcess::Run(Picture& picture) const {
    Picture result = picture;
    for (const ProcessEntry& entry : m_entries)
        if (!ApplyProcess(result, entry.kind, entry.value))
            return false;
    picture = std::move(result);
    return true;
}

ProcessChains::ProcessChains() {
    // Entry n of chain 0 is the operation numbered n, so the kinds must stay numbered without gaps
    // from 0.
    for (int kind = 0; kind < kProcessKinds; ++kind) {
        const auto each = static_cast<ProcessKind>(kind);
        m_chains[0].Add({each, DefaultProcessValue(each)});
    }
}

void ProcessChains::SetCurrent(int number) {
    // Keeps m_current an index that Get accepts.
    if (number >= 0 && number <= kLast)
        m_current = number;
}

ProcessChains& CaptureChains() {
    // Built on the first call and kept until the program ends, so references to it stay valid
    // between calls.
    static ProcessChains chains;
    return chains;
}

}  // namespace kep
