// Where a part program's statistics are kept: a file of the program's name in the result folder.
#pragma once

#include <filesystem>

namespace kep {

class CEngine;

std::filesystem::path StatisticsFileOf(const CEngine& engine, const std::filesystem::path& program);

}  // namespace kep
