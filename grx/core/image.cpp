/*
 * Makes, copies, fills and frees images, and gives the library its checked access to them. A
 * GRX_IMAGE is a plain record that holds its pixel block and tool states through raw pointers, so
 * inside the library a new one travels as an OwnedImage, whose deleter takes care of all its
 * parts. The exports that create an image release it to the caller, who ends its life with
 * GRX_DestroyImageBuffer. Whole copies go through Duplicate, copies of the pixels alone through
 * CopyImagePixels.
 */
#include "grx/core/image.h"

#include <cmath>
#include <utility>

#include "grx/core/tool.h"
#include "platform/bytes.h"

namespace kep::grx {
namespace {

// Duplicate and ImageDeleter both walk this list, so a tool state missing from it would be neither
// copied nor released.
constexpr GRX_TOOL_STATE* GRX_IMAGE::*kSlots[] = {
    &GRX_IMAGE::blobAnalysis, &GRX_IMAGE::measurement, &GRX_IMAGE::ngc,         &GRX_IMAGE::fb,
    &GRX_IMAGE::ocr,          &GRX_IMAGE::autoFocus,   &GRX_IMAGE::rtAlignment,
};

/// Everything but the coordinate-system flag.
OwnedImage Duplicate(const GRX_IMAGE& source) {
    // Owned from the start, so a Clone that throws midway takes the half-made copy with it.
    OwnedImage copy = ClonePixels(source);
    for (const auto slot : kSlots) {
        if (source.*slot)
            (*copy).*slot = (source.*slot)->Clone().release();
    }
    copy->calibrationX = source.calibrationX;
    copy->calibrationY = source.calibrationY;
    copy->linearUnits = source.linearUnits;
    copy->line = source.line;
    copy->fillColor = source.fillColor;
    copy->text = source.text;
    copy->plusMarkerSize = source.plusMarkerSize;
    return copy;
}

}  // namespace

void ImageDeleter::operator()(GRX_IMAGE* image) const {
    // Held until the end of the scope, because the slots cleared below lie in the record.
    const std::unique_ptr<GRX_IMAGE> record{image};
    const std::unique_ptr<Bytes> bitmap{static_cast<Bytes*>(image->bitmap)};
    for (const auto slot : kSlots)
        ReplaceState(image->*slot, nullptr);
}

OwnedImage NewImageOfAnySize(int width, int height) {
    // Must come before the size of the block is worked out. For 5 by 3 pixels the stride is 16 and
    // the block 48 bytes.
    Require(Picture::IsValidSize({width, height}), GRX_NO_MEMORY);
    auto bitmap = std::make_unique<Bytes>(Stride(width) * height);
    // Fields left out here start as zero or null: no tool states, black colours, metres, and y
    // counted from the bottom.
    auto record = std::make_unique<GRX_IMAGE>(GRX_IMAGE{
        .width = width,
        .height = height,
        .bits = bitmap->data(),
        .calibrationX = 1,
        .calibrationY = 1,
        .line = {.width = 1},
        .text = {.font = {.height = 16, .width = 7, .weight = 700, .faceName = "System"}},
        .plusMarkerSize = 10,
    });
    // The record takes over the block only once it exists itself; until then `bitmap` would free
    // it on a throw.
    record->bitmap = bitmap.release();
    return OwnedImage{record.release()};
}

OwnedImage NewImage(int width, int height, GRX_ERROR tooSmall) {
    Require(width >= kLeastSide && height >= kLeastSide, tooSmall);
    return NewImageOfAnySize(width, height);
}

OwnedImage ClonePixels(const GRX_IMAGE& source) {
    OwnedImage copy = NewImageOfAnySize(source.width, source.height);
    CopyImagePixels(*copy, source);
    return copy;
}

void CopyImagePixels(GRX_IMAGE& destination, const GRX_IMAGE& source) {
    RequireSameSize(destination, source);
    // std::ranges::copy must not write to the start of the range it reads, and an image copied to
    // itself needs no work.
    if (&destination != &source)
        std::ranges::copy(AllBytes(source), destination.bits);
}

void Fill(GRX_IMAGE& image, GRX_COLORREF color) {
    for (int y = 0; y < image.height; ++y)
        std::ranges::fill(Row(image, y), ToPixel(ToColor(color)));
}

GRX_IMAGE& Image(GRX_IMAGE* image) {
    Require(image && image->bits, GRX_NULL_POINTER);
    return *image;
}

void RequireSameSize(const GRX_IMAGE& a, const GRX_IMAGE& b) {
    Require(a.width == b.width && a.height == b.height, GRX_SIZES_DIFFER);
}

PictureView View(const GRX_IMAGE& image) {
    // Made signed before it is negated, as std::size_t would wrap. The view starts at the top row,
    // which is last in memory, and steps back: for 5 by 3 pixels, from byte 32 by -16.
    const auto stride = static_cast<std::ptrdiff_t>(Stride(image.width));
    return {image.bits + stride * (image.height - 1), -stride, {image.width, image.height}};
}

Pixel Bilinear(const GRX_IMAGE& image, double x, double y) {
    const int left = Truncate(x);
    // At a whole x this equals `left`, so the last column can be asked for without reading past
    // it. The upper row follows the same rule.
    const int right = Truncate(std::ceil(x));
    const auto lower = Row(image, Truncate(y));
    const auto upper = Row(image, Truncate(std::ceil(y)));
    Pixel blend{};
    for (const auto byte : kPixelBytes) {
        const auto along = [&](std::span<Pixel> row) {
            return std::lerp(row[left].*byte, row[right].*byte, x - left);
        };
        // With 10 and 20 in the lower row, 20 and 40 in the upper, x = 2.25 and y = 0.5, the rows
        // give 12.5 and 25, and the blend is 18.75 before ToByte.
        blend.*byte = ToByte(std::lerp(along(lower), along(upper), y - std::floor(y)));
    }
    return blend;
}

}  // namespace kep::grx

