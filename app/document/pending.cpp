#include "app/document/commands/text_program_dialogs.h"
#include "app/document/commands/zoom_calibration.h"
#include "app/document/document.h"
#include "app/document/report_template.h"
#include "app/document/reports.h"
#include "app/document/session_files.h"
#include "platform/not_built.h"

namespace kep {

void OpenImageProcess(CKEDoc&) {
    NotBuilt("image processing chains");
}

bool SaveImageProcess(CKEDoc&) {
    return NotBuilt("image processing chains");
}

bool SaveImageDatabase(CKEDoc&) {
    return NotBuilt("image database");
}

void CalibrateZoomLens(CKEDoc&) {
    NotBuilt("the zoom calibration pages");
}

void FillReportMeasures(CKEDoc&) {
    NotBuilt("report templates");
}

bool AreTextProgramsBuilt() {
    return false;
}

bool ImageStateFacet::LoadCollection(const std::filesystem::path&) {
    return NotBuilt("image collections");
}

void ImageStateFacet::ClearCollection() {
    NotBuilt("image collections");
}

bool TeachingFacet::RunToolWizard() {
    return NotBuilt("the tool wizard");
}

void MakeSummaryReport(CKEDoc&, SummaryReport) {
    NotBuilt("summary reports");
}

bool RunFrameFacet::CreateMatrixFromMap(const MapMatrixRequest&) {
    return NotBuilt("the run matrix from the stage map");
}

}  // namespace kep
