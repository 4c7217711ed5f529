// The files in the result folder: which of them the settings ask for, and what they are called.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kep {

class CEngine;
struct CONTROL_STRUCT;

/// Any other stored value writes no measurements.
enum class DataFileKind { Text = 0, Worksheet = 1 };

/// The result format in which a text program has a run's values written as one row of a table.
inline constexpr int kPlainTableFormat = 1;

DataFileKind KindOfDataFile(const CONTROL_STRUCT& control);
bool IsDataFileOn(const CONTROL_STRUCT& control);
/// Whether each result chooses its channels, in place of the switches of the settings.
bool ResultsChooseChannels(const CONTROL_STRUCT& control);

/// The result folder and the files in it, as the settings name them. Finding one may list folders,
/// for a name stored in another letter case, so each is found once and again only when a setting
/// that names it changes or `Forget` is called, as at the start of a run.
class ResultFiles {
public:
    std::filesystem::path Folder(const CEngine& engine);
    /// The data file's name with that extension. The name cannot lead out of the result folder.
    std::filesystem::path Named(const CEngine& engine, std::string_view extension);
    /// Where text lines go.
    std::filesystem::path TextData(const CEngine& engine);
    /// Never the file of the program's statistics collection, which has the same extension.
    std::filesystem::path Worksheet(CEngine& engine);
    void Forget() {
        m_found.clear();
        m_folder = {};
    }

private:
    std::filesystem::path Find(const std::string& stored, const std::filesystem::path& within);

    struct Found {
        std::string stored;
        std::filesystem::path within;
        std::filesystem::path path;
    };
    std::vector<Found> m_found;
    /// The folder is asked for with every row, and telling the installation's own takes a
    /// normalised absolute path of it.
    Found m_folder;
};

/// Why a value was not added to a worksheet file that holds something else.
inline constexpr std::string_view kForeignWorksheet = "the file is not a table of values";

/// Tells the operator.
void ShowFileFailure(const std::filesystem::path& file, std::string_view cause);

}  // namespace kep
