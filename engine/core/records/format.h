// Output formats: which header items and result columns each output target writes, and how.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/archive/archive.h"

namespace kep {

/// Index into the format set. The formats in between are stored but not edited.
enum class FormatTarget { Print = 0, File = 1, Dde = 2, Screen = 5, FeatureTable = 6 };

enum class HeaderItem : std::uint16_t {
    FileName = 0,
    Date = 1,
    Time = 2,
    Unit = 3,
    RunNumber = 4,
    User = 5,
    Part = 6,
    Lot = 7,
    Serial = 8,
};

enum class OutputColumn : std::uint16_t {
#define KEP_RESULT_COLUMN(name, code, title, pageName) name = code,
#include "engine/core/records/result_columns.inc"
#undef KEP_RESULT_COLUMN
};

/// The columns that a format may list; a code from a newer file may lie beyond them.
inline constexpr int kOutputColumnCount = 0
#define KEP_RESULT_COLUMN(name, code, title, pageName) +1
#include "engine/core/records/result_columns.inc"
#undef KEP_RESULT_COLUMN
    ;

enum class Delimiter : std::uint16_t { Space = 0, Comma = 1, Tab = 2 };

/// What CFormat::m_wFileProperties means for the DDE target.
enum class DdeProperties : std::uint16_t {
    None = 0,
    Header = 1,
    BeforeResults = 2,
    AfterResults = 3
};

class CFormat {
public:
    static constexpr ArchiveClass kArchiveClass{"CFormat", 1};

    /// Bits of m_wFileProperties for the print and the file target.
    static constexpr std::uint16_t kPropertiesHeader = 1;
    static constexpr std::uint16_t kSeparateResults = 2;

    /// Stores at a position, growing the list with code 0 up to it.
    void AddHeader(std::size_t position, HeaderItem item);
    void ClearHeader() { m_arrHeader.clear(); }
    HeaderItem GetHeader(std::size_t position) const { return m_arrHeader[position]; }
    std::size_t GetHeaderCount() const { return m_arrHeader.size(); }

    void AddOutput(std::size_t position, OutputColumn column);
    void ClearOutput() { m_arrOutput.clear(); }
    OutputColumn GetOutput(std::size_t position) const { return m_arrOutput[position]; }
    std::size_t GetOutputCount() const { return m_arrOutput.size(); }

    DdeProperties GetDdeProperties() const { return DdeProperties{m_wFileProperties}; }

    void Serialize(Archive& archive);

    bool operator==(const CFormat&) const = default;

    std::vector<HeaderItem> m_arrHeader;
    std::vector<OutputColumn> m_arrOutput;
    Delimiter m_wDelimiter = Delimiter::Space;
    std::uint16_t m_wSpare = 0;
    std::uint16_t m_wColumnWidth = 10;
    std::uint16_t m_wFixedLength = 1;  ///< not 0: columns are padded to their width
    std::uint16_t m_wItemTitle = 0;    ///< not 0: the column titles are written
    std::uint16_t m_wIncludeStatistic = 0;
    std::uint16_t m_wFileProperties = 0;
    std::string m_strStartSection = "----- New Section -----";  ///< opens a result file's header
    std::string m_strDataPrefix = "*";                          ///< opens each of its lines
};

/// One format for each target; never fewer than kMinimumCount, except after RemoveAll.
class CFormatArray {
public:
    static constexpr std::size_t kMinimumCount = 8;

    CFormatArray();

    std::size_t size() const { return m_formats.size(); }
    CFormat& operator[](FormatTarget target) { return m_formats[static_cast<std::size_t>(target)]; }
    const CFormat& operator[](FormatTarget target) const {
        return m_formats[static_cast<std::size_t>(target)];
    }
    void RemoveAll() { m_formats.clear(); }

    /// Reads "format.pst". False, with the set unchanged, when it is missing, empty or damaged.
    bool Open(const std::filesystem::path& folder);
    bool Save(const std::filesystem::path& folder);
    /// The file of the folder that `Open` and `Save` use.
    static std::filesystem::path File(const std::filesystem::path& folder);
    void Serialize(Archive& archive);

    bool operator==(const CFormatArray&) const = default;

private:
    std::vector<CFormat> m_formats;
};

}  // namespace kep
