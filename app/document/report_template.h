// The report template, whose fields take the program's values.
#pragma once

namespace kep {

class CKEDoc;

/// Fills the template's measurement fields with the results of the last run, and empties those
/// that no result fills.
void FillReportMeasures(CKEDoc& doc);

}  // namespace kep
