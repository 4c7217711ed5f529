/*
 * Converts between images and color JPEG data with libjpeg, one scanline at a time, with the whole
 * file in memory. JPEG starts at the top row and an image at the bottom one, so both directions
 * pick rows through the same helper. A codec error leaves as an exception, and a scope guard frees
 * the codec's memory on the way out.
 */
#include <cstdio>
#include <cstdlib>
// The codec's header needs <cstdio> before it.
#include <jpeglib.h>

#include "grx/files/file_bytes.h"
#include "platform/scope_exit.h"

using namespace kep;
using namespace kep::grx;

namespace {

/// Turns the codec's errors into `kCode`, and its warnings too: it would fill in the missing part
/// of a cut file and go on.
template <GRX_ERROR kCode>
jpeg_error_mgr FailingWith() {
    jpeg_error_mgr errors{};
    jpeg_std_error(&errors);
    // libjpeg requires that this handler does not return, hence the throw. `kCode` is a template
    // parameter because a lambda with a capture would not convert to the C function pointer.
    errors.error_exit = [](j_common_ptr) { throw Failure{kCode}; };
    // Warnings have level -1; trace messages start at 0 and pass without effect.
    errors.emit_message = [](j_common_ptr, int level) { Require(level >= 0, kCode); };
    return errors;
}

// Points at `blue` because it is the first byte of a pixel, which matches JCS_EXT_BGR.
JSAMPROW RowFromTop(const GRX_IMAGE& image, JDIMENSION row) {
    return &Row(image, image.height - 1 - static_cast<int>(row)).front().blue;
}

OwnedImage ReadJpeg(const char* name) {
    const FileReader file{name, GRX_CANNOT_READ};
    // The codec keeps a pointer to this, so it is declared first and outlives the guard's cleanup.
    jpeg_error_mgr errors = FailingWith<GRX_CANNOT_READ>();
    jpeg_decompress_struct jpeg{.err = &errors};
    jpeg_create_decompress(&jpeg);
    const ScopeExit release{[&] { jpeg_destroy_decompress(&jpeg); }};
    jpeg_mem_src(&jpeg, file.All().data(), file.All().size());
    jpeg_read_header(&jpeg, TRUE);
    Require(jpeg.num_components == 3, GRX_JPEG_NOT_COLOR);

    OwnedImage image =
        NewImage(static_cast<int>(jpeg.image_width), static_cast<int>(jpeg.image_height));
    // Must stand between reading the header, which sets a default, and the start, which acts on
    // it.
    jpeg.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&jpeg);
    while (jpeg.output_scanline < jpeg.output_height) {
        JSAMPROW row = RowFromTop(*image, jpeg.output_scanline);
        jpeg_read_scanlines(&jpeg, &row, 1);
    }
    return image;
}

void WriteJpeg(const GRX_IMAGE& image, const char* name, int quality) {
    Require(quality >= 0 && quality <= 100, GRX_OUT_OF_RANGE);
    jpeg_error_mgr errors = FailingWith<GRX_CANNOT_WRITE>();
    jpeg_compress_struct jpeg{.err = &errors};
    jpeg_create_compress(&jpeg);
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    const ScopeExit release{[&] {
        jpeg_destroy_compress(&jpeg);
        std::free(bytes);
    }};
    jpeg_mem_dest(&jpeg, &bytes, &size);
    jpeg.image_width = image.width;
    jpeg.image_height = image.height;
    jpeg.input_components = 3;
    jpeg.in_color_space = JCS_EXT_BGR;
    // Derives its settings from `in_color_space`, so that comes before; the quality comes after,
    // or the defaults would replace it.
    jpeg_set_defaults(&jpeg);
    jpeg_set_quality(&jpeg, quality, TRUE);
    jpeg_start_compress(&jpeg, TRUE);
    while (jpeg.next_scanline < jpeg.image_height) {
        JSAMPROW row = RowFromTop(image, jpeg.next_scanline);
        jpeg_write_scanlines(&jpeg, &row, 1);
    }
    // Only now do `bytes` and `size` describe the complete stream. Saving afterwards means that a
    // codec failure touches no file.
    jpeg_finish_compress(&jpeg);
    Require(name && SaveFile(name, {bytes, size}), GRX_CANNOT_WRITE);
}

}  // namespace

GRX_IMAGE* GRX_ReadJPEGImageFile(const char* file, int* error) {
    return Answer(error, [&] { return ReadJpeg(file).release(); });
}

int GRX_WriteJPEGImageFile(GRX_IMAGE* image, const char* file, int quality) {
    return Run([&] { WriteJpeg(Image(image), file, quality); });
}
