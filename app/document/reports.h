// The reports that the document prints by itself, without a dialog.
#pragma once

namespace kep {

class CKEDoc;

enum class SummaryReport { Summary = 1, Slides = 2 };

/// In the panel mode only: fills the report from its template and prints it.
void MakeSummaryReport(CKEDoc& doc, SummaryReport type);

}  // namespace kep
