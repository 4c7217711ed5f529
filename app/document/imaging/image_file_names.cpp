/*
 * Builds the file names for quick-saved pictures and looks for one that is not taken.
 * CandidateImageName turns a number into a path by the naming's scheme, and NextFreeImageName
 * walks those numbers from 1 until a path does not exist. LastImageNameTried shares the walk's
 * limit, so it gives the name at which a failed search ended.
 */
#include "app/document/imaging/image_file_names.h"

#include <algorithm>

#include <fmt/printf.h>

namespace kep {
namespace {

constexpr int kMostCandidates = 10000;
/// A four-digit field lies within this many characters of the end of the name.
constexpr std::size_t kPaddedTail = 9;

const char* Extension(int fileType) {
    switch (fileType) {
    case 0: return ".jpg";
    case 1: return ".tif";
    default: return ".bmp";
    }
}

/// "%4d" leaves spaces before a short number; they become zeros.
std::string ZeroPadded(std::string name) {
    // Only the tail is rewritten, so spaces further forward in a prefix survive: "My part" with 7
    // goes from "My part   7.jpg" to "My part0007.jpg".
    const std::size_t from = name.size() > kPaddedTail ? name.size() - kPaddedTail : 0;
    std::replace(name.begin() + static_cast<std::ptrdiff_t>(from), name.end(), ' ', '0');
    return name;
}

}  // namespace

std::string DateDigits(int year, int month, int day) {
    return fmt::sprintf("%02d%02d%d", month, day, year);
}

std::filesystem::path CandidateImageName(const ImageNaming& naming, int n) {
    const char* extension = Extension(naming.fileType);
    std::string name;
    switch (naming.scheme) {
    case ImageNaming::Scheme::Counter:
        name = ZeroPadded(fmt::sprintf("%s%4d%s", naming.prefix, n, extension));
        break;
    case ImageNaming::Scheme::Date:
        // The first picture of a date bears no number, so the count starts one behind `n`: prefix
        // "P", date "03052008" and n = 2 give "P030520080001.jpg".
        name = n == 1 ? fmt::sprintf("%s%s%s", naming.prefix, naming.date, extension)
                      : ZeroPadded(fmt::sprintf("%s%s%4d%s", naming.prefix, naming.date, n - 1,
                                                extension));
        break;
    default:
        name = n == 1 ? fmt::sprintf("%s%4d%s", naming.prefix, naming.lineCount, extension)
                      : fmt::sprintf("%s%4d_%d%s", naming.prefix, naming.lineCount, n, extension);
        name = ZeroPadded(std::move(name));
        break;
    }
    return naming.folder / name;
}

// Each call starts again at 1, so a gap is filled first: with numbers 1 and 3 on disk it returns
// 2. Nothing is created here, so the name is not reserved.
std::optional<FreeImageName> NextFreeImageName(const ImageNaming& naming) {
    for (int n = 1; n <= kMostCandidates; ++n) {
        std::filesystem::path candidate = CandidateImageName(naming, n);
        std::error_code error;
        // With the error code a failed lookup yields false instead of throwing, and the search
        // ends at that candidate.
        if (!std::filesystem::exists(candidate, error))
            return FreeImageName{std::move(candidate), n};
    }
    return std::nullopt;
}

std::filesystem::path LastImageNameTried(const ImageNaming& naming) {
    // Four is a minimum width, so the Counter scheme ends in five digits here, as in "P10000.jpg".
    return CandidateImageName(naming, kMostCandidates);
}

std::string ImageInfoName(const std::string& prefix, int number) {
    std::string name = fmt::sprintf("%s%4d", prefix, number);
    std::replace(name.begin(), name.end(), ' ', '0');
    return name;
}

}  // namespace kep
