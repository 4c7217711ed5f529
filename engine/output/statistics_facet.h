// Statistics across runs, and the history of the runs.
#pragma once

#include <filesystem>

#include "engine/core/facet.h"

namespace kep {

class StatisticsFacet : public Facet<StatisticsFacet> {
public:
    void ClearStat();
    /// Works the statistics out again from the values collected.
    void GenerateStatResults();
    /// Takes up a program's statistics file, which the end of each run then saves. A missing file,
    /// or the one already in use, leaves the contents as they are. An empty path means no file.
    bool OpenStatistics(const std::filesystem::path& file);

protected:
    /// The kind of collection that the models without a stage keep.
    void UseSimpleStatistics();
    bool OpenHistory(const std::filesystem::path& file);
    bool SaveHistory(const std::filesystem::path& file);
};

}  // namespace kep
