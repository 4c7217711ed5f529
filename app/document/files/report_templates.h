// The report templates that come with kep: the panel mode's summary and slide pages and a page to
// fill by hand. The operator may change them where they lie.
#pragma once

#include <filesystem>

namespace kep {

/// Puts each template that the folder lacks into it; one already there stays as it is. One that
/// cannot be written stays missing, and the report that needs it says so when it is made.
void InstallReportTemplates(const std::filesystem::path& folder);

}  // namespace kep
