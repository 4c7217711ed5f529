/*
 * Holds the output formats and moves them to and from one file in a folder. The set is indexed by
 * target without a bounds check, so the constructor and loading both bring it to at least
 * kMinimumCount entries. Both Serialize methods serve reading and writing alike, which makes their
 * field order part of the file format.
 */
#include "engine/core/records/format.h"

#include <string_view>
#include <utility>

#include "platform/archive/archive_file.h"
#include "platform/files/paths.h"

namespace kep {
namespace {

constexpr std::string_view kFileName = "format.pst";

template <class Code>
void StoreAt(std::vector<Code>& codes, std::size_t position, Code code) {
    // Storing at position 3 of an empty list makes it four long; a position already present is
    // overwritten.
    if (position >= codes.size())
        codes.resize(position + 1);
    codes[position] = code;
}

CFormat WithColumns(std::vector<OutputColumn> columns) {
    CFormat format;
    format.m_arrOutput = std::move(columns);
    return format;
}

}  // namespace

void CFormat::AddHeader(std::size_t position, HeaderItem item) {
    StoreAt(m_arrHeader, position, item);
}

void CFormat::AddOutput(std::size_t position, OutputColumn column) {
    StoreAt(m_arrOutput, position, column);
}

void CFormat::Serialize(Archive& archive) {
    archive(m_wDelimiter, m_wSpare, m_wColumnWidth, m_wFixedLength, m_wItemTitle,
            m_wIncludeStatistic, m_wFileProperties);
    archive(m_strStartSection, m_strDataPrefix, m_arrHeader, m_arrOutput);
}

CFormatArray::CFormatArray()
    : m_formats(kMinimumCount,
                WithColumns({OutputColumn::Name, OutputColumn::Type, OutputColumn::Actual})) {}

void CFormatArray::Serialize(Archive& archive) {
    using enum OutputColumn;
    archive.Objects(m_formats);
    // A file with six formats gains indexes 6 and 7, which makes FeatureTable usable. Saving does
    // not pad.
    if (archive.IsLoading() && m_formats.size() < kMinimumCount)
        m_formats.resize(kMinimumCount, WithColumns({Name, Type, Actual, Nominal, PassFail}));
}

bool CFormatArray::Open(const std::filesystem::path& folder) {
    return LoadRecord(File(folder), *this) == LoadResult::Loaded;
}

std::filesystem::path CFormatArray::File(const std::filesystem::path& folder) {
    return RealPath(kFileName, folder);
}

bool CFormatArray::Save(const std::filesystem::path& folder) {
    return SaveRecord(File(folder), *this);
}

}  // namespace kep
