// Pictures: those that the operator opens, the device bitmaps, and the analysis library's own.
#include <string>

#include "devbase/vision/dib.h"
#include "fuzz/entries/families.h"
#include "fuzz/entries/machine.h"
#include "grx/api/images.h"
#include "support/picture/picture_file.h"

namespace kep::fuzz {
namespace {

// The answer is judged by the returned pointer alone; the error code is not looked at. A returned
// image is the caller's to destroy.
void ReadAnalysisPicture(GRX_IMAGE* (*read)(const char*, int*), Input input) {
    const std::string file = AsFile(input, "picture").string();
    int error = 0;
    if (GRX_IMAGE* image = read(file.c_str(), &error))
        GRX_DestroyImageBuffer(image);
}

}  // namespace

// The case numbers are the leading bytes of make_seeds' picture seeds, 0 to 4, so a case that
// moves must move there too.
void ReadPictures(Input input) {
    const auto [reader, rest] = Choose(input, 5);
    switch (reader) {
    case 0: DecodePicture(rest); break;
    case 1: {
        CDib dib;
        dib.Read(rest);
        break;
    }
    case 2: ReadAnalysisPicture(GRX_ReadWindowsBitmapFile, rest); break;
    case 3: ReadAnalysisPicture(GRX_ReadJPEGImageFile, rest); break;
    default: ReadAnalysisPicture(GRX_ReadTIFFImageFile, rest); break;
    }
}

}  // namespace kep::fuzz
