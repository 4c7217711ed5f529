// The state of OutputFacet, whose operations are spread over the files of this folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/output/channels/data_files.h"
#include "engine/output/channels/output_facet.h"
#include "platform/threads/clock.h"

namespace kep {

/// What a result's actual is in a table of bare numbers: the worksheet or the plain table.
double TableValue(const CEngine& engine, const CResult& result);

struct OutputFacet::State {
    bool exchangeBlockOpen = false;
    bool exchangeRecordHeld = false;  ///< The open block is the operator's record.
    struct {
        std::uintmax_t start = 0;  ///< The length of the file when the open block began.
        bool lost = false;         ///< One of its lines could not be written.
    } exchangeBlock;
    /// The end of a repeat writes the whole case itself, so the data-file step must not add to it.
    bool writingWholeCase = false;
    /// Results are going out as they are measured, not at a run's end.
    bool outputAsMeasured = false;

    StatisticsLink link;
    int linkValueNumber = 1;  ///< Within the current part.

    /// While the end of a repeat is written, the lines of the data files gather here, so that a
    /// file takes the pass whole, in one append, or not at all.
    std::optional<std::vector<std::pair<std::filesystem::path, std::string>>> passLines;

    ResultFiles files;

    /// The files that could not be written since the run began, and when each last failed.
    std::map<std::filesystem::path, TimePoint> failures;
};

}  // namespace kep
