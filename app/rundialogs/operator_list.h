// The run header's fields as the operator knows them: titles, types, the last values and every
// value ever entered, kept between runs in the settings folder.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/program/run_header.h"
#include "platform/archive/archive_file.h"

namespace kep {

struct OperatorList {
    static constexpr std::size_t kFields = RunHeader::kSize;
    static constexpr std::int32_t kShownAtFirst = 9;

    /// Nine fields with the standard titles, and nothing remembered.
    OperatorList();

    std::int32_t total = kShownAtFirst;
    std::vector<std::string> titles;
    std::vector<std::string> values;
    std::vector<HeaderField> types;
    std::array<std::vector<std::string>, kFields> remembered;
};

/// The file in `folder`.
std::filesystem::path OperatorListFile(const std::filesystem::path& folder);

/// Leaves `list` as it was unless the whole file was read. A file of an early version only adds
/// the remembered values of the first nine fields.
LoadResult ReadOperatorList(const std::filesystem::path& file, OperatorList& list);
[[nodiscard]] bool WriteOperatorList(const std::filesystem::path& file, const OperatorList& list);

}  // namespace kep
