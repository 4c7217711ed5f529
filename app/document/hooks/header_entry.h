// What the run header's dialog shows and changes.
#pragma once

#include <string>

#include "engine/core/program/run_header.h"

namespace kep {

struct HeaderEntry {
    RunHeader header;
    bool showAtStart = false;
    std::string created;
    std::string modified;
};

/// False on Cancel.
bool EditRunHeader(HeaderEntry& entry);
/// Whether EditRunHeader shows a dialog yet.
bool HasRunHeaderDialog();

}  // namespace kep