using namespace kep::grx;

GRX_IMAGE* GRX_CreateImageBuffer(int width, int height, int* error) {
    return Answer(error, [&] { return NewImage(width, height).release(); });
}

/// Unlike the other exports, a success leaves the caller's error variable as it was.
GRX_IMAGE* GRX_DuplicateImageBuffer(GRX_IMAGE* image, int* error) {
    GRX_IMAGE* copy = nullptr;
    if (const int code = Run([&] { copy = Duplicate(Image(image)).release(); }); code != GRX_OK)
        Report(error, code);
    return copy;
}

int GRX_CopyImageBuffer(GRX_IMAGE* destination, GRX_IMAGE* source) {
    return Run([&] {
        GRX_IMAGE& target = Image(destination);
        const OwnedImage copy = Duplicate(Image(source));
        copy->coordinateSystem = target.coordinateSystem;
        // Whatever can fail is done by now, so a failure leaves the destination as it was. The
        // record stays at its address but takes on new pixels and the source's size, so a `bits`
        // pointer read earlier is stale. The former contents are freed with `copy`.
        std::swap(target, *copy);
    });
}

int GRX_CopyImage(GRX_IMAGE* destination, GRX_IMAGE* source) {
    return Run([&] { CopyImagePixels(Image(destination), Image(source)); });
}

int GRX_DestroyImageBuffer(GRX_IMAGE* image) {
    return Run([&] { ImageDeleter{}(&Image(image)); });
}

int GRX_GetImageWidth(GRX_IMAGE* image, int* error) {
    return Answer(error, [&] { return Image(image).width; });
}

int GRX_GetImageHeight(GRX_IMAGE* image, int* error) {
    return Answer(error, [&] { return Image(image).height; });
}

int GRX_SetImageCoordinateSystemFlag(GRX_IMAGE* image, int flag) {
    return Run([&] {
        GRX_IMAGE& target = Image(image);
        Require(flag == 0 || flag == 1, GRX_OUT_OF_RANGE);
        // The pixels stay where they are; the flag changes how ConvertY reads a y. With a height
        // of 100 and flag 1, y = 0 means row 99.
        target.coordinateSystem = flag;
    });
}

int GRX_GetImageCoordinateSystemFlag(GRX_IMAGE* image, int* error) {
    return Answer(error, [&] { return Image(image).coordinateSystem; });
}
