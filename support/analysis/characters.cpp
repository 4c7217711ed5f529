/*
 * Reads a line of characters from the searches' picture with a character library that the analysis
 * object owns. `OCRInit` obtains the library, either loaded from disk or taught from drawn
 * characters, and `OCRProcess` refuses to run without it. A reading refills `m_search` and uses
 * `m_searchRegion`, both shared with the pattern searches. `OCRClose` frees the library.
 */
#include <filesystem>
#include <memory>
#include <string>

#include "grx/grx.h"
#include "platform/files/installation.h"
#include "support/analysis/analysis_vision.h"

namespace kep {
namespace {

constexpr char kTaught[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

struct ImageDeleter {
    void operator()(GRX_IMAGE* image) const { GRX_DestroyImageBuffer(image); }
};
using OwnedImage = std::unique_ptr<GRX_IMAGE, ImageDeleter>;

/// Each character drawn alone, read as the reading reads, and taught by what it read.
GRX_OCR_LIBRARY* DefaultLibrary(int& error) {
    GRX_OCR_LIBRARY* library = GRX_OCRCreateNewCharacterLibrary(&error);
    if (!library)
        return nullptr;
    // The view ends before the terminating null, which looping over the array itself would also
    // teach: 36 characters, not 37.
    for (const char code : std::string_view{kTaught}) {
        const OwnedImage image{GRX_CreateImageBuffer(60, 60, &error)};
        const char text[2] = {code, 0};
        if (!image || GRX_WhiteOutImage(image.get()) != 0 ||
            (error = GRX_DrawingSetFont(
                 image.get(), {.font = {.height = 32, .faceName = "DejaVu Sans Mono"}})) != 0 ||
            (error = GRX_DrawText(image.get(), 14, 50, text)) != 0 ||
            (error = GRX_OCRCreateStructure(image.get())) != 0 ||
            (error = GRX_OCRParse(image.get())) != 0 ||
            GRX_OCRGetNumChars(image.get(), &error) != 1)
            break;
        const OwnedImage picture{GRX_OCRGetCharImage(image.get(), 0, nullptr, nullptr, &error)};
        if (!picture ||
            GRX_OCRAddCharacterToCharacterLibrary(library, code, picture.get(), &error) < 0)
            break;
    }
    // Every `break` above leaves the library short, so this one count catches them all; 35 of 36
    // characters is a failure.
    if (GRX_OCRGetNumCharactersInCharacterLibrary(library, &error) ==
        static_cast<int>(std::string_view{kTaught}.size()))
        return library;
    // Some exits set no error, such as a drawing that parses as two characters, yet the caller
    // needs a code with the null result.
    if (error == 0)
        error = GRX_CANNOT_READ;
    GRX_OCRDestroyCharacterLibrary(library);
    return nullptr;
}

}  // namespace

GRX_OCR_LIBRARY* CAnalysisVision::ReadCharacterLibrary(const std::string& base, int& error) {
    error = 0;
    if (!GRX_IsLibraryInitialized())
        GRX_Initialize();
    std::error_code failed;
    // With the error code argument a failed lookup does not throw but counts as no file, which
    // leads to the default. An index that exists but does not load gives no default.
    if (std::filesystem::exists(base + ".OCL", failed))
        return GRX_OCRLoadCharacterLibraryFromFile(base.c_str(), &error);
    return DefaultLibrary(error);
}

bool CAnalysisVision::OCRInit(int /*mode*/) {
    // Frees the library of an earlier call, which the assignment below would otherwise leak.
    OCRClose();
    int error = 0;
    m_characters = ReadCharacterLibrary(
        (Installation::Current().SettingsFolder() / "Characters").string(), error);
    return m_characters != nullptr;
}

bool CAnalysisVision::OCRProcess(int /*mode*/, int, double, std::string& text) {
    // Cleared before the first check, so that every false return leaves the text empty.
    text.clear();
    if (!m_characters || !LeadCopyToGRXImage())
        return false;
    GRX_IMAGE* image = m_search;
    if (!image->ocr && GRX_OCRCreateStructure(image) != 0)
        return false;
    // A region without width means the whole picture, so a region set for an earlier reading must
    // be cleared from the image.
    if (m_searchRegion.left == m_searchRegion.right)
        GRX_OCRClearROI(image);
    else if (GRX_OCRSetROI(image, m_searchRegion.left, m_searchRegion.top, m_searchRegion.right,
                           m_searchRegion.bottom) != 0)
        return false;
    // Not split by width: beside a dash or a dot every capital would look like two.
    if (GRX_OCRSetParams(image, GRX_DECIDE_POLARITY, 0.55F, 0, 2.1F, 0, 0.9F, 1) != 0 ||
        GRX_OCRCarryOutCalculations(image, m_characters) != 0)
        return false;
    int error = 0;
    const int count = GRX_OCRGetNumChars(image, &error);
    if (count <= 0)
        return false;
    // One byte more than the characters, for a terminating null: 5 characters take 6 bytes, and
    // the resize below drops the last.
    std::string read(static_cast<std::size_t>(count) + 1, '\0');
    if (GRX_OCRGetResultsString(read.data(), image, m_characters) != 0)
        return false;
    read.resize(static_cast<std::size_t>(count));
    text = read;
    return true;
}

void CAnalysisVision::OCRClose() {
    if (m_characters)
        GRX_OCRDestroyCharacterLibrary(m_characters);
    // Lets a second close do nothing and makes `OCRProcess` return false until the next `OCRInit`.
    m_characters = nullptr;
}

}  // namespace kep
