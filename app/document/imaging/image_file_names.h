// The names that a quick save gives its pictures, so that a series of parts leaves a series of
// files that sort in the order they were taken.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace kep {

struct ImageNaming {
    enum class Scheme { Counter = 0, Date = 1, LineCount = 2 };

    std::filesystem::path folder;
    std::string prefix;
    Scheme scheme = Scheme::Counter;
    /// 0 JPEG, 1 TIFF, anything else a bitmap.
    int fileType = 0;
    /// Month, day and four-digit year, each of the first two with at least two digits.
    std::string date;
    /// Of the part program.
    int lineCount = 0;
};

/// 5 March 2008 is "03052008".
std::string DateDigits(int year, int month, int day);
/// The `n`th name that the naming tries, from 1.
std::filesystem::path CandidateImageName(const ImageNaming& naming, int n);
/// The first candidate that names no file, with its number; none among the first 10,000.
struct FreeImageName {
    std::filesystem::path path;
    int number = 0;
};
std::optional<FreeImageName> NextFreeImageName(const ImageNaming& naming);
/// The last candidate tried, for the message that no name was free.
std::filesystem::path LastImageNameTried(const ImageNaming& naming);
/// How the information file names the picture.
std::string ImageInfoName(const std::string& prefix, int number);

}  // namespace kep
